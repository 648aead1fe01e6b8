#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/duilib/UIServices.h"
#include "platform/win32/Display.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"
#include "testing/InstallFolder.h"
#include "ui/toolkit/IrregularWindow.h"
#include "ui/toolkit/tests/PlainWindows.h"

namespace Orvane {
namespace {

using testing::windowRect;

const wchar_t* kPicture = L"C:\\upgrade.png";

std::vector<WPARAM> g_sysCommands;

LRESULT dialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SYSCOMMAND) g_sysCommands.push_back(wParam);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class IrregularWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        DuiLib::CImageSizes::Set(kPicture, SIZE{300, 200});
        WNDCLASSW wc{};
        wc.lpfnWndProc = dialogProc;
        wc.lpszClassName = L"UpgradeDialog";
        RegisterClassW(&wc);
    }

    HWND makeDialog() {
        return CreateWindowExW(0, L"UpgradeDialog", L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
    }


    orvane::testing::InstallFolder install_;
};

TEST_F(IrregularWindowTest, BuildsABorderlessLayeredWindowAndKeepsTheCLocale) {
    CIrregularWindow window(kPicture);
    HWND hwnd = window.getHWND();
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(win32::windowClassName(hwnd), CIrregularWindow::kClassName);
    EXPECT_EQ(win32::windowText(hwnd), L"Orvane Desk Upgrade");
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), static_cast<DWORD>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    // A second object registers the same class again without harm.
    CIrregularWindow second(kPicture);
    EXPECT_TRUE(second.registerClass());
    EXPECT_TRUE(IsWindow(second.getHWND()));
}

TEST_F(IrregularWindowTest, AttachDrawsThePictureAndKeysTheDialogOnce) {
    CIrregularWindow window(kPicture);
    HWND dialog = makeDialog();
    EXPECT_FALSE(window.attachWindow(nullptr));
    ASSERT_TRUE(window.attachWindow(dialog));
    EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtrW(window.getHWND(), GWLP_USERDATA)), dialog);
    EXPECT_TRUE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_LAYERED);
    win32::LayeredState picture, keyed;
    ASSERT_TRUE(win32::layeredState(window.getHWND(), picture));
    EXPECT_EQ(picture.updates, 1);
    EXPECT_EQ(picture.size.cx, 300);
    EXPECT_EQ(picture.size.cy, 200);
    EXPECT_EQ(picture.updateFlags, static_cast<DWORD>(ULW_ALPHA));
    ASSERT_TRUE(win32::layeredState(dialog, keyed));
    EXPECT_EQ(keyed.colorKey, 0xFFFFFFu);
    EXPECT_EQ(keyed.attributeFlags, static_cast<DWORD>(LWA_COLORKEY));

    HWND other = makeDialog();
    EXPECT_FALSE(window.attachWindow(other));
    EXPECT_EQ(window.getAttachedHWND(), dialog);
    EXPECT_FALSE(GetWindowLongW(other, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_TRUE(win32::shownMessageBoxes().empty());
}

TEST_F(IrregularWindowTest, TheDialogFollowsMovesSizesAndDrags) {
    CIrregularWindow window(kPicture);
    HWND dialog = makeDialog();
    ASSERT_TRUE(window.attachWindow(dialog));
    MoveWindow(window.getHWND(), 120, 80, 310, 210, TRUE);
    RECT rc = windowRect(dialog);
    EXPECT_EQ(rc.left, 120);
    EXPECT_EQ(rc.top, 80);
    EXPECT_EQ(rc.right - rc.left, 310);
    EXPECT_EQ(rc.bottom - rc.top, 210);
    g_sysCommands.clear();
    SendMessageW(window.getHWND(), WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(g_sysCommands, std::vector<WPARAM>{0xF012});
}

struct CentreCase {
    const char* what;
    SIZE picture;
    bool owned;
    RECT owner;
    RECT work;
    POINT expected;
};

TEST_F(IrregularWindowTest, CentresOnTheOwnerOrTheWorkAreaInsideTheWorkArea) {
    const RECT standard{0, 0, 1920, 1040};
    const CentreCase cases[] = {
        {"work area", {300, 200}, false, {}, standard, {810, 420}},
        {"larger than the work area sticks left and top", {2000, 1100}, false, {}, standard, {0, 0}},
        {"work area beside a left taskbar", {300, 200}, false, {}, {40, 0, 1920, 1080}, {830, 440}},
        {"owner", {300, 200}, true, {100, 100, 700, 500}, standard, {250, 200}},
        {"owner near the right bottom edge", {300, 200}, true, {1700, 900, 1900, 1000}, standard, {1620, 840}},
        {"owner off the left top edge", {300, 200}, true, {-500, -400, -100, -200}, standard, {0, 0}},
        {"odd sums round toward zero", {10, 10}, true, {0, 0, 101, 101}, standard, {45, 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        win32::setWorkArea(c.work);
        DuiLib::CImageSizes::Set(kPicture, c.picture);
        CIrregularWindow window(kPicture);
        HWND dialog = makeDialog();
        ASSERT_TRUE(window.attachWindow(dialog));
        HWND owner = nullptr;
        if (c.owned) {
            owner = CreateWindowExW(0, L"UpgradeDialog", L"", WS_POPUP, c.owner.left, c.owner.top,
                                    c.owner.right - c.owner.left, c.owner.bottom - c.owner.top, nullptr,
                                    nullptr, nullptr, nullptr);
            SetWindowLongPtrW(window.getHWND(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
        }
        window.centerWindow();
        RECT rc = windowRect(window.getHWND());
        EXPECT_EQ(rc.left, c.expected.x);
        EXPECT_EQ(rc.top, c.expected.y);
        EXPECT_EQ(rc.right - rc.left, c.picture.cx);
        // The dialog went along.
        EXPECT_EQ(windowRect(dialog).left, c.expected.x);
        DestroyWindow(window.getHWND());
        DestroyWindow(dialog);
        if (owner) DestroyWindow(owner);
    }
}

TEST_F(IrregularWindowTest, WithoutAWindowTheFailedDrawIsReportedInAMessageBox) {
    // A class of that name whose windows refuse to be created.
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_CREATE ? -1 : DefWindowProcW(h, m, w, l);
    };
    wc.lpszClassName = CIrregularWindow::kClassName;
    ASSERT_TRUE(RegisterClassW(&wc));
    CIrregularWindow window(kPicture);
    EXPECT_EQ(window.getHWND(), nullptr);
    HWND dialog = makeDialog();
    EXPECT_TRUE(window.attachWindow(dialog));
    auto boxes = win32::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"UpdateLayeredWindow  called failed,error code:1400");
    EXPECT_EQ(boxes[0].caption, L"Notice");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
}

TEST_F(IrregularWindowTest, AnUnreadablePictureDrawsNothing) {
    CIrregularWindow window(L"C:\\missing.png");
    HWND dialog = makeDialog();
    ASSERT_TRUE(window.attachWindow(dialog));
    win32::LayeredState picture;
    ASSERT_TRUE(win32::layeredState(window.getHWND(), picture));
    EXPECT_EQ(picture.updates, 0);
    EXPECT_TRUE(win32::shownMessageBoxes().empty());
    CIrregularWindow empty(nullptr);
    EXPECT_EQ(empty.getHWND(), nullptr);
}

}  // namespace
}  // namespace Orvane
