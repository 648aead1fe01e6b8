/*
 * Checks the add-in's notice box: the fit table, the texts and captions of modeless boxes, the
 * answers of modal ones and the area that drags the window. The fixture installs a small set of
 * texts and points the kit at a foreign folder; the tests then reach the single box through
 * getNoticeImpl and find its live window by class name. Modal cases arm the driver before
 * showModal, because that call returns only once the box has closed.
 */
#include <gtest/gtest.h>

#include "platform/duilib/UILabel.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Window.h"
#include "ui/toolkit/AddinNoticeFrame.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane {
namespace {

using DuiLib::CUITestDriver;

class AddinNoticeFrameTest : public ::testing::Test {
protected:
    // The first list holds a title and the second a message; msg_no_text is in neither, which the
    // fallback checks rely on.
    AddinNoticeFrameTest()
        : install_({{"msg_custom_title", "Custom"}}, {{"msg_upload_failed", "%s could not be uploaded (%d)."}}) {
        // Inside an office program the kit's instance path is not the install folder.
        DuiLib::CPaintManagerUI::SetInstancePath(L"Q:\\office\\");
    }

    HWND openBox() {
        auto boxes = win32::liveWindows(AddinNoticeFrame::kClassName);
        return boxes.empty() ? nullptr : boxes.front();
    }
    DuiLib::CControlUI* control(const wchar_t* name) { return CUITestDriver::Find(openBox(), name); }
    // A missing control gives a text no box shows, so a comparison fails instead of reading
    // through null.
    std::wstring textOf(const wchar_t* name) {
        DuiLib::CControlUI* c = control(name);
        return c ? c->GetText().str() : L"<missing>";
    }

    testing::ToolkitInstall install_;
    CUITestDriver driver_;
};

TEST(AddinNoticeFitTest, FitsWithTheAddinsOwnTable) {
    struct Case {
        int width, inset, block, extra;
    };
    // The widths stand on both sides of each limit: 800 and 801, 1100 and 1101, 1300 and 1301.
    // With a message height of 100 the block is 100 plus the extra, as 100 + 20 = 120 at 801.
    const Case cases[] = {
        {0, 5, 100, 0},     {800, 5, 100, 0},    {801, 5, 120, 20},  {1100, 5, 120, 20},
        {1101, 2, 130, 30}, {1300, 2, 130, 30},  {1301, 0, 140, 40}, {9000, 0, 140, 40},
    };
    for (const auto& c : cases) {
        NoticeFit fit = AddinNoticeFrame::fitFor(c.width, 100);
        EXPECT_EQ(fit.textInsetTop, c.inset) << c.width;
        EXPECT_EQ(fit.messageHeight, c.block) << c.width;
        EXPECT_EQ(fit.extraHeight, c.extra) << c.width;
    }
}

TEST_F(AddinNoticeFrameTest, OneBoxPerProcessBuiltFromTheInstallFoldersSkin) {
    NoticeImpl* box = getNoticeImpl();
    EXPECT_EQ(getNoticeImpl(), box);
    box->showModeless(NoticeFrame::OkOnly, 4, L"msg_custom_title", L"msg_upload_failed", {L"Report.docx", -9538});
    // Kept so that the later check can tell that this very window was destroyed and not reused.
    HWND hwnd = openBox();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(textOf(L"text_noticemsg"), L"Report.docx could not be uploaded (-9538).");
    EXPECT_EQ(win32::windowText(hwnd), L"Custom");
    EXPECT_EQ(textOf(L"label_caption"), L"Failed");  // kind 4 always shows the failure caption
    EXPECT_FALSE(control(L"btn_cancel")->IsVisible());
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // A second showing replaces the open box.
    box->showModeless(NoticeFrame::OkCancel, 1, L"", L"msg_no_text");
    EXPECT_FALSE(IsWindow(hwnd));
    ASSERT_EQ(win32::liveWindows(AddinNoticeFrame::kClassName).size(), 1u);
    EXPECT_EQ(textOf(L"text_noticemsg"), L"msg_no_text");          // no text: the key itself
    EXPECT_EQ(win32::windowText(openBox()), L"Orvane Desk");      // no title: the window name
    EXPECT_EQ(textOf(L"label_caption"), L"");                      // kind 1: the (empty) title key's text
    EXPECT_TRUE(control(L"btn_cancel")->IsVisible());
}

// A number given for %s is shown as text, a placeholder without an argument stays as written, and
// an overlong result is cut to 1023 characters.
TEST_F(AddinNoticeFrameTest, MismatchedArgumentsAreShownNotMisread) {
    EXPECT_EQ(AddinNoticeFrame::messageText(L"msg_upload_failed", {7}), L"7 could not be uploaded (%d).");
    EXPECT_EQ(AddinNoticeFrame::messageText(L"msg_upload_failed", {}), L"%s could not be uploaded (%d).");
    std::wstring huge(5000, L'x');
    EXPECT_EQ(AddinNoticeFrame::messageText(L"msg_upload_failed", {huge, 1}).size(), 1023u);
}

TEST_F(AddinNoticeFrameTest, ModalAnswersAndWhatTheBoxLeavesAlone) {
    struct Case {
        const char* how;
        DuiLib::CWindowWnd::ModalAction action;
        bool answer;
    };
    const Case cases[] = {
        {"OK", CUITestDriver::ClickControl(L"btn_ok"), true},
        {"return button",
         [this](DuiLib::CWindowWnd& w) {
             driver_.SendNotify(CUITestDriver::Find(w.GetHWND(), L"btn_return"), DUI_MSGTYPE_CLICK);
         },
         true},
        {"Cancel", CUITestDriver::ClickControl(L"btn_cancel"), false},
        {"close command", [](DuiLib::CWindowWnd& w) { SendMessageW(w.GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
        {"keys do nothing, then close",
         [](DuiLib::CWindowWnd& w) {
             HWND hwnd = w.GetHWND();
             // Posted messages are handled in order, so both keys come before the close; had
             // Return confirmed the box, the answer would be true.
             PostMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 1);
             PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
             PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Starts from the opposite answer, so a box that sets none fails the check.
        NoticeFrame::setAnswer(!c.answer);
        bool topmost = false;
        driver_.AnswerNextModal(AddinNoticeFrame::kClassName, [&](DuiLib::CWindowWnd& w) {
            // Read while the box is open, as its window is gone once showModal returns.
            topmost = (GetWindowLongW(w.GetHWND(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            c.action(w);
        });
        getNoticeImpl()->showModal(NoticeFrame::OkCancel, 2, L"", L"msg_upload_failed", {L"a", 1});
        EXPECT_EQ(NoticeFrame::answer(), c.answer);
        EXPECT_TRUE(topmost);
        EXPECT_EQ(openBox(), nullptr);
    }
}

TEST_F(AddinNoticeFrameTest, TheCaptionDragsOnlyOverPlainControls) {
    getNoticeImpl()->showModeless(NoticeFrame::OkOnly, 0, L"", L"msg_no_text");
    HWND hwnd = openBox();
    ASSERT_NE(hwnd, nullptr);
    driver_.Pump();
    auto hitAt = [&](DuiLib::CControlUI* c, int dy = 0) {
        RECT pos = c->GetPos();
        // GetPos is in client coordinates while WM_NCHITTEST takes screen ones, hence the
        // conversion.
        POINT pt{(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2 + dy};
        ClientToScreen(hwnd, &pt);
        return SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    };
    EXPECT_EQ(hitAt(control(L"label_caption")), HTCAPTION);
    EXPECT_EQ(hitAt(control(L"btn_close")), HTCLIENT);
    EXPECT_EQ(hitAt(control(L"text_noticemsg")), HTCLIENT);  // below the caption area
    // The caption label is a plain chain and the close button is not, matching the hit tests
    // above; a null control is none either.
    EXPECT_TRUE(AddinNoticeFrame::isPlainChain(control(L"label_caption")));
    EXPECT_FALSE(AddinNoticeFrame::isPlainChain(control(L"btn_close")));
    EXPECT_FALSE(AddinNoticeFrame::isPlainChain(nullptr));
}

}  // namespace
}  // namespace Orvane
