#pragma once
// The main window of Orvane Desk. InitWindow (inside Create) runs the start-up: user
// context, tray, sign-in, local database upgrade, local service, transfers, message
// listener, pages, work mode, user name, badge, then shows the window; a failed step quits
// the message loop before the window shows. The destructor stops the local service,
// deletes the pages (the backup panel releases the engine), stops the message listener,
// releases the user context, each only when it was started, and restarts the program with
// "restore" when [USERINFO] "IsLogOut" is 1, 2 or 3.
//
// Notifications route to the page their control name starts with (NotifyRouter.h).
// Commands (WM_COPYDATA, NotifyCommand.h's block) are queued and run by a posted message,
// one at a time, so a sender, in this process or another, never waits on a modal box.
// Interface thread only.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/LangText.h"
#include "platform/duilib/WindowImplBase.h"
#include "platform/tomrel/TomrelRecords.h"
#include "ui/shell/CommandTable.h"
#include "ui/shell/ShellPages.h"
#include "ui/shell/ShellSurface.h"
#include "ui/shell/StartupServices.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"

class CCHostlensMgr;

namespace Orvane {

class NotifyIconMgr;
class NoticeFrameMgr;
class EditHint;

class MainFrame : public DuiLib::WindowImplBase, public ShellSurface {
public:
    // Posted to itself to run the queued commands.
    static constexpr UINT kRunCommandsMessage = WM_APP + 0x0F0;
    static constexpr UINT_PTR kTrayTimer = 1000;
    static constexpr UINT_PTR kBackupGuideTimer = 1001;
    // Answered with 0 and nothing else.
    static constexpr UINT kQuietMessageFirst = WM_USER + 100;
    static constexpr UINT kQuietMessageLast = WM_USER + 101;
    // The transfer error dialog: lParam and wParam go to TransTaskMgr::showErrorDialog.
    static constexpr UINT kShowTransferErrorMessage = WM_USER + 102;
    // The window state the title buttons and the tray set.
    enum WindowState { kNormal = 0, kMinimised = 1, kClosedToTray = 3 };

    MainFrame(const std::wstring& first, const std::wstring& second,
              std::unique_ptr<StartupServices> services = createStartupServices());
    ~MainFrame() override;

    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    void OnClick(DuiLib::TNotifyUI& msg) override;
    virtual void DispatchNotify(DuiLib::TNotifyUI& msg);
    // Always handled; answers 0 (an inspection request answers its own result).
    virtual LRESULT HandleCopyData(const COPYDATASTRUCT* data);

    const ShellPages& pages() const { return pages_; }
    UserContext* userContext() const { return ctx_; }
    NotifyIconMgr* tray() const { return tray_.get(); }
    // The hint of the rename edits; null until the first one showed.
    HWND editHintWindow() const;
    // Whether the start-up reached the shown window.
    bool started() const { return started_; }
    // Whether the sign-in of the start-up succeeded.
    bool signedIn() const { return signedIn_; }
    int windowState() const { return windowState_; }
    void setWindowState(int state) { windowState_ = state; }
    // The service's work mode and the configured server address, for the tray.
    int workMode();
    std::wstring serverAddress();

    // ShellSurface.
    void bringToFront() override;
    void showNotice(int iconKind, bool modal, const std::wstring& titleKey, const std::wstring& textKey) override;
    void showNoticeText(int kind, const std::wstring& text) override;
    void showBalloon(int kind, const std::wstring& title, const std::wstring& text) override;
    void refreshUnreadBadge() override;
    void setOnlineState(int state) override;
    UserContext* teamSpaceContext(int64_t teamSpaceId) override;

protected:
    LPCTSTR GetWindowClassName() const override { return L"OrvaneUIFrame"; }
    DuiLib::CDuiString GetSkinFolder() override;
    DuiLib::CDuiString GetSkinFile() override { return L"mainFrame.xml"; }
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override {
        return Orvane::DialogBuilderCallbackImpl::getInstance()->CreateControl(className);
    }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Esc hides the window; F5 refreshes the current page.
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
    LRESULT OnNcHitTest(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
    LRESULT OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    bool runStartup();
    bool upgradeLocalDatabases();
    void showUserName();
    void hideBackupForNonAdministrators();
    void startBackupGuideOnFirstRun();
    void openBackupPage();
    void quit(const char* step);
    void shutDown();
    void runQueuedCommands();
    void openRecycleBin();
    void userMenu(DuiLib::TNotifyUI& msg);
    void createTray();
    bool handleTimer(UINT_PTR timer);
    void updateTrayState();
    void showBackupGuide();
    void openMessageCentre();
    void switchLanguage();
    void refreshCurrentPage();
    void showNoticeStrip(bool shown);

    std::unique_ptr<StartupServices> services_;
    UserContext* ctx_ = nullptr;
    ShellPages pages_;
    UINT taskbarCreatedMessage_ = 0;
    std::unique_ptr<NotifyIconMgr> tray_;
    std::unique_ptr<NoticeFrameMgr> notices_;
    std::unique_ptr<EditHint> editHint_;
    CCHostlensMgr* systemInfo_ = nullptr;
    std::wstring first_;
    std::wstring second_;
    LangText texts_;
    CommandTable commands_;

    std::atomic<bool> upgradeRunning_{false};
    std::atomic<bool> upgradeSucceeded_{true};
    std::mutex upgradeMutex_;
    std::condition_variable upgradeEnded_;
    std::thread upgradeThread_;

    bool serviceStarted_ = false;
    bool listenerStarted_ = false;
    bool started_ = false;
    bool signedIn_ = false;
    int windowState_ = kNormal;

    std::deque<NotifyCommand> queued_;
    bool runningCommand_ = false;
};

}  // namespace Orvane
