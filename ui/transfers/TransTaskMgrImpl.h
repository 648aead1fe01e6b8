#pragma once
// TransTaskMgrImpl: the transfer-task page over the main window's controls and the
// transfer manager of its user context (AsyncTaskMgr). Everything that touches controls
// runs on the interface thread; the refresh thread only keeps time and hands its pass to
// the interface thread, and the start of transfers (TransferStart.h) hands its rows there
// too (handOff). The row lock serialises the badge, the row inserts and removals and the
// open-after-download list, as the page's own code expects.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/FileRecords.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIManager.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "ui/transfers/InterfaceThreadQueue.h"
#include "ui/transfers/TransTaskMgr.h"

namespace DuiLib {
class CListUI;
}

namespace Orvane {

class NoticeFrameMgr;
class TransTaskListContainerElement;
struct TransTaskRowData;

// What tests and benchmarks change; the program uses the defaults.
struct TransTaskPageHooks {
    // Seconds since 1970.
    std::function<int64_t()> now;
    // The refresh thread's sleep between looks at the last-update time.
    std::chrono::milliseconds refreshSleep{5000};
    // Quiet seconds after which the running rows are read again.
    int64_t refreshAfter = 31;
};

class TransTaskMgrImpl : public TransTaskMgr, public DuiLib::IMessageFilterUI, public DuiLib::INotifyUI {
public:
    enum class VisibleList { None, Running, Completed };
    // The message of work handed to the interface thread, and the main window's message
    // that opens a failed row's error list (wParam the clicked control), which the page
    // posts and the main window hands to showErrorDialog.
    static constexpr UINT kHandOffMessage = WM_APP + 0x0A1;
    static constexpr UINT kShowErrorDialogMessage = WM_USER + 102;
    // Task directions, and the mask of both.
    static constexpr int kUploadDirection = 1;
    static constexpr int kDownloadDirection = 2;
    static constexpr int kBothDirections = 3;
    // The signed-in user's transfer manager (null while nobody is); any thread.
    static AsyncTaskMgr* defaultTransfers();

    TransTaskMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager, TransTaskPageHooks hooks = {});
    ~TransTaskMgrImpl() override;

    void init() override;
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override;
    void updateStatus(const std::wstring& taskId, int status) override;
    void updateProgress(const std::wstring& taskId, int64_t transferred, int64_t total) override;
    void updateSpeed(int64_t upload, int64_t download) override;
    void updateSize(const std::wstring& taskId, int64_t size) override;
    void setTaskCount(int64_t count) override { m_badgeCount = count; }
    int64_t getTaskCount() override { return m_badgeCount; }
    void addTaskCount(int64_t count) override;
    void showErrorDialog(LPARAM lParam, WPARAM wParam) override;

    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // A scrolled list body: the next page of its list ("nextPage" with wParam the body's
    // vertical scroll range and lParam its position).
    void Notify(DuiLib::TNotifyUI& msg) override;

    // A running row from the data at index (0 when negative), or the row of its task id
    // updated; false when it could not be built or filled.
    bool addTaskRow(const TransTaskRowData& data, int index);
    bool addCompletedRow(const TransTaskRowData& data, int index);
    // The refresh pass when the page had no news for refreshAfter seconds.
    void refreshTick();

    VisibleList visibleList();
    int pageLimit() const { return m_pageLimit; }
    int runningRowCount();
    UserContext* userContext() const { return m_ctx; }
    DuiLib::CPaintManagerUI* paintManager() const { return m_pm; }
    // Work for the interface thread from any thread; dropped once the page is gone.
    std::shared_ptr<InterfaceThreadQueue> handOff() const { return m_handOff; }
    void addOpenAfterDownload(const std::wstring& taskId);
    bool isOpenAfterDownload(const std::wstring& taskId);

    // The queueing steps of starting transfers (run behind the loading frame, off the
    // interface thread: they touch no control).
    static void startUploadThread(int& result, std::list<std::shared_ptr<st_AsyncUploadTaskParamEx>>& params,
                                  const std::list<std::wstring>& localPaths, int64_t contextId, int64_t parentId);
    static void startDownloadThread(int& result, std::list<std::shared_ptr<st_AsyncDownloadTaskParamEx>>& params,
                                    const std::list<UIFileNode>& nodes, const std::wstring& localDir,
                                    bool openAfter);

private:
    typedef void (TransTaskMgrImpl::*Handler)(DuiLib::TNotifyUI& msg);
    struct RowBuilder {
        DuiLib::CDialogBuilder builder;
        bool loaded = false;
    };
    struct Page {
        int offset = 0;
        int limit = 100;
    };

    AsyncTaskMgr* tasks() const;
    DuiLib::CControlUI* find(const wchar_t* name) const;
    DuiLib::CListUI* runningList() const;
    DuiLib::CListUI* completedList() const;
    TransTaskListContainerElement* runningRowOf(const std::wstring& taskId);
    static TransTaskListContainerElement* rowOfControl(DuiLib::CControlUI* control);
    TransTaskListContainerElement* rowOfStatusControl(const DuiLib::CControlUI* control);
    TransTaskListContainerElement* buildRow(RowBuilder& rows, const wchar_t* skin);
    void fillHandlers();
    int64_t now() const;
    const std::wstring& text(const wchar_t* key);
    void touch() { m_lastUpdate = now(); }

    void redrawBadge(int64_t count, int64_t delta);
    void loadRunningList();
    void loadCompletedList();
    void showRunningBody(bool hasRows);
    void showCompletedBody(bool hasRows);
    void removeRunningRow(const std::wstring& taskId);
    void topUpRunningList();
    void addMissingRow(const std::wstring& taskId);
    void refreshStatusText(TransTaskListContainerElement* row);
    void showFailedText(TransTaskListContainerElement* row, int count);
    void refreshButtons(TransTaskListContainerElement* row);
    void applyDone(const std::wstring& taskId);
    void openIfAskedFor(const st_AsyncTransCompleteNode& done);
    void refreshPass();
    void refreshLoop();

    void onPauseAll(DuiLib::TNotifyUI& msg);
    void onResumeAll(DuiLib::TNotifyUI& msg);
    void onCancelAll(DuiLib::TNotifyUI& msg);
    void onClearCompleted(DuiLib::TNotifyUI& msg);
    void onResumeRow(DuiLib::TNotifyUI& msg);
    void onPauseRow(DuiLib::TNotifyUI& msg);
    void onDeleteRow(DuiLib::TNotifyUI& msg);
    void onNothing(DuiLib::TNotifyUI& msg) { (void)msg; }
    void pauseOrResumeAll(bool pause);
    void showRowStatus(TransTaskListContainerElement* row, DuiLib::CControlUI* clicked, int status);
    void onStatusClick(DuiLib::TNotifyUI& msg);
    void onRunningNextPage(DuiLib::TNotifyUI& msg);
    void onCompletedNextPage(DuiLib::TNotifyUI& msg);
    void onCompletedOpen(DuiLib::TNotifyUI& msg);
    void onCompletedLink(DuiLib::TNotifyUI& msg);
    void onCompletedDelete(DuiLib::TNotifyUI& msg);
    void onRunningTab(DuiLib::TNotifyUI& msg);
    void onCompletedTab(DuiLib::TNotifyUI& msg);
    bool confirmDelete();

    UserContext* m_ctx;
    DuiLib::CPaintManagerUI* m_pm;
    TransTaskPageHooks m_hooks;
    int m_pageLimit;
    Page m_running;
    Page m_completed;
    std::map<std::wstring, Handler> m_handlers;
    std::map<std::wstring, std::wstring> m_texts;
    mutable std::map<std::wstring, DuiLib::CControlUI*> m_controls;
    RowBuilder m_runningRows;
    RowBuilder m_completedRows;
    std::list<std::wstring> m_openAfter;
    std::mutex m_rowLock;
    int64_t m_badgeCount = 0;
    std::atomic<int64_t> m_lastUpdate{0};
    std::unique_ptr<NoticeFrameMgr> m_notices;
    std::shared_ptr<InterfaceThreadQueue> m_handOff;

    std::mutex m_refreshMutex;
    std::condition_variable m_refreshWake;
    bool m_running_ = true;  // the refresh thread's running flag
    std::atomic<bool> m_passQueued{false};
    std::thread m_refreshThread;
};

}  // namespace Orvane
