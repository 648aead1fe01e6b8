#pragma once
// CWindowWnd: a C++ object behind a Win32 window of the stand-in. Create registers the
// class (GetWindowClassName) and makes the window; every message goes to HandleMessage on
// the window's thread; OnFinalMessage runs after WM_NCDESTROY, when the handle is gone.
// ShowModal runs a message loop of its own until the window is destroyed (or WM_QUIT,
// which it posts again for the outer loop) and answers the code given to Close.
#include <functional>

#include "platform/duilib/UIDefine.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace DuiLib {

class CWindowWnd {
public:
    CWindowWnd();
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    HWND GetHWND() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    bool RegisterWindowClass();
    HWND Create(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle, const RECT rc, HMENU menu = nullptr);
    HWND Create(HWND parent, LPCTSTR name, DWORD style, DWORD exStyle, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU menu = nullptr);
    HWND CreateDuiWindow(HWND parent, LPCTSTR name, DWORD style = 0, DWORD exStyle = 0);

    void ShowWindow(bool show = true, bool takeFocus = true);
    // The code passed to Close; (UINT)-1 when the window was never created or went away
    // another way.
    UINT ShowModal();
    // Posts WM_CLOSE with the code as wParam; the window closes when the message is handled.
    void Close(UINT code = IDOK);
    // Centres on the owner window, or on the work area without one; stays in the work area.
    void CenterWindow();
    // Centres over a rectangle in the owner's client coordinates (screen without owner).
    void CenterWindow(const RECT& area);
    void SetIcon(UINT) {}
    void ResizeClient(int cx = -1, int cy = -1);

    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

    // Test seam: asked for every window whose modal loop starts; an action it answers runs
    // once inside that loop, as the loop's first message. Process-wide; null removes it.
    typedef std::function<void(CWindowWnd&)> ModalAction;
    typedef std::function<ModalAction(CWindowWnd&)> ModalHook;
    static void SetModalHook(ModalHook hook);

protected:
    virtual LPCTSTR GetWindowClassName() const = 0;
    virtual UINT GetClassStyle() const { return 0; }
    virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void OnFinalMessage(HWND hwnd);

    static LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

private:
    void CenterOn(RECT area);
};

}  // namespace DuiLib
