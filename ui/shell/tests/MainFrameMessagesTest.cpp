// The main window's messages, timers, keys, title buttons and user menu, and its tray:
// the badge table, work mode to tray image, the backup guide of the first run, the
// language switch, the tray's menu and balloons.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIMenu.h"
#include "platform/duilib/UIOption.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Process.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Tooltips.h"
#include "platform/win32/Tray.h"
#include "platform/duilib/UITabLayout.h"
#include "ui/shell/NotifyIconMgr.h"
#include "ui/shell/SettingFrame.h"
#include "ui/shell/tests/LoginFakes.h"
#include "ui/shell/tests/MainFrameFixture.h"
#include "ui/toolkit/NoticeFrame.h"

using namespace Orvane;
using Orvane::testing::MainFrameFixture;
using Orvane::testing::ScriptedServices;
using ::testing::_;
using ::testing::Return;

namespace {

constexpr const wchar_t* kOnline = L".\\skin\\Image\\tsk_online.ico";
constexpr const wchar_t* kOffline = L".\\skin\\Image\\tsk_offine.ico";

class MainFrameMessagesTest : public MainFrameFixture {
protected:
    HWND startWith(ScriptedServices::Script script = {}) {
        hwnd_ = start(script);
        return hwnd_;
    }
    DuiLib::CControlUI* find(const wchar_t* name) { return driver_.Find(hwnd_, name); }
    void notify(const wchar_t* name, const wchar_t* type, WPARAM wParam = 0, LPARAM lParam = 0) {
        ASSERT_TRUE(driver_.SendNotify(find(name), type, wParam, lParam)) << name;
    }
    std::vector<win32::TrayBalloon> balloons() {
        win32::TrayIcon icon;
        return win32::trayIcon(hwnd_, DuiLib::CNotifyIconUI::kIconId, icon)
                   ? icon.balloons
                   : std::vector<win32::TrayBalloon>();
    }
    std::vector<std::wstring> launched() {
        std::vector<std::wstring> all;
        for (const win32::LaunchRequest& r : launcher_.requests()) {
            for (const std::wstring& a : r.arguments) all.push_back(a);
        }
        return all;
    }
    void SetUp() override { win32::setLauncher(&launcher_); }
    void TearDown() override {
        destroy();
        win32::resetLauncher();
        win32::resetUserIsAdmin();
    }

    HWND hwnd_ = nullptr;
    win32::RecordingLauncher launcher_;
    // A context for the windows that read the user's record, such as the settings window.
    Orvane::testing::LoginContext signedIn_;
};

struct BadgeCase {
    int64_t unread;
    bool visible;
    const wchar_t* text;
    int width;
    const wchar_t* source;
};

}  // namespace

TEST_F(MainFrameMessagesTest, TheBadgeShowsTheUnreadCountInItsThreeForms) {
    const BadgeCase cases[] = {
        {0, false, L"", 16, L""},
        {-3, false, L"", 16, L""},
        {1, true, L"1", 16, L"source='0,0,16,16'"},
        {9, true, L"9", 16, L"source='0,0,16,16'"},
        {10, true, L"10", 23, L"source='0,26,23,42'"},
        {99, true, L"99", 23, L"source='0,26,23,42'"},
        {100, true, L"99+", 30, L"source='0,52,30,68'"},
        // Beyond 32 bits: cut to 32 bits it would read 5.
        {(int64_t{1} << 32) + 5, true, L"99+", 30, L"source='0,52,30,68'"},
    };
    for (const BadgeCase& c : cases) {
        ScriptedServices::Script script;
        script.unread = c.unread;
        ASSERT_NE(nullptr, startWith(script));
        DuiLib::CControlUI* badge = find(L"msgTip");
        EXPECT_EQ(c.visible, badge->IsVisible()) << c.unread;
        if (c.visible) {
            EXPECT_EQ(std::wstring(c.text), badge->GetText().GetData()) << c.unread;
            EXPECT_EQ(c.width, badge->GetFixedWidth()) << c.unread;
            EXPECT_EQ(16, badge->GetFixedHeight()) << c.unread;
            EXPECT_EQ(std::wstring(L"file='..\\Image\\ic_top_sys_number.png' ") + c.source,
                      std::wstring(badge->GetBkImage()))
                << c.unread;
        }
        destroy();
    }
}

TEST_F(MainFrameMessagesTest, TheTrayTimerShowsTheWorkModeAndPutsALostIconBack) {
    int mode = 0;
    ScriptedServices::Script script;
    script.workMode = [&] { return mode; };
    ASSERT_NE(nullptr, startWith(script));
    const struct {
        int mode;
        const wchar_t* image;
    } table[] = {{1, kOffline}, {0, kOnline},  {4, kOffline},
                 {2, kOnline},  {7, kOffline}, {3, kOnline}};
    for (const auto& row : table) {
        mode = row.mode;
        driver_.FireWindowTimer(hwnd_, MainFrame::kTrayTimer);
        EXPECT_EQ(std::wstring(row.image), frame_->tray()->image()) << row.mode;
    }
    win32::restartTaskbar();
    mode = 1;
    driver_.FireWindowTimer(hwnd_, MainFrame::kTrayTimer);
    win32::TrayIcon icon;
    ASSERT_TRUE(win32::trayIcon(hwnd_, DuiLib::CNotifyIconUI::kIconId, icon));
    EXPECT_EQ(std::wstring(kOffline), DuiLib::CNotifyIconUI::IconPath(icon.icon).GetData());
}

TEST_F(MainFrameMessagesTest, TheFirstRunOfAnAdministratorShowsTheBackupGuideOnce) {
    struct GuideCase {
        bool admin;
        bool wantsPage;
        std::vector<std::string> guides;
    };
    const GuideCase cases[] = {
        {true, false, {"runBackupGuide"}},
        {true, true, {"runBackupGuide"}},
        {false, true, {}},
    };
    for (const GuideCase& c : cases) {
        win32::setUserIsAdmin(c.admin);
        setUserConfigBool(L"USERINFO", L"IsFirstRun", true);
        ScriptedServices::Script script;
        script.backupGuideWantsPage = c.wantsPage;
        const bool opensPage = c.admin && c.wantsPage;
        EXPECT_CALL(fakes_.leftRegion, executeFunc(std::wstring(L"backup_selectchanged"), _))
            .Times(opensPage ? 1 : 0);
        ASSERT_NE(nullptr, startWith(script));
        EXPECT_EQ(!c.admin, getUserConfigBool(L"USERINFO", L"IsFirstRun", true));
        uint64_t due = 0;
        EXPECT_EQ(c.admin, win32::timerPending(hwnd_, MainFrame::kBackupGuideTimer, &due));
        if (c.admin) {
            EXPECT_LE(due, 300u);
        }
        calls_.clear();
        ShowWindow(hwnd_, SW_HIDE);
        if (c.admin) driver_.FireWindowTimer(hwnd_, MainFrame::kBackupGuideTimer);
        EXPECT_EQ(c.guides, calls_);
        EXPECT_FALSE(win32::timerPending(hwnd_, MainFrame::kBackupGuideTimer));
        EXPECT_EQ(c.admin, IsWindowVisible(hwnd_) != FALSE);
        EXPECT_EQ(opensPage,
                  static_cast<DuiLib::COptionUI*>(find(L"leftRegion_backup"))->IsSelected());
        destroy();
        ::testing::Mock::VerifyAndClearExpectations(&fakes_.leftRegion);
        // The next run starts no guide.
        ASSERT_NE(nullptr, startWith(script));
        EXPECT_FALSE(win32::timerPending(hwnd_, MainFrame::kBackupGuideTimer));
        destroy();
    }
}

TEST_F(MainFrameMessagesTest, TheLanguageSwitchAsksFirstAndRestartsInTheOtherLanguage) {
    ASSERT_NE(nullptr, startWith());
    setUserConfigInt(L"USERINFO", L"IsLogOut", 0);
    driver_.AnswerNextModal(NoticeFrame::kClassName,
                            DuiLib::CUITestDriver::ClickControl(L"btn_cancel"));
    notify(L"btn_userName", DUI_MSGTYPE_MENUITEMCLICK, 1);
    EXPECT_EQ(-1, getUserConfigInt(L"SETTINGS", L"Language", -1));
    EXPECT_EQ(0, getUserConfigInt(L"USERINFO", L"IsLogOut", -1));
    EXPECT_FALSE(win32::quitPending());

    driver_.AnswerNextModal(NoticeFrame::kClassName,
                            DuiLib::CUITestDriver::ClickControl(L"btn_ok"));
    notify(L"btn_userName", DUI_MSGTYPE_MENUITEMCLICK, 1);
    EXPECT_EQ(2052, getUserConfigInt(L"SETTINGS", L"Language", -1));
    EXPECT_EQ(3, getUserConfigInt(L"USERINFO", L"IsLogOut", -1));
    EXPECT_TRUE(win32::quitPending());
    calls_.clear();
    destroy();
    EXPECT_EQ(std::vector<std::string>{"relaunch"}, callsFrom("relaunch"));
}

TEST_F(MainFrameMessagesTest, TheUserMenuOpensAtItsButtonAndItsItemsActOnTheSession) {
    ASSERT_NE(nullptr, startWith());
    ASSERT_TRUE(driver_.Click(hwnd_, L"btn_userName"));
    DuiLib::CMenuWnd* menu = DuiLib::CMenuWnd::GetActive();
    ASSERT_NE(nullptr, menu);
    EXPECT_NE(nullptr, menu->FindItemById(3));
    EXPECT_FALSE(find(L"btn_userName")->IsContextMenuUsed());
    menu->CloseMenu();
    driver_.Pump();

    int opened = 0;
    frame_->tray()->setSettingsWindow([&](HWND owner, int menuIndex, bool) {
        EXPECT_EQ(hwnd_, owner);
        EXPECT_EQ(0, menuIndex);
        ++opened;
    });
    notify(L"btn_userName", DUI_MSGTYPE_MENUITEMCLICK, 0);
    EXPECT_EQ(1, opened);
    notify(L"btn_userName", DUI_MSGTYPE_MENUITEMCLICK, static_cast<WPARAM>(-1));
    EXPECT_FALSE(win32::quitPending());
    notify(L"btn_userName", DUI_MSGTYPE_MENUITEMCLICK, 2);
    EXPECT_EQ(1, getUserConfigInt(L"USERINFO", L"IsLogOut", -1));
    EXPECT_TRUE(win32::quitPending());
}

TEST_F(MainFrameMessagesTest, TheTraysSettingsItemOpensOneSettingsWindowOwnedByTheMainWindow) {
    ScriptedServices::Script script;
    script.context = &signedIn_;
    ASSERT_NE(nullptr, startWith(script));
    int shown = 0;
    HWND settings = nullptr;
    // Menu index 1 opens the advanced page; choosing settings again meanwhile opens no second window.
    driver_.AnswerNextModal(CSettingFrame::kClassName, [&](DuiLib::CWindowWnd& window) {
        ++shown;
        settings = window.GetHWND();
        EXPECT_EQ(hwnd_, GetWindow(settings, GW_OWNER));
        EXPECT_EQ(2, static_cast<DuiLib::CTabLayoutUI*>(driver_.Find(settings, L"Setting_tab"))->GetCurSel());
        notify(L"notify_icon", DUI_MSGTYPE_MENUITEMCLICK, NotifyIconMgr::kSettings, 1);
        EXPECT_TRUE(driver_.Click(settings, L"settingFrame_btnCancel"));
    });
    notify(L"notify_icon", DUI_MSGTYPE_MENUITEMCLICK, NotifyIconMgr::kSettings, 1);
    EXPECT_EQ(1, shown);
    EXPECT_FALSE(IsWindow(settings)) << "Cancel without a change closes it";
    // Once closed, the user menu's item opens it again, on the account page.
    driver_.AnswerNextModal(CSettingFrame::kClassName, [&](DuiLib::CWindowWnd& window) {
        ++shown;
        EXPECT_EQ(0, static_cast<DuiLib::CTabLayoutUI*>(driver_.Find(window.GetHWND(), L"Setting_tab"))->GetCurSel());
        window.Close(IDCANCEL);
    });
    notify(L"btn_userName", DUI_MSGTYPE_MENUITEMCLICK, 0);
    EXPECT_EQ(2, shown);
}

TEST_F(MainFrameMessagesTest, TheTitleButtonsEscAndTheCloseCommandOnlyHideTheWindow) {
    ASSERT_NE(nullptr, startWith());
    ASSERT_TRUE(driver_.Click(hwnd_, L"btn_close"));
    EXPECT_FALSE(IsWindowVisible(hwnd_));
    EXPECT_EQ(MainFrame::kClosedToTray, frame_->windowState());
    frame_->bringToFront();
    SendMessageW(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(hwnd_));
    EXPECT_FALSE(IsWindowVisible(hwnd_));
    frame_->bringToFront();
    driver_.PressKey(hwnd_, VK_ESCAPE);
    driver_.Pump();
    EXPECT_FALSE(IsWindowVisible(hwnd_));
    EXPECT_FALSE(win32::quitPending());

    frame_->bringToFront();
    ASSERT_TRUE(driver_.Click(hwnd_, L"btn_max"));
    EXPECT_TRUE(IsZoomed(hwnd_));
    EXPECT_FALSE(find(L"btn_max")->IsVisible());
    EXPECT_TRUE(find(L"btn_restore")->IsVisible());
    ASSERT_TRUE(driver_.Click(hwnd_, L"btn_restore"));
    EXPECT_FALSE(IsZoomed(hwnd_));
    EXPECT_TRUE(find(L"btn_max")->IsVisible());
    EXPECT_FALSE(find(L"btn_restore")->IsVisible());
    ASSERT_TRUE(driver_.Click(hwnd_, L"btn_min"));
    EXPECT_TRUE(IsIconic(hwnd_));
    EXPECT_EQ(MainFrame::kMinimised, frame_->windowState());
}

TEST_F(MainFrameMessagesTest, F5RefreshesTheCurrentPage) {
    ASSERT_NE(nullptr, startWith());
    const struct {
        int page;
        int myFile, share2Me, myShare, teamSpace;
    } table[] = {
        {0, 1, 0, 0, 0}, {1, 0, 1, 0, 0}, {2, 0, 0, 1, 0}, {3, 0, 0, 0, 1}, {4, 0, 0, 0, 0}};
    for (const auto& row : table) {
        EXPECT_CALL(fakes_.leftRegion, getCurPage()).WillRepeatedly(Return(row.page));
        EXPECT_CALL(fakes_.myFile, refresh()).Times(row.myFile);
        EXPECT_CALL(fakes_.share2Me, refresh()).Times(row.share2Me);
        EXPECT_CALL(fakes_.myShare, refresh()).Times(row.myShare);
        EXPECT_CALL(fakes_.teamSpace, refresh()).Times(row.teamSpace);
        driver_.PressKey(hwnd_, VK_F5);
        driver_.Pump();
        ::testing::Mock::VerifyAndClearExpectations(&fakes_);
    }
    EXPECT_TRUE(IsWindowVisible(hwnd_));
}

TEST_F(MainFrameMessagesTest, TheMessageCentreTakesThePageAreasPlace) {
    ScriptedServices::Script script;
    script.unread = 3;
    ASSERT_NE(nullptr, startWith(script));
    EXPECT_CALL(fakes_.leftRegion, getCurPage()).WillRepeatedly(Return(0));
    EXPECT_CALL(fakes_.msgFrame, init());
    ASSERT_TRUE(driver_.Click(hwnd_, L"btn_msg"));
    EXPECT_FALSE(find(L"mainFrame")->IsVisible());
    EXPECT_TRUE(find(L"msgFrame")->IsVisible());
    EXPECT_FALSE(find(L"msgTip")->IsVisible());
    EXPECT_FALSE(static_cast<DuiLib::COptionUI*>(find(L"leftRegion_myFile"))->IsSelected());
}

TEST_F(MainFrameMessagesTest, OtherMessagesTheWindowAnswers) {
    ASSERT_NE(nullptr, startWith());
    EXPECT_CALL(fakes_.transTask, showErrorDialog(LPARAM(5), WPARAM(9)));
    EXPECT_EQ(0, SendMessageW(hwnd_, MainFrame::kShowTransferErrorMessage, 9, 5));
    EXPECT_EQ(0, SendMessageW(hwnd_, MainFrame::kQuietMessageFirst, 1, 1));
    EXPECT_EQ(0, SendMessageW(hwnd_, MainFrame::kQuietMessageLast, 1, 1));

    // The caption moves the window over passive controls only.
    RECT title{0, 0, 0, 0};
    GetWindowRect(hwnd_, &title);
    DuiLib::CControlUI* label = find(L"label_title");
    DuiLib::CControlUI* button = find(L"btn_msg");
    auto hit = [&](DuiLib::CControlUI* c, int dy) {
        const RECT r = c->GetPos();
        return SendMessageW(hwnd_, WM_NCHITTEST, 0,
                            MAKELPARAM(title.left + (r.left + r.right) / 2,
                                       title.top + (r.top + r.bottom) / 2 + dy));
    };
    EXPECT_EQ(HTCAPTION, hit(label, 0));
    EXPECT_EQ(HTCLIENT, hit(button, 0));
    EXPECT_EQ(HTCLIENT, hit(label, 100));

    // A failed log collection says so in the notice strip.
    SendMessageW(hwnd_, NotifyIconMgr::kCollectLogsFailedMessage, 0, 0);
    EXPECT_TRUE(find(L"mianFrame_NoticeArea")->IsVisible());
    const std::wstring notice = find(L"text_simpleNoticeMsg")->GetText().GetData();
    EXPECT_NE(std::wstring::npos, notice.find(L"The logs could not be collected.")) << notice;
    // The strip lies along the bottom of the page area, its close button inside the window.
    find(L"mianFrame_NoticeArea")->GetManager()->UpdateLayout();
    RECT client{0, 0, 0, 0};
    GetClientRect(hwnd_, &client);
    const RECT strip = find(L"mianFrame_NoticeArea")->GetPos();
    const RECT close = find(L"btn_closeNotice")->GetPos();
    EXPECT_EQ(find(L"leftRegion_verticalLayout")->GetPos().right, strip.left);
    EXPECT_EQ(client.bottom, strip.bottom);
    EXPECT_LE(close.right, client.right);
    EXPECT_GT(close.left, strip.left);
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd_, "main-notice"));
    notify(L"btn_closeNotice", DUI_MSGTYPE_CLICK);
    EXPECT_FALSE(find(L"mianFrame_NoticeArea")->IsVisible());
}

TEST_F(MainFrameMessagesTest, ARenameEditsHintShowsAtTheEditAndGoesAgain) {
    ASSERT_NE(nullptr, startWith());
    EXPECT_CALL(fakes_.myFile, executeFunc(_, _)).Times(0);
    notify(L"myFile_page", L"richeditcharacterexcced", MAKEWPARAM(10, 90), MAKELPARAM(20, 40));
    win32::TooltipState state;
    ASSERT_TRUE(win32::tooltipState(frame_->editHintWindow(), state));
    EXPECT_TRUE(state.active);
    ASSERT_EQ(1u, state.tools.size());
    EXPECT_EQ(L"The name is too long.", state.tools[0].text);
    EXPECT_EQ(90, state.tools[0].rect.right);
    notify(L"myFile_page", L"richeditrestornormal");
    ASSERT_TRUE(win32::tooltipState(frame_->editHintWindow(), state));
    EXPECT_FALSE(state.active);
}

TEST_F(MainFrameMessagesTest, TheTrayMenuGreysWhatNeedsTheServiceAndItsItemsAct) {
    int mode = 1;
    ScriptedServices::Script script;
    script.workMode = [&] { return mode; };
    ASSERT_NE(nullptr, startWith(script));
    NotifyIconMgr* tray = frame_->tray();
    ASSERT_TRUE(win32::clickTrayIcon(hwnd_, DuiLib::CNotifyIconUI::kIconId, WM_RBUTTONUP));
    driver_.Pump();
    DuiLib::CMenuWnd* menu = DuiLib::CMenuWnd::GetActive();
    ASSERT_NE(nullptr, menu);
    for (int item = 0; item < 7; ++item)
        EXPECT_EQ(item > 1, menu->FindItemById(item)->IsEnabled()) << item;
    auto* label =
        static_cast<DuiLib::CLabelUI*>(menu->GetManager().FindControl(L"notifyicon_settings"));
    EXPECT_EQ(0xFF666666u, label->GetTextColor());
    menu->CloseMenu();
    driver_.Pump();
    mode = 0;
    ASSERT_TRUE(win32::clickTrayIcon(hwnd_, DuiLib::CNotifyIconUI::kIconId, WM_RBUTTONUP));
    driver_.Pump();
    menu = DuiLib::CMenuWnd::GetActive();
    ASSERT_NE(nullptr, menu);
    EXPECT_TRUE(menu->FindItemById(0)->IsEnabled());
    // Choosing an item reaches the tray: show the window.
    ShowWindow(hwnd_, SW_HIDE);
    menu->ChooseItem(menu->FindItemById(0));
    driver_.Pump();
    EXPECT_TRUE(IsWindowVisible(hwnd_));
    EXPECT_EQ(MainFrame::kNormal, frame_->windowState());

    // Settings: one window at a time.
    int opened = 0;
    tray->setSettingsWindow([&](HWND, int menuIndex, bool onWorkArea) {
        ++opened;
        EXPECT_EQ(7, menuIndex);
        EXPECT_FALSE(onWorkArea);
        tray->showSettingFrame(7);
    });
    notify(L"notify_icon", DUI_MSGTYPE_MENUITEMCLICK, NotifyIconMgr::kSettings, 7);
    EXPECT_EQ(1, opened);
    std::wstring version;
    tray->setAboutWindow([&](UserContext*, const std::wstring& v) { version = v; });
    notify(L"notify_icon", DUI_MSGTYPE_MENUITEMCLICK, NotifyIconMgr::kAbout);
    EXPECT_EQ(L"1.0.0.1", version);

    notify(L"notify_icon", DUI_MSGTYPE_MENUITEMCLICK, NotifyIconMgr::kWebHome);
    notify(L"notify_icon", DUI_MSGTYPE_MENUITEMCLICK, NotifyIconMgr::kHelpCentre);
    EXPECT_EQ(
        (std::vector<std::wstring>{L"http://cloud.example:8080/",
                                   L"http://cloud.example:8080/static/help/en/helpcenter.html"}),
        launched());

    // A double click on the icon shows the window; a minimised one is restored.
    ShowWindow(hwnd_, SW_HIDE);
    ASSERT_TRUE(win32::clickTrayIcon(hwnd_, DuiLib::CNotifyIconUI::kIconId, WM_LBUTTONDBLCLK));
    driver_.Pump();
    EXPECT_TRUE(IsWindowVisible(hwnd_));
    ASSERT_TRUE(driver_.Click(hwnd_, L"btn_min"));
    ASSERT_TRUE(IsIconic(hwnd_));
    tray->showMainWindow();
    driver_.Pump();
    EXPECT_FALSE(IsIconic(hwnd_));
    EXPECT_EQ(MainFrame::kNormal, frame_->windowState());

    notify(L"notify_icon", DUI_MSGTYPE_MENUITEMCLICK, NotifyIconMgr::kExit);
    EXPECT_EQ(0, getUserConfigInt(L"USERINFO", L"IsLogOut", -1));
    EXPECT_TRUE(win32::quitPending());
}

TEST_F(MainFrameMessagesTest, BalloonsFollowTheirSwitchesWhichTheIconSets) {
    ASSERT_NE(nullptr, startWith());
    NotifyIconMgr* tray = frame_->tray();
    tray->showBalloon(0, L"System", L"one");
    tray->showBalloon(1, L"Resource", L"two");
    tray->showBalloon(2, L"Other", L"never");
    notify(L"notify_icon", L"notifyiconevent", 4, 0);
    EXPECT_FALSE(getUserConfigBool(L"SETTINGS", L"SystemBubbleRemind", true));
    tray->showBalloon(0, L"System", L"hidden");
    tray->showBalloon(1, L"Resource", L"three");
    notify(L"notify_icon", L"notifyiconevent", 5, 0);
    notify(L"notify_icon", L"notifyiconevent", 4, 1);
    tray->showBalloon(1, L"Resource", L"hidden");
    tray->showBalloon(0, L"System", L"four");
    std::vector<std::wstring> shown;
    for (const win32::TrayBalloon& b : balloons()) shown.push_back(b.title + L"|" + b.text);
    EXPECT_EQ((std::vector<std::wstring>{L"System|one", L"Resource|two", L"Resource|three",
                                         L"System|four"}),
              shown);
    // Notifications of other senders are not the tray's.
    DuiLib::TNotifyUI other;
    other.pSender = find(L"btn_msg");
    other.sType = DUI_MSGTYPE_MENUITEMCLICK;
    EXPECT_FALSE(tray->Notify(other));
}

TEST_F(MainFrameMessagesTest, PicturesOfTheNavigationAndTheMenus) {
    ScriptedServices::Script script;
    script.unread = 12;
    ASSERT_NE(nullptr, startWith(script));
    const std::string folder = std::string(ORVANE_BUILD_DIR) + "/ui/shell/pictures/";
    ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "'").c_str()));
    const wchar_t* const options[] = {L"leftRegion_myFile",        L"leftRegion_share2Me",
                                      L"leftRegion_myShare",       L"leftRegion_teamSpace",
                                      L"leftRegion_transfersList", L"leftRegion_backup",
                                      L"leftRegion_other"};
    for (int page = 0; page < 7; ++page) {
        ASSERT_TRUE(driver_.Click(hwnd_, options[page]));
        EXPECT_TRUE(static_cast<DuiLib::COptionUI*>(find(options[page]))->IsSelected());
        EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(
            hwnd_, folder + "main-page" + std::to_string(page) + ".png"));
    }
    ASSERT_TRUE(driver_.Click(hwnd_, L"btn_userName"));
    ASSERT_NE(nullptr, DuiLib::CMenuWnd::GetActive());
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(DuiLib::CMenuWnd::GetActive()->GetHWND(),
                                                    folder + "user-menu.png"));
    DuiLib::CMenuWnd::GetActive()->CloseMenu();
    driver_.Pump();
    ASSERT_TRUE(win32::clickTrayIcon(hwnd_, DuiLib::CNotifyIconUI::kIconId, WM_RBUTTONUP));
    driver_.Pump();
    ASSERT_NE(nullptr, DuiLib::CMenuWnd::GetActive());
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(DuiLib::CMenuWnd::GetActive()->GetHWND(),
                                                    folder + "tray-menu.png"));
}
