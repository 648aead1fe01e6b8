#include "ui/transfers/ErrorListCsv.h"

#include "foundation/StrUtil.h"
#include "platform/win32/Files.h"
#include "platform/win32/Handles.h"

namespace Orvane {
namespace {

std::string quoted(const std::wstring& field) {
    std::string text = "\"";
    for (char c : wideToUtf8(field)) {
        if (c == '"') text += '"';
        text += c;
    }
    return text + "\"";
}

}  // namespace

std::string errorListCsvText(const std::vector<ErrorListCsvRow>& rows) {
    std::string text = "\xEF\xBB\xBF";
    for (const ErrorListCsvRow& row : rows) {
        text += quoted(row.name) + "," + quoted(row.path) + "," + wideToUtf8(row.size) + "," +
                quoted(row.description) + "\r\n";
    }
    return text;
}

bool writeErrorListCsv(const std::wstring& path, const std::vector<ErrorListCsvRow>& rows) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const std::string text = errorListCsvText(rows);
    DWORD written = 0;
    const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                    written == text.size();
    CloseHandle(file);
    return ok;
}

std::wstring withCsvExtension(const std::wstring& name) {
    if (name.size() >= 4 && toLowerAscii(name.substr(name.size() - 4)) == L".csv") return name;
    return name + L".csv";
}

}  // namespace Orvane
