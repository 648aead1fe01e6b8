#pragma once
// The screen of the Win32 stand-in: one monitor whose size, taskbar and work area tests
// can set, the cursor position, the system metrics and the calls that read them.
// Defaults: a 1920x1080 screen with a 40-pixel taskbar at the bottom that does not hide,
// so the work area is 0,0,1920,1040. Thread-safe.
#include "platform/win32/Types.h"
#include "platform/win32/Window.h"

// GetSystemMetrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXFIXEDFRAME 7
#define SM_CYFIXEDFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80

// SystemParametersInfoW.
#define SPI_GETWORKAREA 0x0030

// SHAppBarMessage.
#define ABM_GETSTATE 0x00000004
#define ABM_GETTASKBARPOS 0x00000005
#define ABS_AUTOHIDE 0x0000001
#define ABS_ALWAYSONTOP 0x0000002
#define ABE_LEFT 0
#define ABE_TOP 1
#define ABE_RIGHT 2
#define ABE_BOTTOM 3

// MonitorFromWindow / MonitorFromPoint.
#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001

struct APPBARDATA {
    DWORD cbSize;
    HWND hWnd;
    UINT uCallbackMessage;
    UINT uEdge;
    RECT rc;
    LPARAM lParam;
};
typedef APPBARDATA* PAPPBARDATA;

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;

int GetSystemMetrics(int index);
// SPI_GETWORKAREA only: writes the work area into *(RECT*)param.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID param, UINT winIni);
// ABM_GETSTATE answers the ABS_ bits; ABM_GETTASKBARPOS fills uEdge and rc and answers TRUE.
UINT_PTR SHAppBarMessage(DWORD message, PAPPBARDATA data);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);

namespace win32 {

struct Taskbar {
    UINT edge = ABE_BOTTOM;
    LONG thickness = 40;
    bool autoHide = false;
};

// Sets the screen size and the taskbar; the work area becomes the screen less the taskbar
// (the whole screen when the taskbar hides itself).
void setScreen(SIZE screen, const Taskbar& taskbar = Taskbar());
// Overrides the work area until the next setScreen.
void setWorkArea(const RECT& workArea);
SIZE screenSize();
Taskbar taskbar();
RECT workArea();
RECT taskbarRect();
// Back to the defaults (screen, taskbar, work area, cursor at 0,0).
void resetDisplay();

}  // namespace win32
