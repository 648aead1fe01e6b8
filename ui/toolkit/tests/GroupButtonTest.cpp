#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UIMenu.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/toolkit/GroupButton.h"
#include "ui/toolkit/ImgButton.h"

namespace Orvane::testing {
namespace {

// Fixed metrics: a character of font 12 is 6 pixels wide. The row is 235 wide, so 200
// pixels are available for levels.
class GroupButtonTest : public ::testing::Test {
protected:
    void SetUp() override { row_.SetPos(RECT{0, 0, 235, 20}); }
    std::wstring names() const {
        std::wstring all;
        for (int i = 0; i < row_.GetCount(); ++i) all += std::wstring(row_.GetItemAt(i)->GetName().GetData()) + L" ";
        return all;
    }
    DuiLib::CFixedTextMetrics fixed_;
    CGroupButtonUI row_;
};

TEST_F(GroupButtonTest, APathThatFitsShowsEveryLevelCurrentFolderLastAndNoMenu) {
    row_.setGroup(L"p", {{3, L"Current"}, {2, L"Docs"}, {1, L"Root"}});
    EXPECT_EQ(names(), L"p_groupMain_1 p_groupSub_1 p_groupMain_2 p_groupSub_2 p_groupMain_3 p_groupSub_3 ");
    EXPECT_TRUE(row_.hiddenItems().empty());
    auto* current = static_cast<DuiLib::CButtonUI*>(row_.GetItemAt(4));
    EXPECT_EQ(current->GetText(), L"Current");
    EXPECT_EQ(current->GetFixedWidth(), 42);
    EXPECT_FALSE(current->IsEnabled());
    EXPECT_EQ(current->GetTextColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(row_.GetItemAt(5)->IsEnabled());
    EXPECT_EQ(std::wstring(static_cast<DuiLib::CButtonUI*>(row_.GetItemAt(5))->GetNormalImage()), L"");
    auto* root = static_cast<DuiLib::CButtonUI*>(row_.GetItemAt(0));
    EXPECT_TRUE(root->IsEnabled());
    EXPECT_EQ(root->GetTextColor(), 0xFF008BE8u);
    EXPECT_NE(std::wstring(static_cast<DuiLib::CButtonUI*>(row_.GetItemAt(1))->GetNormalImage()), L"");
}

TEST_F(GroupButtonTest, LevelsThatDoNotFitGoToTheMenuInListOrder) {
    const std::wstring ten(10, L'a');
    row_.setGroup(L"p", {{4, ten}, {3, ten}, {2, ten}, {1, ten}, {0, L"Root"}});
    // 76 + 76 fit whole; the third is cut to the 31 pixels left; the rest are hidden.
    EXPECT_EQ(names(), L"p_groupMenu p_groupMain_2 p_groupSub_2 p_groupMain_3 p_groupSub_3 p_groupMain_4 p_groupSub_4 ");
    const std::wstring cut = row_.GetItemAt(1)->GetText().GetData();
    EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
    EXPECT_LE(static_cast<int>(cut.size()) * 6, 31);
    ASSERT_EQ(row_.hiddenItems().size(), 2u);
    EXPECT_EQ(row_.getItem(0).nodeId, 1);
    EXPECT_EQ(row_.getItem(1).name, L"Root");
    for (int index : {-1, 2, 99}) {
        EXPECT_EQ(row_.getItem(index).nodeId, -1);
        EXPECT_EQ(row_.getItem(index).name, L"");
    }
    // A new group starts over.
    row_.setGroup(L"q", {{9, L"Top"}});
    EXPECT_EQ(names(), L"q_groupMain_9 q_groupSub_9 ");
    EXPECT_TRUE(row_.hiddenItems().empty());
}

TEST_F(GroupButtonTest, WithoutAWidthFourHundredPixelsAreAvailable) {
    CGroupButtonUI unplaced;
    unplaced.setGroup(L"p", {{2, std::wstring(50, L'a')}, {1, std::wstring(10, L'b')}});
    EXPECT_EQ(unplaced.GetCount(), 4);  // 316 + 76 = 392 fits in 400
    EXPECT_TRUE(unplaced.hiddenItems().empty());
}

TEST_F(GroupButtonTest, TheMenuListsTheHiddenLevelsBetweenTwoSpacers) {
    const std::wstring ten(10, L'a');
    row_.setGroup(L"p", {{4, ten}, {3, ten}, {2, ten}, {1, L"Hidden {b}one"}, {0, L"Root"}});
    DuiLib::CMenuUI menu;
    DuiLib::TNotifyUI added;
    added.sType = DUI_MSGTYPE_MENUADDED;
    added.lParam = reinterpret_cast<LPARAM>(&menu);
    row_.onNotify(added);
    ASSERT_EQ(menu.GetCount(), 4);
    EXPECT_EQ(menu.GetItemAt(0)->GetFixedHeight(), 20);
    EXPECT_EQ(menu.GetItemAt(3)->GetFixedHeight(), 10);
    auto* item = static_cast<DuiLib::CMenuItemUI*>(menu.GetItemAt(1));
    EXPECT_EQ(item->GetId(), 0);
    EXPECT_EQ(item->GetFixedHeight(), 32);
    auto* label = static_cast<DuiLib::CLabelUI*>(item->GetItemAt(0));
    EXPECT_EQ(label->GetText(), L"Hidden {b}one");
    EXPECT_EQ(label->GetToolTip(), L"Hidden {b}one");
    EXPECT_FALSE(label->IsShowHtml());
    EXPECT_EQ(static_cast<DuiLib::CMenuItemUI*>(menu.GetItemAt(2))->GetId(), 1);
}

class ImgButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = driver_.BuildWindow(L"<Window size=\"200,40\"><HorizontalLayout><Button name=\"text\" width=\"150\"/>"
                                      L"</HorizontalLayout></Window>");
        ASSERT_NE(window_, nullptr);
        auto* layout = static_cast<DuiLib::CContainerUI*>(DuiLib::CUITestDriver::ManagerOf(hwnd())->GetRoot());
        image_ = new CImgButtonUI();
        image_->SetName(L"image");
        layout->Add(image_);
        text_ = DuiLib::CUITestDriver::Find(hwnd(), L"text");
    }
    HWND hwnd() const { return window_->GetHWND(); }
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    CImgButtonUI* image_ = nullptr;
    DuiLib::CControlUI* text_ = nullptr;
};

TEST_F(ImgButtonTest, APressWithoutAPartnerOpensNoMenu) {
    driver_.Click(image_);
    EXPECT_EQ(std::wstring(window_->NotificationTypes(L"text").GetData()), L"");
    // The release is an ordinary button click; only the press is handed on.
    EXPECT_EQ(std::wstring(window_->NotificationTypes(L"image").GetData()), L"setfocus click");
}

TEST_F(ImgButtonTest, APressOpensThePartnersMenu) {
    image_->setPartner(text_);
    driver_.Click(image_);
    EXPECT_EQ(std::wstring(window_->NotificationTypes(L"text").GetData()), L"menu");
    EXPECT_TRUE(text_->IsContextMenuUsed());
    // The release is an ordinary button click; only the press is handed on.
    EXPECT_EQ(std::wstring(window_->NotificationTypes(L"image").GetData()), L"setfocus click");
}

}  // namespace
}  // namespace Orvane::testing
