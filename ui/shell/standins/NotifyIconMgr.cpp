/*
 * Shows one notification icon for the main window and its balloons. setIconState picks an image
 * path for setImage, which adds the icon on first use and modifies it afterwards; showBalloon adds
 * it first if need be. The flag added_ ties these together and tells the destructor whether to
 * delete.
 */
#include "ui/shell/standins/NotifyIconMgr.h"

#include <cwchar>

#include "foundation/UserConfig.h"
#include "platform/win32/Tray.h"

namespace Orvane {
namespace {

constexpr UINT kIconId = 1;

NOTIFYICONDATAW iconData(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = kIconId;
    return data;
}

template <size_t N>
void copyText(WCHAR (&target)[N], const std::wstring& text) {
    // wcsncpy writes no terminator when the text fills the count, so the last element is set by
    // hand: with N 128, a text of 200 characters keeps its first 127.
    std::wcsncpy(target, text.c_str(), N - 1);
    target[N - 1] = L'\0';
}

}  // namespace

NotifyIconMgr::NotifyIconMgr(HWND mainWindow) : window_(mainWindow) {}

NotifyIconMgr::~NotifyIconMgr() {
    if (!added_) return;
    NOTIFYICONDATAW data = iconData(window_);
    Shell_NotifyIconW(NIM_DELETE, &data);
}

void NotifyIconMgr::setIconState(int state) {
    if (state == 0) setImage(L".\\skin\\Image\\tsk_offine.ico");
    if (state >= 1 && state <= 4) setImage(L".\\skin\\Image\\tsk_online.ico");
    if (state == 5) setImage(L".\\skin\\Image\\ic_upgrade.ico");
}

void NotifyIconMgr::setImage(const std::wstring& image, const std::wstring& tooltip) {
    image_ = image;
    NOTIFYICONDATAW data = iconData(window_);
    data.uFlags = NIF_TIP;
    copyText(data.szTip, tooltip.empty() ? image : tooltip);
    // A failed modify leaves added_ true, so the destructor still removes the icon.
    added_ = Shell_NotifyIconW(added_ ? NIM_MODIFY : NIM_ADD, &data) || added_;
}

void NotifyIconMgr::showBalloon(int kind, const std::wstring& title, const std::wstring& text) {
    if (kind != 0 && kind != 1) return;
    if (!getUserConfigBool(L"SETTINGS", kind == 0 ? L"SystemBubbleRemind" : L"ResourceBubbleRemind", true)) return;
    if (!added_) setImage(image_);
    NOTIFYICONDATAW data = iconData(window_);
    data.uFlags = NIF_INFO;
    copyText(data.szInfoTitle, title);
    copyText(data.szInfo, text);
    data.dwInfoFlags = NIIF_INFO;
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

}  // namespace Orvane
