#pragma once
// Window messages and per-thread message queues of the Win32 stand-in.
//
// Every thread gets a queue the first time it needs one. A window belongs to the thread
// that created it; messages for it are queued on that thread and its window procedure only
// ever runs there:
//   - PostMessageW / PostThreadMessageW queue and return at once, from any thread;
//   - SendMessageW calls the procedure directly on the owner thread; from another thread it
//     queues the call and waits until the owner handles it inside GetMessageW, PeekMessageW
//     or its own SendMessageW (while waiting, the sender handles calls sent to it, so two
//     threads sending to each other do not dead-lock). A window destroyed or a thread
//     ended before the call was handled gives 0;
//   - GetMessageW waits; PeekMessageW never waits. Both handle waiting sent calls first,
//     then return posted messages in order, then WM_QUIT once PostQuitMessage was called
//     and no posted message is left, then WM_TIMER for due timers (Timers.h).
// All calls are thread-safe; window procedures are never called under an internal lock.
#include "platform/win32/Types.h"

// Messages the system sends, posts or handles.
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_SETFONT 0x0030
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_CONTEXTMENU 0x007B
#define WM_DISPLAYCHANGE 0x007E
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_MENUSELECT 0x011F
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MOUSEWHEEL 0x020A
#define WM_CAPTURECHANGED 0x0215
#define WM_DROPFILES 0x0233
#define WM_MOUSEHOVER 0x02A1
#define WM_MOUSELEAVE 0x02A3
#define WM_HOTKEY 0x0312
#define WM_USER 0x0400
#define WM_APP 0x8000

// System commands (wParam of WM_SYSCOMMAND; the low four bits are the system's own).
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120

// WM_SIZE kinds.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_NCHITTEST answers.
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTCLOSE 20

// Dialog and message-box answers.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// PeekMessageW options.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// WM_COPYDATA's lParam; within a process the block travels by pointer.
struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
};
typedef COPYDATASTRUCT* PCOPYDATASTRUCT;

// Queues msg for the window's owner thread; hwnd null posts to the calling thread.
// FALSE with ERROR_INVALID_WINDOW_HANDLE for an unknown or destroyed window.
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// FALSE with ERROR_INVALID_THREAD_ID when the thread has no queue (never asked for one).
BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// 0 for an unknown window (ERROR_INVALID_WINDOW_HANDLE) or one destroyed before handling.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs the window's procedure when the call is handled, without waiting for it.
BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// FALSE (0) for WM_QUIT, -1 for a bad filter window, else TRUE. hwnd filters to one window
// (and its posted messages only); min and max 0 take every message.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
// Keyboard messages are typed in as WM_CHAR by the tests, so nothing is translated.
BOOL TranslateMessage(const MSG* msg);
// Calls the window's procedure (or, for WM_TIMER with a TIMERPROC in lParam, that callback).
LRESULT DispatchMessageW(const MSG* msg);
// Ends the calling thread's loop: GetMessageW returns WM_QUIT with this code once the
// posted messages are taken.
void PostQuitMessage(int exitCode);
// Waits until a message arrives in the calling thread's queue (or a timer falls due).
BOOL WaitMessage();
// True while the calling thread handles a call sent by another thread.
BOOL InSendMessage();
// The time and cursor position of the message last taken from the calling thread's queue.
LONG GetMessageTime();
DWORD GetMessagePos();

// One id per message name, the same for the same name in any case; 0xC000 to 0xFFFF.
// 0 (ERROR_INVALID_PARAMETER) for a null or empty name.
UINT RegisterWindowMessageW(LPCWSTR name);

namespace win32 {

// WM_COPYDATA that does not wait for the window: on the window's own thread the procedure
// runs at once with data; from another thread the call takes a copy of the block, which
// lives until the owner has run it, and returns at once. FALSE (ERROR_INVALID_WINDOW_HANDLE)
// for an unknown window or one whose thread has ended.
BOOL sendNotifyCopyData(HWND hwnd, WPARAM wParam, const COPYDATASTRUCT& data);

// Handles every message now waiting for the calling thread (sent calls, posted messages,
// due timers) without blocking; WM_QUIT is left in place. Returns how many it handled.
// For tests and the headless driver.
int pumpPendingMessages();
// Whether the calling thread's queue holds a WM_QUIT (set by PostQuitMessage).
bool quitPending(int* exitCode = nullptr);
// Wakes every thread waiting in GetMessageW/WaitMessage so it looks at its timers again;
// call after moving a manual clock from a thread other than the waiting one.
void wakeMessageThreads();

}  // namespace win32
