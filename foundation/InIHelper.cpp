/*
 * Maps text reads and writes on one INI file to Windows profile calls; the typed templates of the
 * header convert around them.
 */
#include "foundation/InIHelper.h"

#include <vector>

#include "platform/win32/Profile.h"

namespace {
// The reader's buffer; longer values come back cut to one less.
constexpr DWORD kValueBufferChars = 1024;
}  // namespace

CInIHelper::CInIHelper(const std::wstring& path) : path_(path) {}

CInIHelper::~CInIHelper() = default;

std::wstring CInIHelper::GetString(const std::wstring& section, const std::wstring& key,
                                   const std::wstring& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<wchar_t> buffer(kValueBufferChars, L'\0');
    DWORD copied = GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(),
                                            kValueBufferChars, path_.c_str());
    // The count excludes the terminating zero. A stored text of 1500 characters arrives as 1023,
    // with no sign of the cut.
    return std::wstring(buffer.data(), copied);
}

bool CInIHelper::SetString(const std::wstring& section, const std::wstring& key, const std::wstring& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty text is still a non-null pointer; a null one would delete the key.
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), text.c_str(), path_.c_str()) != FALSE;
}
