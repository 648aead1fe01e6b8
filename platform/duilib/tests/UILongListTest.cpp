// Long lists and grids keep their children's places between layouts: after each change
// (appends, inserts, removals, new sizes, rows shown or hidden, scrolls) a list laid out
// again must look, hit-test and scroll exactly like a fresh list laid out once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/duilib/UITileLayout.h"
#include "platform/duilib/tests/SkinFixtures.h"

using namespace DuiLib;

namespace {

const RECT kArea = MakeRect(0, 0, 120, 90);

// A row: a container of a varying fixed height holding one control; its tag names it.
CContainerUI* newRow(int id, int height) {
    auto* row = new CContainerUI();
    row->SetTag(static_cast<UINT_PTR>(id));
    row->SetFixedHeight(height);
    row->Add(new CControlUI());
    return row;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int rowHeight(int id) { return 20 + (id % 3) * 5; }

CControlUI* holdsPoint(CControlUI* control, LPVOID data) {
    return PtInRect(control->GetPos(), *static_cast<LPPOINT>(data)) ? control : nullptr;
}

// The tag of the row a hit test at pt ends in (the row or its content), -1 for none.
int rowAt(CContainerUI& list, POINT pt) {
    CControlUI* hit = list.FindControl(holdsPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
    while (hit != nullptr && hit->GetParent() != &list) hit = hit->GetParent();
    return hit == nullptr ? -1 : static_cast<int>(hit->GetTag());
}

std::unique_ptr<CContainerUI> newList(bool tiles) {
    if (!tiles) return std::make_unique<CVerticalLayoutUI>();
    auto grid = std::make_unique<CTileLayoutUI>();
    grid->SetColumns(3);
    return grid;
}

// The same children as list (sizes, padding, visibility), in a list laid out once at the
// same scroll position.
std::unique_ptr<CContainerUI> freshCopy(CContainerUI& list, bool tiles) {
    auto copy = newList(tiles);
    copy->SetChildPadding(list.GetChildPadding());
    for (int i = 0; i < list.GetCount(); ++i) {
        CControlUI* row = list.GetItemAt(i);
        CContainerUI* twin = newRow(static_cast<int>(row->GetTag()), row->GetFixedHeight());
        twin->SetPadding(row->GetPadding());
        twin->SetVisible(row->IsVisible());
        copy->Add(twin);
    }
    copy->SetScrollPos(list.GetScrollPos());
    copy->SetPos(kArea);
    return copy;
}

void expectSameLayout(CContainerUI& list, CContainerUI& fresh, const std::string& what) {
    ASSERT_EQ(list.GetCount(), fresh.GetCount()) << what;
    EXPECT_EQ(list.GetScrollRange().cy, fresh.GetScrollRange().cy) << what;
    EXPECT_EQ(list.GetScrollPos().cy, fresh.GetScrollPos().cy) << what;
    RECT shown;
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* row = static_cast<CContainerUI*>(list.GetItemAt(i));
        auto* twin = static_cast<CContainerUI*>(fresh.GetItemAt(i));
        if (!twin->IsVisible()) continue;
        EXPECT_TRUE(sameRect(row->GetPos(), twin->GetPos())) << what << ": row " << row->GetTag();
        // Content is laid out where the row shows.
        if (IntersectRect(shown, twin->GetPos(), kArea)) {
            EXPECT_TRUE(sameRect(row->GetItemAt(0)->GetPos(), twin->GetItemAt(0)->GetPos()))
                << what << ": content of row " << row->GetTag();
        }
    }
    for (LONG y = -2; y < kArea.bottom + 2; y += 3) {
        for (LONG x : {5L, 60L, 115L}) {
            EXPECT_EQ(rowAt(list, POINT{x, y}), rowAt(fresh, POINT{x, y})) << what << ": hit at " << x << "," << y;
        }
    }
}

struct Change {
    const char* name;
    std::function<void(CContainerUI&)> apply;
};

void append(CContainerUI& list, int count) {
    for (int i = 0; i < count; ++i) {
        const int id = 1000 + list.GetCount();
        list.Add(newRow(id, rowHeight(id)));
    }
}

const std::vector<Change>& changes() {
    static const std::vector<Change> table = {
        {"nothing", [](CContainerUI&) {}},
        {"rows appended", [](CContainerUI& l) { append(l, 7); }},
        {"one row appended", [](CContainerUI& l) { append(l, 1); }},
        {"a row appended and sized after", [](CContainerUI& l) {
             append(l, 2);
             l.GetItemAt(l.GetCount() - 2)->SetFixedHeight(44);
         }},
        {"a hidden row appended", [](CContainerUI& l) {
             append(l, 2);
             l.GetItemAt(l.GetCount() - 2)->SetVisible(false);
         }},
        {"a row inserted above the view", [](CContainerUI& l) { l.AddAt(newRow(500, 33), 2); }},
        {"a row inserted in view", [](CContainerUI& l) { l.AddAt(newRow(501, 21), 14); }},
        {"a row removed above the view", [](CContainerUI& l) { l.RemoveAt(1); }},
        {"the last row removed", [](CContainerUI& l) { l.RemoveAt(l.GetCount() - 1); }},
        {"a row above the view resized", [](CContainerUI& l) { l.GetItemAt(3)->SetFixedHeight(52); }},
        {"a row in view resized", [](CContainerUI& l) { l.GetItemAt(15)->SetFixedHeight(8); }},
        {"a row given padding", [](CContainerUI& l) { l.GetItemAt(4)->SetPadding(MakeRect(0, 6, 0, 3)); }},
        {"a row above the view hidden", [](CContainerUI& l) { l.GetItemAt(2)->SetVisible(false); }},
        {"a row in view hidden", [](CContainerUI& l) { l.GetItemAt(16)->SetVisible(false); }},
        {"a hidden row shown", [](CContainerUI& l) { l.GetItemAt(20)->SetVisible(true); }},
        {"a row moved", [](CContainerUI& l) { l.SetItemIndex(l.GetItemAt(0), 25); }},
        {"scrolled up", [](CContainerUI& l) { l.SetScrollPos(SIZE{0, 37}); }},
        {"scrolled to the end", [](CContainerUI& l) { l.SetScrollPos(SIZE{0, 100000}); }},
        {"rows appended and scrolled", [](CContainerUI& l) {
             append(l, 5);
             l.SetScrollPos(SIZE{0, l.GetScrollPos().cy + 50});
         }},
        {"child padding changed", [](CContainerUI& l) { l.SetChildPadding(4); }},
        {"all removed and rows appended", [](CContainerUI& l) {
             l.RemoveAll();
             append(l, 9);
         }},
    };
    return table;
}

// 40 rows (row 20 hidden), laid out, scrolled into the middle and grown once, so the
// list works from kept places when the change comes.
void prepare(CContainerUI& list) {
    for (int id = 0; id < 40; ++id) {
        CContainerUI* row = newRow(id, rowHeight(id));
        if (id == 20) row->SetVisible(false);
        list.Add(row);
    }
    list.SetPos(kArea);
    list.SetScrollPos(SIZE{0, 260});
    list.SetPos(kArea);
    append(list, 3);
    list.SetPos(kArea);
}

class LongListChanges : public ::testing::TestWithParam<bool> {};

TEST_P(LongListChanges, LaidOutAgainMatchesAFreshLayout) {
    const bool tiles = GetParam();
    for (const Change& change : changes()) {
        auto list = newList(tiles);
        prepare(*list);
        change.apply(*list);
        list->SetPos(kArea);
        auto fresh = freshCopy(*list, tiles);
        expectSameLayout(*list, *fresh, change.name);
        // A second change on top of the first one.
        append(*list, 4);
        list->SetPos(kArea);
        fresh = freshCopy(*list, tiles);
        expectSameLayout(*list, *fresh, std::string(change.name) + ", then rows appended");
    }
}

INSTANTIATE_TEST_SUITE_P(ListAndTiles, LongListChanges, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tiles" : "List"; });

// The window of the picture tests: a scrolled list of striped, labelled rows.
const wchar_t kListWindow[] = LR"(<Window size="200,150"><VerticalLayout name="rows" vscrollbar="true"/></Window>)";

CContainerUI* stripedRow(int id) {
    auto* row = new CHorizontalLayoutUI();
    row->SetFixedHeight(24 + (id % 2) * 6);
    row->SetBkColor(id % 2 == 0 ? 0xFFE8F0FF : 0xFFFFF4E0);
    auto* label = new CLabelUI();
    label->SetText((L"row " + std::to_wstring(id)).c_str());
    label->SetTextColor(0xFF202020);
    row->Add(label);
    return row;
}

TEST(LongListPictures, AListFilledPageByPageLooksLikeOneFilledAtOnce) {
    CUITestDriver driver;
    std::unique_ptr<CTestSkinWindow> paged = driver.BuildWindow(kListWindow);
    std::unique_ptr<CTestSkinWindow> whole = driver.BuildWindow(kListWindow);
    ASSERT_NE(paged, nullptr);
    ASSERT_NE(whole, nullptr);
    auto* pagedRows = static_cast<CContainerUI*>(CUITestDriver::Find(paged->GetHWND(), L"rows"));
    auto* wholeRows = static_cast<CContainerUI*>(CUITestDriver::Find(whole->GetHWND(), L"rows"));
    // Pages of 25 rows, each painted and scrolled to its end, as a list that loads as it scrolls.
    for (int page = 0; page < 8; ++page) {
        for (int i = 0; i < 25; ++i) pagedRows->Add(stripedRow(page * 25 + i));
        CUITestDriver::Picture(paged->GetHWND());
        pagedRows->SetScrollPos(SIZE{0, pagedRows->GetScrollRange().cy});
    }
    for (int id = 0; id < 200; ++id) wholeRows->Add(stripedRow(id));
    CUITestDriver::Picture(whole->GetHWND());
    for (LONG scroll : {0L, 1234L, 3333L, 100000L}) {
        pagedRows->SetScrollPos(SIZE{0, scroll});
        wholeRows->SetScrollPos(SIZE{0, scroll});
        auto pagedPicture = CUITestDriver::Picture(paged->GetHWND());
        auto wholePicture = CUITestDriver::Picture(whole->GetHWND());
        ASSERT_NE(pagedPicture, nullptr);
        ASSERT_NE(wholePicture, nullptr);
        int differing = 0;
        for (int y = 0; y < wholePicture->Height(); ++y) {
            for (int x = 0; x < wholePicture->Width(); ++x) {
                if (pagedPicture->PixelAt(x, y) != wholePicture->PixelAt(x, y)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "scrolled to " << scroll;
        CUITestDriver::PaintPicture(paged->GetHWND(), "long-list-" + std::to_string(scroll));
    }
    // The rows shown are the ones at that place: the last row at the end.
    POINT bottom{20, 145};
    CControlUI* hit = CUITestDriver::ManagerOf(paged->GetHWND())->FindControl(bottom);
    while (hit != nullptr && hit->GetParent() != pagedRows) hit = hit->GetParent();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(pagedRows->GetItemIndex(hit), 199);
    ::DestroyWindow(paged->GetHWND());
    ::DestroyWindow(whole->GetHWND());
    driver.Pump();
}

}  // namespace
