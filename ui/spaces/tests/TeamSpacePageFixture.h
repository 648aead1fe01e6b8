/*
 * Puts the page under test in a real window and gives tests the means to act on it as its controls
 * would. SetUp builds the window alone; a test first fills the cloud with spaces, folders and
 * files, then calls makePage and the page's init, and after that sends notification keys and reads
 * back rows, breadcrumb and history. openRecorded opens a folder through a context that the
 * fixture keeps in recorded_, and the pause hook set by makePage watches that same context to
 * decide whether to wait for a listing.
 */
#pragma once
// The team spaces page over the embedded cloud, in a window built from the page's own skin;
// every window the page opens goes to ScriptedDialogs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/duilib/UITestDriver.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "ui/spaces/TeamSpaceMgrImpl.h"
#include "ui/spaces/tests/MyFilePageFixture.h"
#include "ui/spaces/tests/PageProbes.h"
#include "ui/spaces/tests/SpacesCloudFixture.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/GroupButton.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/TileLayoutList.h"

namespace Orvane::testing {

constexpr int kDownload = SyncFileSystemMgr::kRightDownload;
constexpr int kUpload = SyncFileSystemMgr::kRightUpload;
constexpr int kEdit = SyncFileSystemMgr::kRightEdit;
constexpr int kDelete = SyncFileSystemMgr::kRightDelete;
constexpr int kLink = SyncFileSystemMgr::kRightLink;

// 1 December 2026, 09:00 UTC.
constexpr int64_t kDecember2026 = 134405892000000000LL;

class TeamSpacePageFixture : public SpacesCloudFixture {
protected:
    void SetUp() override {
        SpacesCloudFixture::SetUp();
        // A failed ASSERT in the base returns from the base's SetUp alone, so it has to be asked
        // for here before a window is built on a half-made cloud.
        if (HasFatalFailure()) return;
        window_ = driver_.BuildWindow(
            L"<Window size=\"960,600\"><VerticalLayout><Include source=\"teamSpacePage.xml\"/></VerticalLayout></Window>",
            L"TeamSpacePageTest", L"skin\\en\\", DialogBuilderCallbackImpl::getInstance());
        ASSERT_TRUE(window_);
    }
    // The page was handed raw pointers to the window's paint manager and to recorded_, so it goes
    // before both. The resets do nothing on null, which covers a SetUp that stopped early.
    void TearDown() override {
        page_.reset();
        recorded_.reset();
        window_.reset();
        ProxyMgr::releaseInstances();
        SpacesCloudFixture::TearDown();
    }

    void makePage() {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // The page takes ownership of the dialogs; this raw pointer is taken before the move and
        // is good until page_ is reset.
        dialogs_ = dialogs.get();
        page_ = std::make_unique<TeamSpaceMgrImpl>(ctx(), pm(), std::move(dialogs));
        // A listing that is not held ends before the first look: no frame, whatever the
        // machine's load.
        dialogs_->onPause = [this] {
            while (page_->isLoading() && !(recorded_ && recorded_->files.isHeld())) std::this_thread::yield();
        };
    }

    DuiLib::CPaintManagerUI* pm() { return DuiLib::CUITestDriver::ManagerOf(window_->GetHWND()); }
    HWND hwnd() { return window_->GetHWND(); }
    // Null when no control has that name and also when it has one of another type.
    template <class T = DuiLib::CControlUI>
    T* find(const wchar_t* name) {
        return dynamic_cast<T*>(DuiLib::CUITestDriver::Find(hwnd(), name));
    }
    CTileLayoutListUI* spaceTiles() { return find<CTileLayoutListUI>(L"teamSpace_tileLayout_listView"); }
    CCustomListUI* list() { return find<CCustomListUI>(L"teamSpace_FilelistView"); }
    // A name that the skin lacks reads the same as a hidden control.
    bool visible(const wchar_t* name) {
        auto* control = find(name);
        return control != nullptr && control->IsVisible();
    }
    std::wstring text(DuiLib::CContainerUI* tile, const wchar_t* name) {
        DuiLib::CControlUI* control = tile->FindSubControl(name);
        return control != nullptr ? std::wstring(control->GetText().GetData()) : L"<none>";
    }

    // Calls the page directly instead of posting through the window, so the handler has run by the
    // time this returns.
    void send(const std::wstring& key, DuiLib::CControlUI* sender = nullptr, WPARAM wParam = 0, LPARAM lParam = 0) {
        DuiLib::TNotifyUI msg = notification(key, sender, wParam, lParam);
        page_->executeFunc(key, msg);
    }

    // Parent 0 is the space's root. The result is checked with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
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
        // The notification carries no selection of its own, so the tile is selected first, as the
        // click would have done.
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
            // Finding the prefix at position 0 means "starts with"; other children of the bar are
            // skipped. What follows the prefix is the folder id, with 0 for a space's root and -2
            // for the tiles.
            if (name.rfind(L"teamSpace_groupMain_", 0) == 0) shown.push_back(name);
        }
        return shown;
    }

    // A space's folder opened by id through a context whose server tasks are recorded and
    // whose listing can be held.
    void openRecorded(int64_t teamId, int64_t folderId) {
        recorded_ = std::make_unique<PageContext>(teamContext(teamId, L""));
        page_->openDirSelectId(recorded_.get(), folderId, -1);
    }
    // Counts every item of the list, so the result fits SelectItem. A row on a page not yet loaded
    // gives -1.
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
    // Needs openRecorded first; recorded_ is null until then.
    std::vector<RestTaskCall>& calls() { return recorded_->tasks.calls; }
    // A file of the space as an upload completes it (no content).
    int64_t spaceFile(int64_t teamId, int64_t parent, const std::wstring& name) {
        tomrel::cloud::NodeRow row;
        const int64_t owner = teamContext(teamId, L"")->getUserInfoMgr()->getUserId();
        tomrel::cloud::NodeTable nodes(store_);
        EXPECT_EQ(0, nodes.addFileVersion(owner, parent, name, 10, store_->newBlobId(), kDecember2026, row));
        return row.id;
    }
    // Four digits with leading zeros keep name order equal to number order, from "file 0000.txt"
    // on.
    void spaceFiles(int64_t teamId, int64_t parent, int count) {
        for (int i = 0; i < count; ++i) {
            wchar_t name[32];
            swprintf(name, 32, L"file %04d.txt", i);
            spaceFile(teamId, parent, name);
        }
    }
    std::vector<std::wstring> noticeKeys() const { return dialogs_->noticeKeys(); }
    std::vector<std::wstring> askedTexts() const { return dialogs_->askedTexts(); }

    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CWindowWnd> window_;
    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<TeamSpaceMgrImpl> page_;
    // Declared after page_, so plain member destruction would take it first; the resets in
    // TearDown put the page ahead of it.
    std::unique_ptr<PageContext> recorded_;
};

}  // namespace Orvane::testing
