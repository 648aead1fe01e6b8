#pragma once
// What the main window's start-up and shut-down ask of the libraries under it: the user
// context, the sign-in, the local database upgrade, the local service, the transfer
// manager, the message listener, the page managers and the work mode. The real one calls
// the libraries; tests give one that fails at a chosen step and records the calls.
// Interface thread only, except upgradeDatabases, which runs on the upgrade thread.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/duilib/UIManager.h"
#include "ui/shell/ShellPages.h"

class UserContext;

namespace Orvane {

class StartupServices {
public:
    virtual ~StartupServices() = default;

    // The session's root context, keyed by the main window; null when it cannot be made.
    virtual UserContext* createUserContext(int64_t windowId) = 0;
    virtual void releaseUserContext() = 0;
    virtual bool login(HWND window, UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) = 0;
    // The local database upgrade: whether one is due, the upgrade itself (false: failed)
    // and the release of the upgrader.
    virtual bool databaseUpgradeDue(UserContext* ctx) = 0;
    virtual bool upgradeDatabases(UserContext* ctx) = 0;
    virtual void releaseDatabaseUpgrade() = 0;
    // How long start-up waits for the upgrade before the tray tells the user (one second).
    virtual std::chrono::milliseconds upgradeNoticeDelay() { return std::chrono::seconds(1); }
    // The backup guide of the first start, over the window; true when the user asked for
    // the backup page.
    virtual bool runBackupGuide(UserContext*, HWND) { return false; }
    virtual int startService() = 0;
    virtual int stopService() = 0;
    virtual int initTransfers(UserContext* ctx) = 0;
    virtual int startMessageListener(UserContext* ctx) = 0;
    virtual void stopMessageListener(UserContext* ctx) = 0;
    // Creates the pages in the start-up order; deletePages deletes those that exist, the
    // backup panel last (after stopBackup), and empties the set.
    virtual ShellPages createPages(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) = 0;
    virtual void deletePages(ShellPages& pages) = 0;
    virtual int initWorkMode(UserContext* ctx) = 0;
    // WorkModeMgr's mode: 0 online, 1 offline, 2 error, 3 paused, 4 not initialised.
    virtual int workMode(UserContext* ctx) = 0;
    // The configured server address (its portal address lies before its last six characters).
    virtual std::wstring serverAddress(UserContext* ctx) = 0;
    virtual int64_t unreadCount(UserContext* ctx) = 0;
    // The signed-in user's display name; false when the user manager has none.
    virtual bool userDisplayName(UserContext* ctx, std::wstring& name) = 0;
    // Starts this program again with the verb "restore"; 0 when started.
    virtual DWORD relaunch() = 0;
};

std::unique_ptr<StartupServices> createStartupServices();

}  // namespace Orvane
