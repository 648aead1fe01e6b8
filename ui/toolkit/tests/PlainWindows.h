#pragma once
// Plain windows the toolkit tests use as owners and parents, and where a window stands.
#include "platform/win32/Window.h"

namespace Orvane::testing {

// A visible popup of its own class with the default window procedure.
inline HWND openPlainWindow(LPCWSTR className, int x, int y, int width, int height) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, L"", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                           nullptr, nullptr);
}

inline RECT windowRect(HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc;
}

}  // namespace Orvane::testing
