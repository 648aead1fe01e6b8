// The team spaces page over the embedded cloud: the tiles, opening a space, its folders,
// breadcrumb, history, rights and roles on the toolbar and the lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/duilib/UILabel.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/win32/Launcher.h"
#include "ui/spaces/TeamSpaceMgrImpl.h"
#include "ui/spaces/TeamSpaceRights.h"
#include "ui/spaces/tests/MyFilePageFixture.h"
#include "ui/spaces/tests/SpacesCloudFixture.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/GroupButton.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/TeamSpaceManageElements.h"
#include "ui/toolkit/TileLayoutList.h"

namespace Orvane::testing {
using DuiLib::CControlUI;

namespace {

constexpr int kDownload = SyncFileSystemMgr::kRightDownload;
constexpr int kUpload = SyncFileSystemMgr::kRightUpload;
constexpr int kEdit = SyncFileSystemMgr::kRightEdit;
constexpr int kDelete = SyncFileSystemMgr::kRightDelete;
constexpr int kLink = SyncFileSystemMgr::kRightLink;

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

class TeamSpacePageTest : public SpacesCloudFixture {
protected:
    void SetUp() override {
        SpacesCloudFixture::SetUp();
        if (HasFatalFailure()) return;
        window_ = driver_.BuildWindow(
            L"<Window size=\"960,600\"><VerticalLayout><Include source=\"teamSpacePage.xml\"/></VerticalLayout></Window>",
            L"TeamSpacePageTest", L"skin\\en\\", DialogBuilderCallbackImpl::getInstance());
        ASSERT_TRUE(window_);
    }
    void TearDown() override {
        page_.reset();
        window_.reset();
        ProxyMgr::releaseInstances();
        SpacesCloudFixture::TearDown();
    }

    void makePage() {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        page_ = std::make_unique<TeamSpaceMgrImpl>(ctx(), pm(), std::move(dialogs));
        // A listing ends before the first look: no frame, whatever the machine's load.
        dialogs_->onPause = [this] {
            while (page_->isLoading()) std::this_thread::yield();
        };
    }

    DuiLib::CPaintManagerUI* pm() { return DuiLib::CUITestDriver::ManagerOf(window_->GetHWND()); }
    HWND hwnd() { return window_->GetHWND(); }
    template <class T = DuiLib::CControlUI>
    T* find(const wchar_t* name) {
        return dynamic_cast<T*>(DuiLib::CUITestDriver::Find(hwnd(), name));
    }
    CTileLayoutListUI* spaceTiles() { return find<CTileLayoutListUI>(L"teamSpace_tileLayout_listView"); }
    CCustomListUI* list() { return find<CCustomListUI>(L"teamSpace_FilelistView"); }
    bool visible(const wchar_t* name) {
        auto* control = find(name);
        return control != nullptr && control->IsVisible();
    }
    std::wstring text(DuiLib::CContainerUI* tile, const wchar_t* name) {
        CControlUI* control = tile->FindSubControl(name);
        return control != nullptr ? std::wstring(control->GetText().GetData()) : L"<none>";
    }

    void send(const std::wstring& key, CControlUI* sender = nullptr, WPARAM wParam = 0, LPARAM lParam = 0) {
        DuiLib::TNotifyUI msg;
        msg.pSender = sender;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.sType = key.substr(key.rfind(L'_') + 1).c_str();
        page_->executeFunc(key, msg);
    }

    int64_t spaceFolder(int64_t teamId, int64_t parent, const std::wstring& name) {
        UserContext* team = teamContext(teamId, L"");
        PathRecord path = team->getPathMgr()->makePath();
        path.id = parent;
        FILE_DIR_INFO info;
        EXPECT_EQ(0, team->getSyncFileSystemMgr()->createFolder(path, name, info, 3)) << std::string(name.begin(), name.end());
        return info.id;
    }

    // Opens the tile at that index as a double click on it does.
    void openTile(int index) {
        spaceTiles()->SelectItem(index);
        send(L"largeIconItem_itemdbclick", spaceTiles()->GetItemAt(index));
    }

    static std::vector<std::wstring> names(DuiLib::CContainerUI* view) {
        std::vector<std::wstring> shown;
        for (int i = 0; i < view->GetCount(); ++i) {
            if (auto* row = dynamic_cast<CMyFileElementUI*>(view->GetItemAt(i))) shown.push_back(row->node().name);
        }
        return shown;
    }
    std::vector<int64_t> historyIds() const {
        std::vector<int64_t> ids;
        for (const TeamSpaceDirNode& node : page_->history()) ids.push_back(node.folderId);
        return ids;
    }
    // The breadcrumb's buttons by name, left to right (the current folder at the right end).
    std::vector<std::wstring> crumbs() {
        std::vector<std::wstring> shown;
        auto* bar = find<CGroupButtonUI>(L"teamSpace_groupBtn");
        for (int i = 0; bar != nullptr && i < bar->GetCount(); ++i) {
            const std::wstring name = bar->GetItemAt(i)->GetName().GetData();
            if (name.rfind(L"teamSpace_groupMain_", 0) == 0) shown.push_back(name);
        }
        return shown;
    }

    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CWindowWnd> window_;
    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<TeamSpaceMgrImpl> page_;
};

TEST_F(TeamSpacePageTest, TilesShowEachSpaceOfTheUserWithItsInternedContext) {
    const int64_t alpha = teamSpace("Alpha", account().id);
    const int64_t other = otherAccount("bea");
    const int64_t beta = teamSpace("Beta", other);
    join(beta, account().id, "viewer");
    teamSpace("Gamma", other);  // not a member
    makePage();
    page_->init();

    ASSERT_EQ(2, spaceTiles()->GetCount());
    auto* first = dynamic_cast<TeamSpaceTileLayoutListContainerElement*>(spaceTiles()->GetItemAt(0));
    auto* second = dynamic_cast<TeamSpaceTileLayoutListContainerElement*>(spaceTiles()->GetItemAt(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(L"Alpha", text(first, L"teamSpace_name"));
    EXPECT_EQ(L"Beta", text(second, L"teamSpace_name"));
    EXPECT_EQ(L"Owner:bea", text(second, L"teamSpace_owner"));
    EXPECT_EQ(0u, text(second, L"teamSpace_memNum").find(L"Members:"));
    EXPECT_NE(std::wstring::npos, text(second, L"teamSpace_memNum").find(L"2"));
    EXPECT_FALSE(visible(L"teamSpace_noTeamSpace"));
    EXPECT_TRUE(visible(L"teamSpace_btngroup_level1"));
    EXPECT_FALSE(visible(L"teamSpace_btngroup_level2"));
    EXPECT_EQ(std::vector<int64_t>{TeamSpaceDirNode::kSpaceList}, historyIds());

    openTile(0);
    ASSERT_EQ(2u, page_->history().size());
    const TeamSpaceDirNode& inside = page_->history()[1];
    EXPECT_EQ(0, inside.folderId);
    EXPECT_EQ(alpha, inside.space.teamId);
    // The cloud's interned context of the space, the one every other part gets.
    EXPECT_EQ(teamContext(alpha, L"Alpha"), inside.context);
    EXPECT_EQ(0, dialogs_->frames);
}

TEST_F(TeamSpacePageTest, AUserWithoutTeamSpacesSeesTheEmptyText) {
    makePage();
    page_->init();
    EXPECT_EQ(0, spaceTiles()->GetCount());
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
    EXPECT_EQ((std::vector<std::wstring>{L"Docs", L"Photos"}), names(list()));
    EXPECT_TRUE(visible(L"teamSpace_btngroup_level2"));
    EXPECT_EQ((std::vector<std::wstring>{L"teamSpace_groupMain_-2", L"teamSpace_groupMain_0"}), crumbs());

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

    send(L"groupMain_" + std::to_wstring(docs) + L"_click");
    EXPECT_EQ(docs, page_->history().back().folderId);
    EXPECT_EQ(L"Docs", page_->history().back().name);
    EXPECT_EQ(std::vector<std::wstring>{L"Drafts"}, names(list()));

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
    page_->openDirSelectId(teamContext(alpha, L""), docs, -1);
    send(L"back_click");
    EXPECT_EQ(1u, page_->historyIndex());
    send(L"next_click");
    EXPECT_EQ(2u, page_->historyIndex());
    send(L"next_click");  // from the last: nothing
    EXPECT_EQ(2u, page_->historyIndex());

    send(L"back_click");
    send(L"back_click");
    EXPECT_EQ(0u, page_->historyIndex());
    PathRecord path = teamContext(alpha, L"")->getPathMgr()->makePath();
    path.id = docs;
    ASSERT_EQ(0, teamContext(alpha, L"")->getSyncFileSystemMgr()->deleteNode(path, 3));
    send(L"next_click");  // the space's root needs no check
    EXPECT_EQ(1u, page_->historyIndex());
    send(L"next_click");
    EXPECT_EQ(1u, page_->historyIndex());
    ASSERT_EQ(1u, dialogs_->asked.size());
    EXPECT_EQ(L"NoSuchDest", dialogs_->asked[0].textKey);
}

TEST_F(TeamSpacePageTest, RightsAndRolesDecideTheToolbarAndTheDrops) {
    const int64_t other = otherAccount("bea");
    const int64_t beta = teamSpace("Beta", other);
    join(beta, account().id, "editor");
    spaceFolder(beta, 0, L"Shared");
    join(beta, account().id, "viewer");
    makePage();
    page_->init();
    openTile(0);
    const int rights = page_->history().back().rights;
    EXPECT_EQ(0, rights & (kUpload | kEdit | kDelete));
    EXPECT_FALSE(visible(L"teamSpace_uploadFile"));
    EXPECT_FALSE(visible(L"teamSpace_createDir"));
    EXPECT_FALSE(list()->IsDropEnabled());
    list()->SelectItem(0);
    send(L"FilelistView_selectItemChanged", list());
    EXPECT_EQ(1u, page_->selection().size());
    EXPECT_EQ((rights & kDownload) != 0, visible(L"teamSpace_downFile"));
    EXPECT_FALSE(visible(L"teamSpace_more"));
}

TEST_F(TeamSpacePageTest, TheOwnerMayDoEverythingAndUnknownSpacesStayOnTheTiles) {
    const int64_t alpha = teamSpace("Alpha", account().id);
    spaceFolder(alpha, 0, L"Docs");
    makePage();
    page_->init();
    page_->openTeamSpace(alpha + 1000);
    EXPECT_TRUE(page_->history().back().isSpaceList());

    page_->openTeamSpace(alpha);
    EXPECT_EQ(0, page_->history().back().folderId);
    EXPECT_TRUE(list()->IsDropEnabled());
    EXPECT_TRUE(visible(L"teamSpace_uploadFile"));
    EXPECT_TRUE(visible(L"teamSpace_createDir"));
    EXPECT_FALSE(visible(L"teamSpace_downFile"));
    list()->SelectItem(0);
    send(L"FilelistView_selectItemChanged", list());
    EXPECT_TRUE(visible(L"teamSpace_downFile"));
    EXPECT_TRUE(visible(L"teamSpace_more"));
    // The kit's menu sends the chosen item's index as wParam.
    DuiLib::TNotifyUI msg;
    msg.wParam = 3;
    msg.lParam = 7;
    EXPECT_EQ(3, CGroupButtonUI::menuIndexOf(msg));
}

TEST_F(TeamSpacePageTest, PicturesOfTheTilesAndAFolder) {
    const std::string folder = ORVANE_SPACES_PICTURES;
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
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(hwnd(), folder + "/teamspaces_tiles.png"));
    openTile(0);
    EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(hwnd(), folder + "/teamspaces_folder.png"));
}


// A space's folder opened by id through a context whose server tasks are recorded.
class TeamSpaceOperationsTest : public TeamSpacePageTest {
protected:
    void openRecorded(int64_t teamId, int64_t folderId) {
        recorded_ = std::make_unique<PageContext>(teamContext(teamId, L""));
        page_->openDirSelectId(recorded_.get(), folderId, -1);
    }
    void TearDown() override {
        page_.reset();
        recorded_.reset();
        TeamSpacePageTest::TearDown();
    }
    int rowIndex(const std::wstring& name) {
        for (int i = 0; i < list()->GetCount(); ++i) {
            auto* row = dynamic_cast<CMyFileElementUI*>(list()->GetItemAt(i));
            if (row != nullptr && row->node().name == name) return i;
        }
        return -1;
    }
    void select(const std::wstring& name) {
        list()->SelectItem(rowIndex(name));
        send(L"FilelistView_selectItemChanged", list());
    }
    std::vector<RestTaskCall>& calls() { return recorded_->tasks.calls; }

    std::unique_ptr<PageContext> recorded_;
};

TEST_F(TeamSpaceOperationsTest, ADragMoveNamesTheOwnerOfTheFolderShownEvenWithoutARecord) {
    const int64_t alpha = teamSpace("Alpha", account().id);
    const int64_t docs = spaceFolder(alpha, 0, L"Docs");
    const int64_t target = spaceFolder(alpha, docs, L"Archive");
    const int64_t moved = spaceFolder(alpha, docs, L"Old");
    makePage();
    page_->init();
    openRecorded(alpha, docs);
    ASSERT_EQ(0, page_->history().back().space.teamId);  // opened by id: no record
    select(L"Old");
    list()->setCurEnter(rowIndex(L"Archive"));
    dialogs_->answers = {true};
    send(L"FilelistView_itemDragMove", list());
    ASSERT_EQ(1u, calls().size());
    const RestTaskCall& call = calls()[0];
    const int64_t owner = teamContext(alpha, L"")->getUserInfoMgr()->getUserId();
    EXPECT_EQ(owner, call.sourceOwnerId);
    EXPECT_EQ(docs, call.sourceFolderId);
    EXPECT_EQ(std::vector<int64_t>{moved}, call.nodeIds);
    EXPECT_EQ(owner, call.targetOwnerId);
    EXPECT_EQ(target, call.targetFolderId);
    EXPECT_EQ("move", call.operation);
    EXPECT_EQ(1, call.flag);

    // Onto a selected row: nothing.
    list()->setCurEnter(rowIndex(L"Old"));
    send(L"FilelistView_itemDragMove", list());
    EXPECT_EQ(1u, calls().size());

    dialogs_->answers = {true};
    send(L"FilelistView_itemdelete", list());
    ASSERT_EQ(2u, calls().size());
    EXPECT_EQ("delete", calls()[1].operation);
    EXPECT_EQ(owner, calls()[1].targetOwnerId);
    EXPECT_EQ(0, calls()[1].targetFolderId);
    EXPECT_EQ(0, calls()[1].flag);
}

TEST_F(TeamSpaceOperationsTest, HandlersRefuseWhatTheFolderDoesNotAllowWhateverTheButtons) {
    const int64_t other = otherAccount("bea");
    const int64_t beta = teamSpace("Beta", other);
    join(beta, account().id, "editor");
    const int64_t docs = spaceFolder(beta, 0, L"Docs");
    spaceFolder(beta, docs, L"Archive");
    spaceFolder(beta, docs, L"Old");
    join(beta, account().id, "viewer");
    makePage();
    page_->init();
    openRecorded(beta, docs);
    const int rights = page_->history().back().rights;
    ASSERT_EQ(0, rights & (kEdit | kDelete));
    select(L"Old");
    ASSERT_FALSE(page_->selection().empty());
    dialogs_->answers = {true, true};
    send(L"FilelistView_itemdelete", list());
    list()->setCurEnter(rowIndex(L"Archive"));
    send(L"FilelistView_itemDragMove", list());
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(dialogs_->asked.empty());
}

TEST_F(TeamSpacePageTest, TheWebPageOpensOnlyAnHttpAddressThroughTheLauncher) {
    win32::RecordingLauncher launcher;
    win32::setLauncher(&launcher);
    makePage();
    page_->init();
    send(L"look_click");
    win32::resetLauncher();
    const auto requests = launcher.requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(win32::LaunchRequest::Kind::OpenUrl, requests[0].kind);
    ASSERT_EQ(1u, requests[0].arguments.size());
    const std::wstring& url = requests[0].arguments[0];
    EXPECT_EQ(0u, url.rfind(L"http", 0)) << std::string(url.begin(), url.end());
    EXPECT_EQ(L"teamspace", url.substr(url.size() - 9));
}

}  // namespace
}  // namespace Orvane::testing
