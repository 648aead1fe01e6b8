#include "ui/toolkit/SelectDialog.h"
#include "ui/toolkit/tests/FileListFixture.h"

namespace Orvane::testing {
namespace {

class TileLayoutListTest : public FileListTest {
protected:
    const DuiLib::TNotifyUI* last(LPCTSTR type) {
        const DuiLib::TNotifyUI* found = nullptr;
        for (const auto& msg : window_->Notifications()) {
            if (msg.sType == type) found = &msg;
        }
        return found;
    }
};

TEST_F(TileLayoutListTest, SelectionsReportWhatWasAskedAndTheCurrentTile) {
    fill(tiles_, 8);
    tiles_->SelectItem(3);
    const DuiLib::TNotifyUI* changed = last(DUI_MSGTYPE_SELECTCHANGED);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->pSender, tiles_);
    EXPECT_EQ(changed->wParam, 3u);
    EXPECT_EQ(changed->lParam, 3);
    // The tiles select themselves; the list only records the selection.
    EXPECT_FALSE(rowOf(tiles_, 3)->IsSelected());
    window_->ClearNotifications();
    tiles_->SelectRange(5);
    EXPECT_EQ(types(L"tiles"), L"itemselect selectchanged");
    EXPECT_EQ(last(DUI_MSGTYPE_ITEMSELECT)->wParam, 5u);
    EXPECT_EQ(last(DUI_MSGTYPE_ITEMSELECT)->lParam, 3);
    EXPECT_EQ(indices(tiles_->GetSelects()), (std::vector<int>{3, 4, 5}));
    window_->ClearNotifications();
    tiles_->SelectRange(POINT{120, 210}, POINT{180, 260});  // tiles 1 and 5
    EXPECT_EQ(indices(tiles_->GetSelects()), (std::vector<int>{1, 5}));
    EXPECT_EQ(last(DUI_MSGTYPE_SELECTCHANGED)->wParam, 3u);
    EXPECT_TRUE(rowOf(tiles_, 1)->IsSelected());
    EXPECT_FALSE(rowOf(tiles_, 3)->IsSelected());
}

TEST_F(TileLayoutListTest, ARangeFromNoSelectionStartsAtTheClickedTile) {
    fill(tiles_, 8);
    DuiLib::keyboard::setKeyDown(VK_SHIFT, true);
    clickAt(tile(6));
    EXPECT_EQ(indices(tiles_->GetSelects()), std::vector<int>{6});
    EXPECT_TRUE(rowOf(tiles_, 6)->IsSelected());
}

TEST_F(TileLayoutListTest, ACtrlClickThatDeselectsATileTakesItOutOfTheSelection) {
    fill(tiles_, 8);
    clickAt(tile(1));
    DuiLib::keyboard::setKeyDown(VK_CONTROL, true);
    clickAt(tile(2));
    clickAt(tile(1));
    EXPECT_EQ(indices(tiles_->GetSelects()), std::vector<int>{2});
    EXPECT_FALSE(rowOf(tiles_, 1)->IsSelected());
}

TEST_F(TileLayoutListTest, InsertsAndRemovalsRenumberTilesAndTheSelection) {
    fill(tiles_, 6);
    clickAt(tile(2));
    DuiLib::keyboard::setKeyDown(VK_CONTROL, true);
    clickAt(tile(4));
    DuiLib::keyboard::setKeyDown(VK_CONTROL, false);
    ASSERT_TRUE(tiles_->AddAt(makeRow(L"new"), 1));
    EXPECT_EQ(indices(tiles_->GetSelects()), (std::vector<int>{3, 5}));
    EXPECT_EQ(tiles_->GetCurSel(), 5);
    for (int i = 0; i < tiles_->GetCount(); ++i) EXPECT_EQ(rowOf(tiles_, i)->GetIndex(), i);
    // Removing the current tile makes the nearest selectable one before it current.
    ASSERT_TRUE(tiles_->RemoveAt(5));
    EXPECT_EQ(tiles_->GetCurSel(), 4);
    EXPECT_EQ(indices(tiles_->GetSelects()), std::vector<int>{4});
    EXPECT_TRUE(rowOf(tiles_, 4)->IsSelected());
    ASSERT_TRUE(tiles_->Remove(tiles_->GetItemAt(0)));
    EXPECT_EQ(tiles_->GetCurSel(), 3);
    for (int i = 0; i < tiles_->GetCount(); ++i) EXPECT_EQ(rowOf(tiles_, i)->GetIndex(), i);
    window_->ClearNotifications();
    tiles_->RemoveAll();
    EXPECT_EQ(types(L"tiles"), L"selectItemChanged");
    EXPECT_EQ(tiles_->GetCurSel(), -1);
}

TEST_F(TileLayoutListTest, ArrowKeysMoveTheVisibleSelectionAndStopAtTheEnds) {
    fill(tiles_, 4);
    clickAt(tile(2));
    tiles_->SetFocus();
    key(VK_DOWN);
    EXPECT_EQ(indices(tiles_->GetSelects()), std::vector<int>{3});
    EXPECT_TRUE(rowOf(tiles_, 3)->IsSelected());
    EXPECT_FALSE(rowOf(tiles_, 2)->IsSelected());
    tiles_->SetFocus();
    key(VK_DOWN);
    EXPECT_EQ(tiles_->GetCurSel(), 3);
    tiles_->SetFocus();
    key(VK_HOME);
    EXPECT_EQ(indices(tiles_->GetSelects()), std::vector<int>{0});
    tiles_->SetFocus();
    window_->ClearNotifications();
    key(VK_DELETE);
    key('A', DuiLib::UIKEY_CONTROL);
    key(VK_BACK);
    EXPECT_EQ(types(L"tiles"), L"itemdelete listselectall back");
}

TEST_F(TileLayoutListTest, ADragReleasedOverNothingCopiesWithCtrlOnly) {
    fill(tiles_, 2);
    tiles_->SetDropEnabled(true);
    for (bool ctrl : {false, true}) {
        clickAt(tile(0));
        window_->ClearNotifications();
        press(tile(0));
        moveTo(tile(6));  // the empty area
        ASSERT_NE(tiles_->dragWindow(), nullptr);
        tiles_->selection().SetCurEnter(-1);
        if (ctrl) DuiLib::keyboard::setKeyDown(VK_CONTROL, true);
        release(tile(6));
        DuiLib::keyboard::setKeyDown(VK_CONTROL, false);
        EXPECT_EQ(types(L"tiles").find(L"itemDragMove"), std::wstring::npos);
        EXPECT_EQ(types(L"tiles").find(L"itemDragCopy") != std::wstring::npos, ctrl);
        EXPECT_EQ(tiles_->dragWindow(), nullptr);
    }
}

TEST_F(TileLayoutListTest, ADragOverAFolderShowsWhereTheTilesGo) {
    tiles_->Add(makeRow(L"a.txt", 1));
    tiles_->Add(makeRow(L"Docs{1}", 0));
    manager_->UpdateLayout();
    tiles_->SetDropEnabled(true);
    clickAt(tile(0));
    press(tile(0));
    moveTo(POINT{tile(0).x + 30, tile(0).y});
    ASSERT_NE(tiles_->dragWindow(), nullptr);
    moveTo(tile(1));
    DuiLib::CControlUI* hint = tiles_->dragWindow()->paintManager().FindControl(L"NoveName");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetText().str(), L"Move to Docs{{1}");
    EXPECT_EQ(tiles_->selection().GetCurEnter(), 1);
    moveTo(tile(6));
    EXPECT_EQ(tiles_->selection().GetCurEnter(), -1);
    release(tile(6));
}

TEST_F(TileLayoutListTest, ABandNeedsEncloseSelectSpelledExactly) {
    fill(tiles_, 2);
    tiles_->SetAttribute(L"encloseselect", L"True");
    tiles_->SelectItem(1);
    press(POINT{350, 350});
    EXPECT_EQ(tiles_->selection().GetMouseMoveType(), DuiLib::UILIST_MOVE_IDLE);
    EXPECT_EQ(indices(tiles_->GetSelects()), std::vector<int>{1});
    release(POINT{350, 350});
}

TEST_F(TileLayoutListTest, ABandOnTheEmptyAreaMovesThePagesWindowAndSelectsWhatItCrosses) {
    fill(tiles_, 6);
    auto* band = new SelectDialog();
    ASSERT_TRUE(band->show(window_->GetHWND(), POINT{0, 0}));
    band->ShowWindow(false, false);
    tiles_->setSelectWnd(band, band->GetHWND(), &band->paintManager());
    press(POINT{350, 330});
    moveTo(POINT{150, 240});
    EXPECT_EQ(indices(tiles_->GetSelects()), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_TRUE(::IsWindowVisible(band->GetHWND()));
    RECT rc{};
    ::GetWindowRect(band->GetHWND(), &rc);
    EXPECT_EQ(rc.right - rc.left, 200);
    EXPECT_EQ(rc.bottom - rc.top, 90);
    EXPECT_EQ(band->paintManager().GetTransparent(), 50);
    release(POINT{150, 240});
    EXPECT_FALSE(::IsWindowVisible(band->GetHWND()));
    // Once the page's window is gone the list forgets it.
    ::DestroyWindow(band->GetHWND());
    EXPECT_EQ(tiles_->selection().GetSelectWnd(), nullptr);
    press(POINT{350, 330});
    moveTo(POINT{150, 240});
    release(POINT{150, 240});
}

}  // namespace
}  // namespace Orvane::testing
