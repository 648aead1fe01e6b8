#include "foundation/RegistryValues.h"

#include <vector>

namespace {

constexpr DWORD kFirstBufferBytes = 260;

// The query into a zeroed buffer, once more with the reported size when it was too small.
LONG queryText(HKEY key, const std::wstring& valueName, std::wstring& text) {
    std::vector<BYTE> buffer(kFirstBufferBytes, 0);
    DWORD size = static_cast<DWORD>(buffer.size());
    LONG rc = RegQueryValueExW(key, valueName.c_str(), nullptr, nullptr, buffer.data(), &size);
    if (rc == ERROR_MORE_DATA) {
        buffer.assign(size, 0);
        rc = RegQueryValueExW(key, valueName.c_str(), nullptr, nullptr, buffer.data(), &size);
    }
    if (rc == ERROR_SUCCESS) text = win32::regDataText(buffer.data(), size);
    return rc;
}

// Unsigned decimal in the "C" locale; false when no digit starts the text.
bool parseUnsigned(const std::wstring& text, DWORD& number) {
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == L' ' || (text[pos] >= L'\t' && text[pos] <= L'\r')))
        ++pos;
    if (pos == text.size() || text[pos] < L'0' || text[pos] > L'9') return false;
    DWORD value = 0;  // wraps: the low 32 bits of a longer number
    for (; pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9'; ++pos)
        value = value * 10u + static_cast<DWORD>(text[pos] - L'0');
    number = value;
    return true;
}

}  // namespace

LONG readRegString(HKEY root, const std::wstring& subKey, const std::wstring& valueName,
                   std::wstring& text) {
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExW(root, subKey.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (rc != ERROR_SUCCESS) return rc;
    std::wstring value;
    rc = queryText(key, valueName, value);
    RegCloseKey(key);
    if (rc == ERROR_SUCCESS) text += value;
    return rc;
}

LONG readRegNumber(const std::wstring& subKey, const std::wstring& valueName, DWORD& number) {
    std::wstring text;
    LONG rc = readRegString(HKEY_CURRENT_USER, subKey, valueName, text);
    if (rc == ERROR_SUCCESS) parseUnsigned(text, number);
    return rc;
}

LONG writeRegNumber(const std::wstring& subKey, const std::wstring& valueName, DWORD number) {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) return rc;
    std::vector<BYTE> data = win32::regTextData(std::to_wstring(number));
    rc = RegSetValueExW(key, valueName.c_str(), 0, REG_SZ, data.data(),
                        static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    return rc;
}

DWORD getUserID() {
    DWORD id = 0;
    readRegNumber(SettingKey, L"UserID", id);
    return id;
}

std::wstring getAppPath() {
    std::wstring path;
    if (readRegString(HKEY_LOCAL_MACHINE, SettingKey, L"AppPath", path) != ERROR_SUCCESS &&
        readRegString(HKEY_CURRENT_USER, SettingKey, L"AppPath", path) != ERROR_SUCCESS)
        return std::wstring();
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
    for (auto& c : path)
        if (c == L'/') c = L'\\';
    return path;
}
