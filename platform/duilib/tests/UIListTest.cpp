/*
 * Exercises list, tree, menu, scroll bar, tray icon, date and layout controls through their public
 * calls and simulated input. Tests that need a window share a fixture that builds one from the
 * skin text, lays it out and empties the recorded notifications, so positions and notification
 * counts start from known values. The others build a control on the stack and call SetPos or
 * DoEvent on it directly. Layout results are read only after UpdateLayout or SetPos, and the tray
 * and menu choice tests pump messages before they read the notifications those actions cause.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UIDateTime.h"
#include "platform/duilib/UIList.h"
#include "platform/duilib/UIListContainerElement.h"
#include "platform/duilib/UIMenu.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/duilib/UITileLayout.h"
#include "platform/duilib/UITreeView.h"
#include "platform/duilib/tests/SkinFixtures.h"
#include "platform/win32/Tray.h"

using namespace DuiLib;

namespace {

// A list of four 30-pixel rows under a two-column header, a tree and a menu owner.
const wchar_t* listSkin() {
    // Positions expected below follow from these sizes: the header takes 0 to 20, so the rows
    // start at 20, 50, 80 and 110 and end at 140, leaving 140 to 200 of the list empty. Changing a
    // height here breaks the mouse coordinates in the band test.
    return LR"(<Window size="300,400">
  <VerticalLayout>
    <List name="list" height="200" encloseselect="true" itemselectedbkcolor="#FF0000FF">
      <ListHeader height="20">
        <ListHeaderItem name="col0" width="100" text="Name"/>
        <ListHeaderItem name="col1" text="Size"/>
      </ListHeader>
      <ListContainerElement name="r0" height="30"/>
      <ListContainerElement name="r1" height="30"/>
      <ListContainerElement name="r2" height="30"/>
      <ListContainerElement name="r3" height="30"/>
    </List>
    <TreeView name="tree" height="100"/>
    <Button name="more" height="30" menu="true"/>
  </VerticalLayout>
</Window>)";
}

// Each test gets its own window and list, so selections and scroll positions do not carry over.
class Lists : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = driver_.BuildWindow(listSkin());
        // A fatal failure in SetUp keeps the test body from running, so tests can use the pointers
        // set below without checking them.
        ASSERT_NE(window_, nullptr);
        driver_.Pump();
        manager_ = window_->GetPaintManager();
        manager_->UpdateLayout();
        list_ = static_cast<CListUI*>(manager_->FindControl(L"list")->GetInterface(L"List"));
        // Building and laying out may leave notifications behind; the menu test counts from zero
        // and expects exactly one after its first event.
        window_->ClearNotifications();
    }
    void TearDown() override {
        // Simulated keys live outside the fixture. A test that stops at an ASSERT with Ctrl down
        // would otherwise change how the next test selects.
        keyboard::releaseAll();
        if (window_ && ::IsWindow(window_->GetHWND())) ::DestroyWindow(window_->GetHWND());
    }
    // The index must be that of an existing row. GetInterface is asked by name and the cast has to
    // match that name.
    IListItemUI* row(int index) { return static_cast<IListItemUI*>(list_->GetItemAt(index)->GetInterface(L"ListItem")); }
    // Copies the stored indices into a vector, whose comparison checks order as well as content:
    // {1, 3} does not equal {3, 1}.
    std::vector<int> selects() {
        std::vector<int> out;
        for (int i = 0; i < list_->GetSelects().GetSize(); ++i) out.push_back(*static_cast<int*>(list_->GetSelects().GetAt(i)));
        return out;
    }

    // Members are destroyed in reverse order, so window_ goes before the driver that built it.
    CUITestDriver driver_;
    std::unique_ptr<CTestSkinWindow> window_;
    // Borrowed from the window: set in SetUp and not to be used once TearDown has destroyed it.
    CPaintManagerUI* manager_ = nullptr;
    CListUI* list_ = nullptr;
};

TEST_F(Lists, RowsFromTheSkinBelongToTheListAndAlignToTheHeaderColumns) {
    ASSERT_EQ(list_->GetCount(), 4);
    EXPECT_EQ(list_->GetHeader()->GetCount(), 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row(i)->GetIndex(), i);
        EXPECT_EQ(row(i)->GetOwner(), static_cast<IListOwnerUI*>(list_));
        // Rows are children of the inner body that GetList returns, while their owner is the list
        // itself. The header, checked below, hangs directly off the list.
        EXPECT_EQ(list_->GetItemAt(i)->GetParent(), list_->GetList());
    }
    EXPECT_EQ(list_->GetHeader()->GetParent(), list_);
    TListInfoUI* info = list_->GetListInfo();
    ASSERT_EQ(info->nColumns, 2);
    EXPECT_EQ(info->rcColumn[0].right - info->rcColumn[0].left, 100);
    // The second column has no width in the skin and takes what is left: 100 to 300.
    EXPECT_EQ(info->rcColumn[1].right, 300);
    // Rows start below the header.
    EXPECT_EQ(list_->GetItemAt(0)->GetPos().top, 20);
    EXPECT_EQ(list_->GetItemAt(1)->GetPos().top, 50);
}

TEST_F(Lists, CtrlAddsAndDropsRowsShiftExtendsAndAPlainSelectionReplaces) {
    list_->SelectItem(1);
    EXPECT_EQ(selects(), std::vector<int>{1});
    EXPECT_TRUE(row(1)->IsSelected());
    keyboard::setKeyDown(VK_CONTROL, true);
    // With Ctrl down the new row joins the selection instead of replacing it.
    list_->SelectItem(3);
    EXPECT_EQ(selects(), (std::vector<int>{1, 3}));
    // A row that deselected itself under Ctrl leaves the selection.
    row(1)->Select(false, false);
    // Row 1 is already deselected, so this call drops it from the list's selection and still makes
    // it the anchor for the range below.
    list_->SelectItem(1);
    EXPECT_EQ(selects(), std::vector<int>{3});
    // Ctrl has to be up first: the range is then expected to replace the selection, which is why
    // row 3 is missing from {0, 1}.
    keyboard::setKeyDown(VK_CONTROL, false);
    // The anchor is the last row asked for (1).
    list_->SelectRange(0);
    EXPECT_EQ(selects(), (std::vector<int>{0, 1}));
    list_->SelectItem(2);
    EXPECT_EQ(selects(), std::vector<int>{2});
    EXPECT_FALSE(row(0)->IsSelected());
    EXPECT_TRUE(row(2)->IsSelected());
}

TEST_F(Lists, ARangeWithoutCurrentSelectionStartsAtTheClickedRow) {
    // There is no anchor yet, so the range shrinks to the one row asked for, which also becomes
    // current.
    list_->SelectRange(2);
    EXPECT_EQ(selects(), std::vector<int>{2});
    EXPECT_EQ(list_->GetCurSel(), 2);
}

TEST_F(Lists, InsertsAndRemovalsRenumberRowsAndTheSelection) {
    keyboard::setKeyDown(VK_CONTROL, true);
    list_->SelectItem(1);
    list_->SelectItem(3);
    keyboard::setKeyDown(VK_CONTROL, false);
    // Inserting at the front shifts every index by one: the selection {1, 3} becomes {2, 4} and
    // the current row 3 becomes 4. The list takes over the new row.
    ASSERT_TRUE(list_->AddAt(new CListContainerElementUI(), 0));
    EXPECT_EQ(selects(), (std::vector<int>{2, 4}));
    EXPECT_EQ(list_->GetCurSel(), 4);
    for (int i = 0; i < list_->GetCount(); ++i) EXPECT_EQ(row(i)->GetIndex(), i);
    ASSERT_TRUE(list_->RemoveAt(4));
    // The current row went: the nearest selectable row before it takes over.
    EXPECT_EQ(list_->GetCurSel(), 3);
    // Row 2 was selected too, but only the row that takes over stays selected.
    EXPECT_EQ(selects(), std::vector<int>{3});
    // Removing a row before the current one keeps the same row current, now under index 2 instead
    // of 3.
    ASSERT_TRUE(list_->RemoveAt(0));
    EXPECT_EQ(list_->GetCurSel(), 2);
    for (int i = 0; i < list_->GetCount(); ++i) EXPECT_EQ(row(i)->GetIndex(), i);
}

TEST(BandHits, StrictOverlapOnly) {
    struct Case {
        RECT band;
        RECT item;
        bool hit;
    } cases[] = {
        {{10, 10, 50, 50}, {20, 20, 40, 40}, true},   // enclosed
        {{2, 4, 10, 11}, {1, 5, 11, 11}, false},      // inside the width, ends on the bottom edge
        {{25, 25, 60, 60}, {20, 20, 40, 40}, true},   // a corner inside
        {{25, 0, 30, 60}, {20, 20, 40, 40}, true},    // a vertical strip across
        {{0, 25, 60, 30}, {20, 20, 40, 40}, true},    // a horizontal strip across
        {{0, 0, 20, 20}, {20, 20, 40, 40}, false},    // touches a corner
        {{40, 0, 60, 60}, {20, 20, 40, 40}, false},   // touches the right edge
        {{0, 0, 10, 10}, {20, 20, 40, 40}, false},    // apart
    };
    // The band is printed on a mismatch because the loop alone would not tell which case failed.
    for (const Case& c : cases) {
        EXPECT_EQ(CListSelection::BandHits(c.band, c.item), c.hit)
            << c.band.left << "," << c.band.top << "," << c.band.right << "," << c.band.bottom;
    }
}

TEST_F(Lists, APressOnTheEmptyAreaDrawsABandThatSelectsTheRowsItCrosses) {
    list_->SelectItem(0);
    // The fourth row ends at 140; the body runs to 200.
    ASSERT_TRUE(CUITestDriver::MoveMouse(window_->GetHWND(), POINT{150, 180}));
    ::SendMessageW(window_->GetHWND(), WM_LBUTTONDOWN, 0, MAKELPARAM(150, 180));
    EXPECT_EQ(list_->GetMouseMoveType(), UILIST_MOVE_BAND);
    // The press without Ctrl lands on no row and clears the earlier selection of row 0.
    EXPECT_TRUE(selects().empty());
    ::SendMessageW(window_->GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(120, 60));
    // The band now spans 60 to 180 vertically. Row 1 covers 50 to 80 and is crossed, as are rows 2
    // and 3; row 0 ends at 50 and is missed.
    EXPECT_EQ(selects(), (std::vector<int>{1, 2, 3}));
    ::SendMessageW(window_->GetHWND(), WM_LBUTTONUP, 0, MAKELPARAM(120, 60));
    EXPECT_EQ(list_->GetMouseMoveType(), UILIST_MOVE_IDLE);
}

TEST_F(Lists, ArrowKeysMoveTheVisibleSelection) {
    list_->SelectItem(1);
    // Keys are sent to the window, so the list needs the focus to receive them.
    list_->SetFocus();
    driver_.PressKey(window_->GetHWND(), VK_DOWN);
    EXPECT_EQ(selects(), std::vector<int>{2});
    EXPECT_TRUE(row(2)->IsSelected());
    EXPECT_FALSE(row(1)->IsSelected());
    driver_.PressKey(window_->GetHWND(), VK_END);
    // End has already reached row 3; Down on the last row stays there and does not wrap to the
    // first.
    driver_.PressKey(window_->GetHWND(), VK_DOWN);
    EXPECT_EQ(list_->GetCurSel(), 3);
    driver_.PressKey(window_->GetHWND(), VK_HOME);
    EXPECT_EQ(selects(), std::vector<int>{0});
}

TEST_F(Lists, ATreeShowsNodesInDisplayOrderAndHidesCollapsedOnes) {
    auto* tree = static_cast<CTreeViewUI*>(manager_->FindControl(L"tree")->GetInterface(L"TreeView"));
    auto* a = new CTreeNodeUI();
    auto* b = new CTreeNodeUI();
    a->SetItemText(L"a");
    b->SetItemText(L"b");
    tree->Add(a);
    tree->Add(b);
    auto* a1 = new CTreeNodeUI();
    auto* a2 = new CTreeNodeUI();
    a1->SetItemText(L"a1");
    a2->SetItemText(L"a2");
    // The parent is already in the tree, so its children enter the tree's flat row list too.
    // Adding a2 first and then a1 at 0 checks that the child position, not the order of the calls,
    // decides the display order.
    a->AddChildNode(a2);
    a->AddChildNodeAt(a1, 0);
    // Passing a parent to the constructor attaches the node, with no separate add call.
    auto* a11 = new CTreeNodeUI(a1);
    a11->SetItemText(L"a11");
    std::wstring order;
    for (int i = 0; i < tree->GetCount(); ++i) {
        order += static_cast<CTreeNodeUI*>(tree->GetItemAt(i))->GetItemText().str() + L" ";
    }
    EXPECT_EQ(order, L"a a1 a11 a2 b ");
    // Levels count from 0 at the top: a is 0, a1 is 1, a11 is 2.
    EXPECT_EQ(a11->GetTreeLevel(), 2);
    EXPECT_EQ(a11->GetTreeView(), tree);
    // Collapsing hides descendants at every depth, so a11 disappears although a1 itself is still
    // expanded.
    a->Expand(false);
    EXPECT_FALSE(a1->IsVisible());
    EXPECT_FALSE(a11->IsVisible());
    EXPECT_FALSE(a->GetFolderButton()->GetCheck());
    // Collapsed while hidden: a1 has to remember its own state, so that expanding a brings back a1
    // but not a11.
    a1->Expand(false);
    a->Expand(true);
    EXPECT_TRUE(a1->IsVisible());
    EXPECT_FALSE(a11->IsVisible());
    // A click on the folder button expands through the button's own notification.
    manager_->UpdateLayout();
    // The click needs the button's current position, and the rows moved when nodes were hidden and
    // shown; hence the layout pass just before.
    ASSERT_TRUE(driver_.Click(a1->GetFolderButton()));
    EXPECT_TRUE(a1->IsExpanded());
    EXPECT_TRUE(a11->IsVisible());
    // Removing a node takes its subtree along: of five rows a1 and a11 go, and a2 moves from index
    // 3 to 1.
    ASSERT_TRUE(tree->Remove(a1));
    EXPECT_EQ(tree->GetCount(), 3);
    EXPECT_EQ(a->GetCountChild(), 1);
    EXPECT_EQ(static_cast<IListItemUI*>(a2->GetInterface(L"ListItem"))->GetIndex(), 1);
}

TEST_F(Lists, AContextMenuFromItsSkinReportsItsItemsAndTheChosenOne) {
    CControlUI* more = manager_->FindControl(L"more");
    more->SetContextMenuXml(LR"(<Window><Menu><MenuItem id="0" text="Open"/><MenuItem id="1" text="Delete"/></Menu></Window>)");
    TEventUI event;
    event.Type = UIEVENT_CONTEXTMENU;
    event.ptMouse = POINT{10, 10};
    // The event goes straight to the control, so no mouse message or hit test is involved.
    more->Event(event);
    CMenuWnd* menu = CMenuWnd::GetActive();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(window_->Notifications().size(), 1u);
    const TNotifyUI& added = window_->Notifications()[0];
    EXPECT_EQ(added.sType, L"menuadded");
    EXPECT_EQ(added.pSender, more);
    // The notification carries the menu window in wParam and the menu control inside it in lParam,
    // so a handler can still reach both while the menu is open.
    EXPECT_EQ(added.wParam, reinterpret_cast<WPARAM>(menu));
    EXPECT_EQ(added.lParam, reinterpret_cast<LPARAM>(menu->GetMenu()));
    CMenuItemUI* item = menu->FindItemById(1);
    ASSERT_NE(item, nullptr);
    // The menu has a paint manager of its own, which the window's layout pass does not cover; its
    // items need positions before one can be clicked.
    menu->GetManager().UpdateLayout();
    ASSERT_TRUE(driver_.Click(item));
    // The menu stops being the active one during the click itself, before any messages are pumped.
    EXPECT_EQ(CMenuWnd::GetActive(), nullptr);
    driver_.Pump();
    ASSERT_EQ(window_->Notifications().size(), 2u);
    EXPECT_EQ(window_->Notifications()[1].sType, L"menuitemclick");
    EXPECT_EQ(window_->Notifications()[1].lParam, 1);
}

TEST_F(Lists, AMenuWhoseOwnerGoesAwayForgetsIt) {
    auto* owner = new CButtonUI();
    owner->SetContextMenuUsed(true);
    owner->SetContextMenuXml(LR"(<Menu><MenuItem id="4"/></Menu>)");
    static_cast<CContainerUI*>(manager_->GetRoot())->Add(owner);
    TEventUI event;
    event.Type = UIEVENT_CONTEXTMENU;
    owner->Event(event);
    CMenuWnd* menu = CMenuWnd::GetActive();
    ASSERT_NE(menu, nullptr);
    // The owner is removed while its menu is open. The menu stays but must drop its pointer, or
    // the choice below would reach a control that has left the window.
    static_cast<CContainerUI*>(manager_->GetRoot())->Remove(owner);
    driver_.Pump();
    EXPECT_EQ(menu->GetOwner(), nullptr);
    menu->ChooseItem(menu->FindItemById(4));
    EXPECT_EQ(CMenuWnd::GetActive(), nullptr);
    // Handles whatever the choice left in the queue, now that the owner is gone.
    driver_.Pump();
}

TEST_F(Lists, AScrollBarShowsTheBodysRangeAndMovesIt) {
    list_->SetFixedHeight(80);
    manager_->UpdateLayout();
    CScrollBarUI* bar = list_->GetList()->GetVerticalScrollBar();
    // Content taller than the body does not create a bar by itself; the attribute has to ask for
    // it.
    EXPECT_EQ(bar, nullptr);
    list_->SetAttribute(L"vscrollbar", L"true");
    manager_->UpdateLayout();
    bar = list_->GetList()->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetScrollRange(), 60);  // 120 of rows in 60 of body
    EXPECT_TRUE(bar->IsVisible());
    // Past the range of 60 on purpose: the position is held at 60 and the thumb ends flush with
    // the bar's bottom.
    bar->SetScrollPos(100);
    EXPECT_EQ(list_->GetScrollPos().cy, 60);
    EXPECT_EQ(bar->GetThumbRect().bottom, bar->GetPos().bottom);
}

TEST_F(Lists, ATrayIconReportsClicksOpensItsMenuAndComesBackAfterTheShellRestarts) {
    auto* icon = new CNotifyIconUI();
    icon->SetAttribute(L"icon", L".\\skin\\Image\\tsk_online.ico");
    icon->SetToolTip(L"Orvane");
    icon->SetContextMenuXml(LR"(<Menu><MenuItem id="6" text="Exit"/></Menu>)");
    // Icon, tip and menu are set before the control joins the window, and the tray entry is
    // expected right after the add.
    static_cast<CContainerUI*>(manager_->GetRoot())->Add(icon);
    HWND hwnd = window_->GetHWND();
    win32::TrayIcon shown;
    ASSERT_TRUE(win32::trayIcon(hwnd, CNotifyIconUI::kIconId, shown));
    EXPECT_EQ(CNotifyIconUI::IconPath(shown.icon), L".\\skin\\Image\\tsk_online.ico");
    EXPECT_EQ(shown.tip, L"Orvane");
    ASSERT_TRUE(win32::clickTrayIcon(hwnd, CNotifyIconUI::kIconId, WM_LBUTTONDBLCLK));
    driver_.Pump();
    ASSERT_FALSE(window_->Notifications().empty());
    EXPECT_EQ(window_->Notifications().back().sType, L"notifyiconevent");
    EXPECT_EQ(window_->Notifications().back().wParam, 2u);
    ASSERT_TRUE(win32::clickTrayIcon(hwnd, CNotifyIconUI::kIconId, WM_RBUTTONUP));
    driver_.Pump();
    ASSERT_NE(CMenuWnd::GetActive(), nullptr);
    EXPECT_EQ(window_->Notifications().back().sType, L"menuadded");
    // The item is looked up by id 6, which comes back as wParam of the click notification.
    CMenuWnd::GetActive()->ChooseItem(CMenuWnd::GetActive()->FindItemById(6));
    driver_.Pump();
    EXPECT_EQ(window_->Notifications().back().sType, L"menuitemclick");
    EXPECT_EQ(window_->Notifications().back().wParam, 6u);
    EXPECT_TRUE(icon->ShowBalloon(true, L"Title", L"Text"));
    // The earlier contents of shown predate the balloon, so the entry is read again.
    ASSERT_TRUE(win32::trayIcon(hwnd, CNotifyIconUI::kIconId, shown));
    ASSERT_EQ(shown.balloons.size(), 1u);
    EXPECT_EQ(shown.balloons[0].flags, static_cast<DWORD>(NIIF_WARNING));
    // A restarted taskbar has lost its icons, so the lookup fails until ReInit registers this one
    // again.
    win32::restartTaskbar();
    EXPECT_FALSE(win32::trayIcon(hwnd, CNotifyIconUI::kIconId, shown));
    EXPECT_TRUE(icon->ReInit());
    EXPECT_TRUE(win32::trayIcon(hwnd, CNotifyIconUI::kIconId, shown));
    // Taking the control out of the window must also take its icon out of the tray.
    static_cast<CContainerUI*>(manager_->GetRoot())->Remove(icon);
    driver_.Pump();
    EXPECT_FALSE(win32::trayIcon(hwnd, CNotifyIconUI::kIconId, shown));
}

TEST(DateTime, ShowsTheDateAndRefusesOneThatDoesNotExist) {
    CDateTimeUI date;
    SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 2;
    t.wDay = 29;
    ASSERT_TRUE(date.SetTime(&t));
    EXPECT_EQ(date.GetText(), L"2024-02-29");
    // The caller left wDayOfWeek at 0, so the control works out the weekday from the date,
    // counting from Sunday as 0.
    EXPECT_EQ(date.GetTime().wDayOfWeek, 4);  // a Thursday
    // 2023 is not a leap year, so 29 February is refused and the previous date stays in place.
    t.wYear = 2023;
    EXPECT_FALSE(date.SetTime(&t));
    EXPECT_EQ(date.GetText(), L"2024-02-29");
    TEventUI key;
    key.Type = UIEVENT_KEYDOWN;
    // Up moves one day forward and has to carry into the next month: 29 February becomes 1 March.
    key.chKey = VK_UP;
    date.DoEvent(key);
    EXPECT_EQ(date.GetText(), L"2024-03-01");
    // Page Down moves one month back and keeps the day: 1 March becomes 1 February.
    key.chKey = VK_NEXT;
    date.DoEvent(key);
    EXPECT_EQ(date.GetText(), L"2024-02-01");
}

TEST(TileGrid, ChildrenKnowTheirCells) {
    CTileLayoutUI tiles;
    tiles.SetColumns(3);
    for (int i = 0; i < 7; ++i) {
        auto* tile = new CControlUI();
        tile->SetFixedHeight(10);
        if (i == 1) tile->SetVisible(false);
        tiles.Add(tile);
    }
    // Cells are handed out during layout, and only to visible children. Child 1 is hidden and gets
    // column -1, so child 2 takes column 1, child 3 column 2, and child 4 starts the second row.
    tiles.SetPos(MakeRect(0, 0, 90, 100));
    EXPECT_EQ(tiles.GetGridPos(0).x, 0);
    EXPECT_EQ(tiles.GetGridPos(1).x, -1);
    EXPECT_EQ(tiles.GetGridPos(2).x, 1);
    EXPECT_EQ(tiles.GetGridPos(4).y, 1);
    EXPECT_EQ(tiles.GetGridPos(4).x, 0);
    // Arguments are column, then row. Child 6 is the sixth visible one and fills the last cell of
    // the second row; the third row is empty and gives -1.
    EXPECT_EQ(tiles.GetItemIndexAt(2, 1), 6);
    EXPECT_EQ(tiles.GetItemIndexAt(2, 2), -1);
}

// Rows of a long list: a 30-pixel container each, with one child filling it.
std::vector<CContainerUI*> addRows(CContainerUI& list, int count) {
    // Borrowed pointers for the tests to look at; the rows belong to the list and live as long as
    // it does.
    std::vector<CContainerUI*> rows;
    for (int i = 0; i < count; ++i) {
        auto* row = new CContainerUI();
        row->SetFixedHeight(30);
        row->Add(new CControlUI());
        list.Add(row);
        rows.push_back(row);
    }
    return rows;
}

TEST(LongLists, RowsScrolledAwayMoveAndTheirContentFollowsOnceBackInView) {
    CVerticalLayoutUI list;
    const std::vector<CContainerUI*> rows = addRows(list, 10);
    const RECT area = MakeRect(0, 0, 100, 90);
    list.SetPos(area);
    // The first layout also places content below the 90-pixel view: row 5 starts at 5 * 30 = 150.
    EXPECT_EQ(rows[5]->GetItemAt(0)->GetPos().top, 150);
    list.SetScrollPos(SIZE{0, 120});
    // Scrolling is followed by a new layout pass over the same area before positions are read.
    list.SetPos(area);
    EXPECT_EQ(list.GetScrollPos().cy, 120);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(rows[i]->GetPos().top, 30 * i - 120) << i;
    // 150 less the scroll of 120. Row 5 is in view again, so its child must have moved along with
    // it.
    EXPECT_EQ(rows[5]->GetItemAt(0)->GetPos().top, 30);
    // Row 0 went out of view; a new height there is still laid out.
    rows[1]->SetFixedHeight(40);
    list.SetPos(area);
    // Row 1 starts at 30 - 120 = -90 and is now 40 high, so its content ends at -50 although it is
    // out of view.
    EXPECT_EQ(rows[1]->GetItemAt(0)->GetPos().bottom, -50);
    list.SetScrollPos(SIZE{0, 0});
    list.SetPos(area);
    EXPECT_EQ(rows[0]->GetItemAt(0)->GetPos().top, 0);
    // Row 1's extra 10 pixels push down all that follows: row 2 starts at 30 + 40 = 70 and row 5
    // at 160.
    EXPECT_EQ(rows[2]->GetItemAt(0)->GetPos().top, 70);
    EXPECT_EQ(rows[5]->GetPos().top, 160);
}

TEST(LongLists, TilesScrolledBackIntoViewHaveTheirContentInPlace) {
    CTileLayoutUI tiles;
    tiles.SetColumns(2);
    const std::vector<CContainerUI*> cells = addRows(tiles, 10);
    const RECT area = MakeRect(0, 0, 100, 60);
    tiles.SetPos(area);
    // Ten cells in two columns make five rows, 150 pixels in a view of 60, so 90 is the far end.
    tiles.SetScrollPos(SIZE{0, 90});
    tiles.SetPos(area);
    EXPECT_EQ(cells[0]->GetPos().top, -90);
    // Cell 9 sits in row 4, column 1: 4 * 30 - 90 = 30 from the top and half the width, 50, from
    // the left.
    EXPECT_EQ(cells[9]->GetItemAt(0)->GetPos().top, 30);
    EXPECT_EQ(cells[9]->GetItemAt(0)->GetPos().left, 50);
    tiles.SetScrollPos(SIZE{0, 30});
    tiles.SetPos(area);
    EXPECT_EQ(cells[2]->GetItemAt(0)->GetPos().top, 0);
    EXPECT_EQ(cells[5]->GetItemAt(0)->GetPos().top, 30);
    // Cell 9 now starts at 120 - 30 = 90, below the view, so only its own position is checked and
    // not its content's.
    EXPECT_EQ(cells[9]->GetPos().top, 90);
    EXPECT_EQ(tiles.GetItemIndexAt(1, 4), 9);
}

TEST(Markup, EscapedTextShowsAsWritten) {
    const CDuiString escaped = CTextMetrics::EscapeMarkup(L"a{b}c");
    // Only the opening brace is doubled; the closing one stays single, and stripping turns the
    // pair back into one.
    EXPECT_EQ(escaped, L"a{{b}c");
    EXPECT_EQ(CTextMetrics::StripMarkup(escaped), L"a{b}c");
}

}  // namespace
