// The shared-with-me page over the embedded cloud, in a window of its own skin: shares that
// other accounts give the signed-in user, written straight into the cloud's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/duilib/UITabLayout.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/win32/DriveTable.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/ShareTable.h"
#include "ui/spaces/Share2MeMgrImpl.h"
#include "ui/spaces/tests/MyFilePageFixture.h"
#include "ui/spaces/tests/SpacesCloudFixture.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/ShareElements.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

namespace Orvane::testing {
namespace {

using tomrel::cloud::NodeRow;
using tomrel::cloud::NodeTable;
using tomrel::cloud::ShareRow;
using tomrel::cloud::ShareTable;

class Share2MePageTest : public SpacesCloudFixture {
protected:
    void SetUp() override {
        SpacesCloudFixture::SetUp();
        if (HasFatalFailure()) return;
        bob_ = otherAccount("bob");
        carol_ = otherAccount("carol");
        window_ = driver_.BuildWindow(
            L"<Window size=\"960,600\"><VerticalLayout><Include source=\"share2MePage.xml\"/></VerticalLayout></Window>",
            L"Share2MePageTest", L"skin\\en\\", DialogBuilderCallbackImpl::getInstance());
        ASSERT_TRUE(window_);
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        page_ = std::make_unique<Share2MeMgrImpl>(ctx(), pm(), std::move(dialogs));
    }
    void TearDown() override {
        page_.reset();
        window_.reset();
        ProxyMgr::releaseInstances();
        SpacesCloudFixture::TearDown();
    }

    DuiLib::CPaintManagerUI* pm() { return DuiLib::CUITestDriver::ManagerOf(window_->GetHWND()); }
    template <class T = DuiLib::CControlUI>
    T* find(const wchar_t* name) {
        return dynamic_cast<T*>(DuiLib::CUITestDriver::Find(window_->GetHWND(), name));
    }
    CCustomListUI* list() { return find<CCustomListUI>(L"share2Me_List"); }
    bool shown(const wchar_t* name) {
        auto* control = find(name);
        return control != nullptr && control->IsVisible();
    }

    int64_t folder(int64_t owner, int64_t parent, const std::wstring& name) {
        NodeRow row;
        row.ownerId = owner;
        row.parentId = parent;
        row.name = name;
        row.type = 0;
        EXPECT_EQ(0, NodeTable(store_).createFolder(row, false));
        return row.id;
    }
    int64_t file(int64_t owner, int64_t parent, const std::wstring& name) {
        NodeRow row;
        EXPECT_EQ(0, NodeTable(store_).addFileVersion(owner, parent, name, 42, store_->newBlobId(), 0, row));
        return row.id;
    }
    void share(int64_t node, int64_t owner, const char* role, int64_t minutesAgo = 0) {
        ShareRow row;
        row.nodeId = node;
        row.ownerId = owner;
        row.sharerId = owner;
        row.memberType = tomrel::cloud::kMemberUser;
        row.memberId = account().id;
        row.role = role;
        row.created = tomrel::cloud::CloudStore::now() - minutesAgo * 600000000LL;
        std::vector<ShareRow> added;
        ASSERT_EQ(0, ShareTable(store_).putMembers({row}, added));
    }
    void unshare(int64_t node) { ASSERT_EQ(0, ShareTable(store_).removeMember(node, tomrel::cloud::kMemberUser, account().id)); }

    void send(const std::wstring& key, DuiLib::CControlUI* sender = nullptr, WPARAM wParam = 0, LPARAM lParam = 0) {
        DuiLib::TNotifyUI msg;
        msg.pSender = sender;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.sType = key.substr(key.rfind(L'_') + 1).c_str();
        page_->executeFunc(key, msg);
    }
    std::vector<std::wstring> names() {
        std::vector<std::wstring> all;
        for (int i = 0; i < list()->GetCount(); ++i) {
            if (auto* row = dynamic_cast<CShare2MeElementUI*>(list()->GetItemAt(i))) all.push_back(row->node().name);
        }
        return all;
    }
    CShare2MeElementUI* row(const std::wstring& name) {
        for (int i = 0; i < list()->GetCount(); ++i) {
            auto* item = dynamic_cast<CShare2MeElementUI*>(list()->GetItemAt(i));
            if (item != nullptr && item->node().name == name) return item;
        }
        return nullptr;
    }
    // Selects the list rows from one name to another, as a click and a Shift click would.
    void select(const wchar_t* from, const wchar_t* to = nullptr) {
        ASSERT_NE(nullptr, row(from)) << from;
        list()->SelectItem(list()->GetItemIndex(row(from)));
        if (to != nullptr) {
            ASSERT_NE(nullptr, row(to)) << to;
            list()->SelectRange(list()->GetItemIndex(row(to)));
        }
        send(L"List_selectItemChanged", list());
    }
    void open(const wchar_t* name) {
        CShare2MeElementUI* item = row(name);
        ASSERT_NE(nullptr, item) << name;
        send(L"listItem_itemdbclick", item);
    }
    std::vector<std::wstring> noticeKeys() const {
        std::vector<std::wstring> keys;
        for (const auto& notice : dialogs_->notices) keys.push_back(notice.key);
        return keys;
    }

    int64_t bob_ = 0;
    int64_t carol_ = 0;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<Share2MeMgrImpl> page_;
};

TEST_F(Share2MePageTest, TheRootListsSharesNewestFirstEachInItsOwnersSpace) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    share(plans, bob_, "viewer", 30);
    share(file(bob_, 0, L"budget.xlsx"), bob_, "viewer", 10);
    share(file(carol_, 0, L"report.docx"), carol_, "editor", 20);
    page_->init();

    EXPECT_EQ((std::vector<std::wstring>{L"budget.xlsx", L"report.docx", L"Plans"}), names());
    ASSERT_EQ(1u, page_->history().size());
    EXPECT_EQ(account().id, page_->history()[0].ownerId);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + (c.removedAfterListing ? " removed" : ""));
        const std::wstring name = L"shared " + std::to_wstring(n++);
        const int64_t node = folder(bob_, 0, name);
        share(node, bob_, c.role);
        page_->init();
        if (c.removedAfterListing) unshare(node);
        select(name.c_str());
        EXPECT_TRUE(shown(L"share2Me_exit"));
        EXPECT_FALSE(shown(L"share2Me_count"));
        EXPECT_EQ(c.download, shown(L"share2Me_download"));
        EXPECT_EQ(c.download, shown(L"share2Me_save"));
        EXPECT_FALSE(shown(L"share2Me_more"));
        if (!c.removedAfterListing) unshare(node);
    }
}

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
            EXPECT_NE(std::wstring::npos, std::wstring(find(L"share2Me_count")->GetText().GetData()).find(L"bob"));
        }
        select(L"inside.txt");
        EXPECT_EQ(c.download, shown(L"share2Me_download"));
        EXPECT_EQ(c.more, shown(L"share2Me_more"));
        EXPECT_EQ(c.save, shown(L"share2Me_save"));
        EXPECT_EQ(c.link, shown(L"share2Me_share"));
        EXPECT_TRUE(shown(L"share2Me_version"));
        unshare(node);
    }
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
    ASSERT_EQ(3u, page_->history().size());
    const ShareDirNode& inside = page_->history()[2];
    EXPECT_EQ(drafts, inside.folderId);
    EXPECT_EQ(bob_, inside.ownerId);
    ASSERT_EQ(2u, inside.path.size());
    EXPECT_EQ(0, inside.path[0].nodeId);
    EXPECT_EQ(plans, inside.path[1].nodeId);
    EXPECT_NE(0, inside.rights & SyncFileSystemMgr::kRightDownload);

    send(L"next_click");  // at the last entry: nothing
    EXPECT_EQ(2u, page_->historyIndex());
    send(L"back_click");
    send(L"back_click");
    EXPECT_EQ((std::vector<std::wstring>{L"report.docx", L"Plans"}), names());
    EXPECT_TRUE(shown(L"share2Me_searchLayout"));
    send(L"next_click");
    EXPECT_EQ((std::vector<std::wstring>{L"Drafts"}), names());

    // The path bar goes back to the root as a new entry, in place of the entries after Plans.
    send(L"groupMain_0_click");
    ASSERT_EQ(3u, page_->history().size());
    EXPECT_EQ(0, page_->history().back().folderId);

    // A view switch is an entry of its own; back returns to the list.
    send(L"tabloidOpt_selectchanged");
    EXPECT_EQ(4u, page_->history().size());
    EXPECT_FALSE(page_->history().back().listView);
    EXPECT_EQ(200, page_->pageParam().limit);
    send(L"back_click");
    EXPECT_TRUE(page_->history()[page_->historyIndex()].listView);

    // A search, then blanks only: trimmed to empty, all shares again as a new entry.
    find<CSearchTxtUI>(L"share2Me_searchtxt")->setSearchText(L"rep");
    send(L"searchbtn_click");
    EXPECT_EQ((std::vector<std::wstring>{L"report.docx"}), names());
    const size_t searched = page_->history().size();
    find<CSearchTxtUI>(L"share2Me_searchtxt")->setSearchText(L"   ");
    send(L"searchtxt_return");
    EXPECT_EQ(searched + 1, page_->history().size());
    EXPECT_EQ(L"", page_->history().back().keyword);
    EXPECT_EQ(2u, names().size());
}

TEST_F(Share2MePageTest, LeavingSharesStopsAtTheFirstFailureAndLeavesTheRest) {
    const int64_t first = folder(bob_, 0, L"Alpha");
    const int64_t second = folder(bob_, 0, L"Beta");
    share(first, bob_, "viewer", 5);
    share(second, bob_, "viewer");
    page_->init();
    select(L"Beta", L"Alpha");
    unshare(first);  // gone meanwhile: leaving it fails
    dialogs_->answers = {true};
    send(L"exit_click");

    ASSERT_EQ(1u, dialogs_->asked.size());
    EXPECT_EQ(L"msg_canclShare2meConfirm_Notice", dialogs_->asked[0].textKey);
    ASSERT_EQ((std::vector<std::wstring>{L"msg_share2me_operation_failed"}), noticeKeys());
    EXPECT_EQ(SimpleNoticeFrame::Failure, dialogs_->notices[0].kind);
    EXPECT_NE(std::wstring::npos, dialogs_->notices[0].text.find(L"Alpha"));
    EXPECT_EQ(2u, names().size());  // not reloaded
    std::vector<ShareRow> members;
    ASSERT_EQ(0, ShareTable(store_).listMembers(second, members));
    EXPECT_EQ(1u, members.size());  // Beta untouched

    // Cancel leaves everything alone; OK on Beta alone leaves it and reloads.
    dialogs_->answers = {false};
    select(L"Beta");
    send(L"List_itemdelete", list());
    EXPECT_EQ(1u, members.size());
    dialogs_->answers = {true};
    send(L"List_itemdelete", list());
    members.clear();
    ASSERT_EQ(0, ShareTable(store_).listMembers(second, members));
    EXPECT_TRUE(members.empty());
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(2, find<DuiLib::CTabLayoutUI>(L"share2Me_listTab")->GetCurSel());
}

TEST_F(Share2MePageTest, CopyAndMoveStayInsideTheTopSharedFolder) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    const int64_t drafts = folder(bob_, plans, L"Drafts");
    file(bob_, drafts, L"draft.txt");
    share(plans, bob_, "editor");
    page_->init();
    // Refused at the root: no picker.
    select(L"Plans");
    send(L"List_menuitemclick", list(), 3, 3);
    send(L"more_menuitemclick", list(), 0, 0);
    EXPECT_TRUE(dialogs_->pickers.empty());

    open(L"Plans");
    open(L"Drafts");
    select(L"draft.txt");
    dialogs_->pickResult = 0;
    dialogs_->pickedOne = true;
    dialogs_->pickOperation = 1;  // move
    dialogs_->pickTarget = PickedFolder{drafts, row(L"draft.txt")->userContext()};
    send(L"more_menuitemclick", list(), 0, 0);
    ASSERT_EQ(1u, dialogs_->pickers.size());
    EXPECT_EQ(PickerSource::SharedFolder, dialogs_->pickers[0].source);
    EXPECT_EQ(plans, dialogs_->pickers[0].rootId);
    EXPECT_EQ(L"Plans", dialogs_->pickers[0].rootName);
    // Into the folder that holds it: refused.
    EXPECT_EQ((std::vector<std::wstring>{L"msg_savefile_copymove_fail_key"}), noticeKeys());
}

TEST_F(Share2MePageTest, DropsNeedTheUploadRightCheckEveryPathAndGoToTheFolderShown) {
    const std::filesystem::path home = std::getenv("HOME");
    std::filesystem::create_directories(home / "drop");
    std::wstring local;
    ASSERT_TRUE(win32::toWindowsPath((home / "drop").string(), local));
    const int64_t viewed = folder(bob_, 0, L"Viewed");
    file(bob_, viewed, L"a.txt");
    const int64_t dropbox = folder(bob_, 0, L"Dropbox");
    folder(bob_, dropbox, L"Inner");
    share(viewed, bob_, "viewer", 5);
    share(dropbox, bob_, "uploader");
    page_->init();

    struct Case {
        const wchar_t* share;
        std::list<std::wstring> paths;
        int uploadResult;
        std::vector<std::wstring> notices;
        std::vector<std::wstring> asked;
        bool uploads;
    } cases[] = {
        {L"Viewed", {local}, 0, {L"msg_no_permissions"}, {}, false},
        {L"Dropbox", {local}, 0, {L"msg_dropFile_setting"}, {}, true},
        {L"Dropbox", {local, L"Q:\\far\\away"}, 0, {}, {L"msg_dragFile_setting_text"}, false},
        {L"Dropbox", {local}, -1000, {L"msg_dropFile_failed"}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.share) + L" " + std::to_wstring(c.paths.size()));
        send(L"groupMain_0_click");
        open(c.share);
        dialogs_->uploads.clear();
        dialogs_->asked.clear();
        dialogs_->notices.clear();
        dialogs_->uploadResult = c.uploadResult;
        // Dropped onto the folder row: still into the folder shown.
        if (row(L"Inner") != nullptr) list()->setCurEnter(list()->GetItemIndex(row(L"Inner")));
        DuiLib::CDropDataUI data;
        data.AddFiles(std::vector<std::wstring>(c.paths.begin(), c.paths.end()));
        DWORD effect = 0;
        list()->OnDrop(&data, 0, POINT{0, 0}, &effect);
        send(L"List_itemDragFile", list());
        EXPECT_EQ(c.notices, noticeKeys());
        std::vector<std::wstring> asked;
        for (const auto& question : dialogs_->asked) asked.push_back(question.textKey);
        EXPECT_EQ(c.asked, asked);
        ASSERT_EQ(c.uploads ? 1u : 0u, dialogs_->uploads.size());
        if (c.uploads) {
            EXPECT_EQ(dropbox, dialogs_->uploads[0].target.fileData.id);
        }
    }
}

TEST_F(Share2MePageTest, PicturesOfTheRootAndInsideAShare) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    file(bob_, plans, L"budget.xlsx");
    folder(bob_, plans, L"Drafts");
    share(plans, bob_, "viewer", 30);
    share(file(carol_, 0, L"report.docx"), carol_, "editor", 10);
    page_->init();
    const std::string folder = ORVANE_SPACES_PICTURES;
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(DuiLib::CUITestDriver::WritePicture(window_->GetHWND(), folder + "/share2me_root.png"));
    open(L"Plans");
    select(L"budget.xlsx");
    ASSERT_TRUE(DuiLib::CUITestDriver::WritePicture(window_->GetHWND(), folder + "/share2me_inside.png"));
}

}  // namespace
}  // namespace Orvane::testing
