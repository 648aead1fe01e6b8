#pragma once
// The left navigation's implementation (see LeftRegionMgr.h), with its seams: the page
// managers and the notification manager (NavigationServices) and the worker's pace
// (WorkerPacer), which tests replace to step the worker pass by pass. Request times come
// from GetTickCount64.
//
// Threads: the interface thread calls every operation. The worker takes the queue, reads
// the current page and the marked set and marks pages, all under one mutex, and calls the
// page managers' isCurDir and the notification manager without holding it.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/tomrel/TomrelRecords.h"
#include "ui/shell/LeftRegionMgr.h"
#include "ui/shell/RefreshCoalescer.h"

namespace Orvane {

class MyFileMgr;
class Share2MeMgr;
class MyShareMgr;
class TeamSpaceMgr;
class TransTaskMgr;
class FullBackUpMgr;

// The page managers, each through its getInstance (a manager not made yet is made), and
// the main window's command channel.
class NavigationServices {
public:
    virtual ~NavigationServices() = default;
    virtual MyFileMgr* myFile() = 0;
    virtual Share2MeMgr* share2Me() = 0;
    virtual MyShareMgr* myShare() = 0;
    virtual TeamSpaceMgr* teamSpace() = 0;
    virtual TransTaskMgr* transTask() = 0;
    virtual FullBackUpMgr* fullBackup() = 0;
    // Called on the worker; may wait for the interface thread (WM_COPYDATA).
    virtual void notify(NotifyCommand& command) = 0;
};

std::unique_ptr<NavigationServices> createNavigationServices(UserContext* ctx,
                                                             DuiLib::CPaintManagerUI* paintManager);

// How the worker waits between passes.
class WorkerPacer {
public:
    static constexpr unsigned kPassIntervalMs = 500;
    virtual ~WorkerPacer() = default;
    // Waits for the next pass; false once stop was asked (then at once).
    virtual bool waitNextPass() = 0;
    virtual void stop() = 0;
};

std::unique_ptr<WorkerPacer> createWorkerPacer();

class LeftRegionMgrImpl : public LeftRegionMgr {
public:
    // The context reaches the pages through the services.
    LeftRegionMgrImpl(DuiLib::CPaintManagerUI* paintManager,
                      std::unique_ptr<NavigationServices> services,
                      std::unique_ptr<WorkerPacer> pacer);
    // Stops and joins the worker; meanwhile calls sent to this thread are still handled,
    // so a worker waiting on the main window cannot hold the shut-down.
    ~LeftRegionMgrImpl() override;

    void init() override;
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override;
    int getCurPage() override;
    void gotoPage(int page) override;
    void queueRefresh(int userType, int64_t ownerId, int64_t dirId) override;
    void broadcastRefreshDir(int64_t ownerId, int64_t dirId) override;
    void broadcastThumbnail(const std::string& key) override;
    bool isPageLoaded(int page) override;
    void setSuspend(bool suspended) override;
    bool isSuspended() override;

    bool isPageMarked(int page);
    bool workerStarted() const { return workerStarted_; }

private:
    void visitPage(int page);
    void firstVisit(int page);
    void laterVisit(int page);
    void openAccountSettings();
    void runWorker();
    void dispatch(const RefreshRequest& request);
    bool isCurDir(int page, int64_t ownerId, int64_t dirId);
    void stopWorker();

    DuiLib::CPaintManagerUI* paintManager_;
    std::unique_ptr<NavigationServices> services_;
    std::unique_ptr<WorkerPacer> pacer_;
    std::map<std::wstring, std::function<void()>> handlers_;

    // Guarded by mutex_: the page state the worker reads and the queue.
    std::mutex mutex_;
    int currentPage_ = kMyFiles;
    std::set<int> loaded_;
    std::set<int> marked_;
    std::vector<RefreshRequest> queue_;

    std::thread worker_;
    std::mutex workerEndMutex_;
    std::condition_variable workerEnded_;
    bool workerDone_ = false;
    bool workerStarted_ = false;
    bool suspended_ = false;
};

}  // namespace Orvane
