/*
 * Keeps one simulated screen in a single DisplayState and answers the Win32 display calls from it.
 * The public functions take displayMutex before they touch that state, directly or through a
 * win32:: getter, while taskbarRectOf and workAreaOf expect their caller to hold it already. The
 * mutex is not recursive, so code holding it must use those two helpers and not win32::workArea or
 * win32::taskbarRect. Rectangles are derived on each call, so a change made by setScreen or
 * setWorkArea shows in the next query.
 */
#include "platform/win32/Display.h"

#include <mutex>

#include "platform/win32/LastError.h"

namespace {

// The one monitor handle ever given out; it is only compared, never dereferenced.
const HMONITOR kPrimaryMonitor = reinterpret_cast<HMONITOR>(static_cast<UINT_PTR>(0x10001));

struct DisplayState {
    SIZE screen{1920, 1080};
    win32::Taskbar taskbar;
    // While this is false workArea means nothing and workAreaOf derives the rectangle from the
    // screen and taskbar.
    bool workAreaSet = false;
    RECT workArea{0, 0, 0, 0};
    POINT cursor{0, 0};
};

std::mutex& displayMutex() {
    // A function-local static is built on first use, so calls made during the start-up of other
    // translation units still find a constructed mutex.
    static std::mutex mutex;
    return mutex;
}

DisplayState& display() {
    static DisplayState state;
    return state;
}

// Computes the strip the taskbar covers, whether or not it hides itself. With 1920x1080 and
// thickness 40, the right edge gives 1880,0,1920,1080 and the default branch, which also takes
// unknown edges, gives 0,1040,1920,1080.
RECT taskbarRectOf(const DisplayState& state) {
    LONG w = state.screen.cx, h = state.screen.cy, t = state.taskbar.thickness;
    switch (state.taskbar.edge) {
    case ABE_LEFT:
        return RECT{0, 0, t, h};
    case ABE_TOP:
        return RECT{0, 0, w, t};
    case ABE_RIGHT:
        return RECT{w - t, 0, w, h};
    default:
        return RECT{0, h - t, w, h};
    }
}

RECT workAreaOf(const DisplayState& state) {
    // An explicit override wins over everything else, including autoHide.
    if (state.workAreaSet) return state.workArea;
    RECT work{0, 0, state.screen.cx, state.screen.cy};
    if (state.taskbar.autoHide) return work;
    RECT bar = taskbarRectOf(state);
    // Only the side touching the bar moves inwards: a 40-pixel bar at the top turns 0,0,1920,1080
    // into 0,40,1920,1080.
    switch (state.taskbar.edge) {
    case ABE_LEFT:
        work.left = bar.right;
        break;
    case ABE_TOP:
        work.top = bar.bottom;
        break;
    case ABE_RIGHT:
        work.right = bar.left;
        break;
    default:
        work.bottom = bar.top;
        break;
    }
    return work;
}

}  // namespace

int GetSystemMetrics(int index) {
    std::lock_guard<std::mutex> lock(displayMutex());
    const DisplayState& state = display();
    RECT work = workAreaOf(state);
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
        return state.screen.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return state.screen.cy;
    case SM_CXFULLSCREEN:
    // Maximized sizes are the bare work area with no frame added, so the defaults give 1920 by
    // 1040.
    case SM_CXMAXIMIZED:
        return work.right - work.left;
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED:
        return work.bottom - work.top;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXMIN:
        return 136;
    case SM_CYMIN:
        return 39;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CMONITORS:
        return 1;
    default:
        return 0;
    }
}

BOOL SystemParametersInfoW(UINT action, UINT, PVOID param, UINT) {
    // No lock is taken here because win32::workArea locks displayMutex itself, and a second lock
    // on the same thread would deadlock.
    if (action != SPI_GETWORKAREA || !param) return win32::failWith(ERROR_INVALID_PARAMETER);
    *static_cast<RECT*>(param) = win32::workArea();
    return TRUE;
}

UINT_PTR SHAppBarMessage(DWORD message, PAPPBARDATA data) {
    std::lock_guard<std::mutex> lock(displayMutex());
    const DisplayState& state = display();
    switch (message) {
    case ABM_GETSTATE:
        return ABS_ALWAYSONTOP | (state.taskbar.autoHide ? ABS_AUTOHIDE : 0);
    case ABM_GETTASKBARPOS:
        // Unlike the BOOL calls here, this failure leaves the last error alone.
        if (!data) return FALSE;
        data->uEdge = state.taskbar.edge;
        data->rc = taskbarRectOf(state);
        return TRUE;
    default:
        return FALSE;
    }
}

HMONITOR MonitorFromWindow(HWND, DWORD) { return kPrimaryMonitor; }
HMONITOR MonitorFromPoint(POINT, DWORD) { return kPrimaryMonitor; }
HMONITOR MonitorFromRect(const RECT*, DWORD) { return kPrimaryMonitor; }

BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
    if (monitor != kPrimaryMonitor || !info) return win32::failWith(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> lock(displayMutex());
    const DisplayState& state = display();
    info->rcMonitor = RECT{0, 0, state.screen.cx, state.screen.cy};
    info->rcWork = workAreaOf(state);
    info->dwFlags = MONITORINFOF_PRIMARY;
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return win32::failWith(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> lock(displayMutex());
    *point = display().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    std::lock_guard<std::mutex> lock(displayMutex());
    display().cursor = POINT{x, y};
    return TRUE;
}

namespace win32 {

void setScreen(SIZE screen, const Taskbar& bar) {
    std::lock_guard<std::mutex> lock(displayMutex());
    DisplayState& state = display();
    state.screen = screen;
    state.taskbar = bar;
    // Drops an earlier setWorkArea override; the old rectangle stays in workArea but is ignored.
    // The cursor keeps its place.
    state.workAreaSet = false;
}

void setWorkArea(const RECT& area) {
    std::lock_guard<std::mutex> lock(displayMutex());
    display().workArea = area;
    display().workAreaSet = true;
}

SIZE screenSize() {
    std::lock_guard<std::mutex> lock(displayMutex());
    return display().screen;
}

Taskbar taskbar() {
    std::lock_guard<std::mutex> lock(displayMutex());
    return display().taskbar;
}

RECT workArea() {
    std::lock_guard<std::mutex> lock(displayMutex());
    return workAreaOf(display());
}

RECT taskbarRect() {
    std::lock_guard<std::mutex> lock(displayMutex());
    return taskbarRectOf(display());
}

void resetDisplay() {
    std::lock_guard<std::mutex> lock(displayMutex());
    display() = DisplayState();
}

}  // namespace win32
