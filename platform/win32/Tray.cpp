/*
 * Keeps the tray as a list of icon records, each named by its window and id. Shell_NotifyIconW
 * adds, changes and removes records, with apply copying the fields whose flags are set. Readers
 * get copies taken under the mutex that guards the list. clickTrayIcon and restartTaskbar play the
 * shell's part by posting messages to windows, which they do after the mutex is released.
 */
#include "platform/win32/Tray.h"

#include <algorithm>
#include <mutex>

#include "platform/win32/LastError.h"

namespace {

std::mutex g_mutex;
std::vector<win32::TrayIcon> g_icons;

std::vector<win32::TrayIcon>::iterator findLocked(HWND hwnd, UINT id) {
    return std::find_if(g_icons.begin(), g_icons.end(),
                        [&](const win32::TrayIcon& icon) { return icon.hwnd == hwnd && icon.id == id; });
}

// The fixed arrays may be filled to the last character with no terminator, so the scan stops at
// size as well as at a null.
std::wstring bounded(const WCHAR* text, size_t size) {
    size_t length = 0;
    while (length < size && text[length]) ++length;
    return std::wstring(text, length);
}

void apply(win32::TrayIcon& icon, const NOTIFYICONDATAW& data) {
    if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
    if (data.uFlags & NIF_TIP) icon.tip = bounded(data.szTip, 128);
    // Bits outside the mask keep their value: with state 1, dwState 0 and mask 1 the result is 0,
    // while mask 0 leaves it at 1.
    if (data.uFlags & NIF_STATE) icon.state = (icon.state & ~data.dwStateMask) | (data.dwState & data.dwStateMask);
    // An empty szInfo adds no balloon, and earlier balloons stay in the list.
    if ((data.uFlags & NIF_INFO) && data.szInfo[0]) {
        icon.balloons.push_back(
            {bounded(data.szInfoTitle, 64), bounded(data.szInfo, 256), data.dwInfoFlags, data.uTimeout});
    }
}

}  // namespace

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
    if (!data) return win32::failWith(ERROR_INVALID_PARAMETER);
    std::lock_guard<std::mutex> lock(g_mutex);
    auto found = findLocked(data->hWnd, data->uID);
    switch (message) {
    case NIM_ADD: {
        if (found != g_icons.end() || !data->hWnd) return win32::failWith(ERROR_INVALID_PARAMETER);
        win32::TrayIcon icon;
        icon.hwnd = data->hWnd;
        icon.id = data->uID;
        apply(icon, *data);
        g_icons.push_back(icon);
        return TRUE;
    }
    case NIM_MODIFY:
        if (found == g_icons.end()) return win32::failWith(ERROR_INVALID_PARAMETER);
        apply(*found, *data);
        return TRUE;
    case NIM_DELETE:
        if (found == g_icons.end()) return win32::failWith(ERROR_INVALID_PARAMETER);
        g_icons.erase(found);
        return TRUE;
    case NIM_SETVERSION:
        if (found == g_icons.end()) return win32::failWith(ERROR_INVALID_PARAMETER);
        // uVersion shares its storage with uTimeout, so the same field means a version here and a
        // timeout in apply.
        found->version = data->uVersion;
        return TRUE;
    case NIM_SETFOCUS:
        return found != g_icons.end() ? TRUE : win32::failWith(ERROR_INVALID_PARAMETER);
    default:
        return win32::failWith(ERROR_INVALID_PARAMETER);
    }
}

namespace win32 {

std::vector<TrayIcon> trayIcons() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_icons;
}

bool trayIcon(HWND hwnd, UINT id, TrayIcon& icon) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto found = findLocked(hwnd, id);
    if (found == g_icons.end()) return false;
    icon = *found;
    return true;
}

bool clickTrayIcon(HWND hwnd, UINT id, UINT mouseMessage) {
    TrayIcon icon;
    if (!trayIcon(hwnd, id, icon) || icon.callbackMessage == 0) return false;
    return PostMessageW(hwnd, icon.callbackMessage, id, mouseMessage) != FALSE;
}

void restartTaskbar() {
    {
        // The list is emptied before the message is posted; a window that answers by adding its
        // icon again would otherwise fail with NIM_ADD as a duplicate.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_icons.clear();
    }
    UINT created = RegisterWindowMessageW(L"TaskbarCreated");
    for (HWND hwnd : liveWindows()) {
        if (!(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) PostMessageW(hwnd, created, 0, 0);
    }
}

}  // namespace win32
