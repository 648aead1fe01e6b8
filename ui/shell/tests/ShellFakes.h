/*
 * Lets shell code run in a test without real pages, windows or services. FakePages holds the page
 * mocks and hands their addresses out as ShellPages: a test sets expectations on the members and
 * gives the pointers to the code it checks, directly or through ScriptedServices, whose
 * createPages returns the same set. RecordingSurface and ScriptedServices append text to a list of
 * calls, so a test can compare a whole sequence at once. The pointers and the list are borrowed,
 * so their owners must outlive the objects that use them.
 */
#pragma once
// Fakes for the shell's tests: page managers that record calls (gmock), a surface that
// notes what the command table showed, and start-up services that fail at a chosen step
// and note every call in order.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/shell/ShellPages.h"
#include "ui/shell/ShellSurface.h"
#include "ui/shell/StartupServices.h"
#include "ui/shell/LeftRegionMgr.h"
#include "ui/shell/MsgFrame.h"
#include "ui/spaces/MyFileMgr.h"
#include "ui/sharing/MyShareMgr.h"
#include "ui/spaces/Share2MeMgr.h"
#include "ui/spaces/TeamSpaceMgr.h"
#include "ui/transfers/FullBackUpMgr.h"
#include "ui/transfers/TransTaskMgr.h"

namespace Orvane::testing {

using DuiLib::TNotifyUI;

// The override in each mock makes the build fail when the real page's method changes its
// signature. Without an expectation a mocked call does nothing and answers 0 or false, so
// getCurPage reports page 0 until a test says otherwise.
class FakeLeftRegion : public LeftRegionMgr {
public:
    MOCK_METHOD(void, init, (), (override));
    MOCK_METHOD(void, executeFunc, (const std::wstring&, TNotifyUI&), (override));
    MOCK_METHOD(int, getCurPage, (), (override));
    MOCK_METHOD(bool, isPageLoaded, (int), (override));
    MOCK_METHOD(void, setSuspend, (bool), (override));
    MOCK_METHOD(bool, isSuspended, (), (override));
    MOCK_METHOD(void, gotoPage, (int), (override));
    MOCK_METHOD(void, queueRefresh, (int, int64_t, int64_t), (override));
    MOCK_METHOD(void, broadcastRefreshDir, (int64_t, int64_t), (override));
    MOCK_METHOD(void, broadcastThumbnail, (const std::string&), (override));
};

// What the navigation asks of the file-space pages (my files, shared with me, team spaces).
template <class Mgr>
class FakeSpacePage : public Mgr {
public:
    // A Mgr that lacks one of these virtual methods, or declares it differently, does not compile
    // here; only what all the file-space pages share belongs in this template.
    MOCK_METHOD(void, init, (), (override));
    MOCK_METHOD(void, executeFunc, (const std::wstring&, TNotifyUI&), (override));
    MOCK_METHOD(void, refreshDir, (int64_t, int64_t, int), (override));
    MOCK_METHOD(void, refresh, (), (override));
    MOCK_METHOD(void, focusList, (), (override));
    MOCK_METHOD(void, refreshCurDir, (), (override));
    MOCK_METHOD(bool, isCurDir, (int64_t, int64_t), (override));
    MOCK_METHOD(bool, updateThumbnail, (const std::string&), (override));
};

// My files and shared with me open folders the same way.
template <class Mgr>
class FakeFolderPage : public FakeSpacePage<Mgr> {
public:
    MOCK_METHOD(void, openDirSelectId, (int64_t, int64_t), (override));
    MOCK_METHOD(void, openDirSelectName, (int64_t, const std::wstring&), (override));
};

// Adds what only this page is asked for among the two folder pages.
class FakeMyFile : public FakeFolderPage<MyFileMgr> {
public:
    MOCK_METHOD(void, refreshDirAnyView, (int64_t, int64_t, int), (override));
    MOCK_METHOD(void, updateTotal, (int, unsigned), (override));
};
using FakeShare2Me = FakeFolderPage<Share2MeMgr>;

// Built on FakeSpacePage and not on FakeFolderPage, because opening a folder here also takes the
// context of the space as its first argument.
class FakeTeamSpace : public FakeSpacePage<TeamSpaceMgr> {
public:
    MOCK_METHOD(void, openTeamSpace, (int64_t), (override));
    MOCK_METHOD(void, openDirSelectName, (UserContext*, int64_t, const std::wstring&), (override));
    MOCK_METHOD(void, openDirSelectId, (UserContext*, int64_t, int64_t), (override));
    MOCK_METHOD(void, refreshDirAnyView, (int64_t, int64_t, int), (override));
};

class FakeMyShare : public MyShareMgr {
public:
    MOCK_METHOD(void, init, (), (override));
    MOCK_METHOD(void, executeFunc, (const std::wstring&, TNotifyUI&), (override));
    MOCK_METHOD(void, refreshCurList, (), (override));
    MOCK_METHOD(void, refresh, (), (override));
    MOCK_METHOD(bool, updateThumbnail, (const std::string&), (override));
};

// The counting methods are not linked: setTaskCount and addTaskCount leave getTaskCount at its
// default of 0, so a test that needs a count has to set the answer itself.
class FakeTransTask : public TransTaskMgr {
public:
    MOCK_METHOD(void, init, (), (override));
    MOCK_METHOD(void, executeFunc, (const std::wstring&, TNotifyUI&), (override));
    MOCK_METHOD(void, updateStatus, (const std::wstring&, int), (override));
    MOCK_METHOD(void, updateProgress, (const std::wstring&, int64_t, int64_t), (override));
    MOCK_METHOD(void, updateSpeed, (int64_t, int64_t), (override));
    MOCK_METHOD(void, updateSize, (const std::wstring&, int64_t), (override));
    MOCK_METHOD(void, setTaskCount, (int64_t), (override));
    MOCK_METHOD(int64_t, getTaskCount, (), (override));
    MOCK_METHOD(void, addTaskCount, (int64_t), (override));
    MOCK_METHOD(void, showErrorDialog, (LPARAM, WPARAM), (override));
};

class FakeMsgFrame : public MsgFrame {
public:
    MOCK_METHOD(void, init, (), (override));
    MOCK_METHOD(void, executeFunc, (const std::wstring&, TNotifyUI&), (override));
    MOCK_METHOD(void, reload, (), (override));
    MOCK_METHOD(void, reloadIfShown, (), (override));
    MOCK_METHOD(void, waitForMarking, (), (override));
};

// executeFunc returns an int here, unlike in the other pages, and the mock answers 0 by default.
class FakeFullBackup : public FullBackUpMgr {
public:
    MOCK_METHOD(void, init, (), (override));
    MOCK_METHOD(void, showErrorNotice, (int), (override));
    MOCK_METHOD(int, executeFunc, (const std::wstring&, TNotifyUI&), (override));
    MOCK_METHOD(void, refresh, (), (override));
    MOCK_METHOD(void, setFailedCount, (int), (override));
    MOCK_METHOD(int, stopBackup, (), (override));
};

// One of every page; pages() hands out pointers that stay owned here.
struct FakePages {
    ::testing::NiceMock<FakeLeftRegion> leftRegion;
    ::testing::NiceMock<FakeMyFile> myFile;
    ::testing::NiceMock<FakeShare2Me> share2Me;
    ::testing::NiceMock<FakeTransTask> transTask;
    ::testing::NiceMock<FakeMyShare> myShare;
    ::testing::NiceMock<FakeTeamSpace> teamSpace;
    ::testing::NiceMock<FakeMsgFrame> msgFrame;
    ::testing::NiceMock<FakeFullBackup> fullBackup;

    // Each call fills a fresh ShellPages, so a test may null one pointer in its copy to play a
    // missing page while the mocks stay as they are. The pointers hold only as long as this object
    // lives.
    ShellPages pages() {
        ShellPages all;
        all.leftRegion = &leftRegion;
        all.myFile = &myFile;
        all.share2Me = &share2Me;
        all.transTask = &transTask;
        all.myShare = &myShare;
        all.teamSpace = &teamSpace;
        all.msgFrame = &msgFrame;
        all.fullBackup = &fullBackup;
        return all;
    }
};

// Notes every surface call as one line.
class RecordingSurface : public ShellSurface {
public:
    std::vector<std::wstring> calls;
    // The answer of teamSpaceContext; it stays null, as for a space without a context, until a
    // test sets it.
    UserContext* spaceContext = nullptr;

    void bringToFront() override { calls.push_back(L"front"); }
    void showNotice(int icon, bool modal, const std::wstring& title, const std::wstring& text) override {
        // Icon 2, not modal, title "T" and text "x" become "notice 2 modeless T x". Tests compare
        // these lines literally, so a change of the wording or spacing breaks their expectations.
        calls.push_back(L"notice " + std::to_wstring(icon) + (modal ? L" modal " : L" modeless ") + title + L" " + text);
    }
    void showNoticeText(int kind, const std::wstring& text) override {
        calls.push_back(L"strip " + std::to_wstring(kind) + L" " + text);
    }
    void showBalloon(int kind, const std::wstring& title, const std::wstring& text) override {
        // The bar keeps title and text apart, as either may contain spaces: "balloon 1 T|x".
        calls.push_back(L"balloon " + std::to_wstring(kind) + L" " + title + L"|" + text);
    }
    void refreshUnreadBadge() override { calls.push_back(L"badge"); }
    void setOnlineState(int state) override { calls.push_back(L"online " + std::to_wstring(state)); }
    UserContext* teamSpaceContext(int64_t id) override {
        // Noted before the answer is given, so a lookup that yields null is seen too.
        calls.push_back(L"space " + std::to_wstring(id));
        return spaceContext;
    }
};

// Start-up services that fail at one named step and note each call in order. The pages
// it "creates" are fakes owned by the test.
class ScriptedServices : public StartupServices {
public:
    // The defaults describe a start in which each step succeeds and no upgrade is due; a test
    // changes just the fields its case is about.
    struct Script {
        std::string failAt;  // the step that fails; empty: none
        bool upgradeDue = false;
        bool upgradeSucceeds = true;
        // One hour by default, which a short test does not reach; a test that wants the delay to
        // run out sets a smaller value.
        std::chrono::milliseconds upgradeNoticeDelay{3600000};
        // Runs as the upgrade, on the upgrade thread.
        std::function<void()> duringUpgrade;
        int64_t unread = 0;
        bool backupGuideWantsPage = false;
        // A function and not a number, so that the answer can change from one call to the next.
        std::function<int()> workMode = [] { return 0; };
        // Null makes createPages hand out an empty ShellPages.
        FakePages* pages = nullptr;
        // A made-up address that is only passed on and compared here, and must not be
        // dereferenced. It has to differ from null, because createUserContext answers null for its
        // failure.
        UserContext* context = reinterpret_cast<UserContext*>(0x10);
    };

    // The script is copied, so later changes to the test's own one have no effect. The list is
    // kept by reference: it must outlive this object and can still be read after the object is
    // gone.
    ScriptedServices(Script script, std::vector<std::string>& calls) : script_(script), calls_(calls) {}

    UserContext* createUserContext(int64_t) override {
        return step("createUserContext") ? script_.context : nullptr;
    }
    void releaseUserContext() override { calls_.push_back("releaseUserContext"); }
    bool login(HWND, UserContext*, DuiLib::CPaintManagerUI*) override { return step("login"); }
    bool databaseUpgradeDue(UserContext*) override {
        calls_.push_back("databaseUpgradeDue");
        return script_.upgradeDue;
    }
    bool upgradeDatabases(UserContext*) override {
        // Runs on the upgrade thread and adds nothing to the list, which has no lock against the
        // thread that notes the other calls. A test that wants to observe the upgrade does so
        // through duringUpgrade.
        if (script_.duringUpgrade) script_.duringUpgrade();
        return script_.upgradeSucceeds;
    }
    std::chrono::milliseconds upgradeNoticeDelay() override { return script_.upgradeNoticeDelay; }
    void releaseDatabaseUpgrade() override {}
    bool runBackupGuide(UserContext*, HWND) override {
        calls_.push_back("runBackupGuide");
        return script_.backupGuideWantsPage;
    }
    // The steps that answer with a number turn the script's result into 0 for success and -1 for
    // failure.
    int startService() override { return step("startService") ? 0 : -1; }
    int stopService() override {
        calls_.push_back("stopService");
        return 0;
    }
    int initTransfers(UserContext*) override { return step("initTransfers") ? 0 : -1; }
    int startMessageListener(UserContext*) override { return step("startMessageListener") ? 0 : -1; }
    void stopMessageListener(UserContext*) override { calls_.push_back("stopMessageListener"); }
    ShellPages createPages(UserContext*, DuiLib::CPaintManagerUI*) override {
        calls_.push_back("createPages");
        return script_.pages != nullptr ? script_.pages->pages() : ShellPages();
    }
    void deletePages(ShellPages& pages) override {
        // Asks for the pages before they are cleared, so the list tells a clean-up of real entries
        // from one after a start that made none. The fakes belong to FakePages, so the pointers
        // are reset and nothing is deleted.
        calls_.push_back(pages.routable() ? "deletePages" : "deletePages(none)");
        pages = ShellPages();
    }
    int initWorkMode(UserContext*) override { return step("initWorkMode") ? 0 : -1; }
    // Plain queries like this one are not noted, so asking more or less often does not disturb an
    // expected order of calls.
    int64_t unreadCount(UserContext*) override { return script_.unread; }
    int workMode(UserContext*) override { return script_.workMode(); }
    std::wstring serverAddress(UserContext*) override { return L"http://cloud.example:8080/api/v2"; }
    bool userDisplayName(UserContext*, std::wstring& name) override {
        name = L"Demo User";
        return true;
    }
    DWORD relaunch() override {
        // Notes the request and starts nothing; 0 reads as success.
        calls_.push_back("relaunch");
        return 0;
    }

private:
    // Notes the step before deciding its result, so the failing step is in the list as well. With
    // failAt "login", the list contains "login" and login() answers false. The comparison is by
    // text: a name that fits no step makes nothing fail.
    bool step(const char* name) {
        calls_.push_back(name);
        return script_.failAt != name;
    }

    Script script_;
    std::vector<std::string>& calls_;
};

}  // namespace Orvane::testing
