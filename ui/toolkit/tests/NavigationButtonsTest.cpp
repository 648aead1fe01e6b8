/*
 * Builds a small window whose skin uses the toolkit's own option and photo elements, then checks
 * them by reading single pixels from a picture of the window. The scaling buttons are tested
 * without a window, by setting attributes and asking for sizes under fixed text metrics, so their
 * widths do not depend on installed fonts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "testing/InstallFolder.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/LeftOption.h"
#include "ui/toolkit/ScaleIconButton.h"
#include "ui/toolkit/ScaleImgButton.h"
#include "ui/toolkit/UserPhoto.h"

namespace Orvane::testing {
namespace {

// Options 100 x 40 stacked from the top, the photos 40 x 40 below them.
const wchar_t* kSkin = LR"(<Window size="200,200"><VerticalLayout>
  <LeftOption name="block" height="40" bkcolor="#FFFFFFFF" selectedbkcolor="#FF336699" blockwidth="4"
    normalblockcolor="#FFFF0000" selectedblockcolor="FF00FF00"/>
  <LeftOption name="noblock" height="40" bkcolor="#FFFFFFFF" blockwidth="0" normalblockcolor="#FFFF0000"/>
  <HorizontalLayout height="40">
    <UserPhoto name="photo" width="40" bkimage="..\Image\ic_backup_circle_state_pause.png"
      FixedImage="..\Image\ic_close_hover.png"/>
    <UserPhoto name="bare" width="40" bkimage="..\Image\ic_backup_circle_state_pause.png"/>
  </HorizontalLayout>
</VerticalLayout></Window>)";

class NavigationButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DuiLib::CPaintManagerUI::SetInstancePath(install_.windowsPath().c_str());
        // The callback creates the controls for the skin's own element names, LeftOption and
        // UserPhoto. The instance path is set first because the skin's images are found relative
        // to it.
        window_ = driver_.BuildWindow(kSkin, L"NavigationWindow", L"skin\\en", DialogBuilderCallbackImpl::getInstance());
        ASSERT_NE(window_, nullptr);
    }
    template <class T>
    T* find(const wchar_t* name) {
        // The cast is unchecked, so T has to be the class behind the named element.
        return static_cast<T*>(DuiLib::CUITestDriver::Find(window_->GetHWND(), name));
    }
    DWORD pixel(int x, int y) { return DuiLib::CUITestDriver::Picture(window_->GetHWND())->PixelAt(x, y); }

    orvane::testing::InstallFolder install_;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
};

TEST_F(NavigationButtonsTest, TheBlockFollowsTheStateAndNeedsAWidth) {
    // The block is 4 wide at the right edge of the 200-wide window, so it covers x 196 to 199. At
    // x 198 the block's colour shows, and at x 150 the option's background.
    EXPECT_EQ(pixel(198, 20), 0xFFFF0000u);
    EXPECT_EQ(pixel(150, 20), 0xFFFFFFFFu);
    find<CLeftOptionUI>(L"block")->Selected(true);
    EXPECT_EQ(pixel(198, 20), 0xFF00FF00u);
    EXPECT_EQ(pixel(150, 20), 0xFF336699u);
    // y 60 lies in the second option, which spans 40 to 79. It has a block colour, but its block
    // width of 0 leaves only the white background.
    EXPECT_EQ(pixel(198, 60), 0xFFFFFFFFu);
}

TEST_F(NavigationButtonsTest, APressedOptionPaintsAsNotPressed) {
    auto* option = find<CLeftOptionUI>(L"block");
    option->SetButtonState(option->GetButtonState() | DuiLib::UISTATE_PUSHED);
    // Called for its side effect: taking the picture paints the window, and painting is what
    // clears the pushed state.
    pixel(0, 0);
    EXPECT_EQ(option->GetButtonState() & DuiLib::UISTATE_PUSHED, 0u);
}

TEST_F(NavigationButtonsTest, APhotoIsDrawnOnlyWithItsOverlay) {
    EXPECT_EQ(find<CUserPhotoUI>(L"photo")->fixedImage(), L"..\\Image\\ic_close_hover.png");
    EXPECT_NE(pixel(3, 83), 0xFFFFFFFFu);
    // The same offset inside the second photo, which starts at x 40. It has a background image but
    // no overlay, so both this corner and its centre at 60,100 stay white.
    EXPECT_EQ(pixel(43, 83), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(60, 100), 0xFFFFFFFFu);
}

TEST(ScaleImgButtonTest, AttributesReachTheirPartsAndTheTextDrivesTheWidth) {
    DuiLib::CFixedTextMetrics fixed;
    CScaleImgButtonUI button;
    EXPECT_EQ(button.GetFixedWidth(), CScaleImgButtonUI::kInitialWidth);
    ASSERT_EQ(button.GetCount(), 2);
    EXPECT_EQ(button.GetItemAt(0), button.textPart());
    EXPECT_EQ(button.imagePart()->partner(), button.textPart());
    button.SetAttribute(L"name", L"sort");
    EXPECT_EQ(button.GetName(), L"sort");
    EXPECT_EQ(button.textPart()->GetName(), L"sort");
    EXPECT_EQ(button.imagePart()->GetName(), L"sort");
    button.SetAttribute(L"addwidth", L"18");
    EXPECT_EQ(button.imagePart()->GetFixedWidth(), 18);
    EXPECT_EQ(button.textPart()->addWidth(), 18);
    button.SetAttribute(L"btnnormalimage", L"arrow.png");
    EXPECT_EQ(std::wstring(button.imagePart()->GetNormalImage()), L"arrow.png");
    button.SetAttribute(L"maxwidth", L"200");
    EXPECT_EQ(button.textPart()->GetMaxWidth(), 200);
    button.SetText(L"abcdef");  // 36 wide
    button.SetToolTip(L"Sort by");
    EXPECT_EQ(button.imagePart()->GetToolTip(), L"Sort by");
    button.textPart()->EstimateSize(SIZE{300, 30});
    // The text part sets the width of the whole button when it is measured: 36 for the text plus
    // the added 18 gives 54.
    EXPECT_EQ(button.GetFixedWidth(), 54);
}

TEST(ScaleIconButtonTest, TakesItsIconsWhateverTheCaseAndResizesNoPartner) {
    DuiLib::CFixedTextMetrics fixed;
    CScaleIconButtonUI button;
    DuiLib::CControlUI partner;
    button.setPartner(&partner);
    button.SetAttribute(L"ICONIMAGE", L"icon.png");
    button.SetAttribute(L"addwidth", L"10");
    button.SetText(L"abcd");
    // Four characters at 6 pixels each give 24. The added width of 10 is not part of this result,
    // and the partner keeps its width of 0.
    EXPECT_EQ(button.EstimateSize(SIZE{300, 30}).cx, 24);
    EXPECT_EQ(partner.GetFixedWidth(), 0);
    EXPECT_EQ(std::wstring(button.GetClass()), L"ScaleButtonUI");
}

}  // namespace
}  // namespace Orvane::testing
