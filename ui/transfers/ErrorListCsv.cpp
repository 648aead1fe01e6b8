/*
 * Writes error lists as CSV and asks the user where to save them. writeErrorCsv builds the whole
 * content in memory through errorCsvLine and csvQuoted, then writes it in one call, so a failure
 * leaves no partial file to keep. chooseCsvFile is independent of it and just supplies a path.
 */
#include "ui/transfers/ErrorListCsv.h"

#include <algorithm>
#include <array>

#include "foundation/StrUtil.h"
#include "platform/win32/Files.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/SaveFileDialog.h"

namespace Orvane {
namespace {

constexpr size_t kPathChars = 260;
const std::wstring kCsvExtension = L".csv";
const char kByteOrderMark[] = "\xEF\xBB\xBF";

bool endsWithCsv(const std::wstring& path) {
    return path.size() >= kCsvExtension.size() &&
           toLowerAscii(path.substr(path.size() - kCsvExtension.size())) == kCsvExtension;
}

int writeWhole(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return int(GetLastError());
    // A short write can come back as a success, so the count is compared as well.
    return written == bytes.size() ? 0 : 29;  // ERROR_WRITE_FAULT
}

}  // namespace

std::wstring csvQuoted(const std::wstring& text) {
    // For example, a"b becomes "a""b".
    return L"\"" + replaceAll(text, L"\"", L"\"\"") + L"\"";
}

std::wstring errorCsvLine(const ErrorCsvLine& line) {
    return csvQuoted(line.name) + L"," + csvQuoted(line.path) + L"," + line.size + L"," +
           csvQuoted(line.description) + L"\r\n";
}

int writeErrorCsv(const std::wstring& path, const std::vector<ErrorCsvLine>& lines) {
    std::string bytes = kByteOrderMark;
    for (const ErrorCsvLine& line : lines) bytes += wideToUtf8(errorCsvLine(line));
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return int(GetLastError());
    const int result = writeWhole(file, bytes);
    // The handle was opened without sharing, so it must be closed before DeleteFileW can remove
    // the file.
    CloseHandle(file);
    if (result != 0) DeleteFileW(path.c_str());
    return result;
}

bool chooseCsvFile(HWND owner, const std::wstring& proposedPath, std::wstring& chosen) {
    std::array<wchar_t, kPathChars> buffer{};
    // At most 259 characters are copied, which leaves the last zero of the buffer as terminator; a
    // longer proposal is cut.
    proposedPath.copy(buffer.data(), std::min(proposedPath.size(), kPathChars - 1));
    // The literal's own closing null supplies the second null that ends the filter list.
    static const wchar_t kFilter[] = L"csv files\0*.csv\0";
    OPENFILENAMEW request;
    request.hwndOwner = owner;
    request.lpstrFilter = kFilter;
    request.lpstrFile = buffer.data();
    request.nMaxFile = kPathChars;
    // A new file may be named: no OFN_FILEMUSTEXIST.
    request.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST;
    if (!GetSaveFileNameW(&request)) return false;
    chosen = buffer.data();
    // The sum must stay below 260 to leave room for a terminator: a 255-character path gets the
    // extension, a 256-character one stays as chosen.
    if (!endsWithCsv(chosen) && chosen.size() + kCsvExtension.size() < kPathChars) chosen += kCsvExtension;
    return true;
}

}  // namespace Orvane
