#pragma once
// The my-files page over a signed-in embedded cloud, in a window built from the page's own
// skin. The page's context reaches the real cloud except for three managers the tests hold:
// the file system (whose paged listing can be held until the loading frame shows), the
// server tasks (recorded, answered by script) and the team spaces (scripted). Every window
// the page opens goes to ScriptedDialogs, which records it and answers from a script.
#include <gtest/gtest.h>

#include <boost/thread.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/duilib/UITestDriver.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/RestTaskMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "ui/spaces/MyFileMgrImpl.h"
#include "ui/spaces/tests/ScriptedDialogs.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/TileLayoutList.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane::testing {

// The cloud's file system; a held paged listing waits until released.
class HeldFileSystem : public SyncFileSystemMgr {
public:
    explicit HeldFileSystem(SyncFileSystemMgr* real) : real_(real) {}

    bool isHeld() {
        std::lock_guard<std::mutex> lock(mutex_);
        return held_;
    }
    void hold() {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = true;
    }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held_ = false;
        }
        released_.notify_all();
    }

    int listRemote(const PathRecord& path, std::list<FILE_DIR_INFO>& nodes, PageParam& page, int64_t& total) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            released_.wait(lock, [this] { return !held_; });
        }
        return real_->listRemote(path, nodes, page, total);
    }
    int getNodeInfo(const PathRecord& p, FILE_DIR_INFO& n, int m) override { return real_->getNodeInfo(p, n, m); }
    int checkNodeExist(const PathRecord& p, int m) override { return real_->checkNodeExist(p, m); }
    int getNewName(const PathRecord& p, std::wstring& n) override { return real_->getNewName(p, n); }
    int resolveNode(const PathRecord& p, const int64_t& u, int& r) override { return real_->resolveNode(p, u, r); }
    int listRemote(const PathRecord& p, std::list<FILE_DIR_INFO>& n) override { return real_->listRemote(p, n); }
    int listLocal(const PathRecord& p, std::list<FILE_DIR_INFO>& n, int m) override { return real_->listLocal(p, n, m); }
    int createFolder(const PathRecord& p, const std::wstring& n, FILE_DIR_INFO& o, int m) override {
        return real_->createFolder(p, n, o, m);
    }
    int createFolderEx(const PathRecord& p, const std::wstring& n, FILE_DIR_INFO& o, int m, int e, int f) override {
        return real_->createFolderEx(p, n, o, m, e, f);
    }
    int renameNode(const PathRecord& p, const std::wstring& n, int m) override { return real_->renameNode(p, n, m); }
    int moveNode(const PathRecord& p, const PathRecord& q, int f, int m) override { return real_->moveNode(p, q, f, m); }
    int deleteNode(const PathRecord& p, int m) override { return real_->deleteNode(p, m); }
    int listVersions(const PathRecord& p, std::vector<VersionRecord>& v, int m) override {
        return real_->listVersions(p, v, m);
    }
    int searchNodes(const std::string& k, std::list<FILE_DIR_INFO>& n, PageParam& pg, int64_t& t,
                    std::map<int64_t, std::wstring>* ps) override {
        return real_->searchNodes(k, n, pg, t, ps);
    }
    int getPathById(const int64_t& id, std::wstring& p) override { return real_->getPathById(id, p); }
    int getFolderPath(const int64_t& id, std::list<FILE_DIR_INFO>& f) override { return real_->getFolderPath(id, f); }
    int hasUploadConflict(const std::list<std::wstring>& l, int64_t f, bool& c) override {
        return real_->hasUploadConflict(l, f, c);
    }

private:
    SyncFileSystemMgr* real_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
};

// One addRestTask call as the page made it.
struct RestTaskCall {
    int64_t sourceOwnerId;
    int64_t sourceFolderId;
    std::vector<int64_t> nodeIds;
    int64_t targetOwnerId;
    int64_t targetFolderId;
    std::string operation;
    int flag;
};

class RecordingRestTasks : public RestTaskMgr {
public:
    int addRestTask(int64_t sourceOwnerId, int64_t sourceFolderId, std::list<UIFileNode>* nodes, int64_t targetOwnerId,
                    int64_t targetFolderId, const std::string& operation, int flag) override {
        RestTaskCall call{sourceOwnerId, sourceFolderId, {}, targetOwnerId, targetFolderId, operation, flag};
        for (const UIFileNode& node : *nodes) call.nodeIds.push_back(node.fileData.id);
        calls.push_back(call);
        return answer;
    }
    int getLastError(std::string& errorKey) override {
        errorKey = lastError;
        return 0;
    }

    std::vector<RestTaskCall> calls;
    int answer = 0;
    std::string lastError = "msg_resttask_running";
};

class ScriptedTeamSpaces : public TeamSpaceResMgr {
public:
    int listTeamSpaces(std::vector<UserTeamSpaceNodeInfo>& out, PageParam& request) override {
        lastLimit = request.limit;
        out = spaces;
        return 0;
    }
    std::vector<UserTeamSpaceNodeInfo> spaces;
    int lastLimit = -1;
};

// The real signed-in context but for the three managers above.
class PageContext : public UserContext {
public:
    explicit PageContext(UserContext* real) : real_(real), files(real->getSyncFileSystemMgr()) {}

    int64_t getId() const override { return real_->getId(); }
    int32_t getUserType() const override { return real_->getUserType(); }
    std::wstring getName() const override { return real_->getName(); }
    UserContext* getParent() const override { return real_->getParent(); }
    UserContextId getContextId() const override { return real_->getContextId(); }
    SyncFileSystemMgr* getSyncFileSystemMgr() override { return &files; }
    ShareResMgr* getShareResMgr() override { return real_->getShareResMgr(); }
    TeamSpaceResMgr* getTeamSpaceMgr() override { return &teams; }
    AsyncTaskMgr* getAsyncTaskMgr() override { return real_->getAsyncTaskMgr(); }
    UserInfoMgr* getUserInfoMgr() override { return real_->getUserInfoMgr(); }
    NetworkMgr* getNetworkMgr() override { return real_->getNetworkMgr(); }
    ConfigureMgr* getConfigureMgr() override { return real_->getConfigureMgr(); }
    SysConfigureMgr* getSysConfigureMgr() override { return real_->getSysConfigureMgr(); }
    WorkModeMgr* getWorkmodeMgr() override { return real_->getWorkmodeMgr(); }
    PathMgr* getPathMgr() override { return real_->getPathMgr(); }
    NotifyMgr* getNotifyMgr() override { return real_->getNotifyMgr(); }
    RestTaskMgr* getRestTaskMgr() override { return &tasks; }
    GroupResMgr* getGroupMgr() override { return real_->getGroupMgr(); }
    NodeControlResMgr* getNodeControlMgr() override { return real_->getNodeControlMgr(); }

private:
    UserContext* real_;

public:
    HeldFileSystem files;
    RecordingRestTasks tasks;
    ScriptedTeamSpaces teams;
};

class MyFilePageFixture : public tomrel::testing::CloudStoreFixture {
protected:
    void SetUp() override {
        CloudStoreFixture::SetUp();
        if (HasFatalFailure()) return;
        install_ = std::make_unique<ToolkitInstall>();
        context_ = std::make_unique<PageContext>(ctx());
        window_ = driver_.BuildWindow(
            L"<Window size=\"960,600\"><VerticalLayout><Include source=\"myFilePage.xml\"/></VerticalLayout></Window>",
            L"MyFilePageTest", L"skin\\en\\", DialogBuilderCallbackImpl::getInstance());
        ASSERT_TRUE(window_);
        auto dialogs = std::make_unique<ScriptedDialogs>();
        dialogs_ = dialogs.get();
        page_ = std::make_unique<MyFileMgrImpl>(context_.get(), pm(), std::move(dialogs));
        // A listing that is not held ends before the first look: no frame, whatever the
        // machine's load.
        dialogs_->onPause = [this] {
            while (!context_->files.isHeld() && page_->isLoading()) std::this_thread::yield();
        };
    }

    void TearDown() override {
        page_.reset();
        window_.reset();
        ProxyMgr::releaseInstances();
        context_.reset();
        install_.reset();
        CloudStoreFixture::TearDown();
    }

    DuiLib::CPaintManagerUI* pm() { return DuiLib::CUITestDriver::ManagerOf(window_->GetHWND()); }
    HWND hwnd() { return window_->GetHWND(); }
    template <class T = DuiLib::CControlUI>
    T* find(const wchar_t* name) {
        return dynamic_cast<T*>(DuiLib::CUITestDriver::Find(hwnd(), name));
    }
    CCustomListUI* list() { return find<CCustomListUI>(L"myFile_listView"); }
    CTileLayoutListUI* tiles() { return find<CTileLayoutListUI>(L"myFile_tileLayout_listView"); }
    CCustomListUI* searchList() { return find<CCustomListUI>(L"myFile_SearchlistView"); }
    int64_t userId() { return account().id; }

    // A folder (or, with a size, a file) made straight in the cloud.
    int64_t addFolder(const std::wstring& name, int64_t parent = 0, const std::wstring& extraType = L"") {
        tomrel::cloud::NodeTable table(store_);
        tomrel::cloud::NodeRow row;
        row.ownerId = userId();
        row.parentId = parent;
        row.name = name;
        row.type = 0;
        row.extraType = extraType;
        row.ctime = row.mtime = nextTime();
        EXPECT_EQ(0, table.createFolder(row, false));
        return row.id;
    }
    int64_t addFile(const std::wstring& name, int64_t parent = 0, int64_t size = 10) {
        tomrel::cloud::NodeTable table(store_);
        tomrel::cloud::NodeRow row;
        EXPECT_EQ(0, table.addFileVersion(userId(), parent, name, size, store_->newBlobId(), nextTime(), row));
        return row.id;
    }
    void addFiles(int count, int64_t parent = 0) {
        for (int i = 0; i < count; ++i) {
            wchar_t name[32];
            swprintf(name, 32, L"file %04d.txt", i);
            addFile(name, parent);
        }
    }

    // 1 December 2026, 09:00 UTC, and a minute later for each node made.
    int64_t nextTime() { return 134405892000000000LL + 600000000LL * madeNodes_++; }

    // A notification of a page control, handed to the page as the main window would.
    void send(const std::wstring& key, DuiLib::CControlUI* sender = nullptr, WPARAM wParam = 0, LPARAM lParam = 0) {
        DuiLib::TNotifyUI msg;
        msg.pSender = sender;
        msg.wParam = wParam;
        msg.lParam = lParam;
        const size_t at = key.rfind(L'_');
        msg.sType = key.substr(at + 1).c_str();
        page_->executeFunc(key, msg);
    }

    // The rows of a view, in order, by name.
    static std::vector<std::wstring> names(DuiLib::CContainerUI* view) {
        std::vector<std::wstring> shown;
        for (int i = 0; i < view->GetCount(); ++i) {
            auto* row = dynamic_cast<CMyFileElementUI*>(view->GetItemAt(i));
            if (row != nullptr) shown.push_back(row->node().name);
        }
        return shown;
    }
    CMyFileElementUI* row(DuiLib::CContainerUI* view, const std::wstring& name) {
        for (int i = 0; i < view->GetCount(); ++i) {
            auto* item = dynamic_cast<CMyFileElementUI*>(view->GetItemAt(i));
            if (item != nullptr && item->node().name == name) return item;
        }
        return nullptr;
    }
    // Selects the list rows from one name to another (as a click and a Shift click would)
    // and tells the page.
    void selectRows(const wchar_t* from, const wchar_t* to = nullptr) {
        const int first = list()->GetItemIndex(row(list(), from));
        ASSERT_GE(first, 0) << from;
        list()->SelectItem(first);
        if (to != nullptr) {
            const int last = list()->GetItemIndex(row(list(), to));
            ASSERT_GE(last, 0) << to;
            list()->SelectRange(last);
        }
        send(L"listView_selectItemChanged", list());
    }
    std::vector<std::wstring> noticeKeys() const { return dialogs_->noticeKeys(); }
    std::vector<std::wstring> askedTexts() const { return dialogs_->askedTexts(); }

    std::unique_ptr<ToolkitInstall> install_;
    std::unique_ptr<PageContext> context_;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<MyFileMgrImpl> page_;
    int madeNodes_ = 0;
};

}  // namespace Orvane::testing
