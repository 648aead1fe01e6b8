#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/duilib/tests/GoldenPicture.h"
#include "testing/InstallFolder.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/RoundGif.h"
#include "ui/toolkit/ScaleButton.h"

namespace Orvane::testing {
namespace {

// The ring fills a 120 x 120 window; its spinner (72 x 72) is centred, so (60, 60) hits it
// and (2, 2) does not.
class RoundGifTest : public ::testing::Test {
protected:
    void SetUp() override {
        DuiLib::CPaintManagerUI::SetInstancePath(install_.windowsPath().c_str());
        window_ = driver_.BuildWindow(
            L"<Window size=\"120,120\"><HorizontalLayout><RoundGif name=\"ring\" tooltip=\"Back up now\"/>"
            L"</HorizontalLayout></Window>",
            L"RoundGifWindow", L"skin\\en", DialogBuilderCallbackImpl::getInstance());
        ASSERT_NE(window_, nullptr);
        ring_ = static_cast<CRoundGifUI*>(DuiLib::CUITestDriver::Find(hwnd(), L"ring"));
        ASSERT_NE(ring_, nullptr);
    }
    HWND hwnd() const { return window_->GetHWND(); }
    std::unique_ptr<DuiLib::CRasterCanvas> paint() { return DuiLib::CUITestDriver::Picture(hwnd()); }
    void send(int type, POINT pt) {
        DuiLib::TEventUI event;
        event.Type = type;
        event.pSender = ring_;
        event.ptMouse = pt;
        ring_->Event(event);
    }
    void press(POINT pt) { send(DuiLib::UIEVENT_BUTTONDOWN, pt); }
    void move(POINT pt) { send(DuiLib::UIEVENT_MOUSEMOVE, pt); }
    int clicks() const {
        int count = 0;
        for (const auto& msg : window_->Notifications()) count += msg.pSender == ring_ && msg.sType == L"click";
        return count;
    }
    bool timerRuns() const {
        return DuiLib::CUITestDriver::ManagerOf(hwnd())->HasTimer(ring_, CRoundGifUI::kTimerId);
    }

    orvane::testing::InstallFolder install_;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    CRoundGifUI* ring_ = nullptr;
};

TEST_F(RoundGifTest, EachStatePaintsItsRingSpinnerAndIcon) {
    const struct {
        int state;
        const char* golden;
    } cases[] = {{CRoundGifUI::Idle, "round_gif_idle"},
                 {CRoundGifUI::Ready, "round_gif_ready"},
                 {CRoundGifUI::Running, "round_gif_running"},
                 {CRoundGifUI::Finished, "round_gif_finished"},
                 {CRoundGifUI::FinishedWithError, "round_gif_finished_error"},
                 {CRoundGifUI::Disabled, "round_gif_disabled"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        ring_->setProgress(40);
        ring_->setState(c.state);
        auto picture = paint();
        ASSERT_NE(picture, nullptr);
        duilib_test::expectMatchesGolden(*picture, "ui/toolkit/tests/golden", c.golden);
    }
    // The disabled ring dropped the progress it was given.
    EXPECT_EQ(ring_->sweepAngle(), 0);
}

TEST_F(RoundGifTest, ProgressTurnsIntoASweepAngleAndNegativeProgressChangesNothing) {
    ring_->setProgress(50);
    EXPECT_EQ(ring_->sweepAngle(), 180);
    ring_->setProgress(33);
    EXPECT_EQ(ring_->sweepAngle(), 118);
    ring_->setProgress(-10);
    EXPECT_EQ(ring_->sweepAngle(), 118);
}

TEST_F(RoundGifTest, AClickOnTheSpinnerTogglesReadyAndRunningAndOthersStay) {
    paint();
    const POINT spinner{60, 60};
    press(spinner);
    EXPECT_EQ(ring_->state(), CRoundGifUI::Running);
    EXPECT_TRUE(timerRuns());
    press(spinner);
    EXPECT_EQ(ring_->state(), CRoundGifUI::Ready);
    EXPECT_FALSE(timerRuns());
    EXPECT_EQ(clicks(), 2);
    for (int state : {CRoundGifUI::Idle, CRoundGifUI::Finished, CRoundGifUI::FinishedWithError, CRoundGifUI::Disabled}) {
        ring_->setState(state);
        paint();
        press(spinner);
        EXPECT_EQ(ring_->state(), state);
        EXPECT_FALSE(timerRuns());
    }
    EXPECT_EQ(clicks(), 6);
}

TEST_F(RoundGifTest, AClickBesideTheSpinnerIsDropped) {
    paint();
    press(POINT{2, 2});
    EXPECT_EQ(ring_->state(), CRoundGifUI::Ready);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(RoundGifTest, TheSpinnerTurnsWhileRunningAndTheTimerStopsWithTheState) {
    ring_->setState(CRoundGifUI::Running);
    EXPECT_TRUE(timerRuns());
    paint();
    EXPECT_EQ(ring_->rotation(), 5);
    ASSERT_TRUE(driver_.FireTimer(ring_, CRoundGifUI::kTimerId));
    EXPECT_FALSE(timerRuns());
    paint();
    EXPECT_EQ(ring_->rotation(), 10);
    EXPECT_TRUE(timerRuns());
    ring_->setState(CRoundGifUI::Finished);
    EXPECT_FALSE(timerRuns());
}

TEST_F(RoundGifTest, TheTooltipAndHandShowOnlyOverTheSpinner) {
    paint();
    move(POINT{60, 60});
    EXPECT_TRUE(ring_->showsHandCursor());
    EXPECT_EQ(ring_->GetToolTip(), L"Back up now");
    move(POINT{2, 2});
    EXPECT_FALSE(ring_->showsHandCursor());
    EXPECT_EQ(ring_->GetToolTip(), L"");
    move(POINT{60, 60});
    EXPECT_EQ(ring_->GetToolTip(), L"Back up now");
}

// The partner follows the measured width; text is measured with fixed metrics (font 12:
// six pixels a character).
class ScaleButtonTest : public ::testing::Test {
protected:
    DuiLib::CFixedTextMetrics fixed_;
    CScaleButtonUI button_;
    DuiLib::CControlUI partner_;
};

TEST_F(ScaleButtonTest, SizeIsTheTextWithItsPaddingAndAFixedHeightWins) {
    button_.SetText(L"abcdefghij");  // 60 wide, 12 high
    button_.SetAttribute(L"textpadding", L"4,2,6,3");
    SIZE size = button_.EstimateSize(SIZE{500, 500});
    EXPECT_EQ(size.cx, 70);
    EXPECT_EQ(size.cy, 17);
    button_.SetFixedHeight(30);
    EXPECT_EQ(button_.EstimateSize(SIZE{500, 500}).cy, 30);
}

TEST_F(ScaleButtonTest, PartnerWidthFollowsTheTextAndAddWidth) {
    button_.setPartner(&partner_);
    const struct {
        const wchar_t* addwidth;
        int textChars;
        int maxWidth;
        int fixedWidth;  // -1: not set
        int partnerMax;  // -1: not set
    } cases[] = {
        {L"20", 10, 9999, 80, -1},
        // Past the button's maximum the clamp adds addwidth to the maximum.
        {L"20", 20, 90, 110, -1},
        // Just past it the clamp widens the partner: 84 + 20 = 104 unclamped, 90 + 20 clamped.
        {L"20", 14, 90, 110, -1},
        {L"0", 10, 9999, -1, 76},
        {L"0", 20, 9999, -1, 88},
        {L"-5", 5, 9999, -1, 46},
    };
    for (const auto& c : cases) {
        partner_.SetFixedWidth(0);
        partner_.SetMaxWidth(9999);
        button_.SetAttribute(L"addwidth", c.addwidth);
        button_.SetMaxWidth(c.maxWidth);
        button_.SetText(std::wstring(c.textChars, L'x').c_str());
        button_.EstimateSize(SIZE{500, 500});
        if (c.fixedWidth >= 0) {
            EXPECT_EQ(partner_.GetFixedWidth(), c.fixedWidth) << c.textChars;
        }
        if (c.partnerMax >= 0) {
            EXPECT_EQ(partner_.GetMaxWidth(), c.partnerMax) << c.textChars;
        }
    }
}

TEST_F(ScaleButtonTest, AnswersItsOwnInterface) {
    EXPECT_EQ(button_.GetInterface(L"ScaleButtonUI"), &button_);
    EXPECT_NE(button_.GetInterface(L"Button"), nullptr);
    EXPECT_EQ(std::wstring(button_.GetClass()), L"ScaleButtonUI");
}

}  // namespace
}  // namespace Orvane::testing
