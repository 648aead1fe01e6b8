/*
 * Runs the real transfer page, TransTaskMgrImpl, on a window built from the skin, with fakes for
 * what lies below and around it. A test fills FakeTaskMgr, calls open(), drives the page through
 * notifyPage() or its own methods, and reads the outcome from the list rows or from what the fakes
 * recorded. The page reaches the fakes through FakeContext, and messages posted to the window come
 * back to it through MainWindowMessages. The control helpers go through the window, so they need
 * open() first. The page has to go before the window whose controls it uses.
 */
#pragma once
// The transfer page over the main window's skin, with an in-memory transfer manager that
// answers as the real one does and records what it was asked, and a notify fake that
// keeps the commands sent. The refresh thread's clock is the fixture's.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIList.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/tests/NullUserContext.h"
#include "platform/tomrel/tests/RecordingNotifyMgr.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Locale.h"
#include "testing/InstallFolder.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/TransferElements.h"
#include "ui/transfers/TransTaskMgrImpl.h"

namespace Orvane::testing {

using TaskPtr = std::shared_ptr<st_AsyncTransTaskNode>;

// Works on public lists that a test may change behind the page's back. Looking up a single task by
// an unknown id gives kNoSuchTask, while calls the page tests do not need answer 0 and do nothing.
class FakeTaskMgr : public AsyncTaskMgr {
public:
    int init() override { return 0; }
    int registerNotify(int, ITransmitNotify*) override { return 0; }
    int addUploadTask(const std::wstring&, const PathRecord&, const PathRecord&, int) override { return 0; }
    int addGroupUploads(const std::wstring&, const std::list<std::shared_ptr<st_AsyncUploadTaskParam>>&) override {
        return 0;
    }
    // Notes the parameters even when startAnswer is set to an error, so a test can check what was
    // asked in both cases. No running task comes of it; a test that wants one calls add().
    int startUploads(const std::list<std::shared_ptr<st_AsyncUploadTaskParamEx>>& params, int, int64_t) override {
        uploads.insert(uploads.end(), params.begin(), params.end());
        return startAnswer;
    }
    int startDownloads(const std::list<std::shared_ptr<st_AsyncDownloadTaskParamEx>>& params, int,
                       int64_t) override {
        downloads.insert(downloads.end(), params.begin(), params.end());
        return startAnswer;
    }
    int initGroup(const std::wstring&, int64_t, int) override { return 0; }
    int getGroupTaskCount(const std::wstring&, int) override { return 0; }
    int deleteGroupTasks(const std::wstring&, const std::list<std::wstring>&) override { return 0; }
    int getGroupPaths(const std::wstring&, std::set<std::wstring>&) override { return 0; }
    // Counts the whole running list, whatever type is asked for.
    int getTaskCount(int) override { return static_cast<int>(running.size()); }
    // Appends the tasks at positions offset up to but not including offset + limit: with offset 2
    // and limit 3 these are 2, 3 and 4. The nodes are copies, so a later setStatus() does not
    // change what the page already holds, and the page has to ask again to see it.
    int getTaskList(int, TaskList& tasks, const PageParam& page) override {
        ++listCalls;
        lastPage = page;
        int index = 0;
        for (const TaskPtr& task : running) {
            if (index >= page.offset && index < page.offset + page.limit) tasks.push_back(std::make_shared<st_AsyncTransTaskNode>(*task));
            ++index;
        }
        return 0;
    }
    // Hands out a copy for the same reason as getTaskList. For an unknown id the caller's pointer
    // stays as it was.
    int getTask(const std::wstring& id, TaskPtr& task) override {
        ++getTaskCalls;
        for (const TaskPtr& t : running) {
            if (t->group == id) {
                task = std::make_shared<st_AsyncTransTaskNode>(*t);
                return 0;
            }
        }
        return kNoSuchTask;
    }
    int pauseTask(const std::wstring& id) override { return setStatus(id, 8); }
    // The id is noted before the lookup, so a request for an unknown task is recorded too,
    // although the answer is then kNoSuchTask.
    int resumeTask(const std::wstring& id) override {
        resumed.push_back(id);
        return setStatus(id, 1);
    }
    int deleteTask(const std::wstring& id) override {
        for (auto it = running.begin(); it != running.end(); ++it) {
            if ((*it)->group == id) {
                // Erasing ends the use of this iterator, so the method returns at once instead of
                // going on with the loop.
                running.erase(it);
                return 0;
            }
        }
        return kNoSuchTask;
    }
    int pauseAllTasks(int) override { return 0; }
    int resumeAllTasks(int) override { return 0; }
    // Empties the list for any type, unlike the two calls above, which report success and leave
    // each status alone.
    int deleteAllTasks(int) override {
        running.clear();
        return 0;
    }
    // Cuts out the page like getTaskList, but the nodes are the manager's own and not copies.
    int getCompleteList(CompleteList& tasks, const PageParam& page) override {
        lastCompletePage = page;
        int index = 0;
        for (const auto& done : completed) {
            if (index >= page.offset && index < page.offset + page.limit) tasks.push_back(done);
            ++index;
        }
        return 0;
    }
    int getCompleteTask(const std::wstring& id, std::shared_ptr<st_AsyncTransCompleteNode>& task) override {
        for (const auto& done : completed) {
            if (done->group == id) {
                task = done;
                return 0;
            }
        }
        return kNoSuchTask;
    }
    // Puts the task in front, so position 0 of the completed list is the one that ended last.
    int addCompleteTask(const std::shared_ptr<st_AsyncTransCompleteNode>& task) override {
        completed.push_front(task);
        return 0;
    }
    // Answers 0 even when no entry has this id, which differs from deleteTask.
    int deleteCompleteTask(const std::wstring& id) override {
        completed.remove_if([&](const auto& done) { return done->group == id; });
        return 0;
    }
    int clearCompleteTasks() override {
        completed.clear();
        return 0;
    }
    // Looking up an id without errors creates an empty list for it, so the count is 0 and not a
    // failure.
    int getErrorCount(const std::wstring& id) override { return static_cast<int>(errors[id].size()); }
    // Replaces the caller's list with all errors and ignores the page asked for, so any limit on
    // the rows shown has to come from the caller.
    int getErrorList(const std::wstring& id, ErrorList& list, const PageParam&) override {
        list = errors[id];
        return 0;
    }
    // Drops every error of the task with this path; errors that share a path go together.
    int removeErrorNode(const std::wstring& id, const std::wstring& path) override {
        errors[id].remove_if([&](const auto& error) { return error->path == path; });
        return 0;
    }
    int confirmGroupResults(const std::wstring&, const std::list<int64_t>&) override { return 0; }

    // Returns the live node, so a test can still change its fields before the page reads them. The
    // id also gives the names: t becomes t.txt with the source C:\src\t.txt. Ids are not checked
    // for duplicates, and lookups find the first.
    TaskPtr add(const std::wstring& id, int type = 1, int fileType = 1, int status = 1, int64_t size = 1000,
                int64_t transferred = 0) {
        auto task = std::make_shared<st_AsyncTransTaskNode>();
        task->group = id;
        task->name = id + L".txt";
        task->source = L"C:\\src\\" + task->name;
        task->parent = L"0";
        task->type = type;
        task->fileType = fileType;
        task->status = status;
        task->size = size;
        task->transedSize = transferred;
        running.push_back(task);
        return task;
    }
    // Moves a running task to the completed list, as the manager does when it ends.
    void finish(const std::wstring& id) {
        // Moves the first match only, and an unknown id changes nothing. The page is not told; a
        // test does that itself, for example with updateStatus().
        for (auto it = running.begin(); it != running.end(); ++it) {
            if ((*it)->group != id) continue;
            auto done = std::make_shared<st_AsyncTransCompleteNode>();
            done->group = id;
            done->name = (*it)->name;
            done->parent = (*it)->parent;
            done->source = (*it)->source;
            done->type = (*it)->type;
            done->fileType = (*it)->fileType;
            done->size = (*it)->size;
            completed.push_front(done);
            // The entry is erased only after its fields were copied, and the return is needed
            // because the iterator is no longer valid.
            running.erase(it);
            return;
        }
    }
    // Changes the manager's node alone; rows on the page keep their old status until the page asks
    // again.
    int setStatus(const std::wstring& id, int status) {
        for (const TaskPtr& t : running) {
            if (t->group == id) {
                t->status = status;
                return 0;
            }
        }
        return kNoSuchTask;
    }

    std::list<TaskPtr> running;
    std::list<std::shared_ptr<st_AsyncTransCompleteNode>> completed;
    // Keyed by task id, each list in the order the errors were added.
    std::map<std::wstring, ErrorList> errors;
    std::list<std::shared_ptr<st_AsyncUploadTaskParamEx>> uploads;
    std::list<std::shared_ptr<st_AsyncDownloadTaskParamEx>> downloads;
    std::vector<std::wstring> resumed;
    // Hold the page of the latest request only; each new call overwrites them.
    PageParam lastPage, lastCompletePage;
    // The counters only go up, so a test that looks at one step compares with a value read before
    // it.
    int listCalls = 0;
    int getTaskCalls = 0;
    int startAnswer = 0;
};

// Owns both fakes, so the pointers it gives out stay valid as long as the context does.
class FakeContext : public tomrel::testing::NullUserContext {
public:
    AsyncTaskMgr* getAsyncTaskMgr() override { return &tasks; }
    NotifyMgr* getNotifyMgr() override { return &notify; }
    FakeTaskMgr tasks;
    tomrel::testing::RecordingNotifyMgr notify;
};

// What the main window does with the page's posted message: the error list of the row.
class MainWindowMessages : public DuiLib::IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override {
        // Other messages, and any that arrive before open() has set the page, pass through with
        // handled untouched.
        if (msg != TransTaskMgrImpl::kShowErrorDialogMessage || page == nullptr) return 0;
        handled = true;
        // The arguments change places: lParam goes first and wParam, which carries the address of
        // the clicked control, goes second.
        page->showErrorDialog(lParam, wParam);
        return 0;
    }
    TransTaskMgr* page = nullptr;
};

// The base is a parameter so that tests which need more around them, such as a signed-in user, can
// put another fixture below the same helpers. Its TearDown runs before the destructor here, so a
// derived fixture whose base ends something the page uses must reset page_ and window_ itself.
template <class Base>
class PageFixtureOn : public Base {
protected:
    // Language, skin folder and launcher are shared settings, made here so that they hold before
    // open() loads the skin.
    PageFixtureOn() {
        win32::setUserDefaultUILanguage(2057);
        DuiLib::CPaintManagerUI::SetInstancePath(install_.windowsPath().c_str());
        win32::setLauncher(&launcher_);
    }
    // The filter goes first, because pm() needs the window, then the page, then the window.
    // Without a window, as when a derived TearDown has already reset it, the first step is
    // skipped. The launcher is reset so that no pointer to launcher_ stays behind.
    ~PageFixtureOn() override {
        if (window_ != nullptr) pm()->RemoveMessageFilter(&mainWindow_);
        page_.reset();
        window_.reset();
        win32::resetLauncher();
    }

    // The main window on the transfer page's running tab, then the page over it.
    void open() {
        window_ = driver_.BuildWindow(L"mainFrame.xml", L"OrvaneUIFrame", L"skin\\en\\",
                                      DialogBuilderCallbackImpl::getInstance());
        ASSERT_NE(nullptr, window_);
        showTransferPage(true);
        TransTaskPageHooks hooks;
        // The page's time is whatever clock_ holds, so a test moves it on by storing a new value
        // instead of waiting.
        hooks.now = [this] { return clock_.load(); };
        // The context is chosen here once, so a test that wants its own has to set pageContext_
        // before open().
        page_ = std::make_unique<TransTaskMgrImpl>(pageContext_ != nullptr ? pageContext_ : &ctx_, pm(), hooks);
        mainWindow_.page = page_.get();
        pm()->AddMessageFilter(&mainWindow_);
    }
    void showTransferPage(bool shown) {
        auto* pages = dynamic_cast<DuiLib::CTabLayoutUI*>(find(L"tb_listView"));
        ASSERT_NE(nullptr, pages);
        // Position 4 is the transfer page; position 0 merely brings another page to the front.
        pages->SelectItem(shown ? 4 : 0);
    }
    void showTab(int tab) {
        auto* table = dynamic_cast<DuiLib::CTabLayoutUI*>(find(L"transTask_table"));
        ASSERT_NE(nullptr, table);
        table->SelectItem(tab);
    }

    DuiLib::CPaintManagerUI* pm() { return DuiLib::CUITestDriver::ManagerOf(window_->GetHWND()); }
    DuiLib::CControlUI* find(const wchar_t* name) { return pm()->FindControl(name); }
    DuiLib::CListUI* running() { return dynamic_cast<DuiLib::CListUI*>(find(L"transTask_ListView")); }
    DuiLib::CListUI* completedList() {
        return dynamic_cast<DuiLib::CListUI*>(find(L"transTask_complete_ListView"));
    }
    TransTaskListContainerElement* row(int index, DuiLib::CListUI* list = nullptr) {
        // A default argument cannot call a member function, so nullptr stands for the running
        // list.
        if (list == nullptr) list = running();
        return dynamic_cast<TransTaskListContainerElement*>(list->GetItemAt(index));
    }
    std::wstring textOf(DuiLib::CControlUI* control) { return control->GetText().GetData(); }
    std::wstring rowText(int index, const wchar_t* name, DuiLib::CListUI* list = nullptr) {
        // The row and the named control have to exist; neither is checked for here.
        return textOf(row(index, list)->FindSubControl(name));
    }
    // A notification of the page's own control, as the main window hands it on.
    void notifyPage(const std::wstring& key, DuiLib::CControlUI* sender, WPARAM wParam = 0, LPARAM lParam = 0) {
        // The key alone selects the handler, so sType stays unset. For the control
        // transTask_item_status_describe the key is item_status_describe_click: the name without
        // its prefix, then the event.
        DuiLib::TNotifyUI msg;
        msg.pSender = sender;
        msg.wParam = wParam;
        msg.lParam = lParam;
        page_->executeFunc(key, msg);
    }
    std::vector<std::wstring> rowIds(DuiLib::CListUI* list = nullptr) {
        if (list == nullptr) list = running();
        std::vector<std::wstring> ids;
        // Takes the ids from the rows' own data in the order shown, so a comparison finds rows
        // left over or out of place.
        for (int i = 0; i < list->GetCount(); ++i) ids.push_back(row(i, list)->data().node.group);
        return ids;
    }

    orvane::testing::InstallFolder install_;
    // What the page asks the desktop to open or show.
    win32::RecordingLauncher launcher_;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    MainWindowMessages mainWindow_;
    FakeContext ctx_;
    // The page's context when not the fake one.
    UserContext* pageContext_ = nullptr;
    // Atomic because the refresh thread reads it through hooks.now while the test stores new
    // times.
    std::atomic<int64_t> clock_{1000000};
    std::unique_ptr<TransTaskMgrImpl> page_;
};

using PageFixture = PageFixtureOn<::testing::Test>;

}  // namespace Orvane::testing
