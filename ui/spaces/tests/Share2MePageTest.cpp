// The shared-with-me page: listings, history, toolbar, paging, sorting, thumbnails and the
// main window's ways in.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "foundation/UserConfig.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/stashwell/ThumbMgr.h"
#include "ui/spaces/tests/Share2MePageFixture.h"
#include "ui/toolkit/SearchTxt.h"

namespace Orvane::testing {
namespace {

// The ages of 30, 10 and 20 minutes differ from the order of creation, so the expected order can
// only come from the share time.
TEST_F(Share2MePageTest, TheRootListsSharesNewestFirstEachInItsOwnersSpace) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    share(plans, bob_, "viewer", 30);
    share(file(bob_, 0, L"budget.xlsx"), bob_, "viewer", 10);
    share(file(carol_, 0, L"report.docx"), carol_, "editor", 20);
    page_->init();

    EXPECT_EQ((std::vector<std::wstring>{L"budget.xlsx", L"report.docx", L"Plans"}), names());
    ASSERT_EQ(1u, page_->history().size());
    EXPECT_EQ(account().id, page_->history()[0].ownerId);
    // The root belongs to no sharing owner: its entry carries the signed-in user's id and no
    // rights, which is why the upload button is hidden below.
    EXPECT_EQ(0, page_->history()[0].rights);
    // The contexts are the cloud's own for each owner: one per owner, the same one every time.
    UserContext* bobs = UserContextMgr::getInstance()->createUserContext(ctx(), bob_, 4, L"bob");
    EXPECT_EQ(bobs, row(L"Plans")->userContext());
    EXPECT_EQ(bobs, row(L"budget.xlsx")->userContext());
    EXPECT_NE(bobs, row(L"report.docx")->userContext());
    EXPECT_EQ(bob_, row(L"Plans")->ownerId);
    EXPECT_TRUE(shown(L"share2Me_count"));
    EXPECT_FALSE(shown(L"share2Me_upload"));
}

TEST_F(Share2MePageTest, ASelectedRootRowOffersOnlyWhatTheCloudGrants) {
    struct Case {
        const char* role;
        bool removedAfterListing;
        bool download;
    } cases[] = {
        {"viewer", false, true},
        {"editor", false, true},
        {"lister", false, false},
        {"uploader", false, false},
        // The rights cannot be read any more: nothing is offered.
        {"viewer", true, false},
    };
    int n = 0;
    // Every round uses a new folder name and ends with its share removed, so the root lists just
    // the row under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + (c.removedAfterListing ? " removed" : ""));
        const std::wstring name = L"shared " + std::to_wstring(n++);
        const int64_t node = folder(bob_, 0, name);
        share(node, bob_, c.role);
        page_->init();
        // Done after init(), so the row is still on the page while the cloud no longer grants
        // anything on it. Leaving the share is still offered; downloading and saving are not.
        if (c.removedAfterListing) unshare(node);
        select(name.c_str());
        EXPECT_TRUE(shown(L"share2Me_exit"));
        EXPECT_FALSE(shown(L"share2Me_count"));
        EXPECT_EQ(c.download, shown(L"share2Me_download"));
        // At the root, saving goes with downloading for an editor as well. Inside a share an
        // editor can download but is not offered saving, as the next test's table shows.
        EXPECT_EQ(c.download, shown(L"share2Me_save"));
        EXPECT_FALSE(shown(L"share2Me_more"));
        if (!c.removedAfterListing) unshare(node);
    }
}

// Each role is checked twice: first with nothing selected, where the folder's own rights decide on
// upload, create and the count line, then with a file selected, where the row's buttons appear.
// The two states need separate checks because selecting changes the toolbar.
TEST_F(Share2MePageTest, InsideAShareTheToolbarFollowsTheFoldersRights) {
    struct Case {
        const char* role;
        bool upload, create, count, download, more, save, link;
    } cases[] = {
        {"editor", true, true, false, true, true, false, true},
        {"viewer", false, false, true, true, false, true, false},
        {"uploader", true, false, false, false, false, false, false},
        {"lister", false, false, true, false, false, false, false},
    };
    int n = 0;
    // In the table the count line shows just for the roles without upload, viewer and lister. An
    // uploader may upload but not create, and so gets neither the create button nor the count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        const std::wstring name = L"shared " + std::to_wstring(n++);
        const int64_t node = folder(bob_, 0, name);
        file(bob_, node, L"inside.txt");
        share(node, bob_, c.role);
        page_->init();
        open(name.c_str());
        ASSERT_EQ((std::vector<std::wstring>{L"inside.txt"}), names());
        EXPECT_EQ(c.upload, shown(L"share2Me_upload"));
        EXPECT_EQ(c.create, shown(L"share2Me_create"));
        EXPECT_EQ(c.count, shown(L"share2Me_count"));
        EXPECT_FALSE(shown(L"share2Me_exit"));
        EXPECT_FALSE(shown(L"share2Me_searchLayout"));
        if (c.count) {
            // Inside a share the count line also names the owner, so the text is searched for the
            // name and not compared whole.
            EXPECT_NE(std::wstring::npos, std::wstring(find(L"share2Me_count")->GetText().GetData()).find(L"bob"));
        }
        select(L"inside.txt");
        EXPECT_EQ(c.download, shown(L"share2Me_download"));
        EXPECT_EQ(c.more, shown(L"share2Me_more"));
        EXPECT_EQ(c.save, shown(L"share2Me_save"));
        EXPECT_EQ(c.link, shown(L"share2Me_share"));
        // Expected for all four roles, even the lister and the uploader, who get no other button
        // checked here for the selected file.
        EXPECT_TRUE(shown(L"share2Me_version"));
        unshare(node);
    }
}

TEST_F(Share2MePageTest, AnOwnersNameShowsAsItIsInTheCountLine) {
    tomrel::cloud::AccountRecord ann;
    // The display name looks like the labels' own font markup. If it went into the line unescaped,
    // StripMarkup would take "{f 30}" for a tag and leave just "Ann", and the search below would
    // fail.
    ASSERT_EQ(0, store_->createAccount("ann", "{f 30}Ann", "ann password", ann));
    const int64_t node = folder(ann.id, 0, L"Plans");
    share(node, ann.id, "viewer");
    page_->init();
    open(L"Plans");
    ASSERT_TRUE(shown(L"share2Me_count"));
    const DuiLib::CDuiString line = find(L"share2Me_count")->GetText();
    EXPECT_NE(std::wstring::npos, std::wstring(DuiLib::CTextMetrics::StripMarkup(line).GetData()).find(L"{f 30}Ann"));
}

// The share grants the editor role throughout, so a missing upload button can only come from the
// "computer" mark on the folder. The test enters and leaves that folder by opening, back, next and
// the path bar, because each way must work the buttons out again.
TEST_F(Share2MePageTest, AWholeMachineBackupTakesNoUploadsWhateverTheRights) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    const int64_t backup = folder(bob_, plans, L"My computer", L"computer");
    folder(bob_, backup, L"C");
    share(plans, bob_, "editor");
    page_->init();
    open(L"Plans");
    open(L"My computer");
    ASSERT_EQ(backup, shownEntry().folderId);
    EXPECT_FALSE(shown(L"share2Me_upload"));
    EXPECT_FALSE(shown(L"share2Me_create"));
    send(L"back_click");  // the folder above is an ordinary one again
    EXPECT_TRUE(shown(L"share2Me_upload"));
    EXPECT_TRUE(shown(L"share2Me_create"));
    send(L"next_click");
    EXPECT_FALSE(shown(L"share2Me_upload"));
    // The mark counts for the marked folder alone: C lies inside it but was created without one,
    // so uploads are offered again.
    open(L"C");
    EXPECT_TRUE(shown(L"share2Me_upload"));
    send(L"back_click");  // into the backup again, from below
    EXPECT_FALSE(shown(L"share2Me_create"));
    // The node id is part of the key, so this is a click on Plans in the path bar, straight from
    // the backup to the folder above.
    send(L"groupMain_" + std::to_wstring(plans) + L"_click");
    EXPECT_TRUE(shown(L"share2Me_upload"));
}

TEST_F(Share2MePageTest, HistoryFollowsFoldersViewsAndSearches) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    const int64_t drafts = folder(bob_, plans, L"Drafts");
    file(bob_, drafts, L"draft.txt");
    share(plans, bob_, "viewer", 5);
    share(file(carol_, 0, L"report.docx"), carol_, "viewer");
    page_->init();
    send(L"back_click");  // at the first entry: nothing
    EXPECT_EQ(0u, page_->historyIndex());

    open(L"Plans");
    open(L"Drafts");
    EXPECT_EQ((std::vector<std::wstring>{L"draft.txt"}), names());
    // The root, Plans and Drafts, at indexes 0, 1 and 2.
    ASSERT_EQ(3u, page_->history().size());
    const ShareDirNode& inside = page_->history()[2];
    EXPECT_EQ(drafts, inside.folderId);
    EXPECT_EQ(bob_, inside.ownerId);
    // The path holds the folders above the entry and not the entry itself: the root as node 0,
    // then Plans. Drafts is known by folderId alone.
    ASSERT_EQ(2u, inside.path.size());
    EXPECT_EQ(0, inside.path[0].nodeId);
    EXPECT_EQ(plans, inside.path[1].nodeId);
    EXPECT_NE(0, inside.rights & SyncFileSystemMgr::kRightDownload);

    send(L"next_click");  // at the last entry: nothing
    EXPECT_EQ(2u, page_->historyIndex());
    // Two steps back go from index 2 to 0. The entries ahead are kept, which is what lets
    // next_click return to Plans afterwards.
    send(L"back_click");
    send(L"back_click");
    EXPECT_EQ((std::vector<std::wstring>{L"report.docx", L"Plans"}), names());
    EXPECT_TRUE(shown(L"share2Me_searchLayout"));
    send(L"next_click");
    EXPECT_EQ((std::vector<std::wstring>{L"Drafts"}), names());

    // The path bar goes back to the root as a new entry, in place of the entries after Plans.
    send(L"groupMain_0_click");
    // Three again, though an entry was added: from Plans at index 1, Drafts is dropped and the new
    // root takes its place at index 2.
    ASSERT_EQ(3u, page_->history().size());
    EXPECT_EQ(0, page_->history().back().folderId);

    // A view switch is an entry of its own; back returns to the list.
    send(L"tabloidOpt_selectchanged");
    EXPECT_EQ(4u, page_->history().size());
    EXPECT_FALSE(page_->history().back().listView);
    // Tiles ask for twice the list's page, so 200 here stands for a list page of 100.
    EXPECT_EQ(200, page_->pageParam().limit);
    send(L"back_click");
    EXPECT_TRUE(page_->history()[page_->historyIndex()].listView);

    // A search, then blanks only: trimmed to empty, all shares again as a new entry.
    find<CSearchTxtUI>(L"share2Me_searchtxt")->setSearchText(L"rep");
    send(L"searchbtn_click");
    EXPECT_EQ((std::vector<std::wstring>{L"report.docx"}), names());
    // Read after the search, so that the difference of one below counts the entry made by the
    // blanks and nothing else.
    const size_t searched = page_->history().size();
    find<CSearchTxtUI>(L"share2Me_searchtxt")->setSearchText(L"   ");
    send(L"searchtxt_return");
    EXPECT_EQ(searched + 1, page_->history().size());
    EXPECT_EQ(L"", page_->history().back().keyword);
    EXPECT_EQ(2u, names().size());
}

TEST_F(Share2MePageTest, NextPagesAppendNearTheEndOnlyAndNeverDuringASearch) {
    // With a page of two, the five files need three pages, at offsets 0, 2 and 4. This must be set
    // before init() loads the first page.
    setUserConfigInt(L"SETTINGS", L"PageLimit", 2);
    // File i was shared i minutes ago, so newest first is also the order of the names and each
    // page's content is known.
    for (int i = 0; i < 5; ++i) share(file(bob_, 0, L"f" + std::to_wstring(i) + L".txt"), bob_, "viewer", i);
    page_->init();
    EXPECT_EQ((Strings{L"f0.txt", L"f1.txt"}), names());
    // The two numbers are the scroll range and the position. 500 - 399 leaves 101, one too many,
    // while 500 - 400 leaves exactly 100 and loads the next page.
    send(L"List_nextPage", list(), 500, 399);  // more than 100 from the end
    EXPECT_EQ(2u, names().size());
    send(L"List_nextPage", list(), 500, 400);
    EXPECT_EQ((Strings{L"f0.txt", L"f1.txt", L"f2.txt", L"f3.txt"}), names());
    // The offset is where the last page loaded begins, not the number of rows shown: four rows are
    // listed, and the second page started at 2.
    EXPECT_EQ(2, page_->pageParam().offset);
    send(L"List_nextPage", list(), 500, 500);
    EXPECT_EQ(5u, names().size());
    send(L"List_nextPage", list(), 500, 500);  // everything is shown
    EXPECT_EQ(5u, names().size());
    // The request at the end changed nothing: with all five rows shown the offset stays at the
    // last page's start and does not move on to 6.
    EXPECT_EQ(4, page_->pageParam().offset);

    find<CSearchTxtUI>(L"share2Me_searchtxt")->setSearchText(L"f");
    send(L"searchbtn_click");
    // All five names contain "f", yet the search shows one page of two. The scroll to the very end
    // that follows adds nothing, and the offset stays at 0.
    EXPECT_EQ(2u, names().size());
    send(L"List_nextPage", list(), 500, 500);
    EXPECT_EQ(2u, names().size());
    EXPECT_EQ(0, page_->pageParam().offset);

    // Tiles ask for twice as many.
    send(L"clearsearchbtn_click");
    send(L"tabloidOpt_selectchanged");
    // Twice the limit of two, so four of the five shares are listed after the search is cleared.
    EXPECT_EQ(4u, names().size());
}

TEST_F(Share2MePageTest, SelectAllTakesEveryRowOfTheFolderNotOnlyThePageShown) {
    setUserConfigInt(L"SETTINGS", L"PageLimit", 2);
    const int64_t plans = folder(bob_, 0, L"Plans");
    std::set<int64_t> all;
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) all.insert(file(bob_, plans, name));
    share(plans, bob_, "viewer");
    page_->init();
    open(L"Plans");
    ASSERT_EQ(2u, names().size());
    // The page has loaded two of the three files. The selection must still hold all three ids, so
    // it cannot be built from the rows on show.
    send(L"List_listselectall", list());
    std::set<int64_t> selected;
    for (const auto& entry : page_->selection()) {
        selected.insert(entry.first);
        // The file without a row needs its parent and the owner's context too, because nothing in
        // the view could supply them later.
        EXPECT_EQ(plans, entry.second.fileData.parentId);
        EXPECT_EQ(shownEntry().userContext, entry.second.userContext);
    }
    EXPECT_EQ(all, selected);
    // The list control can mark only the rows it has, so its own count is two while the page's
    // selection holds three.
    EXPECT_EQ(2, list()->GetSelects().GetSize());
    send(L"List_itemselectall", list(), 0);  // cleared
    EXPECT_TRUE(page_->selection().empty());
}

TEST_F(Share2MePageTest, TheClearButtonShowsWithATextAndClearingListsAllSharesAgain) {
    share(file(bob_, 0, L"budget.xlsx"), bob_, "viewer", 10);
    share(file(carol_, 0, L"report.docx"), carol_, "viewer", 20);
    page_->init();
    auto* box = find<CSearchTxtUI>(L"share2Me_searchtxt");
    box->setSearchText(L"rep");
    // Typing changes the button alone; the shares are searched when Return is sent below.
    send(L"searchtxt_textchanged", box);
    EXPECT_TRUE(shown(L"share2Me_clearsearchbtn"));
    send(L"searchtxt_return");
    EXPECT_EQ((Strings{L"report.docx"}), names());
    // The number of hits sits in font markup inside the line, so the tags are part of the text
    // searched for. One share matches "rep".
    EXPECT_NE(std::wstring::npos, std::wstring(find(L"share2Me_count")->GetText().GetData()).find(L"{f 12}1{/f}"));
    send(L"clearsearchbtn_click");
    EXPECT_FALSE(shown(L"share2Me_clearsearchbtn"));
    EXPECT_EQ(L"", std::wstring(box->GetText().GetData()));
    EXPECT_EQ(L"", shownEntry().keyword);
    // The opening root, the search and the cleared list make three entries. The change of text
    // added none.
    EXPECT_EQ(3u, page_->history().size());
    EXPECT_EQ(2u, names().size());
    // The button follows the text both ways: a change to an empty box hides it, without the clear
    // button being clicked.
    box->setSearchText(L"");
    send(L"searchtxt_textchanged", box);
    EXPECT_FALSE(shown(L"share2Me_clearsearchbtn"));
}

TEST_F(Share2MePageTest, SortArrowsFlipAndOnlyTheChosenColumnShowsOne) {
    // Names, owners, sizes and ages are chosen so that each column gives its own ascending order:
    // a b c by name, b a c by owner, a c b by size and b c a by time. Sorting by the wrong column
    // therefore shows in the names.
    share(file(bob_, 0, L"b.txt", 3), bob_, "viewer", 30);
    share(file(carol_, 0, L"a.txt", 1), carol_, "viewer", 10);
    const int64_t dave = otherAccount("dave");
    share(file(dave, 0, L"c.txt", 2), dave, "viewer", 20);
    page_->init();
    const wchar_t* icons[] = {L"share2Me_listHeaderItemNameSortIcon", L"share2Me_listHeaderItemOwnerSortIcon",
                              L"share2Me_listHeaderItemSizeSortIcon", L"share2Me_listHeaderItemTimeSortIcon"};
    struct Case {
        const wchar_t* key;
        int icon;
        const char* direction;
        Strings names;
    } cases[] = {
        {nullptr, 3, "desc", {L"a.txt", L"c.txt", L"b.txt"}},  // as the page opens
        {L"listheaderitem_name_headerclick", 0, "asc", {L"a.txt", L"b.txt", L"c.txt"}},
        {L"listHeaderItemNameSortIcon_click", 0, "desc", {L"c.txt", L"b.txt", L"a.txt"}},
        {L"listHeaderItemName_click", 0, "asc", {L"a.txt", L"b.txt", L"c.txt"}},
        {L"listheaderitem_size_headerclick", 2, "asc", {L"a.txt", L"c.txt", L"b.txt"}},
        {L"listheaderitem_owner_headerclick", 1, "asc", {L"b.txt", L"a.txt", L"c.txt"}},
        {L"listHeaderItemOwnerSortIcon_click", 1, "desc", {L"c.txt", L"a.txt", L"b.txt"}},
        // The time arrow was hidden meanwhile: it starts again from the oldest.
        {L"listheaderitem_time_headerclick", 3, "asc", {L"b.txt", L"c.txt", L"a.txt"}},
    };
    // The cases form one sequence and each starts from the state the last one left. A click on the
    // column whose arrow is visible flips it, on header, label or arrow alike; a column whose
    // arrow is hidden starts ascending. A case moved or removed changes what the later ones should
    // expect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key == nullptr ? L"init" : c.key);
        if (c.key != nullptr) send(c.key);
        // The chosen column replaces the former one and is not added as a second order.
        ASSERT_EQ(1u, page_->pageParam().orders.size());
        EXPECT_EQ(c.direction, page_->pageParam().orders.front().direction);
        const std::string arrow = std::string("ic_tab_head_arrow") + (c.direction == std::string("asc") ? "up" : "down");
        for (int i = 0; i < 4; ++i) {
            auto* icon = find<DuiLib::CButtonUI>(icons[i]);
            EXPECT_EQ(i == c.icon, icon->IsVisible()) << i;
        }
        const std::wstring image = find<DuiLib::CButtonUI>(icons[c.icon])->GetNormalImage();
        EXPECT_NE(std::wstring::npos, image.find(std::wstring(arrow.begin(), arrow.end()))) << image;
        EXPECT_EQ(c.names, names());
        // Size minus index is 1 exactly when the entry shown is the last one, so this holds
        // whether or not sorting adds an entry.
        EXPECT_EQ(1u, page_->history().size() - page_->historyIndex());
    }
}

// Thumbnails by script: the cached ones by node, the finished ones by key.
class ScriptedThumbs : public ThumbMgr {
public:
    // Each request is noted as owner, node and size joined by underscores, the same form the test
    // uses for its keys. An empty path means the picture is not cached, and the row is then left
    // waiting.
    std::wstring getThumbPath(int64_t userId, int64_t nodeId, int size) override {
        asked.push_back(std::to_string(userId) + "_" + std::to_string(nodeId) + "_" + std::to_string(size));
        auto found = cached.find(nodeId);
        return found != cached.end() ? found->second : std::wstring();
    }
    // An empty answer stands for a picture that is not finished yet.
    std::string requestThumb(const std::string& key) override {
        auto found = finished.find(key);
        return found != finished.end() ? found->second : std::string();
    }
    void waitIdle() override {}

    std::map<int64_t, std::wstring> cached;
    std::map<std::string, std::string> finished;
    std::vector<std::string> asked;
};

TEST_F(Share2MePageTest, ImageRowsWaitForTheirThumbnailUnderTheOwnersKey) {
    ScriptedThumbs thumbs;
    // Replaces the page made in SetUp, which has no thumbnail source. It has to come before
    // init(), as the rows ask for their pictures while being listed.
    makePage(&thumbs);
    const int64_t photo = file(bob_, 0, L"photo.jpg");
    const int64_t cachedPhoto = file(bob_, 0, L"old.png");
    share(photo, bob_, "viewer", 10);
    share(cachedPhoto, bob_, "viewer", 20);
    share(file(bob_, 0, L"notes.txt"), bob_, "viewer", 30);
    thumbs.cached[cachedPhoto] = L"C:\\thumbs\\old.png";
    page_->init();
    // The last part of the key is 0 for the list's small picture and 1 for the tile's large one.
    // The first part is the owner's id, not the signed-in user's.
    const std::string small = std::to_string(bob_) + "_" + std::to_string(photo) + "_0";
    const std::string large = std::to_string(bob_) + "_" + std::to_string(photo) + "_1";
    // The order is that of the listing, 10 minutes before 20, with one request for each picture.
    EXPECT_EQ((std::vector<std::string>{small, std::to_string(bob_) + "_" + std::to_string(cachedPhoto) + "_0"}),
              thumbs.asked);  // no picture asked for the text file
    auto icon = [this](const wchar_t* name) {
        auto* button = dynamic_cast<DuiLib::CButtonUI*>(row(name)->FindSubControl(L"share2Me_fileicon"));
        return std::wstring(button->GetNormalImage());
    };
    EXPECT_EQ(L"C:\\thumbs\\old.png", icon(L"old.png"));
    EXPECT_TRUE(row(L"photo.jpg")->waitingThumbnail);
    EXPECT_FALSE(row(L"old.png")->waitingThumbnail);

    thumbs.finished[small] = "C:\\thumbs\\photo small.png";
    thumbs.finished[large] = "C:\\thumbs\\photo large.png";
    // Both pictures are finished by now, so the refusal comes from the key: the list's row waits
    // for the one ending in 0.
    EXPECT_FALSE(page_->updateThumbnail(large));  // a tile's key while the list is shown
    EXPECT_TRUE(page_->updateThumbnail(small));
    EXPECT_EQ(L"C:\\thumbs\\photo small.png", icon(L"photo.jpg"));
    EXPECT_FALSE(row(L"photo.jpg")->waitingThumbnail);
    EXPECT_FALSE(page_->updateThumbnail(small));  // taken already

    send(L"tabloidOpt_selectchanged");
    // The tile waits anew although the list's row had its picture, because the tile needs the
    // large one and the cache still has no entry for this node.
    ASSERT_TRUE(row(L"photo.jpg")->waitingThumbnail);
    EXPECT_FALSE(page_->updateThumbnail(small));
    EXPECT_TRUE(page_->updateThumbnail(large));
    EXPECT_EQ(L"C:\\thumbs\\photo large.png",
              std::wstring(row(L"photo.jpg")->FindSubControl(L"share2Me_icon")->GetBkImage()));
}

TEST_F(Share2MePageTest, TheMainWindowsWaysInGoToTheRootThenSelectOrOpen) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    file(bob_, plans, L"inside.txt");
    share(plans, bob_, "viewer", 30);
    const int64_t budget = file(bob_, 0, L"budget.xlsx");
    share(budget, bob_, "viewer", 10);
    const int64_t report = file(carol_, 0, L"report.docx");
    share(report, carol_, "viewer", 20);
    page_->init();
    open(L"Plans");
    // The user chose the tiles inside the share.
    find<DuiLib::COptionUI>(L"share2Me_tabloidOpt")->Selected(true, false);
    // send() runs only the page's handler, so the tile option was selected by hand first.
    // Otherwise the check of the tab further down would not start from a real choice of tiles.
    send(L"tabloidOpt_selectchanged");
    const size_t entries = page_->history().size();

    // With neither a folder nor a name there is nowhere to go, so no entry is added and the tiles
    // stay.
    page_->openDirSelectName(0, L"");  // nothing at all
    EXPECT_EQ(entries, page_->history().size());
    EXPECT_FALSE(shownEntry().listView);

    // The owner and the node must match together. The report is listed, but under carol, so the
    // page goes to the root in list view and selects nothing, hence -1.
    page_->openDirSelectId(bob_, report);  // not bob's: only the root is shown
    EXPECT_TRUE(shownEntry().isRoot());
    EXPECT_TRUE(shownEntry().listView);
    EXPECT_EQ(-1, list()->GetCurSel());

    page_->openDirSelectId(carol_, report);
    EXPECT_EQ(list()->GetItemIndex(row(L"report.docx")), list()->GetCurSel());
    // The selection notification is delivered by hand, as send() is the tests' only route to the
    // page's handlers; the page's own selection is read after it.
    send(L"List_selectItemChanged", list());
    // The list stays on show, whatever view was chosen before.
    EXPECT_EQ(0, find<DuiLib::CTabLayoutUI>(L"share2Me_listTab")->GetCurSel());
    EXPECT_EQ(1u, page_->selection().count(report));

    page_->openDirSelectName(0, L"Plans");  // a folder by name is selected, never opened
    EXPECT_TRUE(shownEntry().isRoot());
    EXPECT_EQ(list()->GetItemIndex(row(L"Plans")), list()->GetCurSel());

    // By id a folder is opened, unlike the call by name above. The path then holds just the root,
    // because the way in starts from there and not from the folder shown before.
    page_->openDirSelectId(bob_, plans);
    EXPECT_EQ(plans, shownEntry().folderId);
    EXPECT_EQ(bob_, shownEntry().ownerId);
    ASSERT_EQ(1u, shownEntry().path.size());
    EXPECT_EQ(0, shownEntry().path[0].nodeId);
    EXPECT_EQ((Strings{L"inside.txt"}), names());
    EXPECT_TRUE(page_->isCurDir(bob_, plans));
}

// The navigation's worker asks isCurDir while the page moves on (each view switch is a new
// history entry); the answer follows the folder shown.
TEST_F(Share2MePageTest, TheShownFolderCanBeAskedFromAnotherThreadWhileThePageMoves) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    share(plans, bob_, "viewer", 30);
    page_->init();
    // The answer is ignored while the page moves, since it depends on the moment of asking. What
    // counts here is that the two can run together; the value is checked once the moves are over.
    askWhile([&] { page_->isCurDir(bob_, plans); },
             [&] {
                 open(L"Plans");
                 // Ten rounds of tiles and back to the list add twenty entries, so the history
                 // keeps growing while it is being asked about. The last switch leaves the page on
                 // Plans.
                 for (int i = 0; i < 10; ++i) {
                     send(L"tabloidOpt_selectchanged");
                     send(L"listOpt_selectchanged");
                 }
             });
    EXPECT_TRUE(page_->isCurDir(bob_, plans));
    send(L"groupMain_0_click");  // the root, through the path bar
    EXPECT_FALSE(page_->isCurDir(bob_, plans));
}

TEST_F(Share2MePageTest, PicturesOfTheRootAndInsideAShare) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    file(bob_, plans, L"budget.xlsx");
    folder(bob_, plans, L"Drafts");
    share(plans, bob_, "viewer", 30);
    share(file(carol_, 0, L"report.docx"), carol_, "editor", 10);
    page_->init();
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd(), "share2me_root"));
    open(L"Plans");
    // A row is selected so that the picture also holds the buttons a viewer gets for a file, and
    // not just the count line.
    select(L"budget.xlsx");
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd(), "share2me_inside"));
    // Selected by hand so that the option is drawn as chosen in the picture; the notification
    // alone changes only what the page shows.
    find<DuiLib::COptionUI>(L"share2Me_tabloidOpt")->Selected(true, false);
    send(L"tabloidOpt_selectchanged");
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd(), "share2me_inside_tiles"));
}

}  // namespace
}  // namespace Orvane::testing
