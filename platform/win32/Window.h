#pragma once
// Windows of the Win32 stand-in: classes, creation and destruction, styles and the
// per-window slots, geometry, visibility, owner and parent, activation and focus.
//
// A window handle is a process-local id, never reused in the process. A window belongs to
// the thread that created it; its procedure runs only on that thread (Messages.h). Calls
// that change a window and send it messages (DestroyWindow, MoveWindow, SetWindowPos,
// ShowWindow, EnableWindow, SetWindowTextW) work from the owner thread; from another
// thread they are handed to the owner as sent calls, as on Windows. Reading calls work
// from any thread. Nothing is drawn: a window is its record (class, text, styles, rectangle,
// state) and the messages it gets. Rectangles are screen pixels; a window has no frame, so
// its client area is its whole rectangle. Thread-safe.
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/Types.h"

#ifndef ERROR_INVALID_WINDOW_HANDLE
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#endif
#ifndef ERROR_CANNOT_FIND_WND_CLASS
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#endif
#ifndef ERROR_CLASS_ALREADY_EXISTS
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#endif
#ifndef ERROR_CLASS_DOES_NOT_EXIST
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#endif
#ifndef ERROR_CLASS_HAS_WINDOWS
#define ERROR_CLASS_HAS_WINDOWS 1412L
#endif
#ifndef ERROR_INVALID_THREAD_ID
#define ERROR_INVALID_THREAD_ID 1444L
#endif
#ifndef ERROR_TIMEOUT
#define ERROR_TIMEOUT 1460L
#endif

struct HICON__;
typedef HICON__* HICON;
typedef HICON HCURSOR;
struct HBRUSH__;
typedef HBRUSH__* HBRUSH;
struct HMENU__;
typedef HMENU__* HMENU;
struct HMONITOR__;
typedef HMONITOR__* HMONITOR;
typedef WORD ATOM;
typedef DWORD COLORREF;

// Window styles.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_LAYERED 0x00080000L
#define WS_EX_NOACTIVATE 0x08000000L

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_DROPSHADOW 0x00020000

#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// SetWindowPos.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOOWNERZORDER 0x0200
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)

// Window slots.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWL_ID (-12)
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_HINSTANCE GWL_HINSTANCE
#define GWLP_HWNDPARENT GWL_HWNDPARENT
#define GWLP_USERDATA GWL_USERDATA
#define GWLP_ID GWL_ID

// GetWindow relations.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// Layered windows.
#define LWA_COLORKEY 0x00000001
#define LWA_ALPHA 0x00000002
#define ULW_COLORKEY 0x00000001
#define ULW_ALPHA 0x00000002
#define ULW_OPAQUE 0x00000004
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

#define MAKEINTRESOURCEW(i) ((LPWSTR)(ULONG_PTR)((WORD)(i)))
#define IDC_ARROW MAKEINTRESOURCEW(32512)

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HICON hIconSm;
};

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCTW* LPCREATESTRUCTW;

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// lParam of WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};

struct HDC__;
typedef HDC__* HDC;

// The module handle of the program (a fixed non-null id).
HMODULE GetModuleHandleW(LPCWSTR moduleName);

// Classes are process-wide and matched by name in any case. A second registration of a
// name fails with ERROR_CLASS_ALREADY_EXISTS. The answer is the class atom, 0 on failure.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR className, WNDCLASSEXW* windowClass);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount);

// Sends WM_GETMINMAXINFO, WM_NCCREATE (FALSE fails the creation), WM_NCCALCSIZE and
// WM_CREATE (-1 fails it) with the CREATESTRUCTW, then WM_SHOWWINDOW / WM_SIZE / WM_MOVE
// when WS_VISIBLE is set. A failed creation destroys the half-made window (WM_DESTROY is
// not sent, WM_NCDESTROY is) and answers null. CW_USEDEFAULT places a top-level window at
// the work area's corner with a size of 640x480. parent is the owner of a top-level window
// and the parent of a WS_CHILD one.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Destroys the windows owned by hwnd and its children first, then sends WM_DESTROY and
// WM_NCDESTROY, kills its timers and drops its queued messages. The handle is invalid
// afterwards (IsWindow is false) also while WM_NCDESTROY runs.
BOOL DestroyWindow(HWND hwnd);
// WM_CLOSE destroys, WM_SYSCOMMAND carries out SC_CLOSE / SC_MINIMIZE / SC_MAXIMIZE /
// SC_RESTORE, WM_NCCREATE answers TRUE, WM_NCHITTEST HTCLIENT, WM_GETTEXT and WM_SETTEXT
// read and write the window text; everything else answers 0.
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its parents are visible
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// The thread that owns hwnd (0 for an unknown window); processId may be null.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

// GWL_STYLE and GWL_EXSTYLE changes are stored and, as on Windows, do not resize anything.
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount);
int GetWindowTextLengthW(HWND hwnd);

// Answers the previous visibility. SW_MAXIMIZE fills the work area and SW_RESTORE brings
// back the rectangle from before minimising or maximising; WM_SHOWWINDOW, WM_SIZE and
// WM_MOVE tell the window.
BOOL ShowWindow(HWND hwnd, int command);
BOOL UpdateWindow(HWND hwnd);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Answers whether the window was disabled before; WM_ENABLE tells the window.
BOOL EnableWindow(HWND hwnd, BOOL enable);

BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
// x and y are screen coordinates for a top-level window and parent-client coordinates for
// a child. WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE and WM_SIZE tell the window
// of each change.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
// The top-most visible, enabled top-level window under the screen point, else null.
HWND WindowFromPoint(POINT point);

HWND GetParent(HWND hwnd);  // the parent of a child, the owner of a WS_POPUP window
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND SetParent(HWND child, HWND newParent);
HWND GetDesktopWindow();
// Top-level windows by class and/or title (null matches any), in z-order.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);

// Activation, foreground, focus and capture are one process-wide state each.
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetFocus();
HWND SetFocus(HWND hwnd);  // sends WM_KILLFOCUS to the old and WM_SETFOCUS to the new
HWND GetCapture();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
BOOL BringWindowToTop(HWND hwnd);
BOOL FlashWindow(HWND hwnd, BOOL invert);

// Layered windows keep what was asked of them (see win32::layeredState).
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF colorKey, BYTE alpha, DWORD flags);
// Moves the window to dstPoint and sizes it to size when given; the picture is not kept.
BOOL UpdateLayeredWindow(HWND hwnd, HDC dstDc, const POINT* dstPoint, const SIZE* size, HDC srcDc,
                         const POINT* srcPoint, COLORREF colorKey, const BLENDFUNCTION* blend,
                         DWORD flags);

namespace win32 {

// What the layered calls last set on a window.
struct LayeredState {
    bool attributesSet = false;
    DWORD colorKey = 0;
    BYTE alpha = 0;
    DWORD attributeFlags = 0;
    int updates = 0;          // successful UpdateLayeredWindow calls
    SIZE size{0, 0};          // size given to the last one
    DWORD updateFlags = 0;
};
bool layeredState(HWND hwnd, LayeredState& state);

// Observers of window creation and destruction, for test drivers that answer windows as
// they appear. onCreated runs on the owner thread right after WM_CREATE succeeded, before
// CreateWindowExW returns; onDestroyed right before WM_DESTROY. Returns an id for
// removeWindowObserver.
struct WindowObserver {
    std::function<void(HWND)> onCreated;
    std::function<void(HWND)> onDestroyed;
};
int addWindowObserver(WindowObserver observer);
void removeWindowObserver(int id);

// Live windows of the process in creation order, optionally only those of one class.
std::vector<HWND> liveWindows(const std::wstring& className = std::wstring());
// The window's class name ("" for an unknown window).
std::wstring windowClassName(HWND hwnd);
std::wstring windowText(HWND hwnd);

}  // namespace win32
