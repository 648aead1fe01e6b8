// The last-login toast: its place by screen and taskbar, its texts, and its five seconds.
#include <gtest/gtest.h>

#include "foundation/LangText.h"
#include "foundation/TimeText.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Display.h"
#include "platform/win32/Time.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"
#include "ui/shell/LoginInfoImpl.h"
#include "ui/shell/tests/LoginFakes.h"
#include "ui/shell/tests/LoginTestSupport.h"

namespace Orvane {
namespace {

using DuiLib::CUITestDriver;
using testing::textOf;

TEST(ToastPlacementTest, CornerClearOfTheTaskbar) {
    struct Case {
        bool autoHide;
        UINT edge;
        RECT taskbar;
        POINT expected;
    };
    const SIZE screen{1920, 1080};
    const SIZE toast{300, 150};
    const Case cases[] = {
        {false, ABE_RIGHT, {1860, 0, 1920, 1080}, {1560, 930}},
        {false, ABE_BOTTOM, {0, 1040, 1920, 1080}, {1620, 890}},
        {false, ABE_LEFT, {0, 0, 60, 1080}, {1620, 930}},
        {false, ABE_TOP, {0, 0, 1920, 40}, {1620, 930}},
        {false, 7, {0, 0, 1920, 40}, {1620, 930}},
        {true, ABE_RIGHT, {1860, 0, 1920, 1080}, {1620, 930}},
        {true, ABE_BOTTOM, {0, 1040, 1920, 1080}, {1620, 930}},
    };
    for (const Case& c : cases) {
        TaskbarPlace place{c.autoHide, c.edge, c.taskbar};
        POINT at = toastPosition(screen, toast, place);
        EXPECT_EQ(c.expected.x, at.x) << c.autoHide << " " << c.edge;
        EXPECT_EQ(c.expected.y, at.y) << c.autoHide << " " << c.edge;
    }
    POINT small = toastPosition({1280, 720}, toast, TaskbarPlace{false, ABE_BOTTOM, {0, 672, 1280, 720}});
    EXPECT_EQ(980, small.x);
    EXPECT_EQ(522, small.y);
}

class LoginInfoTest : public ::testing::Test {
protected:
    LoginInfoTest() {
        ctx_.users.lastLogin.clientType = "pc";
        ctx_.users.lastLogin.ipAddress = "10.1.2.3";
        ctx_.users.lastLogin.loginTime = 1700000000000;
        win32::setClock(&clock_);
    }
    ~LoginInfoTest() override {
        win32::resetClock();
        win32::resetDisplay();
    }
    static HWND toastWindow() {
        std::vector<HWND> open = win32::liveWindows(LoginInfoImpl::kClassName);
        return open.size() == 1 ? open[0] : nullptr;
    }

    win32::ManualClock clock_;
    testing::PrivateInstall install_;
    testing::LoginContext ctx_;
    CUITestDriver driver_;
};

TEST_F(LoginInfoTest, ShowsTheLastLoginNextToTheTaskbarAndClosesAfterFiveSeconds) {
    win32::setScreen({1920, 1080}, win32::Taskbar{ABE_RIGHT, 60, false});
    LoginInfoImpl toast(&ctx_);
    toast.show();
    HWND hwnd = toastWindow();
    ASSERT_NE(nullptr, hwnd);
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(1560, rc.left);
    EXPECT_EQ(930, rc.top);
    EXPECT_EQ(300, rc.right - rc.left);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_NE(0, GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(L"PC", textOf(hwnd, L"LoginInfoFrame_clientTypeInfo"));
    EXPECT_EQ(L"10.1.2.3", textOf(hwnd, L"LoginInfoFrame_ipInfo"));
    EXPECT_EQ(formatTimeText(2, 1700000000000, LangText::English), textOf(hwnd, L"LoginInfoFrame_timeInfo"));
    testing::keepPicture(hwnd, "last-login");

    uint64_t due = 0;
    ASSERT_TRUE(win32::timerPending(hwnd, LoginInfoImpl::kCloseTimer, &due));
    EXPECT_EQ(5000u, due);
    driver_.FireWindowTimer(hwnd, 6);  // not its own timer
    driver_.Pump();
    EXPECT_TRUE(IsWindow(hwnd));
    driver_.FireWindowTimer(hwnd, LoginInfoImpl::kCloseTimer);
    driver_.Pump();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(LoginInfoTest, AnotherClientTypeShowsAsItComesAndTheCloseButtonCloses) {
    for (const char* type : {"Pc", "mobile"}) {
        ctx_.users.lastLogin.clientType = type;
        LoginInfoImpl toast(&ctx_);
        toast.show();
        HWND hwnd = toastWindow();
        ASSERT_NE(nullptr, hwnd);
        EXPECT_EQ(std::wstring(type, type + strlen(type)), textOf(hwnd, L"LoginInfoFrame_clientTypeInfo"));
        EXPECT_TRUE(CUITestDriver::ClickNamed(hwnd, L"LoginInfoFrame_Close"));
        driver_.Pump();
        EXPECT_FALSE(IsWindow(hwnd));
    }
}

TEST_F(LoginInfoTest, FirstLoginEverStaysHiddenAndStillClosesItself) {
    win32::setScreen({1920, 1080}, win32::Taskbar{ABE_BOTTOM, 40, true});
    ctx_.users.lastLogin.loginTime = 0;
    LoginInfoImpl toast(&ctx_);
    toast.show();
    HWND hwnd = toastWindow();
    ASSERT_NE(nullptr, hwnd);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(1620, rc.left);  // an auto-hidden taskbar: the very corner
    EXPECT_EQ(930, rc.top);
    EXPECT_EQ(L"", textOf(hwnd, L"LoginInfoFrame_timeInfo"));
    ASSERT_TRUE(win32::timerPending(hwnd, LoginInfoImpl::kCloseTimer));
    driver_.FireWindowTimer(hwnd, LoginInfoImpl::kCloseTimer);
    driver_.Pump();
    EXPECT_FALSE(IsWindow(hwnd));
}

}  // namespace
}  // namespace Orvane
