/*
 * Builds a real skin window around the page and gives tests the means to fill the cloud, act on
 * the page and read back what it shows. SetUp makes two more accounts, the window and then the
 * page, which takes the scripted dialogs over while dialogs_ keeps a plain pointer to them. A test
 * writes its folders, files and shares first and then calls the page's init() itself. From there
 * send() hands a notification key straight to the page, and names() and row() read whichever view
 * the current history entry stands for.
 */
#pragma once
// The shared-with-me page over the embedded cloud, in a window of its own skin: shares that
// other accounts give the signed-in user, written straight into the cloud's tables. Every
// window the page opens goes to a script; a row's context can be swapped for one whose
// server tasks are recorded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UserConfig.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/ShareTable.h"
#include "ui/spaces/Share2MeMgrImpl.h"
#include "ui/spaces/tests/MyFilePageFixture.h"
#include "ui/spaces/tests/PageProbes.h"
#include "ui/spaces/tests/ScriptedDialogs.h"
#include "ui/spaces/tests/SpacesCloudFixture.h"
#include "ui/toolkit/ShareElements.h"

namespace Orvane::testing {

using Strings = std::vector<std::wstring>;

// The scripted windows, also keeping whether the share-link list offered the share window,
// with a step run while the local chooser is open.
class Share2MeDialogs : public ScriptedDialogs {
public:
    // The hook runs before the scripted answer is given, so it can change things while the choice
    // is still pending. It is tested first because calling an empty std::function throws.
    bool chooseLocal(const ShellCommonFileDialogParam& param, std::list<std::wstring>& paths) override {
        if (whileChoosing) whileChoosing();
        return ScriptedDialogs::chooseLocal(param, paths);
    }
    void showShareLinkDialog(UserContext* ctx, const UIFileNode& node, bool showShareButton) override {
        ScriptedDialogs::showShareLinkDialog(ctx, node, showShareButton);
        // Both vectors grow by one per call, so the same index in each describes the same opening
        // of the list.
        linkContexts.push_back(ctx);
        linkOffersShareWindow.push_back(showShareButton);
    }
    // linkContexts, linkOffersShareWindow and whileChoosing keep their contents here, so later
    // entries in those two vectors follow the earlier ones.
    void forget() {
        asked.clear();
        notices.clear();
        pickers.clear();
        uploads.clear();
        downloads.clear();
        opened.clear();
        links.clear();
        localTypes.clear();
    }

    std::vector<UserContext*> linkContexts;
    std::vector<bool> linkOffersShareWindow;
    std::function<void()> whileChoosing;
};

class Share2MePageTest : public SpacesCloudFixture {
protected:
    void SetUp() override {
        SpacesCloudFixture::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it must be asked for
        // before going on.
        if (HasFatalFailure()) return;
        bob_ = otherAccount("bob");
        carol_ = otherAccount("carol");
        setCurrentUser(account().id);  // the settings are the signed-in user's
        window_ = driver_.BuildWindow(
            L"<Window size=\"960,600\"><VerticalLayout><Include source=\"share2MePage.xml\"/></VerticalLayout></Window>",
            L"Share2MePageTest", L"skin\\en\\", DialogBuilderCallbackImpl::getInstance());
        ASSERT_TRUE(window_);
        makePage();
    }
    // The page goes first because it was built on the window's paint manager. The recorded
    // contexts go after both, since rows were handed plain pointers to them. Left to the
    // destructor, the members would go in reverse order of declaration, recorded_ before page_.
    void TearDown() override {
        page_.reset();
        window_.reset();
        ProxyMgr::releaseInstances();
        recorded_.clear();
        SpacesCloudFixture::TearDown();
    }
    void makePage(ThumbMgr* thumbnails = nullptr) {
        page_.reset();
        auto dialogs = std::make_unique<Share2MeDialogs>();
        // Taken before the move below empties the unique_ptr. Each call replaces dialogs_, so a
        // pointer kept from an earlier page must not be used.
        dialogs_ = dialogs.get();
        page_ = std::make_unique<Share2MeMgrImpl>(ctx(), pm(), std::move(dialogs), thumbnails);
    }

    DuiLib::CPaintManagerUI* pm() { return DuiLib::CUITestDriver::ManagerOf(window_->GetHWND()); }
    HWND hwnd() { return window_->GetHWND(); }
    template <class T = DuiLib::CControlUI>
    T* find(const wchar_t* name) {
        return dynamic_cast<T*>(DuiLib::CUITestDriver::Find(window_->GetHWND(), name));
    }
    CCustomListUI* list() { return find<CCustomListUI>(L"share2Me_List"); }
    CTileLayoutListUI* tiles() { return find<CTileLayoutListUI>(L"share2Me_Tile"); }
    bool shown(const wchar_t* name) {
        auto* control = find(name);
        return control != nullptr && control->IsVisible();
    }
    const ShareDirNode& shownEntry() { return page_->history()[page_->historyIndex()]; }

    // The new id comes back in the row that createFolder fills. The check is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value. Tests pass 0 as the
    // parent for the owner's top level.
    int64_t folder(int64_t owner, int64_t parent, const std::wstring& name, const std::wstring& extraType = L"") {
        tomrel::cloud::NodeRow row;
        row.ownerId = owner;
        row.parentId = parent;
        row.name = name;
        row.type = 0;
        row.extraType = extraType;
        EXPECT_EQ(0, tomrel::cloud::NodeTable(store_).createFolder(row, false));
        return row.id;
    }
    int64_t file(int64_t owner, int64_t parent, const std::wstring& name, int64_t size = 42) {
        tomrel::cloud::NodeRow row;
        EXPECT_EQ(0, tomrel::cloud::NodeTable(store_).addFileVersion(owner, parent, name, size, store_->newBlobId(), 0, row));
        return row.id;
    }
    // The node of that name in the owner's folder; 0 when there is none.
    int64_t childOf(int64_t owner, int64_t parent, const std::wstring& name) {
        tomrel::cloud::NodeRow row;
        return tomrel::cloud::NodeTable(store_).findChild(owner, parent, name, row) == 0 ? row.id : 0;
    }
    // Shares the node with the signed-in user, with the owner as the sharer. A larger minutesAgo
    // means an older share: 30 puts it 1,800,000 ms back. Giving shares different ages fixes their
    // place in a listing by time.
    void share(int64_t node, int64_t owner, const char* role, int64_t minutesAgo = 0) {
        tomrel::cloud::ShareRow row;
        row.nodeId = node;
        row.ownerId = owner;
        row.sharerId = owner;
        row.memberType = tomrel::cloud::kMemberUser;
        row.memberId = account().id;
        row.role = role;
        row.created = tomrel::cloud::CloudStore::now() - minutesAgo * 60000;  // milliseconds
        std::vector<tomrel::cloud::ShareRow> added;
        ASSERT_EQ(0, tomrel::cloud::ShareTable(store_).putMembers({row}, added));
    }
    void unshare(int64_t node) {
        ASSERT_EQ(0, tomrel::cloud::ShareTable(store_).removeMember(node, tomrel::cloud::kMemberUser, account().id));
    }
    UserContext* ownerContext(int64_t owner, const std::wstring& name) {
        return UserContextMgr::getInstance()->createUserContext(ctx(), owner, 4, name);
    }

    // Runs the page's handler at once, without the window's message queue. No control is touched
    // on the way, so a test that depends on a selected row or option sets that itself.
    void send(const std::wstring& key, DuiLib::CControlUI* sender = nullptr, WPARAM wParam = 0, LPARAM lParam = 0) {
        DuiLib::TNotifyUI msg = notification(key, sender, wParam, lParam);
        page_->executeFunc(key, msg);
    }
    DuiLib::CContainerUI* viewShown() {
        return shownEntry().listView ? static_cast<DuiLib::CContainerUI*>(list()) : tiles();
    }
    Strings names() {
        Strings all;
        DuiLib::CContainerUI* view = viewShown();
        for (int i = 0; i < view->GetCount(); ++i) {
            if (auto* row = dynamic_cast<CShare2MeElementUI*>(view->GetItemAt(i))) all.push_back(row->node().name);
        }
        return all;
    }
    CShare2MeElementUI* row(const std::wstring& name) {
        DuiLib::CContainerUI* view = viewShown();
        for (int i = 0; i < view->GetCount(); ++i) {
            auto* item = dynamic_cast<CShare2MeElementUI*>(view->GetItemAt(i));
            if (item != nullptr && item->node().name == name) return item;
        }
        return nullptr;
    }
    // Selects the list rows from one name to another, as a click and a Shift click would.
    void select(const wchar_t* from, const wchar_t* to = nullptr) {
        ASSERT_NE(nullptr, row(from)) << from;
        // The row is looked up in the shown view but its index is asked of the list, so this
        // helper is for list view only.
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
    // The row's space from now on records its server tasks (folders opened from the row too).
    PageContext* recordRow(const wchar_t* name) {
        CShare2MeElementUI* item = row(name);
        EXPECT_NE(nullptr, item) << name;
        if (item == nullptr) return nullptr;
        // The recorder wraps the context the row has now, so a second call on the same row wraps
        // the first recorder. Being held by unique_ptr, recorders stay at their address when the
        // vector grows.
        recorded_.push_back(std::make_unique<PageContext>(item->userContext()));
        item->setUserContext(recorded_.back().get());
        return recorded_.back().get();
    }
    Strings noticeKeys() const { return dialogs_->noticeKeys(); }

    int64_t bob_ = 0;
    int64_t carol_ = 0;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    Share2MeDialogs* dialogs_ = nullptr;
    std::unique_ptr<Share2MeMgrImpl> page_;
    std::vector<std::unique_ptr<PageContext>> recorded_;
};

}  // namespace Orvane::testing
