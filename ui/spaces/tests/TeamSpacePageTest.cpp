// The team spaces page over the embedded cloud: the tiles, opening a space, its folders,
// breadcrumb, history, rights and roles on the toolbar and the lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/duilib/UIButton.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/win32/Launcher.h"
#include "ui/spaces/TeamSpaceRights.h"
#include "ui/spaces/tests/TeamSpacePageFixture.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/TeamSpaceManageElements.h"

namespace Orvane::testing {
using DuiLib::CControlUI;

namespace {

// Checks the function on its own, without a window or a cloud. In these cases upload and create
// follow the rights and go away in a search, download and More also need a selection, and the
// result count shows in a search while nothing is selected.
TEST(TeamSpaceRights, ToolbarFollowsTheRightsWordAndTheSelection) {
    struct Case {
        int rights;
        bool selected;
        bool search;
        bool upload, create, download, more, count;
    } cases[] = {
        {kDownload | kEdit, true, false, false, true, true, false, false},  // More needs a low byte of 32
        {kDownload | kEdit, false, false, false, true, false, false, false},
        {kUpload, true, false, true, false, false, false, false},
        {kDelete, true, false, false, false, false, true, false},
        {kLink, false, false, false, false, false, false, false},
        {0x80, true, false, false, false, false, true, false},
        {kDownload | kUpload | kEdit | kDelete | kLink, true, true, false, false, true, true, false},
        {kDownload | kUpload | kEdit | kDelete | kLink, false, true, false, false, false, false, true},
        {0, true, false, false, false, false, false, false},
    };
    // The trace names the row by its inputs, since every row fails on the same lines.
    for (const Case& c : cases) {
        const TeamSpaceToolbar bar = teamSpaceToolbar(c.rights, c.selected, c.search);
        SCOPED_TRACE(::testing::Message() << "rights " << c.rights << " selected " << c.selected << " search "
                                          << c.search);
        EXPECT_EQ(c.upload, bar.upload);
        EXPECT_EQ(c.create, bar.create);
        EXPECT_EQ(c.download, bar.download);
        EXPECT_EQ(c.more, bar.more);
        EXPECT_EQ(c.count, bar.searchCount);
    }
}

// The refusal takes both halves of the pair: an admin or manager who views may drop, and so may a
// member who edits or uploads. Empty roles also accept drops.
TEST(TeamSpaceRights, OnlyAMemberWhoViewsCannotDrop) {
    struct Case {
        const char* teamRole;
        const char* role;
        bool drops;
    } cases[] = {
        {"member", "viewer", false}, {"admin", "viewer", true}, {"member", "editor", true},
        {"manager", "viewer", true}, {"member", "uploader", true}, {"", "", true},
    };
    for (const Case& c : cases) {
        UserTeamSpaceNodeInfo space;
        space.teamRole = c.teamRole;
        space.role = c.role;
        EXPECT_EQ(c.drops, acceptsDrops(space)) << c.teamRole << "/" << c.role;
    }
}

// Each test starts with a window but no page, so that it can set up the cloud before the page
// first reads it.
class TeamSpacePageTest : public TeamSpacePageFixture {};

TEST_F(TeamSpacePageTest, TilesShowEachSpaceOfTheUserWithItsInternedContext) {
    const int64_t alpha = teamSpace("Alpha", account().id);
    const int64_t other = otherAccount("bea");
    const int64_t beta = teamSpace("Beta", other);
    join(beta, account().id, "viewer");
    // The owner is bea and the account does not join, so three spaces exist and two tiles are
    // expected.
    teamSpace("Gamma", other);  // not a member
    makePage();
    page_->init();

    // Alpha comes first both by name and by creation, so the order expected here fits either.
    ASSERT_EQ(2, spaceTiles()->GetCount());
    auto* first = dynamic_cast<TeamSpaceTileLayoutListContainerElement*>(spaceTiles()->GetItemAt(0));
    auto* second = dynamic_cast<TeamSpaceTileLayoutListContainerElement*>(spaceTiles()->GetItemAt(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(L"Alpha", text(first, L"teamSpace_name"));
    EXPECT_EQ(L"Beta", text(second, L"teamSpace_name"));
    EXPECT_EQ(L"Owner:bea", text(second, L"teamSpace_owner"));
    EXPECT_EQ(0u, text(second, L"teamSpace_memNum").find(L"Members:"));
    // Two members: bea as the owner and the account that joined. The number is looked for anywhere
    // in the text, which leaves its exact wording open.
    EXPECT_NE(std::wstring::npos, text(second, L"teamSpace_memNum").find(L"2"));
    EXPECT_FALSE(visible(L"teamSpace_noTeamSpace"));
    EXPECT_TRUE(visible(L"teamSpace_btngroup_level1"));
    EXPECT_FALSE(visible(L"teamSpace_btngroup_level2"));
    // The tiles are a history entry of their own, at index 0, so going back from a space has
    // somewhere to land.
    EXPECT_EQ(std::vector<int64_t>{TeamSpaceDirNode::kSpaceList}, historyIds());

    openTile(0);
    // Opening the space adds a second entry. Folder id 0 stands for the space's root, and the team
    // id tells which space it belongs to.
    ASSERT_EQ(2u, page_->history().size());
    const TeamSpaceDirNode& inside = page_->history()[1];
    EXPECT_EQ(0, inside.folderId);
    EXPECT_EQ(alpha, inside.space.teamId);
    // The cloud's interned context of the space, the one every other part gets.
    EXPECT_EQ(teamContext(alpha, L"Alpha"), inside.context);
    // The pause hook waits for a listing that is not held, so opening the space must end without
    // the loading frame.
    EXPECT_EQ(0, dialogs_->frames);
}

TEST_F(TeamSpacePageTest, AUserWithoutTeamSpacesSeesTheEmptyText) {
    makePage();
    page_->init();
    EXPECT_EQ(0, spaceTiles()->GetCount());
    // With no tile to show, the page puts up a text instead of an empty area.
    EXPECT_TRUE(visible(L"teamSpace_noTeamSpace"));
}

TEST_F(TeamSpacePageTest, AnOpenedSpaceListsItsFoldersAndTheBreadcrumbLeadsBack) {
    const int64_t alpha = teamSpace("Alpha", account().id);
    const int64_t docs = spaceFolder(alpha, 0, L"Docs");
    const int64_t drafts = spaceFolder(alpha, docs, L"Drafts");
    spaceFolder(alpha, 0, L"Photos");
    makePage();
    page_->init();
    openTile(0);
    // Drafts lies inside Docs, so the root lists just the two folders directly below it.
    EXPECT_EQ((std::vector<std::wstring>{L"Docs", L"Photos"}), names(list()));
    EXPECT_TRUE(visible(L"teamSpace_btngroup_level2"));
    EXPECT_EQ((std::vector<std::wstring>{L"teamSpace_groupMain_-2", L"teamSpace_groupMain_0"}), crumbs());

    // Jumps from the root straight to a folder two levels down, so the breadcrumb has to find
    // Docs, the parent in between, by itself.
    page_->openDirSelectName(teamContext(alpha, L""), drafts, L"");
    // Opened by id: no record, and the name comes from the cloud into the history.
    EXPECT_EQ(L"Drafts", page_->history().back().name);
    EXPECT_EQ((std::vector<std::wstring>{L"teamSpace_groupMain_-2", L"teamSpace_groupMain_0",
                                         L"teamSpace_groupMain_" + std::to_wstring(docs),
                                         L"teamSpace_groupMain_" + std::to_wstring(drafts)}),
              crumbs());

    // Keys with fewer than three parts, or not a click, do nothing.
    const size_t before = page_->history().size();
    send(L"groupMain_" + std::to_wstring(docs));
    send(L"groupMain_" + std::to_wstring(docs) + L"_dbclick");
    EXPECT_EQ(before, page_->history().size());

    // The key is the button's name without its teamSpace_ prefix, plus the action. The folder is
    // taken from the id in the middle part, and no sender is needed.
    send(L"groupMain_" + std::to_wstring(docs) + L"_click");
    EXPECT_EQ(docs, page_->history().back().folderId);
    EXPECT_EQ(L"Docs", page_->history().back().name);
    EXPECT_EQ(std::vector<std::wstring>{L"Drafts"}, names(list()));

    // The id -2 is the breadcrumb's first button, which leads out of the space; the breadcrumb
    // then shrinks to that one button.
    send(L"groupMain_-2_click");
    EXPECT_TRUE(page_->history().back().isSpaceList());
    EXPECT_EQ(1, spaceTiles()->GetCount());
    EXPECT_EQ(std::vector<std::wstring>{L"teamSpace_groupMain_-2"}, crumbs());
}

TEST_F(TeamSpacePageTest, BackAndForwardCheckTheFolderStillExists) {
    const int64_t alpha = teamSpace("Alpha", account().id);
    const int64_t docs = spaceFolder(alpha, 0, L"Docs");
    makePage();
    page_->init();
    send(L"back_click");  // from the first entry: nothing
    EXPECT_EQ(0u, page_->historyIndex());
    openTile(0);
    // The history now holds the tiles at 0, the space's root at 1 and Docs at 2, and the index
    // stands at 2.
    page_->openDirSelectId(teamContext(alpha, L""), docs, -1);
    send(L"back_click");
    EXPECT_EQ(1u, page_->historyIndex());
    send(L"next_click");
    EXPECT_EQ(2u, page_->historyIndex());
    send(L"next_click");  // from the last: nothing
    EXPECT_EQ(2u, page_->historyIndex());

    // Two steps back, from 2 to 0, so that the way forward crosses the root first and the deleted
    // folder second.
    send(L"back_click");
    send(L"back_click");
    EXPECT_EQ(0u, page_->historyIndex());
    PathRecord path = teamContext(alpha, L"")->getPathMgr()->makePath();
    path.id = docs;
    // Deleted through the cloud and not through the page, so the history still has its entry for
    // Docs.
    ASSERT_EQ(0, teamContext(alpha, L"")->getSyncFileSystemMgr()->deleteNode(path, 3));
    send(L"next_click");  // the space's root needs no check
    EXPECT_EQ(1u, page_->historyIndex());
    // Docs is gone, so the step to index 2 is refused: the index stays at 1 and the user gets one
    // message. That it is a single message also shows that the step to the root asked nothing.
    send(L"next_click");
    EXPECT_EQ(1u, page_->historyIndex());
    ASSERT_EQ(1u, dialogs_->asked.size());
    EXPECT_EQ(L"NoSuchDest", dialogs_->asked[0].textKey);
}

TEST_F(TeamSpacePageTest, RightsAndRolesDecideTheToolbarAndTheDrops) {
    const int64_t other = otherAccount("bea");
    const int64_t beta = teamSpace("Beta", other);
    // Joined as editor first, because the folder below is created through the account's own
    // context and needs the right to do so. The second join then makes the account a viewer before
    // the page reads any rights.
    join(beta, account().id, "editor");
    spaceFolder(beta, 0, L"Shared");
    join(beta, account().id, "viewer");
    makePage();
    page_->init();
    openTile(0);
    const int rights = page_->history().back().rights;
    // Masks out the three rights that change content; the others are left open here.
    EXPECT_EQ(0, rights & (kUpload | kEdit | kDelete));
    EXPECT_FALSE(visible(L"teamSpace_uploadFile"));
    EXPECT_FALSE(visible(L"teamSpace_createDir"));
    // The list follows acceptsDrops, which refuses a member who views.
    EXPECT_FALSE(list()->IsDropEnabled());
    list()->SelectItem(0);
    send(L"FilelistView_selectItemChanged", list());
    EXPECT_EQ(1u, page_->selection().size());
    // Compared with the rights word rather than with a fixed value, so the check holds whether or
    // not a viewer may download. What it pins is that button and right agree once a row is
    // selected.
    EXPECT_EQ((rights & kDownload) != 0, visible(L"teamSpace_downFile"));
    EXPECT_FALSE(visible(L"teamSpace_more"));
}

TEST_F(TeamSpacePageTest, TheOwnerMayDoEverythingAndUnknownSpacesStayOnTheTiles) {
    const int64_t alpha = teamSpace("Alpha", account().id);
    spaceFolder(alpha, 0, L"Docs");
    makePage();
    page_->init();
    // An id that belongs to no space of the user: the page must stay on the tiles and add no entry
    // for it.
    page_->openTeamSpace(alpha + 1000);
    EXPECT_TRUE(page_->history().back().isSpaceList());

    page_->openTeamSpace(alpha);
    EXPECT_EQ(0, page_->history().back().folderId);
    EXPECT_TRUE(list()->IsDropEnabled());
    EXPECT_TRUE(visible(L"teamSpace_uploadFile"));
    EXPECT_TRUE(visible(L"teamSpace_createDir"));
    // Upload and create act on the folder and show at once; download acts on a selection, and
    // nothing is selected yet.
    EXPECT_FALSE(visible(L"teamSpace_downFile"));
    list()->SelectItem(0);
    send(L"FilelistView_selectItemChanged", list());
    EXPECT_TRUE(visible(L"teamSpace_downFile"));
    EXPECT_TRUE(visible(L"teamSpace_more"));
    // The kit's menu sends the chosen item's index as wParam.
    DuiLib::TNotifyUI msg;
    msg.wParam = 3;
    // Different from wParam, so reading the wrong parameter would give 7 instead of 3.
    msg.lParam = 7;
    EXPECT_EQ(3, CGroupButtonUI::menuIndexOf(msg));
}

TEST_F(TeamSpacePageTest, PicturesOfTheTilesAndAFolder) {
    const std::string folder = ORVANE_SPACES_PICTURES;
    // Does nothing when the folder is already there, so repeated runs overwrite the pictures in
    // place.
    std::filesystem::create_directories(folder);
    const int64_t alpha = teamSpace("Product design", account().id);
    const int64_t other = otherAccount("bea");
    const int64_t beta = teamSpace("Sales 2027", other);
    join(beta, account().id, "editor");
    spaceFolder(alpha, 0, L"Drawings");
    spaceFolder(alpha, 0, L"Reviews");
    spaceFolder(alpha, 0, L"Specifications");
    makePage();
    page_->init();
    // The pictures are written for people to look at and are not compared with anything; the
    // checks fail only when one cannot be written.
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(hwnd(), folder + "/teamspaces_tiles.png"));
    openTile(0);
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(hwnd(), folder + "/teamspaces_folder.png"));
    // Switches the open folder from rows to tiles, so the third picture shows the same content in
    // the other view.
    send(L"largeIcon_selectchanged");
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(hwnd(), folder + "/teamspaces_folder_tiles.png"));
}


// A space of the user's with its folder "Docs", opened through the recording context.
class TeamSpaceListingTest : public TeamSpacePageFixture {
protected:
    // Leaves the page on Docs with its first page of files loaded. Docs is opened by id right from
    // the tiles, so the history holds two entries, the tiles and Docs.
    void openDocs(int files) {
        alpha_ = teamSpace("Alpha", account().id);
        docs_ = spaceFolder(alpha_, 0, L"Docs");
        spaceFiles(alpha_, docs_, files);
        makePage();
        page_->init();
        openRecorded(alpha_, docs_);
    }
    CTileLayoutListUI* tiles() { return find<CTileLayoutListUI>(L"teamSpace_tile_FilelistView"); }
    CCustomListUI* searchList() { return find<CCustomListUI>(L"teamSpace_SearchlistView"); }
    // Takes the entry at the index and not the last one, because the two differ after a step back.
    const TeamSpaceDirNode& shown() const { return page_->history()[page_->historyIndex()]; }
    // The scroll of a view to within 100 of its end, as the lists report it.
    void scrollNearTheEnd(const wchar_t* key, DuiLib::CControlUI* view) { send(key, view, 1000, 950); }
    // A missing and a hidden count both read as "<hidden>", so one comparison covers text and
    // visibility.
    std::wstring countLine() {
        auto* count = find(L"teamSpace_count");
        return count != nullptr && count->IsVisible() ? std::wstring(count->GetText().GetData()) : L"<hidden>";
    }
    DuiLib::CButtonUI* sortIcon(const wchar_t* name) { return find<DuiLib::CButtonUI>(name); }

    int64_t alpha_ = 0;
    int64_t docs_ = 0;
};

// The list loads 100 rows at a time, so 250 files come as 100, 200 and 250, the last page being
// half full. Tiles load 200 at a time and need one scroll for the remaining 50.
TEST_F(TeamSpaceListingTest, PagesAppendUntilTheTotalAndTilesTakeTwiceAsMany) {
    openDocs(250);
    EXPECT_EQ(100, list()->GetCount());
    scrollNearTheEnd(L"FilelistView_nextPage", list());
    EXPECT_EQ(200, list()->GetCount());
    // 1000 - 800 leaves 200 to the end, more than the 100 at which the next page is asked for;
    // 1000 - 950 leaves 50 and loads it.
    send(L"FilelistView_nextPage", list(), 1000, 800);  // not near the end yet
    EXPECT_EQ(200, list()->GetCount());
    scrollNearTheEnd(L"FilelistView_nextPage", list());
    EXPECT_EQ(250, list()->GetCount());
    EXPECT_EQ(250, page_->totalCount());

    // Switching the view lists the folder anew from the start, in pages of the tiles' size, and
    // empties the list that is no longer shown.
    send(L"largeIcon_selectchanged");
    EXPECT_FALSE(shown().listView);
    EXPECT_EQ(200, tiles()->GetCount());
    EXPECT_EQ(0, list()->GetCount());
    scrollNearTheEnd(L"tile_FilelistView_nextPage", tiles());
    EXPECT_EQ(250, tiles()->GetCount());
    // Kept so that the scroll below can be shown to change nothing: an unchanged offset means no
    // further page was asked for, which the tile count alone would not prove.
    const int64_t offset = page_->pageParam().offset;
    scrollNearTheEnd(L"tile_FilelistView_nextPage", tiles());  // offset + limit reached the total
    EXPECT_EQ(250, tiles()->GetCount());
    EXPECT_EQ(offset, page_->pageParam().offset);
}

TEST_F(TeamSpaceListingTest, SortingTogglesPerColumnAndTypeHidesEveryArrow) {
    openDocs(3);
    // The rows build on one another and must stay in this order: clicking the current column turns
    // its direction round, and a column clicked anew starts ascending.
    struct Case {
        const wchar_t* key;
        const char* field;
        const char* direction;
        // Null where the order of rows says nothing: the files share size, type and time, so only
        // sorting by name puts a known file first.
        const wchar_t* firstRow;
        bool name, size, time;  // arrows shown
    } cases[] = {
        {L"listHeaderItemName_click", "name", "desc", L"file 0002.txt", true, false, false},  // name was ascending
        {L"listHeaderItemName_click", "name", "asc", L"file 0000.txt", true, false, false},
        {L"listHeaderItemSize_click", "size", "asc", nullptr, false, true, false},
        {L"listHeaderItemSize_click", "size", "desc", nullptr, false, true, false},
        {L"listheaderitem_type_headerclick", "typeStr", "asc", nullptr, false, false, false},
        {L"listHeaderItemCtime_click", "mtime", "asc", nullptr, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " " << c.direction);
        send(c.key);
        // One order at a time: a new column replaces the last one instead of being added to it.
        ASSERT_EQ(1u, page_->pageParam().orders.size());
        EXPECT_EQ(c.field, page_->pageParam().orders.front().field);
        EXPECT_EQ(c.direction, page_->pageParam().orders.front().direction);
        EXPECT_EQ(c.name, sortIcon(L"teamSpace_listHeaderItemNameSortIcon")->IsVisible());
        EXPECT_EQ(c.size, sortIcon(L"teamSpace_listHeaderItemSizeSortIcon")->IsVisible());
        EXPECT_EQ(c.time, sortIcon(L"teamSpace_listHeaderItemCtimeSortIcon")->IsVisible());
        // With files 0000 to 0002, descending puts "file 0002.txt" on top and ascending "file
        // 0000.txt".
        if (c.firstRow != nullptr) {
            EXPECT_EQ(c.firstRow, names(list()).front());
        }
    }
}

TEST_F(TeamSpaceListingTest, ASearchCountsItsResultsAndSaysWhenOnlyAPageIsShown) {
    openDocs(150);
    // Lies beside Docs in the root and does not match "file", so it stays out of the searches and
    // shows up when the root is listed at the end.
    spaceFolder(alpha_, 0, L"Plans");
    find<CSearchTxtUI>(L"teamSpace_fileSearchtxt")->setSearchText(L"  file 000 ");
    send(L"fileSearch_click");
    // The blanks around the text are cut off, while the one inside stays.
    EXPECT_EQ(L"file 000", shown().keyword);
    // The search covers the whole space from its root, although Docs was the folder open when it
    // started.
    EXPECT_EQ(0, shown().folderId);
    // "file 000" matches files 0000 to 0009; from 0010 on the name reads "file 001" and falls out.
    EXPECT_EQ(10, searchList()->GetCount());
    EXPECT_EQ(L"Found 10 items", countLine());
    auto* first = dynamic_cast<CMyFileElementUI*>(searchList()->GetItemAt(0));
    ASSERT_NE(nullptr, first);
    DuiLib::CControlUI* path = first->FindSubControl(L"teamSpace_List_path");
    ASSERT_NE(nullptr, path);
    // Results come from different folders, so each row in the list view names the place where its
    // file lies.
    EXPECT_NE(std::wstring::npos, std::wstring(path->GetText().GetData()).find(L"Docs"));

    find<CSearchTxtUI>(L"teamSpace_fileSearchtxt")->setSearchText(L"file");
    // Return in the search box starts the same search as the button.
    send(L"fileSearchtxt_return");
    // 150 files match and one page of 100 is shown, so the count line gives both numbers.
    EXPECT_EQ(100, searchList()->GetCount());
    EXPECT_EQ(L"Found 150 items; only the first 100 are shown", countLine());
    scrollNearTheEnd(L"FilelistView_nextPage", searchList());  // no next page in a search
    EXPECT_EQ(100, searchList()->GetCount());

    // Blanks only: the root of the space.
    find<CSearchTxtUI>(L"teamSpace_fileSearchtxt")->setSearchText(L"   ");
    send(L"fileSearch_click");
    EXPECT_FALSE(shown().isSearch());
    // Both folders of the root, and not the files of Docs: leaving a search this way does not
    // return to the folder it was started from.
    EXPECT_EQ((std::vector<std::wstring>{L"Docs", L"Plans"}), names(list()));
    EXPECT_EQ(L"<hidden>", countLine());
}

TEST_F(TeamSpaceListingTest, ASearchListedAgainRunsBehindTheLoadingWindow) {
    openDocs(3);
    find<CSearchTxtUI>(L"teamSpace_fileSearchtxt")->setSearchText(L"file");
    send(L"fileSearch_click");  // the first listing: the loader thread
    ASSERT_EQ(3, searchList()->GetCount());
    EXPECT_EQ(0, dialogs_->loadingWindows);
    // Starts as false, so the check below also fails if the loading window never opens.
    bool busyMeanwhile = false;
    // Runs while the loading window is up, the one moment at which the page must report itself
    // busy.
    dialogs_->onLoadingWindow = [&] { busyMeanwhile = page_->isModalBusy(); };
    // Sorting lists the same search a second time, and this listing goes behind the loading
    // window.
    send(L"listHeaderItemName_click");
    EXPECT_EQ(1, dialogs_->loadingWindows);
    EXPECT_TRUE(busyMeanwhile);
    // The busy state has to end with the window, or the page would go on taking itself for
    // blocked.
    EXPECT_FALSE(page_->isModalBusy());
    EXPECT_EQ(3, searchList()->GetCount());
    EXPECT_EQ(3, page_->totalCount());
    // A folder listed again stays on the interface thread.
    send(L"clearsearchbtn_click", find(L"teamSpace_clearsearchbtn"));
    send(L"listHeaderItemName_click");
    // Still 1 from the search before: sorting the folder opened no second window.
    EXPECT_EQ(1, dialogs_->loadingWindows);
}

// The navigation's worker asks isCurDir while the page moves on (each view switch is a new
// history entry); the answer follows the folder shown and leaves searches out.
TEST_F(TeamSpaceListingTest, TheShownFolderCanBeAskedFromAnotherThreadWhileThePageMoves) {
    openDocs(3);
    // Read before the other thread starts, so that thread calls nothing but isCurDir while the
    // history changes.
    const int64_t owner = userIdOf(shown().context);
    askWhile([&] { page_->isCurDir(owner, docs_); },
             [&] {
                 // Ten rounds add twenty history entries, which gives the asking thread many
                 // chances to meet a history in the middle of a change.
                 for (int i = 0; i < 10; ++i) {
                     send(L"largeIcon_selectchanged");
                     send(L"filelist_selectchanged");
                 }
             });
    // Each of those entries is Docs again in one view or the other, so Docs is still the folder
    // shown.
    EXPECT_TRUE(page_->isCurDir(owner, docs_));
    find<CSearchTxtUI>(L"teamSpace_fileSearchtxt")->setSearchText(L"file");
    send(L"fileSearch_click");
    // The search's own entry has folder id 0, so comparing ids alone would take it for the space's
    // root.
    EXPECT_FALSE(page_->isCurDir(owner, 0));
    // One step back leaves the search for the last Docs entry, and the answer turns true again.
    send(L"back_click");
    EXPECT_TRUE(page_->isCurDir(owner, docs_));
}

TEST_F(TeamSpaceListingTest, ASearchInTileViewShowsTilesWithoutPaths) {
    openDocs(3);
    // Set before the search, which takes over the view of the folder it is started from.
    send(L"largeIcon_selectchanged");
    find<CSearchTxtUI>(L"teamSpace_fileSearchtxt")->setSearchText(L"file");
    send(L"fileSearch_click");
    EXPECT_TRUE(shown().isSearch());
    EXPECT_EQ(3, tiles()->GetCount());
    // In tile view the results go to the same tiles that show a folder, and the separate search
    // list stays empty.
    EXPECT_EQ(0, searchList()->GetCount());
}

TEST_F(TeamSpaceListingTest, SelectAllTakesEveryChildAlsoRowsNotShown) {
    openDocs(500);
    ASSERT_EQ(100, list()->GetCount());
    send(L"FilelistView_listselectall", list());
    // The page's selection covers the 400 files whose rows are not loaded, so an action on it
    // reaches the whole folder; the list itself can mark just its 100 rows.
    EXPECT_EQ(500u, page_->selection().size());
    EXPECT_EQ(100, list()->GetSelects().GetSize());
    // The last argument is wParam; 0 stands for the box being unticked and empties the selection.
    send(L"FilelistView_itemselectall", list(), 0);  // cleared
    EXPECT_TRUE(page_->selection().empty());
}

TEST_F(TeamSpaceListingTest, ASlowListingWaitsBehindTheLoadingFrame) {
    // Spelled out instead of calling openDocs, because the context has to be held before the
    // folder is opened through it.
    alpha_ = teamSpace("Alpha", account().id);
    docs_ = spaceFolder(alpha_, 0, L"Docs");
    spaceFiles(alpha_, docs_, 3);
    makePage();
    page_->init();
    recorded_ = std::make_unique<PageContext>(teamContext(alpha_, L""));
    // From here on the listing cannot finish by itself, and the pause hook sees the hold and
    // returns at once, so the delay runs out and the frame comes up.
    recorded_->files.hold();
    bool heldWhenShown = false;
    // Called once the frame is up. The release has to happen in here: the open below is still
    // waiting for this listing, so a release after it would come too late.
    dialogs_->onFrame = [&] {
        heldWhenShown = page_->isLoading() && page_->isModalBusy();
        page_->refreshCurDir();  // refreshes stay away while the frame is up
        recorded_->files.release();
    };
    // Clears what init may have added, so that the sum below belongs to this one open.
    dialogs_->paused = 0;
    page_->openDirSelectId(recorded_.get(), docs_, -1);
    EXPECT_EQ(1, dialogs_->frames);
    EXPECT_TRUE(heldWhenShown);
    // Fifty steps of 10 ms before the frame appears. The dialogs add them up, so the figure does
    // not depend on the speed of the machine.
    EXPECT_EQ(500, dialogs_->paused);  // the configured delay, in 10 ms steps
    // The open returned with the rows in place, so the frame did not cut the listing short.
    EXPECT_EQ(3, list()->GetCount());
    EXPECT_FALSE(page_->isModalBusy());
    EXPECT_FALSE(page_->isLoading());
}

TEST_F(TeamSpacePageTest, TheWebPageOpensOnlyAnHttpAddressThroughTheLauncher) {
    win32::RecordingLauncher launcher;
    // Replaces the launcher for the whole process, so the click is recorded and no browser starts.
    win32::setLauncher(&launcher);
    makePage();
    page_->init();
    send(L"look_click");
    // Put back before the first ASSERT, which would leave the test early with the process still
    // pointing at a local object.
    win32::resetLauncher();
    const auto requests = launcher.requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(win32::LaunchRequest::Kind::OpenUrl, requests[0].kind);
    ASSERT_EQ(1u, requests[0].arguments.size());
    const std::wstring& url = requests[0].arguments[0];
    // Checks the start alone, so http and https both pass; the text after << is there for the
    // failure message.
    EXPECT_EQ(0u, url.rfind(L"http", 0)) << std::string(url.begin(), url.end());
    // Nine is the length of "teamspace", so this compares the end of the address.
    EXPECT_EQ(L"teamspace", url.substr(url.size() - 9));
}

}  // namespace
}  // namespace Orvane::testing
