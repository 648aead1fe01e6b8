#pragma once
// Stand-in of the tray icon's manager until the tray is built: the icon with its image
// and balloons in the notification area. Images by state: 0 ".\skin\Image\tsk_offine.ico",
// 1-4 ".\skin\Image\tsk_online.ico", 5 ".\skin\Image\ic_upgrade.ico". Interface thread only.
#include <string>

#include "platform/win32/Window.h"

namespace Orvane {

class NotifyIconMgr {
public:
    explicit NotifyIconMgr(HWND mainWindow);
    ~NotifyIconMgr();
    NotifyIconMgr(const NotifyIconMgr&) = delete;
    NotifyIconMgr& operator=(const NotifyIconMgr&) = delete;

    void setIconState(int state);
    // The image (a path relative to the install folder) and, when not empty, the tooltip.
    void setImage(const std::wstring& image, const std::wstring& tooltip = std::wstring());
    const std::wstring& image() const { return image_; }
    // Kind 0 obeys [SETTINGS] "SystemBubbleRemind", kind 1 "ResourceBubbleRemind".
    void showBalloon(int kind, const std::wstring& title, const std::wstring& text);

private:
    HWND window_;
    std::wstring image_;
    bool added_ = false;
};

}  // namespace Orvane
