#pragma once
// Tooltip windows of the Win32 stand-in: the common-controls class "tooltips_class32",
// registered by InitCommonControlsEx (or InitCommonControls), with the TTM_ messages the
// program sends. Nothing is drawn: a tooltip keeps its tools, its activation and its
// tracking position, which tests read through win32::tooltipState. Thread-safe.
#include <string>
#include <vector>

#include "platform/win32/Window.h"

#define TOOLTIPS_CLASSW L"tooltips_class32"

#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_BAR_CLASSES 0x00000004
#define ICC_STANDARD_CLASSES 0x00004000

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_BALLOON 0x40

#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_TRACKACTIVATE (WM_USER + 17)
#define TTM_TRACKPOSITION (WM_USER + 18)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_POP (WM_USER + 28)
#define TTM_SETTITLEW (WM_USER + 33)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)
#define TTM_NEWTOOLRECTW (WM_USER + 52)
#define TTM_GETTOOLINFOW (WM_USER + 53)
#define TTM_SETTOOLINFOW (WM_USER + 54)
#define TTM_UPDATETIPTEXTW (WM_USER + 57)
#define TTM_GETTOOLCOUNT (WM_USER + 13)

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

struct TOOLINFOW {
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPWSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
typedef TOOLINFOW* LPTOOLINFOW;

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls);
void InitCommonControls();

namespace win32 {

struct TooltipTool {
    UINT flags = 0;
    HWND owner = nullptr;
    UINT_PTR id = 0;
    RECT rect{0, 0, 0, 0};
    std::wstring text;
};

struct TooltipState {
    bool active = true;    // TTM_ACTIVATE
    bool tracking = false; // TTM_TRACKACTIVATE
    POINT trackPosition{0, 0};
    int maxTipWidth = -1;
    std::wstring title;
    std::vector<TooltipTool> tools;
};

// What a tooltip window holds now; false for a window that is no tooltip.
bool tooltipState(HWND tooltip, TooltipState& state);

}  // namespace win32
