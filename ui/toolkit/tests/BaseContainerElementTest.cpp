/*
 * Drives the rows of a list and of a tile view through presses, moves, clicks and keys, and checks
 * what gets selected, dragged, reported or painted. The fixture fills the views, finds the point
 * of a row or tile and offers the simulated keyboard, whose keys stay down until a test lifts
 * them. Notifications gather in the test window, so a test that must not see those of its own
 * preparation clears them first.
 */
#include "ui/toolkit/tests/FileListFixture.h"

namespace Orvane::testing {
namespace {

using DuiLib::UILIST_MOVE_BAND;
using DuiLib::UILIST_MOVE_DRAG;
using DuiLib::UILIST_MOVE_IDLE;

// Adds nothing to the fixture; it gives these tests their own suite name.
class BaseContainerElementTest : public FileListTest {};

TEST_F(BaseContainerElementTest, AMoveStartsADragOrABandOnlyPastTenPixels) {
    // Ten pixels on both axes still count as no move, and eleven on either axis start one: a drag
    // when the pressed tile is selected, a band when it is not.
    struct Case {
        int dx, dy;
        bool selectedFirst;
        int type;
    } cases[] = {
        {10, 10, true, UILIST_MOVE_IDLE},
        {11, 0, true, UILIST_MOVE_DRAG},
        {0, -11, true, UILIST_MOVE_DRAG},
        {10, 10, false, UILIST_MOVE_IDLE},
        {0, 11, false, UILIST_MOVE_BAND},
    };
    fill(tiles_, 8);
    for (const Case& c : cases) {
        // Clears what the former case selected, since the view lives through the whole loop.
        tiles_->selectAll(false);
        if (c.selectedFirst) clickAt(tile(5));
        const POINT at = tile(5);
        press(at);
        moveTo(POINT{at.x + c.dx, at.y + c.dy});
        EXPECT_EQ(tiles_->selection().GetMouseMoveType(), c.type) << c.dx << "," << c.dy << " selected " << c.selectedFirst;
        release(POINT{at.x + c.dx, at.y + c.dy});
        EXPECT_EQ(tiles_->selection().GetMouseMoveType(), UILIST_MOVE_IDLE);
    }
}

TEST_F(BaseContainerElementTest, APressWithCtrlOrShiftNeverStartsADragOrABand) {
    fill(tiles_, 8);
    clickAt(tile(1));
    for (int modifier : {VK_CONTROL, VK_SHIFT}) {
        DuiLib::keyboard::setKeyDown(modifier, true);
        press(tile(1));
        // With a modifier down the row does not even count as pressed, so the 20-pixel move after
        // it, twice the limit, has nothing to start from.
        EXPECT_FALSE(rowOf(tiles_, 1)->isPressed());
        moveTo(POINT{tile(1).x, tile(1).y + 20});
        EXPECT_EQ(tiles_->selection().GetMouseMoveType(), UILIST_MOVE_IDLE);
        release(POINT{tile(1).x, tile(1).y + 20});
        DuiLib::keyboard::setKeyDown(modifier, false);
    }
}

TEST_F(BaseContainerElementTest, ClicksSelectCtrlTogglesShiftExtendsAndCtrlAWithAClickDoesNotToggle) {
    fill(list_, 5);
    clickAt(listRow(1));
    EXPECT_EQ(indices(list_->GetSelects()), std::vector<int>{1});
    EXPECT_NE(types().find(L"itemclick"), std::wstring::npos);
    // Ctrl stays down over the next clicks: row 3 is added, row 1 is taken out, and with A held as
    // well a click on the selected row 3 leaves it selected.
    DuiLib::keyboard::setKeyDown(VK_CONTROL, true);
    clickAt(listRow(3));
    EXPECT_EQ(indices(list_->GetSelects()), (std::vector<int>{1, 3}));
    clickAt(listRow(1));
    EXPECT_EQ(indices(list_->GetSelects()), std::vector<int>{3});
    EXPECT_FALSE(rowOf(list_, 1)->IsSelected());
    DuiLib::keyboard::setKeyDown('A', true);
    clickAt(listRow(3));
    EXPECT_TRUE(rowOf(list_, 3)->IsSelected());
    DuiLib::keyboard::releaseAll();
    DuiLib::keyboard::setKeyDown(VK_SHIFT, true);
    // The range runs from row 3, the last one clicked, back to row 0; row 4 stays out.
    clickAt(listRow(0));
    EXPECT_EQ(indices(list_->GetSelects()), (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(rowOf(list_, i)->IsSelected()) << i;
}

TEST_F(BaseContainerElementTest, SelectionMadeByCodeIgnoresTheKeyboard) {
    fill(list_, 3);
    // Held keys would make a click toggle or extend; a selection from code must come out as if no
    // key were down.
    DuiLib::keyboard::setKeyDown(VK_CONTROL, true);
    DuiLib::keyboard::setKeyDown(VK_SHIFT, true);
    rowOf(list_, 1)->Select(true);
    EXPECT_TRUE(rowOf(list_, 1)->IsSelected());
    list_->selectAll(true);
    EXPECT_EQ(indices(list_->GetSelects()), (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(rowOf(list_, i)->IsSelected()) << i;
}

TEST_F(BaseContainerElementTest, ADragReleasedAtItsPressPointIsAClickOnTheCurrentTile) {
    fill(tiles_, 8);
    tiles_->SetDropEnabled(true);
    clickAt(tile(2));
    // Shift extends the selection to tile 4 but leaves tile 2 the current one, which decides the
    // outcome below.
    DuiLib::keyboard::setKeyDown(VK_SHIFT, true);
    clickAt(tile(4));
    DuiLib::keyboard::setKeyDown(VK_SHIFT, false);
    ASSERT_EQ(indices(tiles_->GetSelects()), (std::vector<int>{2, 3, 4}));
    window_->ClearNotifications();
    press(tile(3));
    moveTo(POINT{tile(3).x + 30, tile(3).y});
    ASSERT_EQ(tiles_->selection().GetMouseMoveType(), UILIST_MOVE_DRAG);
    // Back at the press point the drag counts as a click: the selection falls to the current tile
    // 2, not to the pressed tile 3, and no itemDrag is sent.
    moveTo(tile(3));
    release(tile(3));
    EXPECT_EQ(indices(tiles_->GetSelects()), std::vector<int>{2});
    EXPECT_NE(types(L"tiles").find(L"itemselectall selectItemChanged"), std::wstring::npos);
    EXPECT_EQ(types(L"tiles").find(L"itemDrag"), std::wstring::npos);
    EXPECT_EQ(tiles_->dragWindow(), nullptr);
}

TEST_F(BaseContainerElementTest, F2OpensTheNameEditorOnlyForOneSelectedUnlockedRow) {
    fill(list_, 3);
    for (int i = 0; i < 3; ++i) {
        auto* edit = new DuiLib::CRichEditUI();
        // The editor takes no mouse at first; F2 has to turn that on along with the focus.
        edit->SetMouseEnabled(false);
        static_cast<DuiLib::CContainerUI*>(rowOf(list_, i))->Add(edit);
    }
    manager_->UpdateLayout();
    auto editOf = [&](int i) { return manager_->FindSubControlByClass(rowOf(list_, i), L"RichEditUI"); };
    clickAt(listRow(0));
    key(VK_F2);
    EXPECT_FALSE(editOf(0)->IsFocused());  // a plain row is locked
    rowOf(list_, 0)->setRenameLocked(false);
    rowOf(list_, 1)->setRenameLocked(false);
    DuiLib::keyboard::setKeyDown(VK_CONTROL, true);
    clickAt(listRow(1));
    DuiLib::keyboard::setKeyDown(VK_CONTROL, false);
    // Both rows are unlocked by now, so only the double selection holds F2 back.
    key(VK_F2);
    EXPECT_FALSE(editOf(1)->IsFocused());  // two rows selected
    clickAt(listRow(1));
    key(VK_F2);
    EXPECT_TRUE(editOf(1)->IsFocused());
    EXPECT_TRUE(editOf(1)->IsMouseEnabled());
}

TEST_F(BaseContainerElementTest, KeysOfARowAreReported) {
    fill(list_, 2);
    clickAt(listRow(0));
    // Drops the click's own reports, leaving those of the keys.
    window_->ClearNotifications();
    key(VK_DELETE);
    key(VK_BACK);
    key(VK_RETURN);
    EXPECT_NE(types().find(L"itemdelete"), std::wstring::npos);
    EXPECT_NE(types().find(L"back"), std::wstring::npos);
    EXPECT_NE(types().find(L"itemactivate return"), std::wstring::npos);
}

TEST_F(BaseContainerElementTest, ShadedRowsAlternateAndFillTheirShare) {
    // Row 0 takes the singular colour and row 1 the dual one. In a row 400 pixels wide 50 percent
    // fills to 200 and 100 percent to 400; 0 and 101 draw no fill.
    struct Case {
        int index;
        uint8_t percent;
        DWORD rowColor;
        LONG fillRight;  // 0: no fill
    } cases[] = {
        {0, 0, 0xFF111111, 0}, {1, 101, 0xFF222222, 0}, {0, 50, 0xFF111111, 200}, {1, 100, 0xFF222222, 400},
    };
    fill<CShadeListContainerElement>(list_, 2);
    for (const Case& c : cases) {
        auto* row = static_cast<CShadeListContainerElement*>(rowOf(list_, c.index));
        row->SetAttribute(L"singularrowcolor", L"#FF111111");
        row->SetAttribute(L"dualrowcolor", L"xFF222222");
        row->SetAttribute(L"shadecolor", L"#FF00FF00");
        row->shadePercent = c.percent;
        DuiLib::CRecordingCanvas canvas;
        row->DrawItemBk(canvas.Handle(), row->GetPos());
        ASSERT_GE(canvas.Calls().size(), 1u);
        EXPECT_EQ(canvas.Calls()[0].color, c.rowColor) << c.index;
        if (c.fillRight == 0) {
            EXPECT_EQ(canvas.Calls().size(), 1u) << int(c.percent);
        } else {
            ASSERT_EQ(canvas.Calls().size(), 2u);
            EXPECT_EQ(canvas.Calls()[1].rect.right, c.fillRight);
            EXPECT_EQ(canvas.Calls()[1].color, 0xFF00FF00u);
        }
    }
}

TEST_F(BaseContainerElementTest, AShadeColourIsTheHexAfterTheLeadingSign) {
    CShadeListContainerElement row;
    // The leading sign is dropped, and reading stops at the first character that is no hex digit,
    // so $12zz gives 0x12; an empty value gives 0.
    row.SetAttribute(L"shadecolor", L"#A1B2C3D4");
    EXPECT_EQ(row.shadeColor(), 0xA1B2C3D4u);
    row.SetAttribute(L"shadecolor2", L"$12zz");
    EXPECT_EQ(row.shadeColor2(), 0x12u);
    row.SetAttribute(L"dualrowcolor", L"");
    EXPECT_EQ(row.dualRowColor(), 0u);
    EXPECT_FALSE(row.isRenameLocked());
}

TEST_F(BaseContainerElementTest, FloatingChildrenFollowAWidenedHeaderColumn) {
    auto* row = new BaseContainerElement();
    for (int i = 0; i < 3; ++i) {
        auto* cell = new DuiLib::CLabelUI();
        cell->SetAttribute(L"float", L"true");
        // The cells ask for 0-100, 100-200 and 200-300; the layout widens only the last one, to
        // 400.
        cell->SetAttribute(L"pos", (std::to_wstring(100 * i) + L",0," + std::to_wstring(100 * i + 100) + L",30").c_str());
        row->Add(cell);
    }
    row->SetFixedHeight(30);
    list_->Add(row);
    manager_->UpdateLayout();
    // The last column runs to the list's edge (400): the third cell follows it.
    EXPECT_EQ(row->GetItemAt(2)->GetPos().left, 200);
    EXPECT_EQ(row->GetItemAt(2)->GetPos().right, 400) << "the header's last column";
    EXPECT_EQ(row->GetItemAt(1)->GetPos().right, 200);
}

}  // namespace
}  // namespace Orvane::testing
