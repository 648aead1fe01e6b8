#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/toolkit/CustomCombo.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/UserListControl.h"

namespace Orvane::testing {
namespace {

// Fixed metrics: six pixels a character, so a name of n characters makes a tag 6n + 28 wide.
std::vector<UIShareUserInfo> usersOf(int count, int nameLength) {
    std::vector<UIShareUserInfo> users(static_cast<size_t>(count));
    for (auto& user : users) user.name = std::wstring(static_cast<size_t>(nameLength), L'u');
    return users;
}

TEST(UserListControlTest, RowsWrapAndAtMostThreeShow) {
    DuiLib::CFixedTextMetrics fixed;
    const struct {
        int users;
        int rows;
        bool scrolls;
        int height;
    } cases[] = {{0, 0, false, 0}, {6, 1, false, 25}, {7, 2, false, 50}, {18, 3, false, 75}, {30, 5, true, 75}};
    for (const auto& c : cases) {
        // Each tag is 90 wide: six fill a row (540 - 10 <= 560), a seventh wraps (630 - 10 > 560).
        CUserListControlUI box;
        int height = -1;
        box.setUsers(usersOf(c.users, 10), height);
        SCOPED_TRACE(c.users);
        EXPECT_EQ(box.GetCount(), c.rows);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(box.GetFixedHeight(), c.height);
        EXPECT_EQ(box.IsVScrollBarEnabled(), c.scrolls);
        EXPECT_FALSE(box.IsHScrollBarEnabled());
    }
}

TEST(UserListControlTest, TagsNameTheirPositionAndShowNamesAsPlainText) {
    DuiLib::CFixedTextMetrics fixed;
    CUserListControlUI box;
    std::vector<UIShareUserInfo> users(2);
    users[0].name = L"Ann";
    users[1].name = L"{c #FFFF0000}{b}Boss";
    int height = 0;
    box.setUsers(users, height);
    ASSERT_EQ(box.GetCount(), 1);
    auto* row = static_cast<DuiLib::CContainerUI*>(box.GetItemAt(0));
    ASSERT_EQ(row->GetCount(), 6);
    EXPECT_EQ(row->GetFixedWidth(), 550);
    auto* first = static_cast<DuiLib::CLabelUI*>(row->GetItemAt(0));
    EXPECT_EQ(first->GetText(), L"{f 12}Ann{/f}");
    EXPECT_EQ(first->GetFixedWidth(), 18);
    EXPECT_EQ(row->GetItemAt(1)->GetName(), L"userDelete_1");
    EXPECT_EQ(row->GetItemAt(4)->GetName(), L"userDelete_2");
    auto* crafted = static_cast<DuiLib::CLabelUI*>(row->GetItemAt(3));
    EXPECT_EQ(crafted->GetToolTip(), L"{c #FFFF0000}{b}Boss");
    // The markup shows the name as it was given, braces and all.
    EXPECT_EQ(DuiLib::CTextMetrics::StripMarkup(crafted->GetText()), L"{c #FFFF0000}{b}Boss");
    // Each delete button sits on its name's line, clear of the name.
    row->SetPos(RECT{0, 0, 550, 25}, false);
    for (int i : {1, 4}) {
        const RECT name = row->GetItemAt(i - 1)->GetPos();
        const RECT remove = row->GetItemAt(i)->GetPos();
        EXPECT_LE(std::abs((remove.top + remove.bottom) - (name.top + name.bottom)), 1) << i;
        EXPECT_GT(remove.left, name.right) << i;
    }
}

TEST(UserListControlTest, AVeryLongNameIsShortenedToTheRow) {
    DuiLib::CFixedTextMetrics fixed;
    CUserListControlUI box;
    int height = 0;
    box.setUsers(usersOf(1, 120), height);
    auto* row = static_cast<DuiLib::CContainerUI*>(box.GetItemAt(0));
    auto* name = static_cast<DuiLib::CLabelUI*>(row->GetItemAt(0));
    const std::wstring shown = DuiLib::CTextMetrics::StripMarkup(name->GetText()).GetData();
    EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
    EXPECT_LE(static_cast<int>(shown.size()) * 6, 522);
    EXPECT_EQ(name->GetToolTip().GetLength(), 120);
}

class SearchTxtTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = driver_.BuildWindow(LR"(<Window size="200,60"><VerticalLayout>
            <HorizontalLayout name="frame" height="30"><SearchTxt name="search" limitchars="0123456789"/></HorizontalLayout>
            <Button name="other" height="30"/>
            <CustomCombo name="combo" height="30"/></VerticalLayout></Window>)",
                                      L"SearchWindow", L"", DialogBuilderCallbackImpl::getInstance());
        ASSERT_NE(window_, nullptr);
        search_ = static_cast<CSearchTxtUI*>(DuiLib::CUITestDriver::Find(window_->GetHWND(), L"search"));
        frame_ = DuiLib::CUITestDriver::Find(window_->GetHWND(), L"frame");
        ASSERT_NE(search_, nullptr);
    }
    std::wstring frame() const { return frame_->GetBkImage(); }
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    CSearchTxtUI* search_ = nullptr;
    DuiLib::CControlUI* frame_ = nullptr;
};

TEST_F(SearchTxtTest, ThePlaceholderIsShownGreyButNeverReturned) {
    EXPECT_TRUE(search_->isPlaceholderShown());
    EXPECT_EQ(search_->GetText(), L"");
    EXPECT_EQ(search_->DuiLib::CEditUI::GetText(), L"search");
    EXPECT_EQ(search_->GetTextColor(), CSearchTxtUI::kPlaceholderColor);
    EXPECT_EQ(search_->charLimit(), L"0123456789");
    search_->setSearchText(L"report");
    EXPECT_EQ(search_->GetText(), L"report");
    EXPECT_EQ(search_->GetTextColor(), CSearchTxtUI::kTextColor);
    search_->setSearchText(L"");
    EXPECT_EQ(search_->GetText(), L"");
    EXPECT_TRUE(search_->isPlaceholderShown());
}

TEST_F(SearchTxtTest, ALimitedCharacterIsDroppedAndTheWindowToldOfEachCharacter) {
    const struct {
        const wchar_t* typed;
        const wchar_t* text;
        const wchar_t* told;
    } cases[] = {
        {L"a", L"a", L"editrestornormal"},
        {L"7", L"a", L"editinvalidcharacter"},
        {L" ", L"a ", L"editrestornormal"},  // a blank is never refused
        {L"b", L"a b", L"editrestornormal"},
    };
    search_->SetFocus();
    for (const auto& c : cases) {
        window_->ClearNotifications();
        driver_.Type(search_, c.typed);
        EXPECT_EQ(search_->GetText(), c.text) << c.typed;
        const std::wstring told = window_->NotificationTypes(L"search").GetData();
        EXPECT_EQ(0u, told.find(c.told)) << c.typed << ": " << told;
    }
    window_->ClearNotifications();
    DuiLib::CUITestDriver::Find(window_->GetHWND(), L"other")->SetFocus();
    EXPECT_EQ(0, window_->NotificationTypes(L"search").Find(L"editrestornormal")) << "leaving the box too";
}

TEST_F(SearchTxtTest, FocusClearsThePlaceholderAndLeavingEmptyBringsItBack) {
    search_->SetFocus();
    EXPECT_FALSE(search_->isPlaceholderShown());
    EXPECT_EQ(search_->DuiLib::CEditUI::GetText(), L"");
    EXPECT_EQ(frame(), CSearchTxtUI::kFocusedFrame);
    driver_.Type(search_, L"qz");
    EXPECT_EQ(search_->GetText(), L"qz");
    DuiLib::CUITestDriver::Find(window_->GetHWND(), L"other")->SetFocus();
    EXPECT_EQ(search_->GetText(), L"qz");
    EXPECT_EQ(frame(), CSearchTxtUI::kFocusedFrame);  // a kept text keeps the frame
    search_->SetFocus();
    search_->DuiLib::CEditUI::SetText(L"");
    DuiLib::CUITestDriver::Find(window_->GetHWND(), L"other")->SetFocus();
    EXPECT_TRUE(search_->isPlaceholderShown());
    EXPECT_EQ(search_->GetText(), L"");
    EXPECT_EQ(frame(), CSearchTxtUI::kNormalFrame);
}

TEST_F(SearchTxtTest, HoverShowsTheHotFrameWhileNotFocused) {
    driver_.Hover(search_);
    EXPECT_EQ(frame(), CSearchTxtUI::kHotFrame);
    DuiLib::CUITestDriver::LeaveWindow(window_->GetHWND());
    EXPECT_EQ(frame(), CSearchTxtUI::kNormalFrame);
}

TEST_F(SearchTxtTest, TheWheelDoesNotChangeTheCombo) {
    auto* combo = static_cast<CCustomComboUI*>(DuiLib::CUITestDriver::Find(window_->GetHWND(), L"combo"));
    ASSERT_NE(combo, nullptr);
    for (const wchar_t* text : {L"one", L"two", L"three"}) {
        auto* item = new DuiLib::CLabelUI();
        item->SetText(text);
        combo->Add(item);
    }
    combo->SelectItem(1);
    driver_.Wheel(combo, -120);
    driver_.Wheel(combo, 120);
    EXPECT_EQ(combo->GetCurSel(), 1);
}

}  // namespace
}  // namespace Orvane::testing
