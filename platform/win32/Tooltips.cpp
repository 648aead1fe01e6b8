/*
 * Implements a tooltip window class whose data lives in a map keyed by window handle, not in the
 * window itself. InitCommonControlsEx registers tooltipProc for the class; the procedure turns
 * tooltip messages into changes of the map entry and passes tool messages on to handleTool. The
 * entry appears with the first tooltip message and goes at WM_NCDESTROY. tooltipState hands out a
 * copy of it, and one mutex guards the map on both paths.
 */
#include "platform/win32/Tooltips.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/win32/LastError.h"

namespace {

std::mutex g_mutex;
std::map<HWND, win32::TooltipState> g_tooltips;

// A tool is named by its owner window and id.
std::vector<win32::TooltipTool>::iterator findTool(win32::TooltipState& state, const TOOLINFOW& info) {
    return std::find_if(state.tools.begin(), state.tools.end(), [&](const win32::TooltipTool& tool) {
        return tool.owner == info.hwnd && tool.id == info.uId;
    });
}

// The checks come before the read because these values are not addresses of characters; a tool
// given one of them is kept with an empty text.
std::wstring textOf(const TOOLINFOW& info) {
    // LPSTR_TEXTCALLBACK and resource ids are no texts.
    if (!info.lpszText || reinterpret_cast<UINT_PTR>(info.lpszText) <= 0xFFFF ||
        info.lpszText == reinterpret_cast<LPWSTR>(static_cast<LONG_PTR>(-1))) {
        return std::wstring();
    }
    return info.lpszText;
}

LRESULT handleTool(win32::TooltipState& state, UINT msg, TOOLINFOW* info) {
    if (!info) return FALSE;
    auto tool = findTool(state, *info);
    switch (msg) {
    case TTM_ADDTOOLW:
        // A second tool with the same owner and id is refused, so findTool can match at most one
        // entry.
        if (tool != state.tools.end()) return FALSE;
        state.tools.push_back({info->uFlags, info->hwnd, info->uId, info->rect, textOf(*info)});
        return TRUE;
    case TTM_DELTOOLW:
        if (tool != state.tools.end()) state.tools.erase(tool);
        return 0;
    case TTM_SETTOOLINFOW:
        if (tool != state.tools.end()) *tool = {info->uFlags, info->hwnd, info->uId, info->rect, textOf(*info)};
        return 0;
    case TTM_UPDATETIPTEXTW:
        if (tool != state.tools.end()) tool->text = textOf(*info);
        return 0;
    case TTM_NEWTOOLRECTW:
        if (tool != state.tools.end()) tool->rect = info->rect;
        return 0;
    case TTM_GETTOOLINFOW:
        if (tool == state.tools.end()) return FALSE;
        info->uFlags = tool->flags;
        info->rect = tool->rect;
        return TRUE;
    case TTM_TRACKACTIVATE:
        return 0;
    default:
        return 0;
    }
}

LRESULT tooltipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_tooltips.erase(hwnd);
        return 0;
    }
    // Messages outside the tooltip range leave before the map is touched, so WM_CREATE or
    // WM_SETTEXT makes no entry for the window.
    if (msg < TTM_ACTIVATE || msg > TTM_UPDATETIPTEXTW) return DefWindowProcW(hwnd, msg, wParam, lParam);
    std::lock_guard<std::mutex> lock(g_mutex);
    win32::TooltipState& state = g_tooltips[hwnd];
    switch (msg) {
    case TTM_ACTIVATE:
        state.active = wParam != 0;
        return 0;
    case TTM_TRACKACTIVATE:
        state.tracking = wParam != 0;
        return 0;
    case TTM_TRACKPOSITION:
        state.trackPosition = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        int old = state.maxTipWidth;
        state.maxTipWidth = static_cast<int>(lParam);
        return old;
    }
    case TTM_SETTITLEW:
        state.title = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        return TRUE;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(state.tools.size());
    case TTM_POP:
    case TTM_SETDELAYTIME:
        return 0;
    default:
        return handleTool(state, msg, reinterpret_cast<TOOLINFOW*>(lParam));
    }
}

}  // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* controls) {
    // Null passes, which InitCommonControls relies on; the size is checked just for a structure
    // that was given.
    if (controls && controls->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = tooltipProc;
    wc.lpszClassName = TOOLTIPS_CLASSW;
    // A class that is already registered counts as success, so the program may call this more than
    // once.
    return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void InitCommonControls() { InitCommonControlsEx(nullptr); }

namespace win32 {

bool tooltipState(HWND tooltip, TooltipState& state) {
    if (windowClassName(tooltip) != TOOLTIPS_CLASSW) return false;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto found = g_tooltips.find(tooltip);
    // A tooltip that has had no TTM_ message yet has no entry and reports the defaults: active, no
    // tools, maximum width -1.
    state = found == g_tooltips.end() ? TooltipState() : found->second;
    return true;
}

}  // namespace win32
