#include <gtest/gtest.h>

#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Locale.h"
#include "testing/InstallFolder.h"
#include "ui/toolkit/DragDialog.h"
#include "ui/toolkit/SelectDialog.h"
#include "ui/toolkit/tests/PlainWindows.h"

namespace Orvane {
namespace {

class SelectDragWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::setUserDefaultUILanguage(2057);
        parent_ = testing::openPlainWindow(L"DragParent", 100, 50, 800, 600);
    }
    void TearDown() override {
        ::DestroyWindow(parent_);
        driver_.Pump();
    }
    static std::vector<DragDialogItem> rows(int count) {
        std::vector<DragDialogItem> out;
        for (int i = 0; i < count; ++i) out.push_back({L"icon.png", L"row" + std::to_wstring(i)});
        return out;
    }

    orvane::testing::InstallFolder install_;
    DuiLib::CUITestDriver driver_;
    HWND parent_ = nullptr;
};

TEST_F(SelectDragWindowsTest, TheDragPictureGrowsByARowHeightForEachShownRowAfterTheFirst) {
    struct Case {
        int rows;
        int extraHeight;
        int labels;  // controls in the container
    } cases[] = {{1, 0, 3}, {2, 28, 5}, {8, 7 * 28, 17}, {12, 7 * 28, 17}};
    for (const Case& c : cases) {
        auto* picture = new DragDialog();
        ASSERT_TRUE(picture->show(parent_, rows(c.rows), POINT{10, 20}));
        RECT rc{};
        ::GetWindowRect(picture->GetHWND(), &rc);
        EXPECT_EQ(rc.left, 110);
        EXPECT_EQ(rc.top, 70);
        EXPECT_EQ(rc.bottom - rc.top, 54);  // moved, not sized
        EXPECT_EQ(picture->height(), 54 + c.extraHeight) << c.rows;
        picture->fillItems(rows(c.rows));
        auto* container = static_cast<DuiLib::CContainerUI*>(picture->paintManager().FindControl(L"DragDialog")->GetInterface(L"Container"));
        EXPECT_EQ(container->GetCount(), c.labels) << c.rows;
        EXPECT_EQ(picture->paintManager().FindControl(L"DragText")->GetText().str(), L"row0");
        picture->moveTo(0, 0);
        ::GetWindowRect(picture->GetHWND(), &rc);
        EXPECT_EQ(rc.bottom - rc.top, picture->height());
        picture->setTransparency(50);
        EXPECT_EQ(picture->paintManager().GetTransparent(), 205);
        ::DestroyWindow(picture->GetHWND());
    }
}

TEST_F(SelectDragWindowsTest, WithoutRowsNoPictureIsMade) {
    auto* picture = new DragDialog();
    EXPECT_FALSE(picture->show(parent_, {}, POINT{0, 0}));
    EXPECT_EQ(picture->GetHWND(), nullptr);
    delete picture;
}

TEST_F(SelectDragWindowsTest, TheBandWindowIsAToolWindowAtThePointWithoutCaption) {
    auto* band = new SelectDialog();
    ASSERT_TRUE(band->show(parent_, POINT{5, 6}));
    HWND hwnd = band->GetHWND();
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.left, 105);
    EXPECT_EQ(rc.top, 56);
    EXPECT_EQ(rc.right - rc.left, 300);
    EXPECT_EQ(rc.bottom - rc.top, 400);
    EXPECT_EQ(::GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_NE(::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(::SendMessageW(hwnd, WM_NCHITTEST, 0, 0), HTCLIENT);
    EXPECT_EQ(::SendMessageW(hwnd, WM_NCACTIVATE, 0, 0), 1);
    EXPECT_TRUE(band->paintManager().IsShadowEnabled());
    ::DestroyWindow(hwnd);
    EXPECT_FALSE(SkinPopupWindow::isAlive(hwnd));
}

}  // namespace
}  // namespace Orvane
