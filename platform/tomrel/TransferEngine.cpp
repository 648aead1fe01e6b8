#include "platform/tomrel/internal/TransferEngine.h"

#include <algorithm>
#include <chrono>

#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/TransTask.h"
#include "platform/tomrel/TransferStepHook.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/TeamSpaceTable.h"
#include "platform/tomrel/internal/TransferCopy.h"
#include "platform/tomrel/internal/TransferExpand.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"

namespace tomrel {

using cloud::ItemRow;
using cloud::TaskRow;
using cloud::TaskTable;

namespace {

constexpr int64_t kProgressIntervalMs = 250;
constexpr int64_t kSpeedIntervalMs = 1000;
// Items claimed per worker in one transaction: fewer claims queue for the writers' lock,
// and claimed items still answer pause and cancel like running ones.
constexpr int64_t kClaimsPerWorker = 4;
// Items of a folder task committed at a time while it is listed: the workers start on
// the first ones while the rest is found.
constexpr size_t kListedPerCommit = 100;
// Before a copy longer than this a worker first sees its earlier file stored and told.
constexpr int64_t kLongCopyBytes = 8 * 1024 * 1024;
// copyItem's answer for an upload whose bytes are all in its temporary file.
constexpr int kCopied = 1;

int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t nowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// FILETIME units, as the node table keeps times.
int64_t nowFileTime() {
    using namespace std::chrono;
    constexpr int64_t kEpochDelta = 116444736000000000LL;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10 +
           kEpochDelta;
}

bool isUpload(const TaskRow& task) { return task.node.type != kDirectionDownload; }

std::shared_ptr<st_AsyncTransDetailNode> detailOf(const TaskRow& task, const ItemRow& item) {
    auto detail = std::make_shared<st_AsyncTransDetailNode>();
    detail->localPath = item.localPath;
    detail->remoteParentId = toWString(static_cast<long long>(item.remoteParent));
    detail->name = item.name;
    detail->size = item.size;
    detail->fileType = item.fileType;
    detail->nodeId = item.nodeId;
    detail->itemId = item.id;
    detail->root = std::make_shared<st_AsyncTransTaskNode>(task.node);
    return detail;
}

}  // namespace

struct TransferEngine::Running {
    int64_t itemId = -1;
    std::wstring group;
    std::wstring localPath;
    int64_t start = 0;                // the row's transed when the run began
    std::atomic<int64_t> current{0};  // bytes of the item in its target now
    // Set once its version is stored: the row holds all its bytes from then on.
    const std::atomic<bool>* stored = nullptr;
    // Set by a cancellation, so that a copied upload still waiting for its commit stores
    // nothing.
    std::atomic<bool> dropped{false};
};

TransferEngine::TransferEngine(const ManagerEnv& env, std::shared_ptr<cloud::CloudStore> store,
                               int64_t accountId)
    : env_(env), store_(std::move(store)), accountId_(accountId), committer_(store_, accountId) {}

TransferEngine::~TransferEngine() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    workCv_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void TransferEngine::start(int threads) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_) {
        return;
    }
    started_ = true;
    {
        cloud::CloudStore::Lock db(*store_);
        TaskTable table(db.db(), accountId_);
        table.resetAllItems(cloud::kStatusRunning, cloud::kStatusWaiting);
        table.resetAllTasks(cloud::kStatusRunning, cloud::kStatusWaiting);
    }
    for (int i = 0; i < threads; ++i) {
        workers_.emplace_back([this] { workerLoop(); });
    }
}

void TransferEngine::wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    signalWorkLocked();
}

void TransferEngine::signalWorkLocked() {
    ++workSignals_;
    workCv_.notify_all();
}

void TransferEngine::addReceiver(int taskType, ITransmitNotify* receiver) {
    std::lock_guard<std::mutex> lock(mutex_);
    receivers_.emplace(taskType, receiver);
}

void TransferEngine::pauseTask(const std::wstring& group) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_.insert(group);
}

// Neither call waits for the running items: a worker may be inside a notification that the
// caller's thread has to deliver (the main window's SendMessage), so waiting could hang both.
// The workers drop their partial content and write nothing more for the items.
void TransferEngine::cancelTask(const std::wstring& group) {
    std::lock_guard<std::mutex> claiming(claimMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_.insert(group);
    for (const auto& entry : running_) {
        if (entry.second->group == group) {
            entry.second->dropped = true;
        }
    }
    // No worker may claim another item of the task from now on.
    cloud::CloudStore::Lock db(*store_);
    TaskTable(db.db(), accountId_).setTaskStatus(group, cloud::kStatusPaused, 0);
}

void TransferEngine::cancelItems(const std::wstring& group, const std::set<std::wstring>& paths) {
    // No claim is half done meanwhile: every claimed item is in running_.
    std::lock_guard<std::mutex> claiming(claimMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : running_) {
        if (entry.second->group == group && paths.count(entry.second->localPath) != 0) {
            cancelledItems_.insert(entry.first);
            entry.second->dropped = true;
        }
    }
}

bool TransferEngine::isRunningLocked(const std::wstring& group) const {
    for (const auto& entry : running_) {
        if (entry.second->group == group) {
            return true;
        }
    }
    return false;
}

void TransferEngine::clearMarks(const std::wstring& group) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_.erase(group);
    // A worker still unwinding a dropped item clears the mark itself.
    if (!isRunningLocked(group)) {
        cancelled_.erase(group);
    }
    lastProgressMs_.erase(group);
    signalWorkLocked();
}

int64_t TransferEngine::liveTransed(const std::wstring& group) {
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t extra = 0;
    for (const auto& entry : running_) {
        const Running& run = *entry.second;
        if (run.group == group && (run.stored == nullptr || !run.stored->load())) {
            extra += run.current.load() - run.start;
        }
    }
    return extra;
}

bool TransferEngine::isStopped(const std::wstring& group, int64_t itemId) {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopping_ || paused_.count(group) != 0 || cancelled_.count(group) != 0 ||
           cancelledItems_.count(itemId) != 0;
}

void TransferEngine::notify(int code, const std::wstring& p0, const std::wstring& p1,
                            const std::wstring& p2, const std::wstring& p3) {
    {
        // While the pool stops, the main window may be the one waiting for it.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            return;
        }
    }
    NotifyCommand command(code, p0, p1, p2, p3, L"", L"", L"");
    env_.root->getNotifyMgr()->notify(command);
}

void TransferEngine::workerLoop() {
    Work work;
    // This worker's last copied upload, waiting for its commit: it joins the commits of the
    // files the others finish meanwhile, and is seen to after the next small copy.
    std::unique_ptr<Storing> storing;
    while (takeWork(work, storing != nullptr)) {
        if (work.expand) {
            finishStoring(storing);
            expandTask(work.task);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                expanding_.erase(work.task.node.group);
            }
            finishTaskIfDone(work.task.node.group);
            wake();
        } else if (work.running) {
            runItem(work.task, work.item, work.running, storing);
        } else {
            finishStoring(storing);
        }
        work = Work();
    }
    finishStoring(storing);
}

bool TransferEngine::takeWork(Work& work, bool storing) {
    std::unique_lock<std::mutex> lock(mutex_);
    bool wasBusy = false;
    while (!stopping_) {
        {
            cloud::CloudStore::ReadLock db(*store_);
            TaskTable table(db.db(), accountId_);
            std::vector<TaskRow> pending;
            table.unexpandedTasks(static_cast<int64_t>(expanding_.size()) + 1, pending);
            for (TaskRow& task : pending) {
                if (expanding_.insert(task.node.group).second) {
                    work.expand = true;
                    work.task = std::move(task);
                    return true;
                }
            }
        }
        if (takeClaimedLocked(work)) {
            return true;
        }
        // Claimed without the engine's lock: finishing workers need it, and the claim may
        // wait for the writers' lock.
        const uint64_t seen = workSignals_;
        lock.unlock();
        const bool claimed = claimItems();
        lock.lock();
        if (takeClaimedLocked(work)) {
            return true;
        }
        if (claimed) {
            continue;
        }
        if (storing) {
            return true;  // nothing to run: the worker sees to its stored upload first
        }
        if (!wasBusy && running_.empty()) {
            wasBusy = true;
            lock.unlock();
            reportSpeed(true);
            lock.lock();
            continue;
        }
        workCv_.wait(lock, [&] { return stopping_ || workSignals_ != seen; });
        wasBusy = false;
    }
    return false;
}

bool TransferEngine::takeClaimedLocked(Work& work) {
    if (claimed_.empty()) {
        return false;
    }
    work = std::move(claimed_.front());
    claimed_.pop_front();
    if (!claimed_.empty()) {
        signalWorkLocked();
    }
    return true;
}

bool TransferEngine::claimItems() {
    // Nobody waits for claimMutex_ through the checkpoint a claim may make due.
    cloud::CloudStore::CheckpointLater later(*store_);
    std::lock_guard<std::mutex> claiming(claimMutex_);
    std::set<std::wstring> listing;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        listing = expanding_;
    }
    std::vector<ItemRow> items;
    std::map<std::wstring, TaskRow> tasks;
    // One commit for the batch: the items are marked running and uploads get their blobs.
    int claimed = store_->transaction([&](sqlite3* db) -> int {
        TaskTable table(db, accountId_);
        const int64_t limit = kClaimsPerWorker * std::max<int64_t>(1, workers_.size());
        // Each item is marked running with its blob in one write.
        return table.claimItems(limit, listing, items, [&](ItemRow& item) -> int {
            auto known = tasks.find(item.group);
            if (known == tasks.end()) {
                TaskRow task;
                if (table.getTask(item.group, task) != cloud::kOk) {
                    return cloud::kNoSuchRow;
                }
                if (task.node.status == cloud::kStatusWaiting) {
                    table.setTaskStatus(item.group, cloud::kStatusRunning, 0);
                    task.node.status = cloud::kStatusRunning;
                }
                known = tasks.emplace(item.group, std::move(task)).first;
            }
            if (isUpload(known->second) &&
                (item.tempPath.empty() || store_->blobExists(item.blobId))) {
                giveFreshBlob(db, item);
            }
            return cloud::kOk;
        });
    });
    if (claimed != cloud::kOk || items.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (ItemRow& item : items) {
        Work work;
        work.running = std::make_shared<Running>();
        work.running->itemId = item.id;
        work.running->group = item.group;
        work.running->localPath = item.localPath;
        work.running->start = item.transed;
        work.running->current = item.transed;
        running_[item.id] = work.running;
        work.task = tasks[item.group];
        work.item = std::move(item);
        claimed_.push_back(std::move(work));
    }
    return true;
}

// A blob that an earlier run finished but whose version it never stored is named by nobody:
// it goes, and the copy starts over under a new id, so that no blob is ever written twice.
void TransferEngine::giveFreshBlob(sqlite3* db, ItemRow& item) {
    if (item.blobId >= 0 && store_->blobExists(item.blobId) &&
        !cloud::NodeTable::isBlobNamed(db, item.blobId)) {
        store_->removeBlobFile(store_->blobPath(item.blobId));
    }
    item.blobId = store_->newBlobId();
    item.tempPath = store_->tempBlobPath(item.blobId);
    item.sourceSize = -1;
    item.sourceTime = -1;
}

void TransferEngine::expandTask(const TaskRow& task) {
    const std::wstring& group = task.node.group;
    // Items already there were listed by an earlier run that stopped half way: they stay as
    // they are (some may be done) and are not listed twice.
    int64_t earlier = 0;
    {
        cloud::CloudStore::ReadLock db(*store_);
        TaskTable(db.db(), accountId_).countItems(group,
                                                   cloud::kStatusWaiting | cloud::kStatusRunning |
                                                       cloud::kStatusDone | cloud::kStatusPaused |
                                                       cloud::kStatusFailed,
                                                   earlier);
    }
    int64_t size = 0;
    auto publish = [&](std::vector<ItemRow>& items) {
        int64_t added = 0;
        int stored = store_->transaction([&](sqlite3* db) -> int {
            TaskTable table(db, accountId_);
            TaskRow current;
            if (table.getTask(group, current) != cloud::kOk) {
                return cloud::kNoSuchRow;  // deleted meanwhile: the listing stops
            }
            for (ItemRow& item : items) {
                ItemRow listed;
                if (earlier > 0 && table.findItem(group, item.localPath, listed) == cloud::kOk) {
                    added += listed.size;
                    continue;
                }
                item.group = group;
                added += item.size;
                if (table.insertItem(item) != cloud::kOk) {
                    return cloud::kDatabaseError;
                }
            }
            return cloud::kOk;
        });
        if (stored != cloud::kOk) {
            return false;
        }
        size += added;
        wake();
        return true;
    };
    if (!expandTransferTask(store_, accountId_, task, kListedPerCommit, publish)) {
        return;
    }
    int done = store_->transaction(
        [&](sqlite3* db) -> int { return TaskTable(db, accountId_).setTaskExpanded(group, size); });
    if (done == cloud::kOk && size != task.node.size) {
        notify(208, group, toWString(task.node.type), toWString(static_cast<long long>(size)));
    }
}

namespace {

// Reports a running item's progress to the engine and lets it stop the copy.
class ItemControl : public CopyControl {
public:
    using StopFn = std::function<bool()>;
    using AdvanceFn = std::function<void(int64_t)>;
    using StartFn = std::function<void(const SourceStamp&, int64_t)>;
    ItemControl(StopFn stop, AdvanceFn advance, StartFn start)
        : stop_(std::move(stop)), advance_(std::move(advance)), start_(std::move(start)) {}
    bool shouldStop() override { return stop_(); }
    void advanced(int64_t bytes) override { advance_(bytes); }
    void starting(const SourceStamp& source, int64_t offset) override { start_(source, offset); }

private:
    StopFn stop_;
    AdvanceFn advance_;
    StartFn start_;
};

}  // namespace

void TransferEngine::runItem(const TaskRow& task, ItemRow item,
                             const std::shared_ptr<Running>& running,
                             std::unique_ptr<Storing>& storing) {
    // A long copy would hold the earlier file's result back.
    if (item.size - item.transed > kLongCopyBytes) {
        finishStoring(storing);
    }
    FILE_DIR_INFO remote;
    int result = copyItem(task, item, *running, remote);
    if (result != kCopied) {
        finishItem(task, item, result, remote, *running);
        return;
    }
    std::unique_ptr<Storing> next = startStoring(task, item, running);
    finishStoring(storing);
    storing = std::move(next);
}

int TransferEngine::copyItem(const TaskRow& task, ItemRow& item, Running& running,
                             FILE_DIR_INFO& remote) {
    const bool upload = isUpload(task);
    int64_t chunk = env_.root->getConfigureMgr()->getConfigure().chunkSize;
    int64_t lastProgress = running.current.load();
    // The source and the offset of this copy are stored before its first byte, so that a
    // later run resumes only from the very same source.
    auto starting = [&](const SourceStamp& source, int64_t offset) {
        // What is left fits in one chunk: no partial content worth resuming, and no write.
        const bool stamp = !(source == SourceStamp{item.sourceSize, item.sourceTime}) &&
                           source.size - offset > chunk;
        if (!stamp && offset == item.transed) {
            return;
        }
        if (stamp) {
            item.sourceSize = source.size;
            item.sourceTime = source.time;
        }
        item.transed = offset;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running.start = offset;
            running.current = offset;
        }
        lastProgress = offset;
        cloud::CloudStore::Lock db(*store_);
        TaskTable(db.db(), accountId_).updateItem(item);
    };
    ItemControl control([&] { return isStopped(item.group, item.id); },
                        [&](int64_t bytes) {
                            int64_t now = running.current.fetch_add(bytes) + bytes;
                            {
                                std::lock_guard<std::mutex> lock(speedMutex_);
                                (upload ? uploadedInWindow_ : downloadedInWindow_) += bytes;
                            }
                            tellReceivers(task, item, 0, remote, true,
                                          lastProgress == running.start ? now : bytes, bytes);
                            lastProgress = now;
                            reportProgress(item.group, false);
                            reportSpeed(false);
                        },
                        starting);

    CopyOutcome outcome;
    if (upload) {
        // Claimed uploads always have their blob and temporary file.
        outcome = copyLocalToBlob(item.localPath, item.tempPath, chunk,
                                  SourceStamp{item.sourceSize, item.sourceTime}, control);
    } else {
        cloud::ContentRef content;
        int found = cloud::NodeTable(store_).resolveContent(item.nodeId, content);
        if (found != cloud::kOk) {
            return found;
        }
        if (item.tempPath.empty()) {
            item.tempPath = wideToUtf8(item.localPath + L".orvpart");
            cloud::CloudStore::Lock db(*store_);
            TaskTable(db.db(), accountId_).updateItem(item);
        }
        outcome = copyBlobToLocal(store_->blobPath(content.blobId), utf8ToWide(item.tempPath),
                                  chunk, control);
    }
    item.transed = outcome.copied;
    if (outcome.result != 0) {
        return outcome.result;
    }
    // Checked once more at the end, so a task deleted during its last chunk stores nothing.
    if (!outcome.complete || isStopped(item.group, item.id)) {
        return kStoppedEarly;
    }
    item.size = outcome.copied;
    if (upload) {
        return kCopied;
    }
    std::wstring temp = utf8ToWide(item.tempPath);
    if (!MoveFileExW(temp.c_str(), item.localPath.c_str(), 0)) {
        return static_cast<int>(GetLastError());
    }
    item.tempPath.clear();
    return 0;
}

std::unique_ptr<TransferEngine::Storing> TransferEngine::startStoring(
    const TaskRow& task, const ItemRow& item, const std::shared_ptr<Running>& running) {
    auto storing = std::make_unique<Storing>();
    storing->task = task;
    storing->item = item;
    storing->running = running;
    if (store_->commitBlob(item.tempPath, item.blobId) != 0) {
        storing->result = cloud::kFailure;
        return storing;
    }
    transferSteps().reach("blob written");
    // The version and the item's done mark commit together: a restart never finds a stored
    // version whose item would copy it again.
    UploadCommitter::Upload& upload = storing->upload;
    upload.spaceId = task.contextId;
    upload.time = nowFileTime();
    upload.done = item;
    upload.done.tempPath.clear();
    upload.done.status = cloud::kStatusDone;
    upload.done.errorCode = 0;
    upload.done.transed = upload.done.size;
    // Counted as told before the done mark exists, so a retelling never doubles the report.
    if (task.node.statusEx == kGroupTask) {
        std::lock_guard<std::mutex> lock(mutex_);
        toldUnconfirmed_.insert(item.id);
    }
    upload.dropped = &running->dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running->stored = &upload.stored;
    }
    committer_.submit(upload);
    storing->submitted = true;
    return storing;
}

void TransferEngine::finishStoring(std::unique_ptr<Storing>& storing) {
    if (!storing) {
        return;
    }
    std::unique_ptr<Storing> done = std::move(storing);
    FILE_DIR_INFO remote;
    if (done->submitted) {
        done->result = committer_.wait(done->upload);
        if (done->result == cloud::kOk) {
            done->item = done->upload.done;
            transferSteps().reach("version stored");
            // The file is stored either way; a lost announcement must not fail the upload.
            cloud::TeamSpaceTable(store_).tellUpload(done->task.contextId, accountId_,
                                                     done->upload.node);
            remote = cloud::toFileDirInfo(done->upload.node);
        } else {
            if (done->task.node.statusEx == kGroupTask) {
                std::lock_guard<std::mutex> lock(mutex_);
                toldUnconfirmed_.erase(done->item.id);
            }
            store_->removeBlobFile(store_->blobPath(done->item.blobId));
        }
    }
    finishItem(done->task, done->item, done->result, remote, *done->running);
}

void TransferEngine::finishItem(const TaskRow& task, ItemRow& item, int result,
                                const FILE_DIR_INFO& remote, Running& running) {
    bool taskCancelled = false;
    bool itemDropped = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        taskCancelled = cancelled_.count(item.group) != 0;
        itemDropped = cancelledItems_.erase(item.id) != 0;
    }
    const bool cancelled = taskCancelled || itemDropped;
    if (cancelled || result != kStoppedEarly) {
        // A finished, failed or dropped item keeps no partial content.
        if (!item.tempPath.empty()) {
            if (isUpload(task)) {
                store_->removeBlobFile(item.tempPath);
            } else {
                removeLocalTemp(utf8ToWide(item.tempPath));
            }
            item.tempPath.clear();
        }
    }
    // A stored upload was marked done with its version; a group's item stays until its
    // result is confirmed.
    const bool markedDone = result == 0 && isUpload(task);
    if (!cancelled && !markedDone) {
        cloud::CloudStore::Lock db(*store_);
        TaskTable table(db.db(), accountId_);
        if (result == kStoppedEarly) {
            item.status = cloud::kStatusWaiting;
            table.updateItem(item);
        } else {
            item.status = result == 0 ? cloud::kStatusDone : cloud::kStatusFailed;
            item.errorCode = result;
            if (result == 0) {
                item.transed = item.size;
            }
            table.updateItem(item);
        }
    }
    // A dropped group item was taken back by its caller, who expects no answer for it. Told
    // while still running, so that its task cannot end before every result is out.
    if (taskCancelled || (!itemDropped && result != kStoppedEarly)) {
        tellReceivers(task, item, cancelled ? CKAPTTask::kCancelledByUser : result, remote, false,
                      0, 0);
        transferSteps().reach("result told");
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Once the row says waiting, another worker may already have claimed the item again.
        auto it = running_.find(item.id);
        if (it != running_.end() && it->second.get() == &running) {
            running_.erase(it);
        }
        if (cancelled && !isRunningLocked(item.group)) {
            cancelled_.erase(item.group);
        }
    }
    if (!cancelled) {
        finishTaskIfDone(item.group);
    }
}

void TransferEngine::retellUnconfirmed(const std::wstring& group) {
    TaskRow task;
    std::vector<ItemRow> done;
    {
        cloud::CloudStore::Lock db(*store_);
        TaskTable table(db.db(), accountId_);
        if (table.getTask(group, task) != cloud::kOk || task.node.statusEx != kGroupTask ||
            table.listItems(group, cloud::kStatusDone, 0, -1, done) != cloud::kOk) {
            return;
        }
    }
    bool requeued = false;
    for (ItemRow& item : done) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!toldUnconfirmed_.insert(item.id).second) {
                continue;
            }
        }
        cloud::NodeRow node;
        if (cloud::NodeTable(store_).getNode(item.nodeId, node) != cloud::kOk) {
            // The file left the cloud meanwhile: its result would name nothing, so it goes again.
            {
                std::lock_guard<std::mutex> lock(mutex_);
                toldUnconfirmed_.erase(item.id);
            }
            item.status = cloud::kStatusWaiting;
            item.transed = 0;
            cloud::CloudStore::Lock db(*store_);
            TaskTable(db.db(), accountId_).updateItem(item);
            requeued = true;
            continue;
        }
        tellReceivers(task, item, 0, cloud::toFileDirInfo(node), false, 0, 0);
    }
    if (requeued) {
        wake();
    }
}

int TransferEngine::confirmResults(const std::wstring& group, const std::list<int64_t>& itemIds) {
    int result = store_->transaction([&](sqlite3* db) -> int {
        TaskTable table(db, accountId_);
        for (int64_t id : itemIds) {
            int gone = table.deleteDoneItem(group, id);
            if (gone != cloud::kOk && gone != cloud::kNoSuchRow) {
                return gone;
            }
        }
        return cloud::kOk;
    });
    if (result == cloud::kOk) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int64_t id : itemIds) {
            toldUnconfirmed_.erase(id);
        }
    }
    return result;
}

void TransferEngine::finishTaskIfDone(const std::wstring& group) {
    TaskRow task;
    int64_t open = 0;
    int64_t failed = 0;
    int64_t size = 0;
    int64_t transed = 0;
    {
        // An item stored by another worker's commit may not be told yet: its own worker
        // ends the task after telling it.
        std::lock_guard<std::mutex> lock(mutex_);
        if (isRunningLocked(group)) {
            return;
        }
    }
    {
        // Most items end with others still open: seen on the readers' connection, since the
        // item's own end is committed already, without queueing for the writers' lock.
        cloud::CloudStore::ReadLock db(*store_);
        if (TaskTable(db.db(), accountId_)
                    .countItems(group, cloud::kStatusWaiting | cloud::kStatusRunning, open) ==
                cloud::kOk &&
            open > 0) {
            return;
        }
    }
    {
        cloud::CloudStore::Lock db(*store_);
        TaskTable table(db.db(), accountId_);
        if (table.getTask(group, task) != cloud::kOk || !task.expanded ||
            (task.node.status != cloud::kStatusWaiting &&
             task.node.status != cloud::kStatusRunning)) {
            return;
        }
        table.countItems(group, cloud::kStatusWaiting | cloud::kStatusRunning, open);
        if (open > 0) {
            return;
        }
        table.countItems(group, cloud::kStatusFailed, failed);
        table.sumItems(group, size, transed);
        if (task.node.statusEx == kGroupTask) {
            table.setTaskStatus(group, cloud::kStatusWaiting, 0);
            return;
        }
        table.setTaskProgress(group, transed, size);
        if (failed > 0) {
            table.setTaskStatus(group, cloud::kStatusFailed, 0);
        } else if ((task.node.type & (kDirectionUpload | kDirectionDownload)) == 0) {
            // Other callers' uploads (the office add-in's) just end.
            table.deleteTask(group);
        } else {
            st_AsyncTransCompleteNode done;
            done.group = task.node.group;
            done.source = task.node.source;
            done.parent = task.node.parent;
            done.name = task.node.name;
            done.type = task.node.type;
            done.fileType = task.node.fileType;
            done.userId = task.node.userId;
            done.userType = task.node.userType;
            done.userName = task.node.userName;
            done.size = size;
            done.completeTime = nowSeconds();
            table.putComplete(done);
            table.deleteTask(group);
        }
    }
    const std::wstring type = toWString(task.node.type);
    notify(202, group, type, toWString(static_cast<long long>(transed)),
           toWString(static_cast<long long>(size)));
    notify(failed > 0 ? 204 : 205, group, type);
    std::lock_guard<std::mutex> lock(mutex_);
    lastProgressMs_.erase(group);
}

void TransferEngine::tellReceivers(const TaskRow& task, const ItemRow& item, int result,
                                   const FILE_DIR_INFO& remote, bool progressOnly, int64_t first,
                                   int64_t second) {
    std::vector<ITransmitNotify*> receivers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto range = receivers_.equal_range(task.node.type);
        for (auto it = range.first; it != range.second; ++it) {
            receivers.push_back(it->second);
        }
        // A result nobody heard (the workers start before the receivers register) is not
        // told: the resume after the registration tells it again. Under the lock, so that
        // resume either sees this unmarked or a receiver here.
        if (receivers.empty() && !progressOnly) {
            toldUnconfirmed_.erase(item.id);
        }
    }
    if (receivers.empty()) {
        return;
    }
    auto transTask = boost::shared_ptr<TransTask>(new TransTask(detailOf(task, item)));
    if (result == CKAPTTask::kCancelledByUser) {
        transTask->CancelTask();
        transTask->SetTaskState(CKAPTTask::TASKSTATE_COMPLETED_CANCEL);
    } else if (result != 0) {
        transTask->SetErrorAndMessage(result, "transfer failed");
        transTask->SetTaskState(CKAPTTask::TASKSTATE_COMPLETED_ERROR);
    } else {
        transTask->SetTaskState(progressOnly ? CKAPTTask::TASKSTATE_RUNNING
                                             : CKAPTTask::TASKSTATE_COMPLETED_SUCCESS);
    }
    ITransmit transmit(transTask.get());
    transmit.setStatus(progressOnly ? TRANSMIT_STATUS_RUNNING : TRANSMIT_STATUS_DONE);
    FILE_DIR_INFO local;
    local.name = item.name;
    local.size = item.size;
    local.type = item.fileType;
    for (ITransmitNotify* receiver : receivers) {
        if (progressOnly) {
            receiver->notifyProgress(&transmit, first, second, item.size);
        } else {
            receiver->notify(&transmit, local, remote);
        }
    }
}

void TransferEngine::reportProgress(const std::wstring& group, bool force) {
    const int64_t now = steadyMs();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        int64_t& last = lastProgressMs_[group];
        if (!force && last != 0 && now - last < kProgressIntervalMs) {
            return;
        }
        last = now;
    }
    TaskRow task;
    int64_t size = 0;
    int64_t transed = 0;
    {
        cloud::CloudStore::ReadLock db(*store_);
        TaskTable table(db.db(), accountId_);
        if (table.getTask(group, task) != cloud::kOk || table.sumItems(group, size, transed) != 0) {
            return;
        }
    }
    transed += liveTransed(group);
    notify(202, group, toWString(task.node.type), toWString(static_cast<long long>(transed)),
           toWString(static_cast<long long>(size)));
}

void TransferEngine::reportSpeed(bool force) {
    int64_t up = 0;
    int64_t down = 0;
    {
        std::lock_guard<std::mutex> lock(speedMutex_);
        const int64_t now = steadyMs();
        if (speedWindowStartMs_ == 0) {
            speedWindowStartMs_ = now;
        }
        const int64_t elapsed = now - speedWindowStartMs_;
        if (!force && elapsed < kSpeedIntervalMs) {
            return;
        }
        if (elapsed > 0 && !force) {
            up = uploadedInWindow_ * 1000 / elapsed;
            down = downloadedInWindow_ * 1000 / elapsed;
        }
        uploadedInWindow_ = 0;
        downloadedInWindow_ = 0;
        speedWindowStartMs_ = now;
    }
    notify(206, toWString(static_cast<long long>(up)), toWString(static_cast<long long>(down)));
}

}  // namespace tomrel
