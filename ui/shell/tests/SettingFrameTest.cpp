// The settings window over the user's Config.ini: what it shows, what OK writes and when,
// the folder checks, the linked login options and the auto-start helper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "foundation/LangText.h"
#include "foundation/PathUtil.h"
#include "foundation/RegistryValues.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UICombo.h"
#include "platform/duilib/UIEdit.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Launcher.h"
#include "ui/shell/SettingFrame.h"
#include "ui/shell/tests/LoginFakes.h"
#include "ui/shell/tests/LoginTestSupport.h"
#include "ui/toolkit/EditTip.h"
#include "ui/toolkit/NoticeFrame.h"

namespace Orvane {
namespace {

using DuiLib::CUITestDriver;
using testing::textOf;

// -99 stands for a missing key. No test here stores it, so reading it back proves that the key was
// not written.
int64_t network(const wchar_t* key) { return getUserConfigInt64(L"NETWORK", key, -99); }
int settingInt(const wchar_t* key) { return getUserConfigInt(L"SETTINGS", key, -99); }

// Each test stores settings, opens the real window through open(), acts on its controls by name
// and then reads the settings back. Message boxes have to be answered in advance with answerBox(),
// because they block inside the click that raises them.
class SettingFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings belong to the current user, so one is chosen before a test reads or writes
        // them.
        setCurrentUser(7);
        // Notes the helper's start instead of carrying it out. TearDown takes the launcher out
        // again, since the member it points to goes away with the fixture.
        win32::setLauncher(&launcher_);
    }
    void TearDown() override { win32::resetLauncher(); }

    // Opens the window on a page and runs the action inside its modal loop; the window is
    // closed afterwards if the action left it open. Answers the modal result.
    UINT open(const std::function<void(HWND)>& action, int startPage = 0) {
        // Registered before showModal, which returns only when the window has closed; the action
        // therefore has to run from inside the modal loop.
        driver_.AnswerNextModal(CSettingFrame::kClassName, [&](DuiLib::CWindowWnd& window) {
            HWND hwnd = window.GetHWND();
            action(hwnd);
            // The action may have closed the window through OK or Cancel, so the handle is asked
            // before the window is used again. 99 marks a close made by this helper.
            if (IsWindow(hwnd)) window.Close(99);
        });
        return CSettingFrame::showModal(&ctx_, nullptr, startPage);
    }
    static DuiLib::COptionUI* box(HWND hwnd, const wchar_t* name) {
        // The cast is unchecked: the name must be that of an option control.
        return static_cast<DuiLib::COptionUI*>(CUITestDriver::Find(hwnd, name));
    }
    static bool on(HWND hwnd, const wchar_t* name) { return box(hwnd, name)->IsSelected(); }
    static bool enabled(HWND hwnd, const wchar_t* name) { return CUITestDriver::Find(hwnd, name)->IsEnabled(); }
    static void type(HWND hwnd, const wchar_t* name, const wchar_t* text) {
        // Sets the whole text at once, not key by key. The test of refused characters uses
        // driver_.Type instead, because there the single keys matter.
        CUITestDriver::Find(hwnd, name)->SetText(text);
    }
    // The next message box gets this answer; the box's text key is kept.
    void answerBox(bool ok) {
        // Serves one box only. A test that expects two boxes calls this twice, and the answers are
        // used in the order of the calls.
        driver_.AnswerNextModal(NoticeFrame::kClassName, [this, ok](DuiLib::CWindowWnd& window) {
            ++boxes_;
            window.Close(ok ? IDOK : IDCANCEL);
            NoticeFrame::setAnswer(ok);
        });
    }
    std::vector<win32::LaunchRequest> helperRuns() const { return launcher_.requests(); }

    // Declared first, so it is set up before the other members and taken down after them.
    testing::PrivateInstall install_;
    testing::LoginContext ctx_;
    CUITestDriver driver_;
    win32::RecordingLauncher launcher_;
    int boxes_ = 0;
};

// The stored number is in bytes and the shown one in units of 1024: 20480 gives 20. The limit
// counts as on from 10240; 10239 and a negative number are both off and show 10.
TEST(SpeedLimitTest, BelowTenKilobytesShowsOffWithTenAndComparesTheSameWay) {
    const struct {
        int64_t stored;
        bool on;
        int64_t kb;
    } cases[] = {{0, false, 10}, {5120, false, 10}, {10239, false, 10}, {10240, true, 10},
                 {20480, true, 20}, {-4096, false, 10}, {1048576, true, 1024}};
    for (const auto& c : cases) {
        const SpeedLimit limit = SpeedLimit::of(c.stored);
        EXPECT_EQ(c.on, limit.on) << c.stored;
        EXPECT_EQ(c.kb, limit.kb) << c.stored;
    }
}

// The rows also cover values outside the usual range: thread counts 9 and 0 both show as 3, and a
// remember value of 2 reads as off. In the last row automatic login is on while remembering is
// off, so loading shows the two boxes as stored; the link between them works on clicks.
TEST_F(SettingFrameTest, ShowsWhatIsStored) {
    const struct {
        int threads;
        int64_t up, down;
        const wchar_t* folder;
        bool autoRun;
        int64_t remember, autoLogin;
        const wchar_t *combo, *upText, *downText;
        bool upOn, downOn, rememberOn, autoLoginOn;
    } cases[] = {
        {4, 20480, 5120, L"C:\\Data", true, 1, 1, L"4", L"20", L"10", true, false, true, true},
        {9, 0, 30720, L"", false, 2, 0, L"3", L"10", L"30", false, true, false, false},
        {0, -1, 0, L"", false, 0, 1, L"3", L"10", L"10", false, false, false, true},
    };
    for (const auto& c : cases) {
        // Each row writes all its keys, since the settings of the row before are still stored.
        setUserConfigInt(L"TRANSTASK", L"MaxAsyncTransThread", c.threads);
        setUserConfigInt64(L"NETWORK", L"MaxUploadSpeed", c.up);
        setUserConfigInt64(L"NETWORK", L"MaxDownloadSpeed", c.down);
        setUserConfigString(L"SETTINGS", L"DownloadPath", c.folder);
        setUserConfigInt(L"SETTINGS", L"AutoRun", c.autoRun ? 1 : 0);
        setUserConfigInt64(L"USERINFO", L"RemPassWord", c.remember);
        setUserConfigInt64(L"USERINFO", L"AutoLogin", c.autoLogin);
        open([&](HWND hwnd) {
            EXPECT_EQ(c.combo, textOf(hwnd, L"settingFrame_transfer_combo")) << c.threads;
            EXPECT_EQ(c.upText, textOf(hwnd, L"settingFrame_transfer_edtUploadSpeed"));
            EXPECT_EQ(c.downText, textOf(hwnd, L"settingFrame_transfer_edtDownSpeed"));
            EXPECT_EQ(c.upOn, on(hwnd, L"settingFrame_transfer_UploadPlace"));
            EXPECT_EQ(c.upOn, enabled(hwnd, L"settingFrame_transfer_edtUploadSpeed"));
            EXPECT_EQ(c.downOn, on(hwnd, L"settingFrame_transfer_DownPlace"));
            // The folder option has no key of its own in this test: it is on exactly when a folder
            // is stored, and the button for choosing one is enabled along with it.
            EXPECT_EQ(std::wstring(c.folder).empty(), !on(hwnd, L"settingFrame_transfer_Option_Autodir"));
            EXPECT_EQ(std::wstring(c.folder).empty(), !enabled(hwnd, L"settingFrame_transfer_btnSelDir"));
            EXPECT_EQ(c.folder, textOf(hwnd, L"settingFrame_transfer_edtAutodir"));
            auto* folderBox = dynamic_cast<DuiLib::CEditUI*>(CUITestDriver::Find(hwnd, L"settingFrame_transfer_edtAutodir"));
            ASSERT_NE(nullptr, folderBox);
            // The qualified call goes past any override of GetText and reads the text the base
            // class holds, so a placeholder put into the edit would be seen here.
            EXPECT_EQ(c.folder, std::wstring(folderBox->DuiLib::CEditUI::GetText().GetData())) << "no search placeholder";
            EXPECT_EQ(c.autoRun, on(hwnd, L"settingFrame_advanced_AutoRun"));
            // No row writes a value for this box, so this checks that it is on by default.
            EXPECT_TRUE(on(hwnd, L"settingFrame_advanced_SystemNotification"));
            EXPECT_EQ(c.rememberOn, on(hwnd, L"settingFrame_advanced_rempsw"));
            EXPECT_EQ(c.autoLoginOn, on(hwnd, L"settingFrame_advanced_autologin"));
        });
    }
}

// 5120 is shown as off with 10, which is not what is stored. Comparing the shown 10 with the
// stored bytes would find a change and overwrite the value; both sides have to go through the same
// rounding for OK to see none.
TEST_F(SettingFrameTest, OkWithoutAChangeWritesNothingEvenForALimitBelowTen) {
    setUserConfigInt64(L"NETWORK", L"MaxUploadSpeed", 5120);
    open([&](HWND hwnd) { EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_btnOk")); });
    EXPECT_EQ(5120, network(L"MaxUploadSpeed"));
    EXPECT_EQ(-99, network(L"UseSpeedLimit"));
    EXPECT_EQ(-99, settingInt(L"AutoRun"));
    EXPECT_TRUE(helperRuns().empty());
    EXPECT_EQ(0, boxes_);
}

// The typed 40 is stored as 40 * 1024 = 40960, while the upload limit keeps its 20480.
// UseSpeedLimit is 1 because limits are on.
TEST_F(SettingFrameTest, WithBothLimitsOnAChangeToTheDownloadLimitIsSaved) {
    setUserConfigInt64(L"NETWORK", L"MaxUploadSpeed", 20480);
    setUserConfigInt64(L"NETWORK", L"MaxDownloadSpeed", 30720);
    answerBox(true);  // the transfer settings' notice
    open([&](HWND hwnd) {
        type(hwnd, L"settingFrame_transfer_edtDownSpeed", L"40");
        EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_btnOk"));
    });
    EXPECT_EQ(40960, network(L"MaxDownloadSpeed"));
    EXPECT_EQ(20480, network(L"MaxUploadSpeed"));
    EXPECT_EQ(1, network(L"UseSpeedLimit"));
    EXPECT_EQ(1, boxes_);
}

// A single changed box makes OK write the other settings too, with the values the window shows: 3
// for both transfer counts and 0 for limits that are off. The notice belongs to the transfer
// settings, which were not touched, so no box may appear.
TEST_F(SettingFrameTest, OnlyTheAutoRunBoxWritesAllKeysAndRunsTheHelperOnceWithoutTheNotice) {
    open([&](HWND hwnd) {
        // The window opens on page 0, so the page with the box is brought forward first.
        EXPECT_TRUE(driver_.Click(hwnd, L"leftRegion_advanced_Setting"));
        EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_advanced_AutoRun"));
        EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_btnOk"));
    });
    EXPECT_EQ(1, settingInt(L"AutoRun"));
    EXPECT_EQ(3, getUserConfigInt(L"TRANSTASK", L"MaxAsyncTransThread", -99));
    EXPECT_EQ(3, getUserConfigInt(L"TRANSTASK", L"MaxAsyncTransTask", -99));
    EXPECT_EQ(0, network(L"UseSpeedLimit"));
    EXPECT_EQ(0, network(L"MaxUploadSpeed"));
    EXPECT_EQ(1, settingInt(L"SystemBubbleRemind"));
    // 0 and not -99: the key was written, although its box was not touched.
    EXPECT_EQ(0, getUserConfigInt64(L"USERINFO", L"AutoLogin", -99));
    EXPECT_EQ(0, boxes_);
    const auto runs = helperRuns();
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(getAppPath() + L"OrvaneStart.exe", runs[0].program);
    // With an empty path both sides of the comparison above would be the bare program name and
    // still match.
    EXPECT_FALSE(getAppPath().empty());
    EXPECT_EQ(std::vector<std::wstring>{L"/createTask"}, runs[0].arguments);
}

// The stored 1 shows the box as on, so the click turns it off and the helper is asked to cancel
// its task. The launcher notes the request although it fails it, and the new value 0 must remain
// stored.
TEST_F(SettingFrameTest, AHelperThatCannotStartIsLoggedAndTheSettingsStay) {
    setUserConfigInt(L"SETTINGS", L"AutoRun", 1);
    launcher_.failWith(ERROR_FILE_NOT_FOUND);
    open([&](HWND hwnd) {
        EXPECT_TRUE(driver_.Click(hwnd, L"leftRegion_advanced_Setting"));
        EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_advanced_AutoRun"));
        EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_btnOk"));
    });
    EXPECT_EQ(0, settingInt(L"AutoRun"));
    ASSERT_EQ(1u, helperRuns().size());
    EXPECT_EQ(std::vector<std::wstring>{L"/cancelTask"}, helperRuns()[0].arguments);
}

// The first row ends in a backslash, a space and another backslash; all three are cut, and the
// folder is made after the yes. The second declines that offer. The last two are refused for their
// form, a forbidden character and a path that is not absolute, so their answer makes no folder.
// Each row raises one box.
TEST_F(SettingFrameTest, TheFolderIsTrimmedCheckedAndMadeOnRequest) {
    const struct {
        const wchar_t* typed;
        bool createAnswer;
        const wchar_t* stored;  // null: nothing written, the window stays
        int boxes;
    } cases[] = {
        {L"C:\\Data\\ \\", true, L"C:\\Data", 1},
        {L"C:\\Other", false, nullptr, 1},
        {L"C:\\a|b", true, nullptr, 1},
        {L"relative\\folder", true, nullptr, 1},
    };
    for (const auto& c : cases) {
        // Without a stored folder the option starts as off, so the click below turns it on, and an
        // empty value read afterwards means that nothing was written.
        clearUserConfigValue(L"SETTINGS", L"DownloadPath");
        // Shows whether OK got as far as writing: a save replaces -5 with the box's 0, while a
        // refused folder must leave it, so that no part of the settings is stored.
        setUserConfigInt(L"SETTINGS", L"AutoRun", -5);
        boxes_ = 0;
        answerBox(c.createAnswer);
        bool stayed = false;
        open([&](HWND hwnd) {
            EXPECT_TRUE(driver_.Click(hwnd, L"leftRegion_transfer_Setting"));
            EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_transfer_Option_Autodir"));
            EXPECT_TRUE(enabled(hwnd, L"settingFrame_transfer_edtAutodir"));
            type(hwnd, L"settingFrame_transfer_edtAutodir", c.typed);
            EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_btnOk"));
            // Works off the queue before the window is looked for, so that a close still waiting
            // there counts as closed.
            driver_.Pump();
            stayed = IsWindow(hwnd);
        });
        EXPECT_EQ(c.boxes, boxes_) << c.typed;
        EXPECT_EQ(c.stored == nullptr, stayed) << c.typed;
        EXPECT_EQ(c.stored != nullptr ? c.stored : L"", getUserConfigString(L"SETTINGS", L"DownloadPath", L""));
        if (c.stored != nullptr) {
            EXPECT_TRUE(pathExists(c.stored));
        }
        EXPECT_EQ(c.stored != nullptr ? 0 : -5, settingInt(L"AutoRun")) << c.typed;
    }
}

// Turning automatic login on turns remembering on as well, and turning remembering off takes
// automatic login with it. A speed below ten becomes 10 when the edit loses the focus.
TEST_F(SettingFrameTest, TheLoginOptionsFollowEachOtherAndSpeedEditsKeepTen) {
    open(
        [&](HWND hwnd) {
            EXPECT_EQ(2, static_cast<DuiLib::CTabLayoutUI*>(CUITestDriver::Find(hwnd, L"Setting_tab"))->GetCurSel());
            EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_advanced_autologin"));
            EXPECT_TRUE(on(hwnd, L"settingFrame_advanced_rempsw"));
            EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_advanced_rempsw"));
            EXPECT_FALSE(on(hwnd, L"settingFrame_advanced_autologin"));
            type(hwnd, L"settingFrame_transfer_edtUploadSpeed", L"3");
            // Setting the text does not move the focus, so the notification for leaving the edit
            // is sent by hand.
            driver_.SendNotify(CUITestDriver::Find(hwnd, L"settingFrame_transfer_edtUploadSpeed"), L"killfocus");
            EXPECT_EQ(L"10", textOf(hwnd, L"settingFrame_transfer_edtUploadSpeed"));
        },
        CSettingFrame::kAdvancedPage);
}

// The two answers are registered for the second window: Cancel gets the first and the close button
// the second. The first window closes unchanged and must not use up either, which the count of 0
// boxes confirms.
TEST_F(SettingFrameTest, CancelAsksOnlyWhenSomethingChangedAndWritesNothing) {
    answerBox(false);  // stay
    answerBox(true);   // leave
    bool stayed = false;
    open([&](HWND hwnd) {
        EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_btnCancel"));
        driver_.Pump();
        EXPECT_FALSE(IsWindow(hwnd));
    });
    EXPECT_EQ(0, boxes_);
    open([&](HWND hwnd) {
        EXPECT_TRUE(driver_.Click(hwnd, L"leftRegion_advanced_Setting"));
        EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_advanced_AutoRun"));
        EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_btnCancel"));
        driver_.Pump();
        stayed = IsWindow(hwnd);
        // The close button asks in the same way as Cancel; this time the answer is yes and the
        // window goes.
        EXPECT_TRUE(driver_.Click(hwnd, L"settingFrame_btnClose"));
        driver_.Pump();
        EXPECT_FALSE(IsWindow(hwnd));
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(2, boxes_);
    EXPECT_EQ(-99, settingInt(L"AutoRun"));
    EXPECT_TRUE(helperRuns().empty());
}

TEST_F(SettingFrameTest, EachPagePictured) {
    setUserConfigInt64(L"NETWORK", L"MaxUploadSpeed", 20480);
    setUserConfigString(L"SETTINGS", L"DownloadPath", L"C:\\Downloads");
    open([&](HWND hwnd) {
        testing::keepPicture(hwnd, "settings-account");
        EXPECT_TRUE(driver_.Click(hwnd, L"leftRegion_transfer_Setting"));
        testing::keepPicture(hwnd, "settings-transfer");
        EXPECT_TRUE(driver_.Click(hwnd, L"leftRegion_advanced_Setting"));
        testing::keepPicture(hwnd, "settings-advanced");
        // The advanced page is tab 2, so the difference is 1: the last click left that page in
        // front.
        EXPECT_EQ(1, static_cast<DuiLib::CTabLayoutUI*>(CUITestDriver::Find(hwnd, L"Setting_tab"))->GetCurSel() - 1);
    });
}

TEST_F(SettingFrameTest, ARefusedCharacterOfTheFolderShowsATipUnderTheEditUntilAnotherIsTyped) {
    setUserConfigString(L"SETTINGS", L"DownloadPath", L"C:\\Downloads");
    HWND tip = nullptr;
    // Registered directly and not through open(), because the test needs the frame object itself
    // to reach its tip window.
    driver_.AnswerNextModal(CSettingFrame::kClassName, [&](DuiLib::CWindowWnd& window) {
        auto& frame = dynamic_cast<CSettingFrame&>(window);
        HWND hwnd = frame.GetHWND();
        EXPECT_TRUE(driver_.Click(hwnd, L"leftRegion_transfer_Setting"));
        DuiLib::CControlUI* edit = CUITestDriver::Find(hwnd, L"settingFrame_transfer_edtAutodir");
        // Ends in the refused character, so the tip is still up when it is checked.
        EXPECT_TRUE(driver_.Type(edit, L"\\Da*"));
        tip = frame.tipWindow();
        ASSERT_NE(nullptr, tip);
        EXPECT_TRUE(IsWindowVisible(tip));
        EXPECT_EQ(hwnd, GetWindow(tip, GW_OWNER));
        const std::wstring expected =
            LangText().getCommonText(L"common_tooltip_character") + L"(/ * ? \" < > |)";
        EXPECT_EQ(expected, textOf(tip, L"editTip_text"));
        // Centred under the edit.
        RECT at{0, 0, 0, 0};
        GetWindowRect(tip, &at);
        const RECT pos = edit->GetPos();
        POINT corners[2] = {{pos.left, pos.top}, {pos.right, pos.bottom}};
        // The edit's position is relative to the window, while GetWindowRect answers in screen
        // coordinates; both corners are converted so that the two can be compared.
        for (POINT& corner : corners) ClientToScreen(hwnd, &corner);
        const RECT under{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        EXPECT_EQ(under.bottom + EditTip::kGap, at.top);
        // Compares the sums of left and right, which are twice the centres, to avoid halves. A tip
        // from 100 to 201 under an edit from 100 to 200 gives 301 against 300, and the difference
        // of 1 from an odd width is allowed.
        EXPECT_LE(std::abs((at.left + at.right) - (under.left + under.right)), 1);
        EXPECT_EQ(EditTip::kHeight, at.bottom - at.top);
        testing::keepPicture(hwnd, "settings-folder-refused");
        testing::keepPicture(tip, "settings-folder-tip");
        EXPECT_TRUE(driver_.Type(edit, L"ta"));
        EXPECT_FALSE(IsWindowVisible(tip)) << "the last character was let through";
        // The space is not on the tip's list, but the last character is, so the tip comes back.
        EXPECT_TRUE(driver_.Type(edit, L"| ?"));
        EXPECT_TRUE(IsWindowVisible(tip));
        EXPECT_EQ(std::wstring::npos, textOf(hwnd, L"settingFrame_transfer_edtAutodir").find_first_of(L"*|?"));
        // The letters typed before and after the refused star have joined up to "Data": only the
        // star was dropped.
        EXPECT_NE(std::wstring::npos, textOf(hwnd, L"settingFrame_transfer_edtAutodir").find(L"Data"));
        // Leaving the edit hides it too.
        CUITestDriver::ManagerOf(hwnd)->SetFocus(nullptr);
        EXPECT_FALSE(IsWindowVisible(tip));
        // open() would close the window after its action; here the test has to do it, or showModal
        // would not return.
        window.Close(IDCANCEL);
    });
    CSettingFrame::showModal(&ctx_, nullptr, 0);
    EXPECT_FALSE(IsWindow(tip)) << "the tip goes with the window";
}

}  // namespace
}  // namespace Orvane
