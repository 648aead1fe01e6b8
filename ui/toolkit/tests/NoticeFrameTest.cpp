/*
 * Shows message boxes over a plain owner window and checks their fitting to the text, their
 * captions and pictures, and the answer they leave behind. That answer is static, shared by all
 * boxes, so tests preset it to see whether a box really wrote it. Modal boxes block the showing
 * call, so the driver is told beforehand what to do with the next one. Modeless boxes are
 * inspected directly and clicked, and the driver then pumps their messages. The later tests go
 * through the manager, which owns its boxes and decides when a duplicate is closed and when a box
 * object may be deleted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/duilib/UILabel.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Window.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/tests/NullUserContext.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"
#include "ui/toolkit/tests/PlainWindows.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane {
namespace {

using testing::windowRect;

using DuiLib::CUITestDriver;

// A context whose only manager is a configuration with the given server address.
class ConfiguredContext : public tomrel::testing::NullUserContext, public ConfigureMgr {
public:
    // Only the server address is filled in, as it is the one setting the password tests vary.
    explicit ConfiguredContext(const std::wstring& server) { configure_.serverAddress = server; }
    // The object is context and configuration manager in one, so the returned pointer is valid
    // only as long as the context itself.
    ConfigureMgr* getConfigureMgr() override { return this; }
    Configure getConfigure() override { return configure_; }
    void setConfigure(const Configure& configure) override { configure_ = configure; }
    int save() override { return 0; }

private:
    Configure configure_;
};

// 130 characters in font 14 (7 pixels each): 910 pixels.
const std::string kWideText(130, 'x');

class NoticeFrameTest : public ::testing::Test {
protected:
    // The first map holds the texts used as titles and the second those used as messages. Tests
    // pass the keys, and the boxes are expected to show the values.
    NoticeFrameTest()
        : install_({{"msg_delConfirm_tile", "Delete files"}, {"msg_custom_title", "Custom"}},
                   {{"msg_short", "Saved."}, {"msg_wide", kWideText}, {"msg_format", "Done: %s of %d (100%%)"}}) {}

    void SetUp() override {
        owner_ = testing::openPlainWindow(L"NoticeOwner", 0, 0, 1000, 800);
    }

    static DuiLib::CControlUI* control(NoticeFrame& box, const wchar_t* name) {
        return box.GetPaintManager()->FindControl(name);
    }
    static std::wstring textOf(NoticeFrame& box, const wchar_t* name) {
        auto* c = control(box, name);
        // A missing control yields a marker no expected text equals, so the comparison fails with
        // a readable message instead of crashing on a null pointer.
        return c ? std::wstring(c->GetText().GetData()) : L"<missing>";
    }
    // Asks the window system rather than the manager, so tests can compare the windows that exist
    // with the boxes the manager still holds.
    std::vector<HWND> openBoxes() { return win32::liveWindows(NoticeFrame::kClassName); }

    testing::ToolkitInstall install_;
    CUITestDriver driver_;
    HWND owner_ = nullptr;
};

TEST(NoticeFitTest, FitsTheMessageBlockByTextWidth) {
    struct Case {
        int width, height, inset, block, extra;
    };
    // The rows sit on both sides of each width limit: 400, 800, 1100 and 1300. Up to 800 the block
    // keeps its height, and above that it becomes 120, 130 or 140, even when it started at 80. The
    // inset shrinks with the starting height and may turn negative: at width 1200 it is 2 for a
    // height of 100 and -7 for 80, which fits 2.5 and -7.5 both cut towards zero.
    const Case cases[] = {
        {0, 100, 25, 100, 0},     {400, 100, 25, 100, 0},   {401, 100, 15, 100, 0},
        {800, 100, 15, 100, 0},   {801, 100, 10, 120, 20},  {1100, 100, 10, 120, 20},
        {1101, 100, 2, 130, 30},  {1300, 100, 2, 130, 30},  {1301, 100, 10, 140, 40},
        {5000, 100, 10, 140, 40}, {1200, 80, -7, 130, 30},  {900, 80, 0, 120, 20},
    };
    for (const auto& c : cases) {
        NoticeFit fit = NoticeFrame::fitFor(c.width, c.height);
        EXPECT_EQ(fit.textInsetTop, c.inset) << c.width << "/" << c.height;
        EXPECT_EQ(fit.messageHeight, c.block) << c.width << "/" << c.height;
        EXPECT_EQ(fit.extraHeight, c.extra) << c.width << "/" << c.height;
    }
}

TEST_F(NoticeFrameTest, WideTextGrowsTheBlockAndOnlyATallEnoughWindow) {
    struct Case {
        int windowHeight;
        int expectedHeight;
    };
    // The block grows by 20 in all three cases, but the window follows only at 240 and 200. The
    // one of 180 keeps its height.
    for (const Case& c : {Case{240, 260}, Case{200, 220}, Case{180, 180}}) {
        SCOPED_TRACE(c.windowHeight);
        NoticeFrame box(owner_, nullptr);
        NoticeParam param;
        param.text = L"msg_short";
        box.Show(NoticeFrame::OkOnly, param, NoticeFrame::Modeless, false);
        ASSERT_TRUE(IsWindow(box.GetHWND()));
        RECT rc = windowRect(box.GetHWND());
        MoveWindow(box.GetHWND(), rc.left, rc.top, rc.right - rc.left, c.windowHeight, TRUE);
        // Show has already fitted the box once, so the block is put back to 100 to give the direct
        // call a known base. A width of 900 then means a block of 120 and an inset of (100 - 80) /
        // 2 = 10.
        control(box, L"layout_msg")->SetFixedHeight(100);
        box.fitToText(900);
        EXPECT_EQ(control(box, L"layout_msg")->GetFixedHeight(), 120);
        auto* text = dynamic_cast<DuiLib::CLabelUI*>(control(box, L"text_noticemsg"));
        EXPECT_EQ(text->GetTextPadding().top, 10);
        rc = windowRect(box.GetHWND());
        EXPECT_EQ(rc.bottom - rc.top, c.expectedHeight);
    }
}

TEST_F(NoticeFrameTest, FillMeasuresTheTextInFont14) {
    NoticeFrame box(owner_, nullptr);
    NoticeParam param;
    param.text = L"msg_wide";
    box.Show(NoticeFrame::OkCancel, param, NoticeFrame::Modeless, false);
    EXPECT_EQ(textOf(box, L"text_noticemsg"), std::wstring(kWideText.begin(), kWideText.end()));
    // 910 pixels fall between 801 and 1100, the range that sets the block to 120 and adds 20 to
    // the window.
    EXPECT_EQ(control(box, L"layout_msg")->GetFixedHeight(), 120);
    RECT rc = windowRect(box.GetHWND());
    EXPECT_EQ(rc.bottom - rc.top, 220);  // the skin's 200, 20 higher
    EXPECT_TRUE(CUITestDriver::PaintPicture(box.GetHWND(), "notice-wide"));

    // A message with conversions but no arguments is shown as written.
    NoticeFrame formatted(owner_, nullptr);
    param.text = L"msg_format";
    formatted.Show(NoticeFrame::OkOnly, param, NoticeFrame::Modeless, false);
    // The conversions stay in the text, while the doubled percent sign comes out as a single one.
    EXPECT_EQ(textOf(formatted, L"text_noticemsg"), L"Done: %s of %d (100%)");
}

TEST_F(NoticeFrameTest, OkOnlyHidesCancelAndWidensTheSpacer) {
    for (int buttons : {NoticeFrame::OkOnly, NoticeFrame::OkCancel}) {
        SCOPED_TRACE(buttons);
        NoticeFrame box(owner_, nullptr);
        NoticeParam param;
        param.text = L"msg_short";
        box.Show(buttons, param, NoticeFrame::Modeless, false);
        EXPECT_EQ(control(box, L"btn_cancel")->IsVisible(), buttons == NoticeFrame::OkCancel);
        // Compares two conditions, so it also fails when the spacer has the wide value of 296 with
        // both buttons shown.
        EXPECT_EQ(control(box, L"ctrl_blankspace")->GetFixedWidth() == 296, buttons == NoticeFrame::OkOnly);
        EXPECT_TRUE(control(box, L"btn_ok")->IsVisible());
        EXPECT_FALSE(control(box, L"btn_changepwd")->IsVisible());
        EXPECT_TRUE(CUITestDriver::PaintPicture(box.GetHWND(), buttons == NoticeFrame::OkOnly ? "notice-ok" : "notice-ok-cancel"));
    }
}

TEST_F(NoticeFrameTest, CaptionAndPictureByIconKind) {
    struct Case {
        int kind;
        const wchar_t* titleKey;
        const wchar_t* caption;
        const wchar_t* picture;
        const wchar_t* windowText;
    };
    // Kinds 0, 2 and 3 keep their fixed caption even when a title is given. Kinds 1 and 4 use the
    // title and fall back to their own caption when it is empty, and the unknown kind 7 shows the
    // title without a picture. The window text follows the title in every case and is empty
    // without one.
    const Case cases[] = {
        {0, L"msg_custom_title", L"Success", L"..\\Image\\ic_diago_info_success.png", L"Custom"},
        {1, L"", L"Message", L"..\\Image\\ic_diago_info_inform.png", L""},
        {1, L"msg_custom_title", L"Custom", L"..\\Image\\ic_diago_info_inform.png", L"Custom"},
        {2, L"msg_delConfirm_tile", L"Confirm", L"..\\Image\\ic_diago_info_quoto.png", L"Delete files"},
        {3, L"msg_custom_title", L"Warning", L"..\\Image\\ic_diago_info_wranning.png", L"Custom"},
        {4, L"", L"Failed", L"..\\Image\\ic_diago_info_wrong.png", L""},
        {4, L"msg_custom_title", L"Custom", L"..\\Image\\ic_diago_info_wrong.png", L"Custom"},
        {7, L"msg_custom_title", L"Custom", L"", L"Custom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        NoticeFrame box(owner_, nullptr);
        NoticeParam param;
        param.type = c.kind;
        param.title = c.titleKey;
        param.text = L"msg_short";
        box.Show(NoticeFrame::OkOnly, param, NoticeFrame::Modeless, false);
        EXPECT_EQ(textOf(box, L"label_caption"), c.caption);
        EXPECT_EQ(std::wstring(control(box, L"btn_noticetype")->GetBkImage()), c.picture);
        EXPECT_EQ(win32::windowText(box.GetHWND()), c.windowText);
        EXPECT_EQ(win32::windowClassName(box.GetHWND()), L"OrvaneNoticeMsgFrame");
        // The owner relation keeps the box above its owner, which a plain window without an owner
        // would not do.
        EXPECT_EQ(GetWindow(box.GetHWND(), GW_OWNER), owner_);
    }
}

TEST_F(NoticeFrameTest, TheAnswerByEachWayOfClosing) {
    struct Case {
        const char* how;
        DuiLib::CWindowWnd::ModalAction action;
        bool answer;
    };
    // These messages go straight to the window procedure and skip the queue, unlike the typed keys
    // below.
    auto sysKey = [](int key) {
        return [key](DuiLib::CWindowWnd& w) { SendMessageW(w.GetHWND(), WM_SYSKEYDOWN, key, 0); };
    };
    // Keys come through the queue, as typed keys do, so the box's message filter sees them.
    auto key = [](int virtualKey) {
        return [virtualKey](DuiLib::CWindowWnd& w) { PostMessageW(w.GetHWND(), WM_KEYDOWN, virtualKey, 1); };
    };
    auto sysCommand = [](WPARAM command) {
        return [command](DuiLib::CWindowWnd& w) { SendMessageW(w.GetHWND(), WM_SYSCOMMAND, command, 0); };
    };
    // The last case ends the box with IDOK and still expects false: the answer comes from what the
    // user did inside the box, not from the code the window was closed with.
    const Case cases[] = {
        {"OK", CUITestDriver::ClickControl(L"btn_ok"), true},
        {"Return", key(VK_RETURN), true},
        {"Cancel", CUITestDriver::ClickControl(L"btn_cancel"), false},
        {"close button", CUITestDriver::ClickControl(L"btn_close"), false},
        {"Escape", key(VK_ESCAPE), false},
        {"Alt+F4", sysKey(VK_F4), false},
        {"close command", sysCommand(SC_CLOSE), false},
        {"closed from outside", CUITestDriver::CloseWith(IDOK), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The opposite of the expected answer beforehand, so that each way must set it.
        NoticeFrame::setAnswer(!c.answer);
        // Has to be queued before Show, because Show does not return until the box has been
        // closed.
        driver_.AnswerNextModal(NoticeFrame::kClassName, c.action);
        auto* box = new NoticeFrame(owner_, nullptr);
        NoticeParam param;
        param.type = NoticeParam::Confirmation;
        param.text = L"msg_short";
        box->Show(NoticeFrame::OkCancel, param, NoticeFrame::Modal, false);
        EXPECT_EQ(NoticeFrame::answer(), c.answer);
        // The object outlives its window, so its handle can still be asked for here. The test owns
        // the box and deletes it only after the modal call has ended.
        EXPECT_FALSE(IsWindow(box->GetHWND()));
        EXPECT_TRUE(IsWindowEnabled(owner_));
        delete box;
    }
    // Every queued action must have been used up. One left over would mean that a box never
    // entered its modal loop.
    EXPECT_EQ(driver_.PendingAnswers(), 0);
}

TEST_F(NoticeFrameTest, CaptionDoubleClickNeitherMaximisesNorCloses) {
    driver_.AnswerNextModal(NoticeFrame::kClassName, [](DuiLib::CWindowWnd& w) {
        // SC_MAXIMIZE is 0xF030, and Windows uses the low four bits of a system command itself.
        // Code that compares the value without masking those bits does not recognise this form.
        SendMessageW(w.GetHWND(), WM_SYSCOMMAND, 0xF032, 0);
        SendMessageW(w.GetHWND(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
        EXPECT_FALSE(IsZoomed(w.GetHWND()));
        EXPECT_TRUE(IsWindow(w.GetHWND()));
        // The callback has to close the box itself, as nothing else would end the modal loop.
        CUITestDriver::ClickNamed(w.GetHWND(), L"btn_ok");
    });
    NoticeFrame box(owner_, nullptr);
    box.Show(NoticeFrame::OkOnly, NoticeParam(), NoticeFrame::Modal, false);
    EXPECT_TRUE(NoticeFrame::answer());
}

TEST_F(NoticeFrameTest, ModelessLeavesTheAnswerAndAFailedModalShowingClearsIt) {
    // Preset to true so that the two effects can be told apart: showing a modeless box leaves the
    // answer alone, and closing it with the close button clears it.
    NoticeFrame::setAnswer(true);
    NoticeFrame modeless(owner_, nullptr);
    modeless.Show(NoticeFrame::OkOnly, NoticeParam(), NoticeFrame::Modeless, false);
    EXPECT_TRUE(IsWindowVisible(modeless.GetHWND()));
    EXPECT_TRUE(NoticeFrame::answer());
    EXPECT_TRUE(driver_.Click(modeless.GetHWND(), L"btn_close"));
    driver_.Pump();
    EXPECT_FALSE(IsWindow(modeless.GetHWND()));
    EXPECT_FALSE(NoticeFrame::answer());

    // No skin, no box: a modal caller must not read an earlier "yes".
    NoticeFrame::setAnswer(true);
    DuiLib::CPaintManagerUI::SetInstancePath(L"Q:\\nowhere\\");
    NoticeFrame broken(owner_, nullptr);
    broken.Show(NoticeFrame::OkCancel, NoticeParam(), NoticeFrame::Modal, false);
    // The handle may be null or belong to a window already destroyed, and either counts as no box.
    EXPECT_EQ(broken.GetHWND() && IsWindow(broken.GetHWND()), false);
    EXPECT_FALSE(NoticeFrame::answer());
}

TEST_F(NoticeFrameTest, ChangePasswordButtonShowsAndOpensNothingWithoutAContext) {
    win32::RecordingLauncher launcher;
    // The launcher is registered by address and lives on the stack, so it is taken out again at
    // the end of the test, before it is destroyed.
    win32::setLauncher(&launcher);
    NoticeFrame box(owner_, nullptr);
    NoticeParam param;
    param.type = NoticeParam::Warning;
    param.text = L"msg_short";
    box.Show(NoticeFrame::OkOnly, param, NoticeFrame::Modeless, true);
    EXPECT_TRUE(control(box, L"btn_changepwd")->IsVisible());
    // The 80-pixel block is the base of the fitting: (80 - 50) / 2.
    auto* text = dynamic_cast<DuiLib::CLabelUI*>(control(box, L"text_noticemsg"));
    EXPECT_EQ(text->GetTextPadding().top, 15);
    // Beside OK alone, both buttons stand whole inside the box.
    EXPECT_TRUE(CUITestDriver::PaintPicture(box.GetHWND(), "notice-change-password"));
    RECT client{};
    ::GetClientRect(box.GetHWND(), &client);
    const RECT ok = control(box, L"btn_ok")->GetPos();
    const RECT password = control(box, L"btn_changepwd")->GetPos();
    EXPECT_GE(password.left, client.left);
    // The password button stands to the left of OK. The comparisons together rule out an overlap,
    // a button cut off at either edge and an OK button squeezed to nothing.
    EXPECT_LE(password.right, ok.left);
    EXPECT_LE(ok.right, client.right);
    EXPECT_GT(ok.right - ok.left, 0);
    EXPECT_TRUE(driver_.Click(box.GetHWND(), L"btn_changepwd"));
    driver_.Pump();
    // The click does not close the box. Without a context there is no server address to build a
    // link from, so nothing is launched either.
    EXPECT_TRUE(IsWindow(box.GetHWND()));
    EXPECT_TRUE(launcher.requests().empty());
    win32::resetLauncher();
}

TEST_F(NoticeFrameTest, ChangePasswordOpensTheWebPortalOnlyForAWebAddress) {
    struct Case {
        const wchar_t* server;
        std::vector<std::wstring> opened;
    };
    // For http and https the API path is cut off and the root of the same server is opened, with
    // its port kept. Another scheme, a program name or a bare path opens nothing, even though each
    // ends in the same API path.
    const Case cases[] = {
        {L"https://cloud.example.com/api/v2", {L"https://cloud.example.com/"}},
        {L"http://127.0.0.1:8080/api/v2", {L"http://127.0.0.1:8080/"}},
        {L"file:///C:/Windows/api/v2", {}},
        {L"calc.exe api/v2", {}},
        {L"api/v2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.server, c.server + wcslen(c.server)));
        win32::RecordingLauncher launcher;
        win32::setLauncher(&launcher);
        ConfiguredContext context(c.server);
        // Declared after the context it points to, so it is destroyed first.
        NoticeFrameMgr mgr(owner_, &context);
        mgr.showNotice(NoticeFrame::OkOnly, NoticeParam::Warning, NoticeFrame::Modeless, true, L"", L"msg_short");
        // Takes the first live box of the class, so no box from an earlier round may still be
        // open. If none was shown, at() throws rather than giving a bad handle.
        HWND box = openBoxes().at(0);
        EXPECT_TRUE(driver_.Click(box, L"btn_changepwd"));
        driver_.Pump();
        EXPECT_TRUE(IsWindow(box));
        std::vector<std::wstring> opened;
        for (const auto& request : launcher.requests()) {
            // Checks the kind of each request as well, so starting a program in place of opening
            // an address would be noticed.
            EXPECT_EQ(request.kind, win32::LaunchRequest::Kind::OpenUrl);
            opened.insert(opened.end(), request.arguments.begin(), request.arguments.end());
        }
        EXPECT_EQ(opened, c.opened);
        win32::resetLauncher();
    }
}

TEST_F(NoticeFrameTest, ManagerClosesAnIdenticalBoxAndKeepsDifferentOnes) {
    struct Variant {
        const char* what;
        int buttons, kind;
        const wchar_t* title;
        const wchar_t* text;
    };
    // A box counts as identical only when buttons, kind, title and text all match. Each later row
    // changes exactly one of the four and must leave the first box open.
    const Variant variants[] = {
        {"same", 0, 3, L"msg_custom_title", L"msg_short"},
        {"buttons", 1, 3, L"msg_custom_title", L"msg_short"},
        {"kind", 0, 4, L"msg_custom_title", L"msg_short"},
        {"title", 0, 3, L"", L"msg_short"},
        {"text", 0, 3, L"msg_custom_title", L"msg_wide"},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.what);
        NoticeFrameMgr mgr(owner_, nullptr);
        mgr.showNotice(0, 3, NoticeFrame::Modeless, false, L"msg_custom_title", L"msg_short");
        HWND first = openBoxes().at(0);
        mgr.showNotice(v.buttons, v.kind, NoticeFrame::Modeless, false, v.title, v.text);
        bool same = std::string(v.what) == "same";
        EXPECT_EQ(IsWindow(first) != FALSE, !same);
        EXPECT_EQ(openBoxes().size(), same ? 1u : 2u);
        EXPECT_EQ(mgr.frames().size(), same ? 1u : 2u);
        mgr.closeAll();
        driver_.Pump();
        // The first call closes the windows but may leave the box objects in the list. With the
        // messages pumped, the second call finds the windows gone and drops the objects.
        mgr.closeAll();
        EXPECT_TRUE(mgr.frames().empty());
        EXPECT_TRUE(openBoxes().empty());
    }
}

TEST_F(NoticeFrameTest, ManagerKeepsAModelessBoxWhileAModalOneOfTheSameKeysRuns) {
    NoticeFrameMgr mgr(owner_, nullptr);
    mgr.showNotice(0, 3, NoticeFrame::Modeless, false, L"", L"msg_short");
    HWND modeless = openBoxes().at(0);
    bool stillOpen = false;
    driver_.AnswerNextModal(NoticeFrame::kClassName, [&](DuiLib::CWindowWnd& w) {
        // Sampled while the modal box is running, since that is when a duplicate check would
        // already have closed the modeless one.
        stillOpen = IsWindow(modeless) != FALSE;
        CUITestDriver::ClickNamed(w.GetHWND(), L"btn_ok");
    });
    EXPECT_EQ(mgr.showNotice(0, 3, NoticeFrame::Modal, false, L"", L"msg_short"), 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(NoticeFrame::answer());
    // The modal box is closed by now, but its object stays in the list until the manager next
    // clears up.
    EXPECT_EQ(mgr.frames().size(), 2u);
}

TEST_F(NoticeFrameTest, ADuplicateShownFromInsideAModalBoxClosesItWithoutDeletingIt) {
    NoticeFrameMgr mgr(owner_, nullptr);
    bool firstClosed = false;
    driver_.AnswerNextModal(NoticeFrame::kClassName, [&](DuiLib::CWindowWnd& first) {
        // Queued from inside the first box's action, because the nested showNotice blocks in the
        // same way and needs its own answer.
        driver_.AnswerNextModal(NoticeFrame::kClassName, CUITestDriver::ClickControl(L"btn_ok"));
        mgr.showNotice(1, 2, NoticeFrame::Modal, false, L"", L"msg_short");
        // Calls into the first box after its window was closed. Its Show is still on the call
        // stack, so the manager may close the window but has to keep the object alive.
        firstClosed = !IsWindow(first.GetHWND());
    });
    mgr.showNotice(1, 2, NoticeFrame::Modal, false, L"", L"msg_short");
    EXPECT_TRUE(firstClosed);
    // The OK in the inner box gives the final answer. The first box unwinds afterwards and must
    // not overwrite it.
    EXPECT_TRUE(NoticeFrame::answer());
    EXPECT_EQ(mgr.frames().size(), 1u);
    mgr.closeAll();
    EXPECT_TRUE(mgr.frames().empty());
}

TEST_F(NoticeFrameTest, CloseAllNeverDeletesABoxWhoseWindowIsOpen) {
    NoticeFrameMgr mgr(owner_, nullptr);
    // closeAll runs while the manager's own modal box is on the stack.
    driver_.AnswerNextModal(NoticeFrame::kClassName, [&](DuiLib::CWindowWnd&) { mgr.closeAll(); });
    mgr.showNotice(1, 2, NoticeFrame::Modal, false, L"", L"msg_short");
    // Closing through the manager counts as no consent, just like a close from outside.
    EXPECT_FALSE(NoticeFrame::answer());
    EXPECT_TRUE(openBoxes().empty());
    // The object was kept because its modal call was still running when closeAll closed the
    // window. Only the next closeAll, after the call has returned, can delete it.
    ASSERT_EQ(mgr.frames().size(), 1u);
    mgr.closeAll();
    EXPECT_TRUE(mgr.frames().empty());

    // A modeless box left open is closed by closeAll and goes with the manager.
    auto owned = std::make_unique<NoticeFrameMgr>(owner_, nullptr);
    owned->showNotice(0, 1, NoticeFrame::Modeless, false, L"", L"msg_short");
    owned->closeAll();
    EXPECT_EQ(owned->frames().size(), 1u);
    // The box object is still in the list here, so destroying the manager has to release it and
    // leave no window behind.
    owned.reset();
    EXPECT_TRUE(openBoxes().empty());
}

}  // namespace
}  // namespace Orvane
