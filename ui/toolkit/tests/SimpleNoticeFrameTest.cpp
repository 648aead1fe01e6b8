#include <gtest/gtest.h>

#include "platform/duilib/UILabel.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Time.h"
#include "platform/win32/Timers.h"
#include "ui/toolkit/SimpleNoticeFrame.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane {
namespace {

// The parts of the main window's skin that the strip works on.
const wchar_t* kMainSkin =
    L"<Window size=\"1000,700\"><Font id=\"12\" size=\"12\" default=\"true\" />"
    L"<VerticalLayout>"
    L"  <HorizontalLayout name=\"mainframe_header\" height=\"60\" />"
    L"  <HorizontalLayout>"
    L"    <VerticalLayout name=\"leftRegion_verticalLayout\" width=\"200\" />"
    L"    <VerticalLayout name=\"page_area\">"
    L"      <HorizontalLayout name=\"mianFrame_NoticeArea\" height=\"32\" float=\"true\" visible=\"false\">"
    L"        <Label name=\"text_simpleNoticeMsg\" textcolor=\"#FF111111\" />"
    L"      </HorizontalLayout>"
    L"    </VerticalLayout>"
    L"  </HorizontalLayout>"
    L"</VerticalLayout></Window>";

class SimpleNoticeFrameTest : public ::testing::Test {
protected:
    SimpleNoticeFrameTest() : install_({}, {{"msg_uploaded", "%s uploaded %d files"}}) {}

    void SetUp() override {
        win32::setClock(&clock_);
        window_ = driver_.BuildWindow(kMainSkin, L"MainFrameStandIn");
        ASSERT_TRUE(window_);
        pm_ = window_->GetPaintManager();
    }
    void TearDown() override {
        window_.reset();
        win32::resetClock();
    }

    DuiLib::CLabelUI* label() { return dynamic_cast<DuiLib::CLabelUI*>(pm_->FindControl(L"text_simpleNoticeMsg")); }
    DuiLib::CControlUI* strip() { return pm_->FindControl(L"mianFrame_NoticeArea"); }
    uint64_t hideDueIn() {
        uint64_t due = 0;
        return win32::timerPending(window_->GetHWND(), SimpleNoticeFrame::kHideTimer, &due) ? due : UINT64_MAX;
    }

    DuiLib::CFixedTextMetrics fixedMetrics_;  // the widths below are exact
    testing::ToolkitInstall install_;
    win32::ManualClock clock_;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    DuiLib::CPaintManagerUI* pm_ = nullptr;
};

TEST(NoticeStripFitTest, FitsTheFirstLineIntoTheStripWithFixedMetrics) {
    DuiLib::CFixedTextMetrics fixedMetrics;
    // Font 12: 6 pixels a Latin character, 12 a CJK one; 720 available leaves 668 for text.
    struct Case {
        const char* what;
        std::wstring text;
        std::wstring fitted;
        int labelWidth;
    };
    const Case cases[] = {
        {"empty", L"", L"", 28},
        {"short", L"Saved", L"Saved", 58},
        {"exactly fits", std::wstring(111, L'a'), std::wstring(111, L'a'), 694},
        {"one too many", std::wstring(112, L'a'), std::wstring(111, L'a') + L"...", 678},
        {"line feed ends it", L"line1\nline2", L"line1", 58},
        {"leading line feed", L"\nrest", L"", 28},
        {"wide characters", L"\u6587\u4EF6", L"\u6587\u4EF6", 52},
        {"wide characters cut", std::wstring(56, L'\u6587'), std::wstring(55, L'\u6587') + L"...", 672},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int width = 0;
        EXPECT_EQ(SimpleNoticeFrame::fitText(c.text, 720, 12, width), c.fitted);
        EXPECT_EQ(width, c.labelWidth);
    }
    int width = 0;
    EXPECT_EQ(SimpleNoticeFrame::fitText(std::wstring(130, L'a'), 800, 12, width), std::wstring(124, L'a') + L"...");
    EXPECT_EQ(width, 756);
}

TEST_F(SimpleNoticeFrameTest, ShowsAFittedMarkedUpTextWithTheWholeTextAsTooltip) {
    SimpleNoticeFrame notice(pm_);
    EXPECT_EQ(notice.availableWidth(), 720);
    std::wstring longText(200, L'b');
    notice.showText(longText, SimpleNoticeFrame::Success);
    EXPECT_TRUE(strip()->IsVisible());
    EXPECT_EQ(std::wstring(label()->GetText().GetData()), L"{f 12}" + std::wstring(111, L'b') + L"...{/f}");
    EXPECT_TRUE(label()->IsShowHtml());
    EXPECT_EQ(std::wstring(label()->GetToolTip().GetData()), longText);
    EXPECT_EQ(label()->GetFixedWidth(), 678);

    notice.show(SimpleNoticeFrame::Success, L"msg_uploaded", L"Ann", 3);
    EXPECT_EQ(std::wstring(label()->GetToolTip().GetData()), L"Ann uploaded 3 files");
    // Arguments that do not fit the text's conversions are shown, never misread.
    notice.show(SimpleNoticeFrame::Success, L"msg_uploaded", 3, L"Ann");
    EXPECT_EQ(std::wstring(label()->GetToolTip().GetData()), L"3 uploaded Ann files");
    notice.show(SimpleNoticeFrame::Failure, L"msg_no_such_text");
    EXPECT_EQ(std::wstring(label()->GetText().GetData()), L"{f 12}{/f}");
    EXPECT_EQ(label()->GetFixedWidth(), 28);
    EXPECT_TRUE(strip()->IsVisible());
    EXPECT_EQ(hideDueIn(), 5000u);
}

TEST_F(SimpleNoticeFrameTest, ColoursByKindAndAWarningKeepsTheLastTextColour) {
    SimpleNoticeFrame notice(pm_);
    struct Step {
        int kind;
        DWORD back;
        DWORD text;
    };
    const Step steps[] = {
        {SimpleNoticeFrame::Warning, 0xFFFED62F, 0xFF111111},
        {SimpleNoticeFrame::Failure, 0xFFFCDDD7, 0xFFCC4400},
        {SimpleNoticeFrame::Warning, 0xFFFED62F, 0xFFCC4400},
        {SimpleNoticeFrame::Success, 0xFFDAF0CC, 0xFF276600},
        {SimpleNoticeFrame::Warning, 0xFFFED62F, 0xFF276600},
        {SimpleNoticeFrame::Information, 0xFFDAF0CC, 0xFF276600},
        {7, 0xFFDAF0CC, 0xFF276600},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.kind);
        notice.showText(L"x", s.kind);
        EXPECT_EQ(strip()->GetBkColor(), s.back);
        EXPECT_EQ(label()->GetTextColor(), s.text);
    }
}

TEST_F(SimpleNoticeFrameTest, ASecondNoticeRestartsTheFiveSecondsAndHideEndsIt) {
    SimpleNoticeFrame notice(pm_);
    notice.showText(L"first", SimpleNoticeFrame::Success);
    clock_.advanceMs(3000);
    EXPECT_EQ(hideDueIn(), 2000u);
    notice.showText(L"second", SimpleNoticeFrame::Success);
    EXPECT_EQ(hideDueIn(), 5000u);
    EXPECT_EQ(std::wstring(label()->GetToolTip().GetData()), L"second");
    notice.hide();
    EXPECT_FALSE(strip()->IsVisible());
}

TEST_F(SimpleNoticeFrameTest, RelayoutPlacesTheStripAlongTheBottomOfThePages) {
    SimpleNoticeFrame notice(pm_);
    notice.relayout();
    // W 1000, H 700, left navigation 200, header 60, strip 32.
    EXPECT_EQ(strip()->GetFixedWidth(), 799);
    EXPECT_EQ(label()->GetFixedWidth(), 760);
    EXPECT_EQ(label()->GetMinWidth(), 760);
    EXPECT_EQ(notice.availableWidth(), 800);
    EXPECT_EQ(std::wstring(strip()->GetAttribute(L"pos").GetData()), L"0,608,799,640");
    notice.showText(std::wstring(130, L'c'), SimpleNoticeFrame::Success);
    EXPECT_EQ(label()->GetFixedWidth(), 756);

    // Without its controls the strip does nothing.
    auto bare = driver_.BuildWindow(L"<Window size=\"300,200\"><VerticalLayout /></Window>", L"BareWindow");
    SimpleNoticeFrame none(bare->GetPaintManager());
    none.showText(L"x", SimpleNoticeFrame::Failure);
    none.relayout();
    none.hide();
    EXPECT_FALSE(win32::timerPending(bare->GetHWND(), SimpleNoticeFrame::kHideTimer));
}

}  // namespace
}  // namespace Orvane
