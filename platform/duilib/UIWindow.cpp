#include "platform/duilib/UIWindow.h"

#include "platform/duilib/UIManager.h"
#include "platform/win32/Display.h"
#include "platform/win32/LastError.h"

#include <map>
#include <mutex>

namespace DuiLib {

namespace {

// Posted to a modal window to run the scripted action inside its loop.
const UINT kModalActionMessage = WM_APP + 2;

// Window objects by handle: the handle's slots are gone while WM_NCDESTROY runs.
std::mutex g_windowsMutex;
std::map<HWND, CWindowWnd*> g_windows;

CWindowWnd* windowOf(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_windowsMutex);
    auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : it->second;
}

void bindWindow(HWND hwnd, CWindowWnd* window) {
    std::lock_guard<std::mutex> lock(g_windowsMutex);
    if (window != nullptr) {
        g_windows[hwnd] = window;
    } else {
        g_windows.erase(hwnd);
    }
}

std::mutex g_hookMutex;
CWindowWnd::ModalHook g_modalHook;

CWindowWnd::ModalAction takeModalAction(CWindowWnd& window) {
    CWindowWnd::ModalHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        hook = g_modalHook;
    }
    return hook ? hook(window) : CWindowWnd::ModalAction();
}

}  // namespace

void CWindowWnd::SetModalHook(ModalHook hook) {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_modalHook = std::move(hook);
}

CWindowWnd::CWindowWnd() = default;

CWindowWnd::~CWindowWnd() {
    // The procedure must never reach a deleted object.
    if (m_hWnd != nullptr) {
        if (::IsWindow(m_hWnd)) ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        bindWindow(m_hWnd, nullptr);
    }
}

bool CWindowWnd::RegisterWindowClass() {
    WNDCLASSW wc{};
    wc.style = GetClassStyle();
    wc.lpfnWndProc = &CWindowWnd::WindowProc;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.lpszClassName = GetWindowClassName();
    if (::RegisterClassW(&wc) != 0) return true;
    return ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND CWindowWnd::Create(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle, const RECT rc, HMENU menu) {
    return Create(parent, name, style, exStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, menu);
}

HWND CWindowWnd::Create(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
                        HMENU menu) {
    if (!RegisterWindowClass()) return nullptr;
    m_hWnd = ::CreateWindowExW(exStyle, GetWindowClassName(), name, style, x, y, cx, cy, parent, menu,
                               CPaintManagerUI::GetInstance(), this);
    return m_hWnd;
}

HWND CWindowWnd::CreateDuiWindow(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle) {
    return Create(parent, name, style, exStyle, 0, 0, 0, 0, nullptr);
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus) {
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return;
    ::ShowWindow(m_hWnd, show ? (takeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

UINT CWindowWnd::ShowModal() {
    UINT code = static_cast<UINT>(-1);
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return code;
    const HWND self = m_hWnd;
    const HWND owner = ::GetWindow(self, GW_OWNER);
    ::ShowWindow(self, SW_SHOWNORMAL);
    if (owner != nullptr) ::EnableWindow(owner, FALSE);
    ModalAction action = takeModalAction(*this);
    if (action) ::PostMessageW(self, kModalActionMessage, 0, 0);
    MSG msg{};
    bool quit = false;
    while (::IsWindow(self)) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            break;
        }
        if (got < 0) break;
        if (msg.message == kModalActionMessage && msg.hwnd == self && action) {
            ModalAction run = std::move(action);
            action = nullptr;
            run(*this);
            continue;
        }
        if (msg.message == WM_CLOSE && msg.hwnd == self) {
            code = static_cast<UINT>(msg.wParam);
            if (owner != nullptr) {
                ::EnableWindow(owner, TRUE);
                ::SetFocus(owner);
            }
        }
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    if (owner != nullptr && ::IsWindow(owner)) {
        ::EnableWindow(owner, TRUE);
        ::SetFocus(owner);
    }
    // The outer loop must see the quit too.
    if (quit) ::PostQuitMessage(static_cast<int>(msg.wParam));
    return code;
}

void CWindowWnd::Close(UINT code) {
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return;
    ::PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(code), 0);
}

void CWindowWnd::CenterOn(RECT area) {
    RECT rcWindow{0, 0, 0, 0};
    ::GetWindowRect(m_hWnd, &rcWindow);
    const int width = rcWindow.right - rcWindow.left;
    const int height = rcWindow.bottom - rcWindow.top;
    RECT work{0, 0, 0, 0};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int x = (area.left + area.right - width) / 2;
    int y = (area.top + area.bottom - height) / 2;
    if (x + width > work.right) x = work.right - width;
    if (x < work.left) x = work.left;
    if (y + height > work.bottom) y = work.bottom - height;
    if (y < work.top) y = work.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::CenterWindow() {
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return;
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    RECT area{0, 0, 0, 0};
    if (owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
        ::GetWindowRect(owner, &area);
    } else {
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    CenterOn(area);
}

void CWindowWnd::CenterWindow(const RECT& area) {
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) return;
    RECT screen = area;
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner != nullptr) {
        POINT topLeft{area.left, area.top};
        POINT bottomRight{area.right, area.bottom};
        ::ClientToScreen(owner, &topLeft);
        ::ClientToScreen(owner, &bottomRight);
        screen = MakeRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    CenterOn(screen);
}

void CWindowWnd::ResizeClient(int cx, int cy) {
    RECT rc{0, 0, 0, 0};
    if (!::GetClientRect(m_hWnd, &rc)) return;
    if (cx != -1) rc.right = cx;
    if (cy != -1) rc.bottom = cy;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, msg, wParam, lParam);
}

LRESULT CWindowWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(m_hWnd, msg, wParam, lParam);
}

LRESULT CWindowWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(m_hWnd, msg, wParam, lParam);
}

void CWindowWnd::OnFinalMessage(HWND) {}

LRESULT CWindowWnd::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* self = nullptr;
    if (msg == WM_NCCREATE) {
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        self = static_cast<CWindowWnd*>(create->lpCreateParams);
        if (self != nullptr) {
            self->m_hWnd = hwnd;
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
            bindWindow(hwnd, self);
        }
    } else {
        self = windowOf(hwnd);
    }
    if (self == nullptr) return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        const LRESULT result = self->HandleMessage(msg, wParam, lParam);
        bindWindow(hwnd, nullptr);
        self->m_hWnd = nullptr;
        // May delete the object: nothing after this touches it.
        self->OnFinalMessage(hwnd);
        return result;
    }
    return self->HandleMessage(msg, wParam, lParam);
}

}  // namespace DuiLib
