// The main window's start-up and shut-down over scripted services, its routing of
// notifications and its commands, from this process and from another one.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <cstdlib>
#include <memory>
#include <thread>

#include "foundation/PathUtil.h"
#include "foundation/RegistryValues.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/tomrel/CommandBlock.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Locale.h"
#include "platform/win32/Process.h"
#include "platform/win32/RemoteWindows.h"
#include "platform/win32/Threads.h"
#include "testing/InstallFolder.h"
#include "testing/TestEnvironment.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/RunApplication.h"
#include "ui/shell/NotifyIconMgr.h"
#include "ui/shell/tests/MainFrameFixture.h"
#include "ui/shell/tests/ShellFakes.h"

using namespace Orvane;
using Orvane::testing::FakePages;
using Orvane::testing::MainFrameFixture;
using Orvane::testing::ScriptedServices;
using ::testing::_;
using ::testing::Invoke;

namespace {

struct FailureCase {
    const char* step;
    std::vector<std::string> shutDown;  // what the destructor calls
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.step; }

class StartupFailureTest : public MainFrameFixture, public ::testing::WithParamInterface<FailureCase> {};

}  // namespace

TEST_P(StartupFailureTest, TheFailedStepQuitsBeforeTheWindowShowsAndShutDownStopsOnlyWhatStarted) {
    const FailureCase& c = GetParam();
    ScriptedServices::Script script;
    script.failAt = c.step;
    if (script.failAt == "upgradeDatabases") {
        script.upgradeDue = true;
        script.upgradeSucceeds = false;
    }
    HWND hwnd = start(script);
    ASSERT_NE(nullptr, hwnd);
    EXPECT_TRUE(win32::quitPending());
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_FALSE(frame_->started());
    calls_.clear();
    destroy();
    EXPECT_EQ(c.shutDown, calls_);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StartupFailureTest,
    ::testing::Values(FailureCase{"createUserContext", {"deletePages(none)"}},
                      FailureCase{"login", {"deletePages(none)", "releaseUserContext"}},
                      FailureCase{"upgradeDatabases", {"deletePages(none)", "releaseUserContext"}},
                      FailureCase{"startService", {"deletePages(none)", "releaseUserContext"}},
                      FailureCase{"initTransfers", {"stopService", "deletePages(none)", "releaseUserContext"}},
                      FailureCase{"startMessageListener",
                                  {"stopService", "deletePages(none)", "releaseUserContext"}},
                      FailureCase{"initWorkMode",
                                  {"stopService", "deletePages", "stopMessageListener", "releaseUserContext"}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.step); });

TEST_F(MainFrameFixture, AFullStartShowsTheWindowAndShutsDownServiceFirstContextLast) {
    ScriptedServices::Script script;
    script.unread = 10;
    script.upgradeDue = true;
    EXPECT_CALL(fakes_.leftRegion, init());
    HWND hwnd = start(script);
    ASSERT_NE(nullptr, hwnd);
    EXPECT_TRUE(frame_->started());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_FALSE(win32::quitPending());
    const std::vector<std::string> startup = {"createUserContext", "login",        "databaseUpgradeDue",
                                              "startService",      "initTransfers", "startMessageListener",
                                              "createPages",       "initWorkMode"};
    EXPECT_EQ(startup, calls_);
    // The badge of ten unread messages uses its 23-pixel form.
    DuiLib::CControlUI* badge = driver_.Find(hwnd, L"msgTip");
    ASSERT_NE(nullptr, badge);
    EXPECT_TRUE(badge->IsVisible());
    EXPECT_EQ(std::wstring(L"10"), badge->GetText().GetData());
    EXPECT_EQ(23, badge->GetFixedWidth());
    EXPECT_EQ(std::wstring(L".\\skin\\Image\\tsk_online.ico"), frame_->tray()->image());
    calls_.clear();
    destroy();
    const std::vector<std::string> shutDown = {"stopService", "deletePages", "stopMessageListener",
                                               "releaseUserContext"};
    EXPECT_EQ(shutDown, calls_);
}

namespace {

// Notes the balloons the main window shows.
class BalloonFrame : public MainFrame {
public:
    using MainFrame::MainFrame;
    std::function<void(const std::wstring&)> onBalloon;
    void showBalloon(int kind, const std::wstring& title, const std::wstring& text) override {
        if (onBalloon) onBalloon(title + L"|" + text);
        MainFrame::showBalloon(kind, title, text);
    }
};

}  // namespace

TEST_F(MainFrameFixture, AnUpgradeThatOutlastsItsNoticeDelayShowsTheBalloonAndStartUpWaits) {
    std::promise<void> balloonShown;
    std::vector<std::wstring> balloons;
    ScriptedServices::Script script;
    script.pages = &fakes_;
    script.upgradeDue = true;
    script.upgradeNoticeDelay = std::chrono::milliseconds(0);
    script.duringUpgrade = [&] { balloonShown.get_future().wait(); };  // ends once the user was told
    auto* frame = new BalloonFrame(L"", L"", std::make_unique<ScriptedServices>(script, calls_));
    frame->onBalloon = [&](const std::wstring& text) {
        balloons.push_back(text);
        balloonShown.set_value();
    };
    frame_ = frame;
    ASSERT_NE(nullptr, createMainWindow(*frame_, true));
    EXPECT_TRUE(frame_->started());
    EXPECT_EQ(std::vector<std::wstring>{L"System update|Orvane Desk is updating its local data. Please wait."},
              balloons);
}

TEST_F(MainFrameFixture, AQuickUpgradeShowsNoBalloon) {
    std::vector<std::wstring> balloons;
    ScriptedServices::Script script;
    script.pages = &fakes_;
    script.upgradeDue = true;
    auto* frame = new BalloonFrame(L"", L"", std::make_unique<ScriptedServices>(script, calls_));
    frame->onBalloon = [&](const std::wstring& text) { balloons.push_back(text); };
    frame_ = frame;
    ASSERT_NE(nullptr, createMainWindow(*frame_, true));
    EXPECT_TRUE(frame_->started());
    EXPECT_TRUE(balloons.empty());
}

class RestartTest : public MainFrameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RestartTest, OnlyLogoutAndReloginRestartWithRestore) {
    ASSERT_NE(nullptr, start({}));
    setUserConfigInt(L"USERINFO", L"IsLogOut", GetParam());
    destroy();
    bool restarted = !callsFrom("relaunch").empty();
    EXPECT_EQ(GetParam() >= 1 && GetParam() <= 3, restarted);
}

INSTANTIATE_TEST_SUITE_P(IsLogOut, RestartTest, ::testing::Values(0, 1, 2, 3, 4));

TEST_F(MainFrameFixture, TheBackupGuideOfTheFirstStartOpensTheBackupPageWhenAsked) {
    ScriptedServices::Script script;
    script.backupGuideWantsPage = true;
    HWND hwnd = start(script);
    ASSERT_NE(nullptr, hwnd);
    EXPECT_CALL(fakes_.leftRegion, executeFunc(std::wstring(L"backup_selectchanged"), _));
    calls_.clear();
    driver_.FireWindowTimer(hwnd, MainFrame::kBackupGuideTimer);
    EXPECT_EQ(std::vector<std::string>{"runBackupGuide"}, calls_);
    auto* backup = dynamic_cast<DuiLib::COptionUI*>(driver_.Find(hwnd, L"leftRegion_backup"));
    ASSERT_NE(nullptr, backup);
    EXPECT_TRUE(backup->IsSelected());
}

TEST_F(MainFrameFixture, NotificationsReachThePagesAndTheRecycleBinOpensTheWebAddress) {
    HWND hwnd = start({});
    ASSERT_NE(nullptr, hwnd);
    EXPECT_CALL(fakes_.leftRegion, executeFunc(_, _)).Times(::testing::AnyNumber());
    EXPECT_CALL(fakes_.leftRegion, executeFunc(std::wstring(L"myFile_selectchanged"), _));
    EXPECT_TRUE(driver_.SendNotify(driver_.Find(hwnd, L"leftRegion_myFile"), L"selectchanged"));

    win32::RecordingLauncher launcher;
    win32::setLauncher(&launcher);
    EXPECT_TRUE(driver_.Click(hwnd, L"leftRegion_trash"));
    win32::resetLauncher();
    ASSERT_EQ(1u, launcher.requests().size());
    EXPECT_EQ(std::vector<std::wstring>{L"http://127.0.0.1:8080/trash#1"}, launcher.requests()[0].arguments);
}

TEST_F(MainFrameFixture, CommandsRunLaterOnTheInterfaceThreadOneAtATime) {
    HWND hwnd = start({});
    ASSERT_NE(nullptr, hwnd);
    auto send = [&](int code) {
        std::vector<char16_t> block = encodeCommandBlock(NotifyCommand(code, L"7", L"", L"", L"", L"", L"", L""));
        COPYDATASTRUCT data{static_cast<ULONG_PTR>(code), static_cast<DWORD>(block.size() * 2), block.data()};
        return SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    };
    std::vector<std::string> order;
    EXPECT_CALL(fakes_.fullBackup, refresh()).WillOnce(Invoke([&] {
        order.push_back("242 begins");
        send(2071);
        driver_.Pump();  // a modal loop inside a command
        order.push_back("242 ends");
    }));
    EXPECT_CALL(fakes_.transTask, addTaskCount(7)).WillOnce(Invoke([&](int64_t) { order.push_back("2071"); }));
    EXPECT_EQ(0, send(242));
    EXPECT_TRUE(order.empty());  // the sender does not wait for the command
    driver_.Pump();
    EXPECT_EQ((std::vector<std::string>{"242 begins", "242 ends", "2071"}), order);

    // A short block is dropped.
    std::vector<char16_t> shortBlock(100);
    COPYDATASTRUCT data{242, 200, shortBlock.data()};
    EXPECT_EQ(0, SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
    EXPECT_EQ(0, driver_.Pump());
}

namespace {

// Runs a shell command on a thread of its own while this thread handles its messages, as
// the program's message loop does; answers the command's exit status.
int runWhilePumping(const std::string& command) {
    std::atomic<bool> done{false};
    std::atomic<int> status{-1};
    DWORD self = GetCurrentThreadId();
    std::thread child([&] {
        status = std::system(command.c_str());
        done = true;
        PostThreadMessageW(self, WM_APP, 0, 0);
    });
    MSG msg;
    while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    child.join();
    win32::pumpPendingMessages();
    return status;
}

std::string notifyCommand(const std::string& prefix) {
    return prefix + " " + ORVANE_NOTIFY_PROGRAM + " 242 >/dev/null 2>&1";
}

}  // namespace

TEST_F(MainFrameFixture, AnotherProcessOfTheUserReachesTheInterfaceThreadThroughThePublishedWindow) {
    HWND hwnd = start({});
    ASSERT_NE(nullptr, hwnd);
    DWORD published = win32::publishWindow(hwnd);
    ASSERT_NE(0u, published);
    writeRegNumber(SettingKey, L"hWnd", published);
    DWORD interfaceThread = GetCurrentThreadId();
    DWORD ranOn = 0;
    EXPECT_CALL(fakes_.fullBackup, refresh()).WillOnce(Invoke([&] { ranOn = GetCurrentThreadId(); }));
    EXPECT_EQ(0, runWhilePumping(notifyCommand("")));
    EXPECT_EQ(interfaceThread, ranOn);
}

TEST_F(MainFrameFixture, ASenderOfAnotherUserIsRefused) {
    if (std::system("test \"$(id -u)\" -eq 0 && command -v setpriv >/dev/null") != 0) {
        GTEST_SKIP() << "switching to another uid needs root and setpriv";
    }
    HWND hwnd = start({});
    ASSERT_NE(nullptr, hwnd);
    writeRegNumber(SettingKey, L"hWnd", win32::publishWindow(hwnd));
    EXPECT_CALL(fakes_.fullBackup, refresh()).Times(0);
    EXPECT_NE(0, runWhilePumping(notifyCommand("setpriv --reuid=65534 --regid=65534 --clear-groups")));
}

TEST(StartupServicesTest, TheRestartRunsThisProgramWithRestoreThroughTheLauncher) {
    win32::RecordingLauncher launcher;
    win32::setLauncher(&launcher);
    EXPECT_EQ(0u, createStartupServices()->relaunch());
    win32::resetLauncher();
    const std::vector<win32::LaunchRequest> requests = launcher.requests();
    ASSERT_EQ(1u, requests.size());
    const win32::LaunchRequest& request = requests[0];
    EXPECT_EQ(win32::LaunchRequest::Kind::RunProgram, request.kind);
    EXPECT_EQ(win32::ownExecutablePath(), request.program);
    EXPECT_EQ(std::vector<std::wstring>{L"restore"}, request.arguments);
}
