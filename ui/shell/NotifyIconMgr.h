#pragma once
// The tray icon of the main window (a CNotifyIconUI named "notify_icon" in its control
// tree): its image by state, its balloons, its menu and the commands behind it (show the
// window, settings, web home, log collection, help centre, about, exit).
// Images by state: 0 ".\skin\Image\tsk_offine.ico", 1-4 ".\skin\Image\tsk_online.ico",
// 5 ".\skin\Image\ic_upgrade.ico"; other states leave the image.
// Made by the main window's start-up and deleted by its shut-down, which waits for log
// collections still running. Interface thread only; a log collection runs on a thread of
// its own and reports a failure to the main window by kCollectLogsFailedMessage.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"
#include "platform/duilib/UINotifyIcon.h"

class UserContext;

namespace Orvane {

class MainFrame;

class NotifyIconMgr {
public:
    // Posted to the main window when a log collection failed.
    static constexpr UINT kCollectLogsFailedMessage = WM_APP + 0x0F1;
    enum MenuItem {
        kShowWindow = 0,
        kSettings = 1,
        kWebHome = 2,
        kCollectLogs = 3,
        kHelpCentre = 4,
        kAbout = 5,
        kExit = 6
    };

    // The settings window (owner, menu, centred on the work area rather than the owner),
    // shown modally; and the about window for a version text, shown modelessly.
    using SettingsWindow = std::function<void(HWND owner, int menu, bool onWorkArea)>;
    using AboutWindow = std::function<void(UserContext* ctx, const std::wstring& version)>;

    // icon may be null (no tray): the image and balloon calls then do nothing.
    NotifyIconMgr(UserContext* ctx, DuiLib::CNotifyIconUI* icon,
                  DuiLib::CPaintManagerUI* paintManager, MainFrame* mainFrame);
    ~NotifyIconMgr();
    NotifyIconMgr(const NotifyIconMgr&) = delete;
    NotifyIconMgr& operator=(const NotifyIconMgr&) = delete;

    void setIconState(int state);
    // The image (a path relative to the install folder) and, when not empty, the tooltip.
    void setImage(const std::wstring& image, const std::wstring& tooltip = std::wstring());
    std::wstring image() const;
    // Kind 0 obeys [SETTINGS] "SystemBubbleRemind", kind 1 "ResourceBubbleRemind".
    void showBalloon(int kind, const std::wstring& title, const std::wstring& text);
    // The icon's notifications; true when handled.
    bool Notify(DuiLib::TNotifyUI& msg);

    void showMainWindow();
    // Nothing while a settings window is open.
    void showSettingFrame(int menu);
    void exitApp();
    // One log collection (see LogCollector.h) of the data folder; 0 when the zip was
    // written and shown in explorer.
    int CollectLogsWrapprt();
    // Starts a collection on its own thread.
    void startLogCollection();

    void setSettingsWindow(SettingsWindow window) { settingsWindow_ = std::move(window); }
    void setAboutWindow(AboutWindow window) { aboutWindow_ = std::move(window); }
    DuiLib::CNotifyIconUI* icon() const { return icon_; }

private:
    void greyUnavailableItems(DuiLib::TNotifyUI& msg);
    bool menuItem(int item, LPARAM lParam);
    bool webAddress(std::wstring& address);
    void openHelpCentre();
    void openAbout();

    UserContext* ctx_;
    DuiLib::CNotifyIconUI* icon_;
    DuiLib::CPaintManagerUI* paintManager_;
    std::wstring webAddress_;
    MainFrame* mainFrame_;
    bool settingsOpen_ = false;
    SettingsWindow settingsWindow_;
    AboutWindow aboutWindow_;
    std::vector<std::thread> collections_;
};

}  // namespace Orvane
