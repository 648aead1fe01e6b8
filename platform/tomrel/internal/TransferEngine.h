#pragma once
// The transfer manager's worker pool: it takes waiting items from the task tables, copies
// their bytes in chunks between local files and the content store, keeps progress, and
// reports through NotifyMgr (202-208) and the receivers registered per task type.
// Thread-safe. Control calls (pause, cancel) take effect at the next chunk.
#include <atomic>
#include <condition_variable>
#include <list>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/cloud/TaskTable.h"
#include "platform/tomrel/internal/ManagerEnv.h"
#include "platform/tomrel/internal/UploadCommitter.h"

namespace tomrel {

enum : int {
    kDirectionUpload = 1,
    kDirectionDownload = 2,
    // statusEx of a long-lived group (the backup's): finished items leave it once their
    // results are confirmed, it never moves to the completed list.
    kGroupTask = 1,
    // An item's copy stopped by a pause or shut-down (never stored or reported).
    kStoppedEarly = -8999,
};

// An upload's source as it was when its partial content began.
struct SourceStamp {
    int64_t size = -1;
    int64_t time = -1;  // modification time, FILETIME units
    bool operator==(const SourceStamp& other) const {
        return size == other.size && time == other.time;
    }
};

// What one chunked copy needs to know and report while it runs.
class CopyControl {
public:
    virtual ~CopyControl() = default;
    // An upload's copy is about to write from `offset` on, from the source `source`.
    virtual void starting(const SourceStamp& source, int64_t offset) {
        (void)source;
        (void)offset;
    }
    // True when the copy must stop now (pause, cancel, shut-down).
    virtual bool shouldStop() = 0;
    // `bytes` more were copied.
    virtual void advanced(int64_t bytes) = 0;
};

class TransferEngine {
public:
    TransferEngine(const ManagerEnv& env, std::shared_ptr<cloud::CloudStore> store,
                   int64_t accountId);
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // Starts the workers (once): items left running by an earlier process wait again.
    void start(int threads);
    // Workers look for new work.
    void wake();

    int64_t accountId() const { return accountId_; }
    cloud::CloudStore& store() { return *store_; }

    void addReceiver(int taskType, ITransmitNotify* receiver);

    // Running items of the task stop at their next chunk (their content is kept).
    void pauseTask(const std::wstring& group);
    // Running items of the task stop at their next chunk, drop their partial content and are
    // reported as cancelled; no more items are claimed. Does not wait.
    void cancelTask(const std::wstring& group);
    // The running items of the group with these local paths stop and are dropped without a
    // report. Does not wait.
    void cancelItems(const std::wstring& group, const std::set<std::wstring>& paths);
    // Clears a task's pause/cancel marks before it runs again.
    void clearMarks(const std::wstring& group);
    // Bytes copied so far by the running items of the task, beyond what the table holds.
    int64_t liveTransed(const std::wstring& group);
    // Tells the receivers again of the group's finished items that no receiver of this pool
    // has been told of yet (their results were lost with an earlier process).
    void retellUnconfirmed(const std::wstring& group);
    // The receivers stored these finished items' results: the items go.
    int confirmResults(const std::wstring& group, const std::list<int64_t>& itemIds);

    void notify(int code, const std::wstring& p0, const std::wstring& p1 = L"",
                const std::wstring& p2 = L"", const std::wstring& p3 = L"");

private:
    struct Running;
    struct Work {
        bool expand = false;
        cloud::TaskRow task;
        cloud::ItemRow item;
        std::shared_ptr<Running> running;  // null: nothing to run
    };
    // A copied upload on its way into the cloud.
    struct Storing {
        cloud::TaskRow task;
        cloud::ItemRow item;
        std::shared_ptr<Running> running;
        UploadCommitter::Upload upload;
        bool submitted = false;  // false: its blob could not be committed
        int result = 0;
    };

    void workerLoop();
    // Waits for work; with `storing`, answers at once with an empty work instead of waiting.
    bool takeWork(Work& work, bool storing);
    // Claims up to one item per worker in one transaction into claimed_ (and running_);
    // false when none waits. Not under mutex_: claims take claimMutex_, then mutex_ only to
    // register what they claimed.
    bool claimItems();
    // Moves the first claimed item into work, waking the other workers for the rest.
    bool takeClaimedLocked(Work& work);
    // Wakes the waiting workers; under mutex_.
    void signalWorkLocked();
    void expandTask(const cloud::TaskRow& task);
    // Runs the item of the task as it was when claimed (what a run reads of it never changes).
    void runItem(const cloud::TaskRow& task, cloud::ItemRow item,
                 const std::shared_ptr<Running>& running, std::unique_ptr<Storing>& storing);
    int copyItem(const cloud::TaskRow& task, cloud::ItemRow& item, Running& running,
                 FILE_DIR_INFO& remote);
    void finishItem(const cloud::TaskRow& task, cloud::ItemRow& item, int result,
                    const FILE_DIR_INFO& remote, Running& running);
    void finishTaskIfDone(const std::wstring& group);
    void tellReceivers(const cloud::TaskRow& task, const cloud::ItemRow& item, int result,
                       const FILE_DIR_INFO& remote, bool progressOnly, int64_t first,
                       int64_t second);
    void reportProgress(const std::wstring& group, bool force);
    void reportSpeed(bool force);
    bool isStopped(const std::wstring& group, int64_t itemId);
    bool isRunningLocked(const std::wstring& group) const;
    // A new blob id and temporary file for an upload item (inside the claim's transaction).
    void giveFreshBlob(sqlite3* db, cloud::ItemRow& item);
    // Commits the blob of a copied upload and hands its version to the committer.
    std::unique_ptr<Storing> startStoring(const cloud::TaskRow& task, const cloud::ItemRow& item,
                                          const std::shared_ptr<Running>& running);
    // Waits until the upload (if any) is stored, then finishes its item; storing is empty after.
    void finishStoring(std::unique_ptr<Storing>& storing);

    ManagerEnv env_;
    std::shared_ptr<cloud::CloudStore> store_;
    int64_t accountId_;
    UploadCommitter committer_;

    // Taken before mutex_ by a claim, and by the cancellations, which so never see an item
    // claimed in the database but not yet in running_.
    std::mutex claimMutex_;
    std::mutex mutex_;  // guards everything below
    std::condition_variable workCv_;
    uint64_t workSignals_ = 0;  // counts the wake-ups, so none is lost during a claim
    bool started_ = false;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::set<std::wstring> expanding_;
    std::set<std::wstring> paused_;
    std::set<std::wstring> cancelled_;
    std::set<int64_t> cancelledItems_;
    std::map<int64_t, std::shared_ptr<Running>> running_;  // by item id, claimed ones too
    std::deque<Work> claimed_;  // claimed items no worker has taken yet
    std::multimap<int, ITransmitNotify*> receivers_;
    std::map<std::wstring, int64_t> lastProgressMs_;
    std::set<int64_t> toldUnconfirmed_;  // finished group items told and not yet confirmed

    std::mutex speedMutex_;
    int64_t speedWindowStartMs_ = 0;
    int64_t uploadedInWindow_ = 0;
    int64_t downloadedInWindow_ = 0;
};

}  // namespace tomrel
