#pragma once
// Puts a text on the clipboard as CF_UNICODETEXT. Interface thread.
#include <string>

namespace Orvane {

// False, with the clipboard closed and nothing leaked, when it cannot be opened or filled.
bool copyToClipboard(const std::wstring& text);

}  // namespace Orvane
