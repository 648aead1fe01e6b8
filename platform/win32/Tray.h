#pragma once
// The notification area (tray) of the Win32 stand-in. Nothing is drawn: each icon is a
// record that tests read, and a test plays the user by sending an icon's callback message
// to its window. Balloons are kept in the order shown. Thread-safe.
#include <string>
#include <vector>

#include "platform/win32/Window.h"

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIM_SETFOCUS 0x00000003
#define NIM_SETVERSION 0x00000004

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004
#define NIF_STATE 0x00000008
#define NIF_INFO 0x00000010

#define NIS_HIDDEN 0x00000001

#define NIIF_NONE 0x00000000
#define NIIF_INFO 0x00000001
#define NIIF_WARNING 0x00000002
#define NIIF_ERROR 0x00000003
#define NIIF_USER 0x00000004

#define NOTIFYICON_VERSION 3
#define NOTIFYICON_VERSION_4 4

struct NOTIFYICONDATAW {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    WCHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    WCHAR szInfo[256];
    union {
        UINT uTimeout;
        UINT uVersion;
    };
    WCHAR szInfoTitle[64];
    DWORD dwInfoFlags;
    HICON hBalloonIcon;
};
typedef NOTIFYICONDATAW* PNOTIFYICONDATAW;

// NIM_ADD fails for an icon (window and id) already there, NIM_MODIFY / NIM_DELETE /
// NIM_SETVERSION for one that is not; NIM_ADD needs a window.
BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data);

namespace win32 {

struct TrayBalloon {
    std::wstring title;
    std::wstring text;
    DWORD flags = 0;
    UINT timeoutMs = 0;
};

struct TrayIcon {
    HWND hwnd = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;
    HICON icon = nullptr;
    std::wstring tip;
    DWORD state = 0;
    UINT version = 0;
    std::vector<TrayBalloon> balloons;
};

// The icons now in the tray, in the order added.
std::vector<TrayIcon> trayIcons();
bool trayIcon(HWND hwnd, UINT id, TrayIcon& icon);
// Plays a mouse message (WM_LBUTTONUP, WM_RBUTTONUP, WM_LBUTTONDBLCLK...) on an icon: posts
// its callback message to its window as the shell does (wParam = id, lParam = the mouse
// message). False for an unknown icon or one without a callback message.
bool clickTrayIcon(HWND hwnd, UINT id, UINT mouseMessage);
// The shell restarts: every icon is gone and each top-level window gets the registered
// message "TaskbarCreated" (posted).
void restartTaskbar();

}  // namespace win32
