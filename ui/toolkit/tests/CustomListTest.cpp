/*
 * Sends made-up mouse, key, wheel, timer and drop events to a list inside a test window and judges
 * the result by the notifications the window recorded, the selection, the scroll position and the
 * drag window. The recorded notifications pile up during a test, so a step that compares them
 * exactly first clears what its set-up caused. Key states set through the keyboard helper last
 * until they are reset, so each press of Shift or Ctrl is paired with its release. The last test
 * runs the same scrolling check on the list and on the tile view.
 */
#include "foundation/ExtensionLists.h"
#include "ui/toolkit/tests/FileListFixture.h"

namespace Orvane::testing {
namespace {

class CustomListTest : public FileListTest {
protected:
    // Runs one glide step at once by delivering the timer event directly, so the tests need not
    // wait for real time to pass.
    void fireGlide() { driver_.FireTimer(list_, WheelGlide::kTimerId); }
    // A direction of 1 scrolls down and 0 scrolls up, which is why the glide deltas below are
    // negative for 1.
    void wheel(WORD direction) {
        DuiLib::TEventUI event;
        event.Type = DuiLib::UIEVENT_SCROLLWHEEL;
        event.wParam = direction;
        list_->DoEvent(event);
    }
    // Presses the selected row at index, drags it past the threshold to the point and lets go.
    void dragRow(int index, POINT to, bool ctrlOnRelease) {
        press(listRow(index));
        // Twelve pixels down from the press is enough to start the drag; only then does the mouse
        // go on to the target.
        moveTo(POINT{listRow(index).x, listRow(index).y + 12});
        moveTo(to);
        // Ctrl goes down after the drag has begun, so a copy can result only if the list looks at
        // the key when the button is let go.
        if (ctrlOnRelease) DuiLib::keyboard::setKeyDown(VK_CONTROL, true);
        release(to);
        DuiLib::keyboard::setKeyDown(VK_CONTROL, false);
    }
};

TEST_F(CustomListTest, DeleteIsReportedAndKeptCtrlAAndBackspaceAreReportedAndPassedOn) {
    fill(list_, 3);
    clickAt(listRow(1));
    list_->SetFocus();
    // The click has caused notifications of its own, which would spoil the exact comparison below.
    window_->ClearNotifications();
    key(VK_DELETE);
    EXPECT_EQ(types(L"list"), L"itemdelete");
    window_->ClearNotifications();
    key('A', DuiLib::UIKEY_CONTROL);
    key(VK_BACK);
    EXPECT_EQ(types(L"list"), L"listselectall back");
    window_->ClearNotifications();
    // Keys the list passes on reach its own handling: Down moves the selection.
    key(VK_DOWN);
    // The click selected row 1 and Down leads to row 2. Delete was only reported, so all three
    // rows are still there to move through.
    EXPECT_EQ(indices(list_->GetSelects()), std::vector<int>{2});
}

TEST_F(CustomListTest, WheelEventsGlideAndStayWithinTheirRange) {
    fill(list_, 20);
    wheel(1);
    EXPECT_EQ(list_->glide().delta(), -8);
    // No timer step has run since the first turn, so the speed is still the full -8 and the next
    // turn adds to it: -8 - 8 = -16.
    wheel(1);
    EXPECT_EQ(list_->glide().delta(), -16);
    wheel(1);
    EXPECT_EQ(list_->glide().delta(), -24);
    EXPECT_EQ(list_->glide().steps(), 20u);  // 5 x floor(sqrt(24))
    EXPECT_TRUE(manager_->HasTimer(list_, WheelGlide::kTimerId));
    fireGlide();
    EXPECT_GT(list_->GetScrollPos().cy, 0);
    // Up during a downward glide: the current speed plus 12.
    const unsigned left = list_->glide().stepsLeft();
    // The speed falls with the square of the share of steps left and is cut towards zero. With 19
    // of 20 steps left it is 0.9025 * -24 = -21.66, so -21, and a turn upwards then gives -21 + 12
    // = -9.
    const int current = static_cast<int>(double(left) / 20 * (double(left) / 20) * -24);
    wheel(0);
    EXPECT_EQ(list_->glide().delta(), current + 12);
    // Forty turns of 12 would add 480, far beyond the limit, so the delta must stop at 100.
    for (int i = 0; i < 40; ++i) wheel(0);
    EXPECT_EQ(list_->glide().delta(), 100);
    // At the top a glide upwards ends at its next step.
    list_->SetScrollPos(SIZE{0, 0});
    fireGlide();
    EXPECT_EQ(list_->glide().delta(), 0);
    EXPECT_FALSE(manager_->HasTimer(list_, WheelGlide::kTimerId));
}

TEST(ExtensionTests, WholeTokensOfTheSettingsCount) {
    struct Case {
        const wchar_t* name;
        bool thumbnail;
        bool openable;
    } cases[] = {
        {L"photo.JPG", true, true}, {L"noextension", false, false}, {L"table.xls", false, true},
        {L"table.xlsx", false, true}, {L"setup.exe", false, false}, {L"", false, false},
        {L"a.b.png", true, true}, {L"x.pn", false, false},
    };
    // Case does not matter (JPG), the part after the last dot decides (a.b.png), and an extension
    // must match as a whole: "pn" is refused although "png" contains it.
    for (const Case& c : cases) {
        EXPECT_EQ(isThumbnailExt(c.name), c.thumbnail) << c.name;
        EXPECT_EQ(isOpenableExt(c.name), c.openable) << c.name;
    }
}

TEST_F(CustomListTest, ADragEndsInAMoveOrACopyAndShowsItsPictureMeanwhile) {
    fill(list_, 4);
    list_->SetDropEnabled(true);
    clickAt(listRow(1));
    // Shift extends the selection from row 1 to row 2, so the drag carries two rows and row 3 is a
    // target outside the selection.
    DuiLib::keyboard::setKeyDown(VK_SHIFT, true);
    clickAt(listRow(2));
    DuiLib::keyboard::setKeyDown(VK_SHIFT, false);
    window_->ClearNotifications();
    press(listRow(1));
    moveTo(POINT{listRow(1).x, listRow(1).y + 12});
    ASSERT_NE(list_->dragWindow(), nullptr);
    // The handle is kept now because the list no longer gives out its drag window after the
    // release.
    HWND picture = list_->dragWindow()->GetHWND();
    moveTo(listRow(3));
    EXPECT_TRUE(::IsWindowVisible(picture));  // over no selected row
    moveTo(listRow(2));
    // Row 2 belongs to the dragged selection and cannot be a target, so the picture hides there.
    EXPECT_FALSE(::IsWindowVisible(picture));
    release(listRow(3));
    EXPECT_NE(types(L"list").find(L"itemDragMove"), std::wstring::npos);
    EXPECT_EQ(list_->dragWindow(), nullptr);
    // The list lets go of its pointer at once, but the window itself is checked only after the
    // waiting messages have run.
    driver_.Pump();
    EXPECT_FALSE(::IsWindow(picture));
}

TEST_F(CustomListTest, ADragAfterSelectAllMovesNothingButCopiesWithCtrl) {
    fill(list_, 4);
    list_->SetDropEnabled(true);
    list_->selectAll(true);
    // Selecting all of several rows leaves no current row; this is the state the test is about, so
    // it is checked first.
    ASSERT_EQ(list_->GetCurSel(), -1);
    window_->ClearNotifications();
    // With four rows the last index is 3, so row 5 lies below them and the drag ends over no row.
    dragRow(1, listRow(5), false);
    // The bare prefix "itemDrag" rules out the move, the copy and the file report in one search.
    EXPECT_EQ(types(L"list").find(L"itemDrag"), std::wstring::npos);
    // Selects everything again, since the press and release of the first drag may have changed the
    // selection.
    list_->selectAll(true);
    window_->ClearNotifications();
    dragRow(1, listRow(5), true);
    EXPECT_NE(types(L"list").find(L"itemDragCopy"), std::wstring::npos);
}

TEST_F(CustomListTest, WithDragsOffNoPictureShows) {
    fill(list_, 4);
    list_->SetDropEnabled(true);
    list_->setDragEnabled(false);
    clickAt(listRow(1));
    press(listRow(1));
    // The same movement opens a drag window in the tests above, so the switch alone makes the
    // difference here.
    moveTo(POINT{listRow(1).x, listRow(1).y + 12});
    EXPECT_EQ(list_->dragWindow(), nullptr);
    release(listRow(3));
}

TEST_F(CustomListTest, ShellDropsReportTheirFilesInOrder) {
    fill(list_, 2);
    list_->SetDropEnabled(true);
    DuiLib::CDropDataUI none;
    none.AddFiles({});
    DWORD effect = 0;
    list_->OnDragEnter(&none, 0, POINT{10, 30}, &effect);
    // A drag from outside gets a drag window too, even when its file list is empty; the drop
    // closes it.
    EXPECT_NE(list_->dragWindow(), nullptr);
    list_->OnDrop(&none, 0, POINT{10, 30}, &effect);
    EXPECT_EQ(list_->dragWindow(), nullptr);
    EXPECT_EQ(types(L"list").find(L"itemDragFile"), std::wstring::npos);
    DuiLib::CDropDataUI two;
    two.AddFormat(1);
    two.AddFiles({L"C:\\a.txt", L"C:\\b\\c.doc"});
    list_->OnDragEnter(&two, 0, POINT{10, 30}, &effect);
    list_->OnDrop(&two, 0, POINT{10, 30}, &effect);
    // Nothing was cleared since the start, so this exact match also shows that the empty drop
    // reported nothing.
    EXPECT_EQ(types(L"list"), L"itemDragFile");
    EXPECT_EQ(list_->getDropFiles(), (std::list<std::wstring>{L"C:\\a.txt", L"C:\\b\\c.doc"}));
}

TEST_F(CustomListTest, ADragOverTheListMarksTheRowUnderTheMouse) {
    fill(list_, 3);
    list_->SetDropEnabled(true);
    DuiLib::CDropDataUI data;
    data.AddFiles({L"C:\\a.txt"});
    // Drop targets receive screen coordinates, while listRow gives client ones, so the point is
    // converted to land on row 2.
    POINT screen = listRow(2);
    ::ClientToScreen(window_->GetHWND(), &screen);
    DWORD effect = 0;
    list_->OnDragEnter(&data, 0, screen, &effect);
    EXPECT_EQ(list_->getCurEnter(), 2);
    list_->OnDragLeave();
    EXPECT_EQ(list_->dragWindow(), nullptr);
}

TEST_F(CustomListTest, SelectAllKeepsTheHeaderBoxInStep) {
    fill(list_, 1);
    // GetInterface returns an untyped pointer, so the cast must name the very class that was asked
    // for.
    auto* box = static_cast<CSelectallCheckBoxUI*>(manager_->FindControl(L"selectall")->GetInterface(L"SelectallCheckBox"));
    list_->selectAll(true);
    // With a single row, selecting all also makes it the current one, unlike the -1 seen with four
    // rows.
    EXPECT_EQ(list_->GetCurSel(), 0);
    EXPECT_TRUE(box->GetCheck());
    EXPECT_EQ(types(L"list"), L"selectItemChanged");
    list_->selectAll(false);
    EXPECT_FALSE(box->GetCheck());
    list_->selectAll(true);
    list_->RemoveAll();
    // Emptying the list must clear the box as well, or it would claim a full selection over no
    // rows.
    EXPECT_FALSE(box->GetCheck());
    EXPECT_EQ(list_->GetCurSel(), -1);
}

}  // namespace
}  // namespace Orvane::testing

namespace Orvane::testing {
namespace {

// Both file lists tell their page when the view moved down, so that it can append a page.
TEST_F(FileListTest, ScrollingDownSendsNextPageWithTheRangeAndThePosition) {
    struct Case {
        const wchar_t* name;
        DuiLib::CContainerUI* view;
    } cases[] = {{L"list", list_}, {L"tiles", tiles_}};
    for (const Case& c : cases) {
        fill(dynamic_cast<DuiLib::IContainerUI*>(c.view), 40);
        // Drawing the window lays out the new rows first; the scroll range read next depends on
        // that layout.
        DuiLib::CUITestDriver::Picture(window_->GetHWND());
        const LONG range = c.view->GetScrollRange().cy;
        // A range of 40 or less would not leave room to scroll past the position used below.
        ASSERT_GT(range, 40) << c.name;
        c.view->SetScrollPos(SIZE{0, 40});
        c.view->SetScrollPos(SIZE{0, 10});  // upwards: nothing
        c.view->SetScrollPos(SIZE{0, 10});  // not moved: nothing
        driver_.Pump();
        std::vector<DuiLib::TNotifyUI> pages;
        for (const DuiLib::TNotifyUI& msg : window_->Notifications()) {
            // Notifications are not cleared between the two views, so the sender tells the message
            // of this round from the earlier one.
            if (msg.sType == L"nextPage" && msg.pSender == c.view) pages.push_back(msg);
        }
        ASSERT_EQ(1u, pages.size()) << c.name;
        EXPECT_EQ(static_cast<WPARAM>(range), pages[0].wParam) << c.name;
        EXPECT_EQ(40, pages[0].lParam) << c.name;
    }
}

}  // namespace
}  // namespace Orvane::testing
