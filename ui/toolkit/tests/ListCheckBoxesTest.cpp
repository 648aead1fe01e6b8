#include "ui/toolkit/UploadFrameTreeNode.h"
#include "ui/toolkit/tests/FileListFixture.h"

namespace Orvane::testing {
namespace {

class ListCheckBoxesTest : public FileListTest {
protected:
    CSelectallCheckBoxUI* header() {
        return static_cast<CSelectallCheckBoxUI*>(manager_->FindControl(L"selectall")->GetInterface(L"SelectallCheckBox"));
    }
    // A row whose first child is a check box of its own.
    CItemCheckBoxUI* addRowWithBox(const std::wstring& name) {
        BaseContainerElement* row = makeRow(name);
        auto* box = new CItemCheckBoxUI();
        box->SetAttribute(L"float", L"true");
        box->SetAttribute(L"pos", L"300,5,320,25");
        row->Add(box);
        list_->Add(row);
        manager_->UpdateLayout();
        return box;
    }
};

TEST_F(ListCheckBoxesTest, TheHeaderBoxOfAnEmptyListTicksAndIsUntickedAgain) {
    ASSERT_TRUE(driver_.Click(header()));
    EXPECT_EQ(header()->list(), list_);
    EXPECT_FALSE(header()->GetCheck());
    ASSERT_FALSE(window_->Notifications().empty());
    const DuiLib::TNotifyUI& last = window_->Notifications().back();
    EXPECT_EQ(last.sType, L"itemselectall");
    EXPECT_EQ(last.pSender, list_);
    EXPECT_EQ(last.wParam, 0u);
}

TEST_F(ListCheckBoxesTest, TheHeaderBoxSelectsAllRowsAndAReleaseOutsideStillApplies) {
    fill(list_, 3);
    ASSERT_TRUE(driver_.Click(header()));
    EXPECT_EQ(indices(list_->GetSelects()), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(header()->GetCheck());
    EXPECT_EQ(window_->Notifications().back().wParam, 1u);
    const RECT box = header()->GetPos();
    press(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    release(POINT{box.right + 50, box.bottom + 50});
    EXPECT_TRUE(header()->GetCheck());  // not toggled
    EXPECT_EQ(indices(list_->GetSelects()), (std::vector<int>{0, 1, 2}));
}

TEST_F(ListCheckBoxesTest, TheRowBoxSelectsTheRowItIsInAfterInsertsAbove) {
    fill(list_, 2);
    CItemCheckBoxUI* box = addRowWithBox(L"third");
    ASSERT_TRUE(driver_.Click(box));
    EXPECT_EQ(indices(list_->GetSelects()), std::vector<int>{2});
    list_->selectAll(false);
    list_->AddAt(makeRow(L"above"), 0);
    manager_->UpdateLayout();
    ASSERT_TRUE(driver_.Click(box));
    EXPECT_EQ(indices(list_->GetSelects()), std::vector<int>{3});
    EXPECT_TRUE(rowOf(list_, 3)->IsSelected());
}

TEST_F(ListCheckBoxesTest, TheRowBoxPassesItsHoverToTheRow) {
    fill(list_, 1);
    CItemCheckBoxUI* box = addRowWithBox(L"boxed");
    window_->ClearNotifications();
    ASSERT_TRUE(driver_.Hover(box));
    EXPECT_NE(types(L"").size(), 0u);
    EXPECT_EQ(list_->getCurEnter(), 1);
    EXPECT_NE(window_->NotificationTypes().str().find(L"mouseenter"), std::wstring::npos);
    EXPECT_NE(box->GetButtonState() & DuiLib::UISTATE_HOT, 0u);
}

TEST_F(ListCheckBoxesTest, ARowBoxOutsideAListElementSelectsNothing) {
    fill(list_, 2);
    auto* box = new CItemCheckBoxUI();
    box->SetFixedWidth(20);
    static_cast<DuiLib::CContainerUI*>(manager_->FindControl(L"col1"))->Add(box);
    manager_->UpdateLayout();
    ASSERT_TRUE(driver_.Click(box));
    EXPECT_EQ(box->row(), nullptr);
    EXPECT_TRUE(indices(list_->GetSelects()).empty());
}

TEST_F(ListCheckBoxesTest, ADoubleClickOnASelectedBackupNodeReportsItAndKeepsItSelected) {
    auto* tree = new DuiLib::CTreeViewUI();
    tree->SetFixedHeight(60);
    static_cast<DuiLib::CContainerUI*>(manager_->GetRoot())->AddAt(tree, 0);
    auto* node = new BackupTreeNode();
    tree->Add(node);
    EXPECT_STREQ(node->GetClass(), L"TreeNodeUI");
    EXPECT_FALSE(node->IsExpanded());
    EXPECT_NE(node->data().item, nullptr);
    manager_->UpdateLayout();
    node->Select(true);
    window_->ClearNotifications();
    ASSERT_TRUE(driver_.DoubleClick(node));
    EXPECT_NE(types().find(L"itemdbclick"), std::wstring::npos);
    EXPECT_TRUE(node->IsSelected());
    auto* upload = new UploadFrameTreeNode();
    tree->Add(upload);
    EXPECT_FALSE(upload->IsExpanded());
}

}  // namespace
}  // namespace Orvane::testing
