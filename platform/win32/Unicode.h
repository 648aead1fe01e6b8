#pragma once
// UTF-8 <-> wide (UTF-32 on Linux) and UTF-16 conversions used inside the stand-ins.
// Invalid input never throws: an invalid sequence becomes U+FFFD.
#include <string>

namespace win32 {

std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

// Explicit UTF-16 for byte formats that are fixed as UTF-16 (little-endian code units).
std::u16string toUtf16(const std::wstring& text);
std::wstring fromUtf16(const std::u16string& text);

// True when the text is well-formed UTF-8.
bool isValidUtf8(const std::string& text);

}  // namespace win32
