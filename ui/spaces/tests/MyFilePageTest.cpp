#include <gtest/gtest.h>

#include <filesystem>

#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITabLayout.h"
#include "ui/spaces/tests/MyFilePageFixture.h"
#include "ui/toolkit/BaseContainerElement.h"
#include "ui/toolkit/GroupButton.h"
#include "ui/toolkit/SearchTxt.h"

namespace Orvane::testing {
namespace {

using Strings = std::vector<std::wstring>;

class MyFilePageTest : public MyFilePageFixture {};

TEST_F(MyFilePageTest, InitListsTheRootInTheListView) {
    addFolder(L"Docs");
    addFile(L"a.txt");
    page_->init();
    ASSERT_EQ(1u, page_->history().size());
    EXPECT_EQ(0, page_->history()[0].folder.id);
    EXPECT_EQ(L"My files", page_->history()[0].folder.name);
    EXPECT_EQ(userId(), page_->history()[0].ownerId);
    EXPECT_EQ((Strings{L"a.txt", L"Docs"}), names(list()));
    EXPECT_EQ(0, find<DuiLib::CTabLayoutUI>(L"myFile_listTab")->GetCurSel());
    EXPECT_TRUE(find<DuiLib::COptionUI>(L"myFile_list")->IsSelected());
    EXPECT_EQ(L"Total: 2 items", std::wstring(find(L"myFile_Total")->GetText().GetData()));
    EXPECT_FALSE(find(L"myFile_back")->IsEnabled());
    EXPECT_FALSE(find(L"myFile_next")->IsEnabled());
    EXPECT_EQ(0, dialogs_->frames);
}

TEST_F(MyFilePageTest, AnEmptyFolderShowsTheNoFilesArea) {
    page_->init();
    EXPECT_TRUE(find(L"myFile_noFiles")->IsVisible());
    EXPECT_FALSE(find(L"myFile_files")->IsVisible());
}

TEST_F(MyFilePageTest, HistoryBackNextAndForwardEntriesDropped) {
    const int64_t docs = addFolder(L"Docs");
    const int64_t inner = addFolder(L"Inner", docs);
    const int64_t other = addFolder(L"Other");
    page_->init();
    send(L"back_click");  // at the first entry: nothing
    EXPECT_EQ(0u, page_->historyIndex());

    page_->openDirSelectId(docs, -1);
    page_->openDirSelectId(inner, -1);
    ASSERT_EQ(3u, page_->history().size());
    EXPECT_TRUE(find(L"myFile_back")->IsEnabled());
    EXPECT_FALSE(find(L"myFile_next")->IsEnabled());

    send(L"back_click");
    EXPECT_EQ(1u, page_->historyIndex());
    EXPECT_EQ((Strings{L"Inner"}), names(list()));
    EXPECT_TRUE(find(L"myFile_next")->IsEnabled());
    send(L"next_click");
    EXPECT_EQ(2u, page_->historyIndex());
    send(L"next_click");  // at the last entry: nothing
    EXPECT_EQ(2u, page_->historyIndex());

    send(L"listView_back");
    send(L"listView_back");
    EXPECT_EQ(0u, page_->historyIndex());
    page_->openDirSelectId(other, -1);  // opening another folder drops the forward entries
    ASSERT_EQ(2u, page_->history().size());
    EXPECT_EQ(other, page_->history()[1].folder.id);
    EXPECT_TRUE(dialogs_->asked.empty());
}

TEST_F(MyFilePageTest, StepsToAFolderThatIsGoneAreRefusedAndTheIndexStays) {
    const int64_t docs = addFolder(L"Docs");
    const int64_t inner = addFolder(L"Inner", docs);
    page_->init();
    page_->openDirSelectId(docs, -1);
    page_->openDirSelectId(inner, -1);
    send(L"back_click");
    PathRecord path = ctx()->getPathMgr()->makePath();
    path.id = inner;
    ASSERT_EQ(0, ctx()->getSyncFileSystemMgr()->deleteNode(path, 0));

    send(L"next_click");
    EXPECT_EQ(1u, page_->historyIndex());
    ASSERT_EQ(1u, dialogs_->asked.size());
    EXPECT_EQ(L"NoSuchDest", dialogs_->asked[0].textKey);
    EXPECT_EQ(0, dialogs_->asked[0].buttons);
    EXPECT_EQ(3u, page_->history().size());  // the entry stays
}

TEST_F(MyFilePageTest, OpeningTheShownEntryAgainAddsNoHistoryButSwitchingViewsDoes) {
    addFile(L"a.txt");
    page_->init();
    page_->openDirSelectId(0, -1);
    EXPECT_EQ(1u, page_->history().size());
    send(L"largeIcon_selectchanged");
    ASSERT_EQ(2u, page_->history().size());
    EXPECT_EQ(0, page_->history()[1].listView);
    EXPECT_EQ(1, find<DuiLib::CTabLayoutUI>(L"myFile_listTab")->GetCurSel());
    EXPECT_EQ((Strings{L"a.txt"}), names(tiles()));
    EXPECT_EQ(0, list()->GetCount());
    EXPECT_FALSE(find(L"myFile_Total")->IsVisible());
    send(L"back_click");
    EXPECT_EQ(1, page_->history()[page_->historyIndex()].listView);
    EXPECT_EQ((Strings{L"a.txt"}), names(list()));
}

// Paging: rows come a page at a time and later pages are appended.
TEST_F(MyFilePageTest, NextPagesAppendUntilTheTotalIsReached) {
    addFiles(250);
    page_->init();
    EXPECT_EQ(100, list()->GetCount());
    EXPECT_EQ(250, page_->totalCount());
    EXPECT_EQ(L"Total: 250 items", std::wstring(find(L"myFile_Total")->GetText().GetData()));

    struct Case {
        WPARAM range;
        LPARAM position;
        int rows;
    } cases[] = {
        {1000, 899, 100},  // more than 100 above the end: nothing
        {1000, 900, 200},
        {1000, 1000, 250},
        {1000, 1000, 250},  // offset + limit reached the total
    };
    for (const Case& c : cases) {
        send(L"listView_nextPage", list(), c.range, c.position);
        EXPECT_EQ(c.rows, list()->GetCount()) << c.position;
    }
    EXPECT_EQ(L"file 0000.txt", names(list()).front());
    EXPECT_EQ(L"file 0249.txt", names(list()).back());
    EXPECT_EQ(200, page_->pageParam().offset);
}

TEST_F(MyFilePageTest, TilesPageByTwiceThePageLimit) {
    addFiles(450);
    page_->init();
    send(L"largeIcon_selectchanged");
    EXPECT_EQ(200, page_->pageParam().limit);
    EXPECT_EQ(200, tiles()->GetCount());
    send(L"tileLayout_listView_nextPage", tiles(), 500, 500);
    EXPECT_EQ(400, tiles()->GetCount());
    EXPECT_EQ(200, page_->pageParam().offset);
}

TEST_F(MyFilePageTest, SearchesShowOnePageWithPathsAndNoNextPage) {
    const int64_t docs = addFolder(L"Docs");
    addFile(L"report one.txt", docs);
    addFile(L"report two.txt");
    addFile(L"other.txt");
    page_->init();
    find<CSearchTxtUI>(L"myFile_searchtxt")->setSearchText(L"  report \t");
    send(L"search_click");
    const MyFilesDirNode& entry = page_->history()[page_->historyIndex()];
    EXPECT_EQ(L"report", entry.keyword);
    EXPECT_EQ(0, entry.folder.id);
    EXPECT_EQ(2, find<DuiLib::CTabLayoutUI>(L"myFile_listTab")->GetCurSel());
    EXPECT_EQ(2, searchList()->GetCount());
    EXPECT_EQ("type", page_->pageParam().orders.front().field);
    EXPECT_EQ(L"Found 2 items", std::wstring(find(L"myFile_count")->GetText().GetData()));
    EXPECT_TRUE(find(L"myFile_count")->IsVisible());
    EXPECT_FALSE(find(L"myFile_upload")->IsVisible());
    EXPECT_FALSE(find(L"myFile_create")->IsVisible());
    send(L"listView_nextPage", searchList(), 100, 100);
    EXPECT_EQ(2, searchList()->GetCount());
    auto* path = dynamic_cast<DuiLib::CLabelUI*>(row(searchList(), L"report one.txt")->FindSubControl(L"myFile_path"));
    ASSERT_NE(nullptr, path);
    EXPECT_NE(std::wstring::npos, std::wstring(path->GetText().GetData()).find(L"Docs"));

    // The path of a hit opens its folder with the hit selected.
    send(L"path_click", path);
    EXPECT_EQ(docs, page_->history()[page_->historyIndex()].folder.id);
    EXPECT_EQ(1, list()->GetSelects().GetSize());

    send(L"clearsearchbtn_click", find(L"myFile_clearsearchbtn"));
    EXPECT_EQ(0, page_->history()[page_->historyIndex()].folder.id);
    EXPECT_TRUE(page_->history()[page_->historyIndex()].keyword.empty());
}

TEST_F(MyFilePageTest, WhiteSpaceOnlySearchListsTheRoot) {
    addFile(L"a.txt");
    page_->init();
    find<CSearchTxtUI>(L"myFile_searchtxt")->setSearchText(L"   ");
    send(L"searchtxt_return");
    EXPECT_TRUE(page_->history()[page_->historyIndex()].keyword.empty());
    EXPECT_EQ(0, find<DuiLib::CTabLayoutUI>(L"myFile_listTab")->GetCurSel());
    EXPECT_EQ(1, list()->GetCount());
}

TEST_F(MyFilePageTest, SortingAlternatesPerColumnAndStartsAscendingOnAnother) {
    addFile(L"b.txt", 0, 1);
    addFile(L"a.txt", 0, 3);
    addFile(L"c.txt", 0, 2);
    page_->init();
    EXPECT_EQ("name", page_->sortKey().field);
    EXPECT_EQ("ASC", page_->sortKey().direction);
    struct Case {
        const wchar_t* key;
        const char* field;
        const char* direction;
        Strings rows;
    } cases[] = {
        {L"listheaderitem_name_headerclick", "name", "desc", {L"c.txt", L"b.txt", L"a.txt"}},
        {L"listHeaderItemNameSortIcon_click", "name", "asc", {L"a.txt", L"b.txt", L"c.txt"}},
        {L"listHeaderItemSize_click", "size", "asc", {L"b.txt", L"c.txt", L"a.txt"}},
        {L"listheaderitem_size_headerclick", "size", "desc", {L"a.txt", L"c.txt", L"b.txt"}},
        {L"listHeaderItemCtimeSortIcon_click", "mtime", "asc", {L"b.txt", L"a.txt", L"c.txt"}},
    };
    for (const Case& c : cases) {
        send(c.key);
        EXPECT_EQ(c.field, page_->sortKey().field) << c.key;
        EXPECT_EQ(c.direction, page_->sortKey().direction) << c.key;
        if (std::string(c.field) != "mtime") {
            EXPECT_EQ(c.rows, names(list())) << c.key;
        }
    }
    EXPECT_FALSE(find(L"myFile_listHeaderItemNameSortIcon")->IsVisible());
    EXPECT_TRUE(find(L"myFile_listHeaderItemCtimeSortIcon")->IsVisible());
}

TEST_F(MyFilePageTest, ToolbarFollowsTheSelection) {
    const int64_t backup = addFolder(L"My computer", 0, L"computer");
    addFolder(L"Docs");
    addFile(L"a.txt");
    page_->init();
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
        bool share, download, more;
    } cases[] = {
        {L"a.txt", nullptr, true, true, true},
        {L"Docs", L"a.txt", false, true, true},
        {L"My computer", nullptr, true, true, true},
        {L"My computer", L"Docs", false, true, false},  // a backup folder among several
    };
    EXPECT_FALSE(find(L"myFile_share")->IsVisible());
    EXPECT_FALSE(find(L"myFile_download")->IsVisible());
    for (const Case& c : cases) {
        selectRows(c.from, c.to);
        EXPECT_EQ(c.share, find(L"myFile_share")->IsVisible()) << c.from;
        EXPECT_EQ(c.download, find(L"myFile_download")->IsVisible()) << c.from;
        EXPECT_EQ(c.more, find(L"myFile_more")->IsVisible()) << c.from;
        EXPECT_TRUE(find(L"myFile_upload")->IsVisible());
    }
    selectRows(L"My computer");
    send(L"listItem_itemdbclick");  // inside the backup root nothing is made
    EXPECT_EQ(backup, page_->history()[page_->historyIndex()].folder.id);
    EXPECT_FALSE(find(L"myFile_upload")->IsVisible());
    EXPECT_FALSE(find(L"myFile_create")->IsVisible());
}

TEST_F(MyFilePageTest, ASlowListingWaitsBehindTheLoadingFrame) {
    addFiles(3);
    context_->files.hold();
    bool heldWhenShown = false;
    dialogs_->onFrame = [&] {
        heldWhenShown = page_->isLoading() && page_->isModalBusy();
        page_->refreshCurDir();  // refreshes stay away while the frame is up
        context_->files.release();
    };
    page_->init();
    EXPECT_EQ(1, dialogs_->frames);
    EXPECT_TRUE(heldWhenShown);
    EXPECT_EQ(500, dialogs_->paused);  // the configured delay, in 10 ms steps
    EXPECT_EQ(3, list()->GetCount());
    EXPECT_FALSE(page_->isModalBusy());
    EXPECT_FALSE(page_->isLoading());
}

TEST_F(MyFilePageTest, PathBarShowsTheAncestorsAndNavigates) {
    const int64_t docs = addFolder(L"Docs");
    const int64_t inner = addFolder(L"Inner", docs);
    page_->init();
    page_->openDirSelectId(inner, -1);
    // Opened by id only: the name comes from the cloud.
    EXPECT_EQ(L"Inner", page_->history()[page_->historyIndex()].folder.name);
    EXPECT_NE(nullptr, find(L"myFile_groupMain_0"));
    EXPECT_NE(nullptr, find((L"myFile_groupMain_" + std::to_wstring(docs)).c_str()));
    EXPECT_NE(nullptr, find((L"myFile_groupMain_" + std::to_wstring(inner)).c_str()));

    send(L"groupSub_" + std::to_wstring(docs) + L"_click");  // arrows only log
    EXPECT_EQ(inner, page_->history()[page_->historyIndex()].folder.id);
    send(L"groupMenu_x_mousemove");
    EXPECT_EQ(inner, page_->history()[page_->historyIndex()].folder.id);
    send(L"groupMain_" + std::to_wstring(docs) + L"_click");
    EXPECT_EQ(docs, page_->history()[page_->historyIndex()].folder.id);
    EXPECT_EQ(L"Docs", page_->history()[page_->historyIndex()].folder.name);
    EXPECT_EQ((Strings{L"Inner"}), names(list()));
}

TEST_F(MyFilePageTest, RefreshesFollowTheShownEntryAndTheModalFlag) {
    const int64_t docs = addFolder(L"Docs");
    page_->init();
    page_->openDirSelectId(docs, -1);
    addFile(L"new.txt", docs);
    EXPECT_TRUE(page_->isCurDir(userId(), docs));
    EXPECT_FALSE(page_->isCurDir(userId(), 0));
    page_->refreshDir(userId(), 0, 0);
    EXPECT_EQ(0, list()->GetCount());
    page_->refreshDir(userId(), docs, 0);
    EXPECT_EQ(1, list()->GetCount());

    find<CSearchTxtUI>(L"myFile_searchtxt")->setSearchText(L"new");
    send(L"search_click");
    addFile(L"new two.txt");
    page_->refreshDir(userId(), 0, 0);  // a search is not reloaded by refreshDir
    EXPECT_EQ(1, searchList()->GetCount());
    page_->refreshDirAnyView(userId(), 0, 0);
    EXPECT_EQ(2, searchList()->GetCount());
}

TEST_F(MyFilePageTest, TotalsAddAndSubtract) {
    addFiles(2);
    page_->init();
    page_->updateTotal(1, 3);
    EXPECT_EQ(L"Total: 5 items", std::wstring(find(L"myFile_Total")->GetText().GetData()));
    page_->updateTotal(2, 4);
    EXPECT_EQ(L"Total: 1 items", std::wstring(find(L"myFile_Total")->GetText().GetData()));
    page_->updateTotal(0, 9);
    EXPECT_EQ(L"Total: 1 items", std::wstring(find(L"myFile_Total")->GetText().GetData()));
}

TEST_F(MyFilePageTest, SelectAllTakesTheWholeFolderAlsoRowsNotLoaded) {
    addFiles(150);
    page_->init();
    send(L"listView_listselectall", list());
    EXPECT_EQ(100, list()->GetSelects().GetSize());
    EXPECT_EQ(150u, page_->selection().size());
    send(L"listView_itemselectall", list(), 0);
    EXPECT_TRUE(page_->selection().empty());
}

// Pictures of the page in its main states, for people to look at.
TEST_F(MyFilePageTest, PicturesOfTheMainStates) {
    const std::string folder = ORVANE_SPACES_PICTURES;
    std::filesystem::create_directories(folder);
    addFolder(L"Docs");
    addFolder(L"Photos");
    addFile(L"Quarterly report.docx", 0, 48213);
    addFile(L"Budget 2027.xlsx", 0, 1203);
    addFile(L"Notes.txt", 0, 12);
    context_->files.hold();
    dialogs_->onFrame = [&] {
        // What shows under the loading frame while the listing runs.
        EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(hwnd(), folder + "/myfiles_loading.png"));
        context_->files.release();
    };
    page_->init();
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(hwnd(), folder + "/myfiles_list.png"));
    selectRows(L"Notes.txt");
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(hwnd(), folder + "/myfiles_selected.png"));
    send(L"largeIcon_selectchanged");
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(hwnd(), folder + "/myfiles_tiles.png"));
    auto* renamed = dynamic_cast<BaseContainerElement*>(tiles()->GetItemAt(4));  // Quarterly report.docx
    ASSERT_NE(renamed, nullptr);
    EXPECT_TRUE(renamed->startRename());
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(hwnd(), folder + "/myfiles_tile_rename.png"));
    send(L"list_selectchanged");
    page_->openDirSelectId(addFolder(L"Empty"), -1);
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(hwnd(), folder + "/myfiles_empty.png"));
}

}  // namespace
}  // namespace Orvane::testing
