// The about window: version, copyright and the service's privacy statement; one at a time.
#include <gtest/gtest.h>

#include "foundation/LangText.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Window.h"
#include "ui/shell/AboutFrame.h"
#include "ui/shell/tests/LoginFakes.h"
#include "ui/shell/tests/LoginTestSupport.h"

namespace Orvane {
namespace {

using DuiLib::CUITestDriver;
using testing::textOf;

// Members are destroyed in reverse order, so the driver goes first, then the context, and the
// private install last, after everything that was set up on top of it.
class AboutFrameTest : public ::testing::Test {
protected:
    // Looks windows up by class name, independently of CAboutFrame::current(), so a leftover
    // window is found even when current() is already null.
    static std::vector<HWND> abouts() { return win32::liveWindows(CAboutFrame::kClassName); }

    testing::PrivateInstall install_;
    testing::LoginContext ctx_;
    CUITestDriver driver_;
};

TEST_F(AboutFrameTest, ShowsVersionCopyrightAndTheServicesStatement) {
    CAboutFrame* about = CAboutFrame::open(&ctx_, L"2.4.1");
    ASSERT_NE(nullptr, about);
    HWND hwnd = about->GetHWND();
    wchar_t name[32] = {0};
    GetWindowTextW(hwnd, name, 32);
    EXPECT_EQ(std::wstring(CAboutFrame::kWindowName), name);
    EXPECT_EQ(L"2.4.1", textOf(hwnd, L"label_ver_num"));
    EXPECT_EQ(globalLangText().getFrameText(L"label_copy_rigth_text"), textOf(hwnd, L"label_powered_by"));
    EXPECT_FALSE(textOf(hwnd, L"label_powered_by").empty());
    // The label joins the translated heading and the service's statement with nothing between
    // them.
    EXPECT_EQ(globalLangText().getFrameText(L"about_privacy_statement") + L"We keep your files safe.",
              textOf(hwnd, L"label_privacy_statement"));
    EXPECT_EQ(1, ctx_.rest.declarationCalls);
    // One fetch must be matched by one release of its result.
    EXPECT_EQ(1, ctx_.rest.released);
    testing::keepPicture(hwnd, "about");
    EXPECT_TRUE(CUITestDriver::ClickNamed(hwnd, L"closebtn"));
    // The window is expected to be gone once the pump has handled what the click set off.
    driver_.Pump();
    EXPECT_TRUE(abouts().empty());
    EXPECT_EQ(nullptr, CAboutFrame::current());
}

// A failed fetch must neither stop the window from opening nor put an error text in the label.
TEST_F(AboutFrameTest, UnreachableServiceLeavesTheHeadingAlone) {
    ctx_.rest.reachable = false;
    CAboutFrame* about = CAboutFrame::open(&ctx_, L"2.4.1");
    ASSERT_NE(nullptr, about);
    EXPECT_EQ(globalLangText().getFrameText(L"about_privacy_statement"),
              textOf(about->GetHWND(), L"label_privacy_statement"));
    // Closed by hand, as a window left open would be counted by abouts() in a later test of the
    // same process.
    DestroyWindow(about->GetHWND());
}

// The second open replaces the first window: the survivor shows version "2" and is the current
// one. From then on first is compared as a pointer and not used otherwise.
TEST_F(AboutFrameTest, OpeningTwiceLeavesOneWindow) {
    CAboutFrame* first = CAboutFrame::open(&ctx_, L"1");
    CAboutFrame* second = CAboutFrame::open(&ctx_, L"2");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    std::vector<HWND> open = abouts();
    ASSERT_EQ(1u, open.size());
    EXPECT_EQ(second, CAboutFrame::current());
    EXPECT_EQ(L"2", textOf(open[0], L"label_ver_num"));
    EXPECT_EQ(CAboutFrame::kDefaultVersion, std::wstring(L"0.0.0.1"));
    DestroyWindow(open[0]);
    EXPECT_EQ(nullptr, CAboutFrame::current());
}

}  // namespace
}  // namespace Orvane
