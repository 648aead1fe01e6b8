#include "ui/sharing/ClipboardText.h"

#include <cstring>

#include "platform/win32/Clipboard.h"

namespace Orvane {

bool copyToClipboard(const std::wstring& text) {
    if (!::OpenClipboard(nullptr)) return false;
    bool done = false;
    if (::EmptyClipboard()) {
        const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (void* target = ::GlobalLock(memory)) {
                std::memcpy(target, text.c_str(), bytes);
                ::GlobalUnlock(memory);
                done = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            }
            if (!done) ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
    return done;
}

}  // namespace Orvane
