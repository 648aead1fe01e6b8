// The transfer manager: validates and stores the calls' tasks in the cloud database and
// leaves the copying to the worker pool (TransferEngine). Every context of a signed-in
// user shares the root context's pool.
#include <map>
#include <mutex>
#include <set>

#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "foundation/UserConfig.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/cloud/TaskTable.h"
#include "platform/tomrel/internal/ManagerEnv.h"
#include "platform/tomrel/internal/TransferCopy.h"
#include "platform/tomrel/internal/TransferEngine.h"

namespace tomrel {
namespace {

using cloud::ItemRow;
using cloud::TaskRow;
using cloud::TaskTable;

// Both codes are -1000, so a caller cannot tell a refused argument from a missing sign-in by the
// return value alone.
constexpr int kNoUser = -1000;
constexpr int kInvalid = -1000;
constexpr int kDefaultThreads = 3;
constexpr int kMaxThreads = 5;
// The statuses are single bits, so one mask can select several; this one is 31.
constexpr int kAnyStatus = 1 | 2 | 4 | 8 | 16;

// A setting outside 1 to 5 falls back to the default instead of the nearest limit: 5 stays 5, but
// 0 and 9 both give 3.
int workerCount() {
    int threads = getUserConfigInt(L"TRANSTASK", L"MaxAsyncTransThread", kDefaultThreads);
    return threads < 1 || threads > kMaxThreads ? kDefaultThreads : threads;
}

// int64_t is long on some platforms and long long on others; the cast gives toWString the same
// argument type on both.
std::wstring decimal(int64_t value) { return toWString(static_cast<long long>(value)); }

std::shared_ptr<st_AsyncTransCompleteNode> copyOf(const st_AsyncTransCompleteNode& node) {
    return std::make_shared<st_AsyncTransCompleteNode>(node);
}

// The pool and receivers of one root context, shared by its children's managers.
struct Shared {
    // Guards both the engine pointer and the receivers, so that a receiver registered while the
    // engine is being made is neither missed nor added twice.
    std::mutex mutex;
    std::unique_ptr<TransferEngine> engine;
    // Kept apart from the engine because an engine can be replaced when the account or store
    // changes; engine() then registers these receivers with the new one.
    std::multimap<int, ITransmitNotify*> receivers;
};

std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Holds weak pointers, so the registry does not keep a pool alive: a Shared ends with the last
// manager that uses it. The context pointer serves only as a key and is not followed here.
std::map<UserContext*, std::weak_ptr<Shared>>& registry() {
    static std::map<UserContext*, std::weak_ptr<Shared>> shared;
    return shared;
}

// Lookup and creation happen under one lock, so managers made at the same time for one root get
// the same Shared. A root not seen before and one whose Shared has ended take the same path, as
// lock() gives null for both.
std::shared_ptr<Shared> sharedFor(UserContext* root) {
    std::lock_guard<std::mutex> lock(registryMutex());
    std::shared_ptr<Shared> shared = registry()[root].lock();
    if (!shared) {
        shared = std::make_shared<Shared>();
        registry()[root] = shared;
    }
    return shared;
}

// Most calls here check their arguments, fetch the pool through engine(), read or write rows
// through TaskTable, and then tell the pool what changed. The pool is fetched anew on each call
// and not kept in a member, because a change of account replaces it.
class AsyncTaskMgrImpl : public AsyncTaskMgr {
public:
    explicit AsyncTaskMgrImpl(const ManagerEnv& env) : env_(env), shared_(sharedFor(env.root)) {}

    ~AsyncTaskMgrImpl() override {
        // Only the root context's manager ends the pool. A child's manager may go earlier while
        // its siblings still transfer, so it just gives up its reference to Shared.
        if (env_.context == env_.root) {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->engine.reset();
        }
    }

    int init() override {
        TransferEngine* pool = engine();
        if (pool == nullptr) {
            return kNoUser;
        }
        pool->start(workerCount());
        return 0;
    }

    int registerNotify(int taskType, ITransmitNotify* receiver) override {
        if (receiver == nullptr) {
            return kInvalid;
        }
        // The same lock is held in engine() while a pool is made. The receiver is kept for later
        // pools and, if one exists, also passed to the present pool. Registering a receiver twice
        // for a type makes two entries, and tellBatch then calls it twice.
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->receivers.emplace(taskType, receiver);
        if (shared_->engine) {
            shared_->engine->addReceiver(taskType, receiver);
        }
        return 0;
    }

    int addUploadTask(const std::wstring& group, const PathRecord& local, const PathRecord& remote,
                      int taskType) override {
        if (group.empty() || local.localPath.empty() || remote.id < 0 || taskType <= 0) {
            return kInvalid;
        }
        TransferEngine* pool = engine();
        if (pool == nullptr) {
            return kNoUser;
        }
        // Any negative owner means the signed-in account; 0 and above are taken as a space id and
        // must pass describeSpace.
        const int64_t owner = remote.ownerId >= 0 ? remote.ownerId : pool->accountId();
        TaskRow row;
        int described = describeSpace(owner, row);
        if (described != 0) {
            return described;
        }
        row.node.group = group;
        row.node.source = local.localPath;
        row.node.parent = decimal(remote.id);
        row.node.name = getFileName(local.localPath);
        row.node.type = taskType;
        row.node.fileType = local.isFile != 0 ? 1 : 0;
        // A folder starts with size 0. Its total is summed from its items in recordOf once the
        // task is expanded.
        row.node.size = local.isFile != 0 ? getFileSize(local.localPath) : 0;
        return queue({row});
    }

    int addGroupUploads(
        const std::wstring& group,
        const std::list<std::shared_ptr<st_AsyncUploadTaskParam>>& params) override {
        if (group.empty()) {
            return kInvalid;
        }
        // The whole batch is checked before anything is stored, so one bad entry refuses all of
        // them and leaves the group as it was.
        for (const auto& param : params) {
            if (!param || param->localPath.empty() || param->remoteParentId < 0) {
                return kInvalid;
            }
        }
        TransferEngine* pool = engine();
        if (pool == nullptr) {
            return kNoUser;
        }
        // Also gives 0 for a group that exists already, whose stored type then stays. That is why
        // the task row is read back below and its own type, not kBackupTaskType, chooses the
        // receivers in tellBatch.
        int made = initGroup(group, pool->accountId(), kBackupTaskType);
        if (made != 0) {
            return made;
        }
        std::set<std::wstring> paths;
        for (const auto& param : params) {
            paths.insert(param->localPath);
        }
        // A path queued again starts over: drop a copy of it that may be running.
        pool->cancelItems(group, paths);
        // Temp paths are gathered inside the transaction, because deleting the rows loses them.
        // The files are removed after it, so the transaction does not wait for file work.
        std::vector<std::string> stale;
        TaskRow task;
        int result = pool->store().transaction([&](sqlite3* db) -> int {
            TaskTable table(db, pool->accountId());
            int found = table.getTask(group, task);
            if (found != cloud::kOk) {
                return found;
            }
            for (const auto& param : params) {
                ItemRow item;
                // This also covers a path given twice in one call: the second entry finds the row
                // the first one inserted and replaces it. The same path with sizes 10 and 20
                // leaves one item of size 20.
                if (table.findItem(group, param->localPath, item) == cloud::kOk) {
                    if (!item.tempPath.empty()) {
                        stale.push_back(item.tempPath);
                    }
                    table.deleteItem(item.id);
                }
                // findItem may have filled the row with the old item's id, status and temp path.
                // Starting from a fresh row keeps them out of the new item.
                item = ItemRow();
                item.group = group;
                item.localPath = param->localPath;
                item.remoteParent = param->remoteParentId;
                item.name = getFileName(param->localPath);
                item.size = param->size;
                if (table.insertItem(item) != cloud::kOk) {
                    return cloud::kDatabaseError;
                }
            }
            return cloud::kOk;
        });
        for (const std::string& path : stale) {
            pool->store().removeBlobFile(path);
        }
        if (result != 0) {
            return result;
        }
        // Uses the task row read in the transaction. The wake comes last, when the items are
        // stored, so that a woken worker can find them.
        tellBatch(task, params);
        pool->wake();
        return 0;
    }

    int startUploads(const std::list<std::shared_ptr<st_AsyncUploadTaskParamEx>>& params,
                     int direction, int64_t contextId) override {
        if (direction != kDirectionUpload) {
            return kInvalid;
        }
        // The rows are complete before any is queued, so one bad entry refuses the whole call and
        // nothing is stored.
        std::vector<TaskRow> rows;
        for (const auto& param : params) {
            if (!param || param->localPath.empty() || param->parentId < 0) {
                return kInvalid;
            }
            TaskRow row;
            // Each record without a group gets a UUID of its own, so two such uploads become two
            // separate tasks. The new id is not written back to the caller's record.
            row.node.group = param->group.empty() ? newUuidString() : param->group;
            row.node.source = param->localPath;
            row.node.parent = decimal(param->parentId);
            row.node.name = getFileName(param->localPath);
            row.node.type = kDirectionUpload;
            row.node.fileType = param->isFile != 0 ? 1 : 0;
            row.node.size = param->size;
            rows.push_back(std::move(row));
        }
        return queueInSpace(rows, contextId);
    }

    int startDownloads(const std::list<std::shared_ptr<st_AsyncDownloadTaskParamEx>>& params,
                       int direction, int64_t contextId) override {
        if (direction != kDirectionDownload) {
            return kInvalid;
        }
        std::vector<TaskRow> rows;
        for (const auto& param : params) {
            // The file id must be above 0, whereas the parent id of an upload may be 0.
            if (!param || param->localDir.empty() || param->name.empty() || param->fileId <= 0) {
                return kInvalid;
            }
            TaskRow row;
            row.node.group = param->group.empty() ? newUuidString() : param->group;
            // The fields trade places compared with an upload: source is the cloud node as decimal
            // text and parent is the local folder.
            row.node.source = decimal(param->fileId);
            row.node.parent = param->localDir;
            row.node.name = param->name;
            row.node.type = kDirectionDownload;
            row.node.fileType = param->fileType;
            row.node.size = param->size;
            rows.push_back(std::move(row));
        }
        return queueInSpace(rows, contextId);
    }

    int initGroup(const std::wstring& group, int64_t userId, int taskType) override {
        if (group.empty() || taskType <= 0) {
            return kInvalid;
        }
        TransferEngine* pool = engine();
        if (pool == nullptr) {
            return kNoUser;
        }
        // The lock is held over both the lookup and the insert, so two callers that ask for the
        // same new group do not both insert it.
        cloud::CloudStore::Lock db(pool->store());
        TaskTable table(db.db(), pool->accountId());
        TaskRow row;
        // An existing group is left untouched; the userId and taskType of this call are then
        // ignored.
        if (table.getTask(group, row) == cloud::kOk) {
            return 0;
        }
        row.node.group = group;
        row.node.name = group;
        row.node.type = taskType;
        row.node.userId = userId;
        row.node.userType = UserContextType_Self;
        // This mark tells a group from an ordinary task: resumeTask reads it to retry failed items
        // in any state and to tell unconfirmed results again.
        row.node.statusEx = kGroupTask;
        row.contextId = pool->accountId();
        // A group has no folder of its own to list, so it counts as expanded from the start.
        // recordOf then takes its size and progress from the items.
        row.expanded = true;
        return table.insertTask(row);
    }

    int getGroupTaskCount(const std::wstring& group, int status) override {
        int64_t count = 0;
        int result = withTable(
            [&](TaskTable& table) -> int { return table.countItems(group, status, count); });
        // The count and an error code share the return value, so a caller must look for an error
        // such as -1000 before using the number.
        return result != 0 ? result : static_cast<int>(count);
    }

    int getGroupPaths(const std::wstring& group, std::set<std::wstring>& paths) override {
        std::vector<ItemRow> items;
        const int32_t anyStatus = cloud::kStatusWaiting | cloud::kStatusRunning |
                                  cloud::kStatusDone | cloud::kStatusPaused | cloud::kStatusFailed;
        int result = withTable(
            [&](TaskTable& table) { return table.listItems(group, anyStatus, 0, -1, items); });
        if (result != 0) {
            return result;
        }
        // The paths are added to what the caller's set already holds; it is not cleared first.
        for (const ItemRow& item : items) {
            paths.insert(item.localPath);
        }
        return 0;
    }

    int deleteGroupTasks(const std::wstring& group, const std::list<std::wstring>& paths) override {
        TransferEngine* pool = engine();
        if (pool == nullptr) {
            return kNoUser;
        }
        std::set<std::wstring> wanted(paths.begin(), paths.end());
        // Copies in progress are cancelled before their rows go, and the set makes a path that is
        // listed twice count once.
        pool->cancelItems(group, wanted);
        std::vector<std::string> stale;
        int result = pool->store().transaction([&](sqlite3* db) -> int {
            TaskTable table(db, pool->accountId());
            for (const std::wstring& path : wanted) {
                ItemRow item;
                // Removes one match per round until none is left, so several rows with the same
                // path all go. A failed delete has to leave the loop, or the same row would be
                // found again without end.
                while (table.findItem(group, path, item) == cloud::kOk) {
                    if (!item.tempPath.empty()) {
                        stale.push_back(item.tempPath);
                    }
                    if (table.deleteItem(item.id) != cloud::kOk) {
                        return cloud::kDatabaseError;
                    }
                }
            }
            return cloud::kOk;
        });
        for (const std::string& path : stale) {
            pool->store().removeBlobFile(path);
        }
        return result;
    }

    int getTaskCount(int directionMask) override {
        int64_t count = 0;
        int result = withTable(
            [&](TaskTable& table) -> int { return table.countTasks(directionMask, count); });
        return result != 0 ? result : static_cast<int>(count);
    }

    int getTaskList(int directionMask, TaskList& tasks, const PageParam& page) override {
        std::vector<TaskRow> rows;
        int result = withTable([&](TaskTable& table) -> int {
            return table.listTasks(directionMask, page.offset, page.limit, rows);
        });
        if (result != 0) {
            return result;
        }
        // recordOf takes the store's lock itself, so the records are built after withTable has let
        // go of its own.
        for (TaskRow& row : rows) {
            tasks.push_back(recordOf(row));
        }
        return 0;
    }

    int getTask(const std::wstring& id, std::shared_ptr<st_AsyncTransTaskNode>& task) override {
        TaskRow row;
        int result = withTable([&](TaskTable& table) -> int { return table.getTask(id, row); });
        if (result != 0) {
            return result;
        }
        // Set only on success; after an error the caller's pointer is unchanged.
        task = recordOf(row);
        return 0;
    }

    int pauseTask(const std::wstring& id) override {
        TransferEngine* pool = nullptr;
        TaskRow row;
        int result = findTask(id, pool, row);
        if (result != 0) {
            return result;
        }
        // A task that is paused, done or failed is left as it is. The answer is still 0, but no
        // command 203 is sent.
        if (row.node.status != cloud::kStatusWaiting && row.node.status != cloud::kStatusRunning) {
            return 0;
        }
        // The pool is told first, so running items are asked to stop before the stored status says
        // paused.
        pool->pauseTask(id);
        result = withTable(
            [&](TaskTable& table) { return table.setTaskStatus(id, cloud::kStatusPaused, 0); });
        // Announced only once the paused status is stored, so a receiver that reads the task on
        // hearing 203 finds the new state.
        if (result == 0) {
            pool->notify(203, id, toWString(row.node.type));
        }
        return result;
    }

    int resumeTask(const std::wstring& id) override {
        TransferEngine* pool = nullptr;
        TaskRow row;
        int result = findTask(id, pool, row);
        if (result != 0) {
            return result;
        }
        // An ordinary task is changed only when paused or failed. A group is handled in any state,
        // since single items of it can have failed while the group itself still waits.
        if (row.node.status == cloud::kStatusPaused || row.node.status == cloud::kStatusFailed ||
            row.node.statusEx == kGroupTask) {
            result = pool->store().transaction([&](sqlite3* db) -> int {
                TaskTable table(db, pool->accountId());
                // Only failed items go back to waiting; finished ones keep their status and are
                // not copied again. Items and task change in one transaction.
                int retried = table.setItemsStatus(id, cloud::kStatusFailed, cloud::kStatusWaiting);
                if (retried != cloud::kOk) {
                    return retried;
                }
                return table.setTaskStatus(id, cloud::kStatusWaiting, 0);
            });
        }
        // Runs for every task that was found, including one whose status needed no change.
        pool->clearMarks(id);
        if (row.node.statusEx == kGroupTask) {
            pool->retellUnconfirmed(id);
        }
        return result;
    }

    int deleteTask(const std::wstring& id) override {
        TransferEngine* pool = nullptr;
        TaskRow row;
        int result = findTask(id, pool, row);
        if (result != 0) {
            return result;
        }
        // Running copies are cancelled before the rows and partial files they work on are removed.
        pool->cancelTask(id);
        std::vector<ItemRow> items;
        result = pool->store().transaction([&](sqlite3* db) -> int {
            TaskTable table(db, pool->accountId());
            // The items must be read before the task is deleted, as their temp paths are needed
            // for the cleanup after the transaction.
            table.listItems(id, kAnyStatus, 0, -1, items);
            return table.deleteTask(id);
        });
        // The task row read at the start is still needed here: its direction decides what kind of
        // temp file each item has.
        for (const ItemRow& item : items) {
            removeTemp(*pool, row, item);
        }
        pool->clearMarks(id);
        return result;
    }

    int pauseAllTasks(int directionMask) override {
        // Tasks that are already paused or failed answer 0 in pauseTask, so they do not turn the
        // overall result into an error.
        return forEachTask(directionMask, [this](const std::wstring& id) { return pauseTask(id); });
    }

    int resumeAllTasks(int directionMask) override {
        return forEachTask(directionMask,
                           [this](const std::wstring& id) { return resumeTask(id); });
    }

    int deleteAllTasks(int directionMask) override {
        return forEachTask(directionMask,
                           [this](const std::wstring& id) { return deleteTask(id); });
    }

    int getCompleteList(CompleteList& tasks, const PageParam& page) override {
        std::vector<st_AsyncTransCompleteNode> rows;
        int result = withTable([&](TaskTable& table) -> int {
            return table.listComplete(page.offset, page.limit, rows);
        });
        if (result != 0) {
            return result;
        }
        // Each record is a separate copy appended to the caller's list, and earlier entries stay.
        for (const auto& row : rows) {
            tasks.push_back(copyOf(row));
        }
        return 0;
    }

    int getCompleteTask(const std::wstring& id,
                        std::shared_ptr<st_AsyncTransCompleteNode>& task) override {
        st_AsyncTransCompleteNode row;
        int result = withTable([&](TaskTable& table) -> int { return table.getComplete(id, row); });
        if (result == 0) {
            task = copyOf(row);
        }
        return result;
    }

    int addCompleteTask(const std::shared_ptr<st_AsyncTransCompleteNode>& task) override {
        // The group is the task id, so a record without one is refused.
        if (!task || task->group.empty()) {
            return kInvalid;
        }
        return withTable([&](TaskTable& table) -> int { return table.putComplete(*task); });
    }

    int deleteCompleteTask(const std::wstring& id) override {
        return withTable([&](TaskTable& table) -> int { return table.deleteComplete(id); });
    }

    int clearCompleteTasks() override {
        return withTable([&](TaskTable& table) -> int { return table.clearComplete(); });
    }

    int getErrorCount(const std::wstring& id) override {
        int64_t count = 0;
        int result = withTable([&](TaskTable& table) -> int {
            TaskRow row;
            int found = table.getTask(id, row);
            // The task is looked up first, so an unknown id answers with an error and not with a
            // count of 0.
            return found != cloud::kOk ? found : table.countItems(id, cloud::kStatusFailed, count);
        });
        return result != 0 ? result : static_cast<int>(count);
    }

    int getErrorList(const std::wstring& id, ErrorList& errors, const PageParam& page) override {
        TaskRow row;
        std::vector<ItemRow> items;
        int result = withTable([&](TaskTable& table) -> int {
            int found = table.getTask(id, row);
            return found != cloud::kOk
                       ? found
                       : table.listItems(id, cloud::kStatusFailed, page.offset, page.limit, items);
        });
        if (result != 0) {
            return result;
        }
        // One record is made and shared by every error of the list, so all of them show the same
        // progress of the task.
        auto task = recordOf(row);
        for (const ItemRow& item : items) {
            auto error = std::make_shared<st_AsyncTransErrorNode>();
            const bool download = row.node.type == kDirectionDownload;
            // removeErrorNode takes the path in this same form, so a caller can pass it back
            // unchanged. Node 42 of a download is given as "42".
            error->path = download ? decimal(item.nodeId) : item.localPath;
            // The parent is the local folder in both directions, also for a download, whose path
            // is a node id.
            error->parent = getParentPath(item.localPath);
            error->name = item.name;
            error->fileType = item.fileType;
            error->size = item.size;
            error->errorCode = item.errorCode;
            error->task = task;
            errors.push_back(error);
        }
        return 0;
    }

    int removeErrorNode(const std::wstring& id, const std::wstring& path) override {
        return withTable([&](TaskTable& table) -> int {
            TaskRow row;
            int found = table.getTask(id, row);
            if (found != cloud::kOk) {
                return found;
            }
            ItemRow item;
            // The path of a download is a node id as text, so the failed items are searched for
            // it, and the first match is deleted. Only failed items can be removed this way; for
            // the other types findItem looks the local path up directly.
            if (row.node.type == kDirectionDownload) {
                std::vector<ItemRow> failed;
                table.listItems(id, cloud::kStatusFailed, 0, -1, failed);
                for (const ItemRow& candidate : failed) {
                    if (decimal(candidate.nodeId) == path) {
                        return table.deleteItem(candidate.id);
                    }
                }
                return static_cast<int>(kNoSuchTask);
            }
            // Forgets a queued or failed file; one being copied finishes and reports.
            if (table.findItem(id, path, item) != cloud::kOk ||
                item.status == cloud::kStatusRunning) {
                return static_cast<int>(kNoSuchTask);
            }
            return table.deleteItem(item.id);
        });
    }

    int confirmGroupResults(const std::wstring& group,
                            const std::list<int64_t>& itemIds) override {
        TransferEngine* pool = engine();
        if (pool == nullptr) {
            return kNoUser;
        }
        // An empty list answers 0 without reaching the pool, but only after the sign-in check.
        return itemIds.empty() ? 0 : pool->confirmResults(group, itemIds);
    }

private:
    static constexpr int kBackupTaskType = 64;

    // The pool of the signed-in user, made on first use; null while nobody is signed in.
    TransferEngine* engine() {
        // The session is tested here before anything else uses it. Methods that read env_.session
        // directly, such as describeSpace, rely on engine() having succeeded first.
        if (!env_.session || !env_.session->signedIn()) {
            return nullptr;
        }
        std::shared_ptr<cloud::CloudStore> store = env_.session->cloud();
        if (!store) {
            return nullptr;
        }
        const int64_t account = env_.session->userId();
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // A pool belongs to one account and one store object. When either differs from the
        // session's present one, the old pool is ended before a new one is made.
        if (shared_->engine &&
            (shared_->engine->accountId() != account || &shared_->engine->store() != store.get())) {
            shared_->engine.reset();
        }
        if (!shared_->engine) {
            // Any child's manager may be the first to need the pool. It is therefore given the
            // root as its context and not the child that happened to ask.
            ManagerEnv rootEnv = env_;
            rootEnv.context = env_.root;
            shared_->engine = std::make_unique<TransferEngine>(rootEnv, store, account);
            // Receivers registered before this pool existed, or with an earlier pool, are added
            // now, still under the lock that registerNotify takes.
            for (const auto& entry : shared_->receivers) {
                shared_->engine->addReceiver(entry.first, entry.second);
            }
        }
        // The pointer stays owned by Shared. It holds until the pool is replaced or the root's
        // manager ends, so it should not be kept beyond the call that fetched it.
        return shared_->engine.get();
    }

    template <typename Body>
    int withTable(Body body) {
        TransferEngine* pool = engine();
        if (pool == nullptr) {
            return kNoUser;
        }
        // The lock is held until body returns. Bodies should therefore only work on rows; calls to
        // other methods that take the store's lock belong after withTable.
        cloud::CloudStore::Lock db(pool->store());
        TaskTable table(db.db(), pool->accountId());
        return body(table);
    }

    // The signed-in user's pool and the task `id`; kNoUser while nobody is signed in.
    int findTask(const std::wstring& id, TransferEngine*& pool, TaskRow& row) {
        // The pool is set even when the task is not found, so callers check the result and not the
        // pointer.
        pool = engine();
        if (pool == nullptr) {
            return kNoUser;
        }
        return withTable([&](TaskTable& table) -> int { return table.getTask(id, row); });
    }

    // Calls body with the id of each task that matches the mask. The list is read completely first
    // and the lock released, because body takes the lock itself and may change or delete the rows.
    template <typename Body>
    int forEachTask(int directionMask, Body body) {
        std::vector<TaskRow> rows;
        int result = withTable(
            [&](TaskTable& table) -> int { return table.listTasks(directionMask, 0, -1, rows); });
        for (const TaskRow& row : rows) {
            int one = body(row.node.group);
            // A task that vanished since the list was read is no error. The loop goes on after a
            // failure and keeps the first one: results of 0, -9301, -1000 and 0 give -1000.
            if (one != 0 && one != kNoSuchTask && result == 0) {
                result = one;
            }
        }
        return result;
    }

    // The record with its progress now: finished items, the rows of waiting and paused
    // ones, and the bytes that running ones have copied since they began.
    std::shared_ptr<st_AsyncTransTaskNode> recordOf(const TaskRow& row) {
        auto record = std::make_shared<st_AsyncTransTaskNode>(row.node);
        TransferEngine* pool = engine();
        // A task that is not yet expanded has no item rows to sum, so the size stored in its own
        // row is returned.
        if (pool == nullptr || !row.expanded) {
            return record;
        }
        int64_t size = 0;
        int64_t transed = 0;
        {
            // The inner block ends the read lock before the pool is asked for its live bytes.
            cloud::CloudStore::ReadLock db(pool->store());
            TaskTable(db.db(), pool->accountId()).sumItems(row.node.group, size, transed);
        }
        record->size = size;
        // If the rows account for 300 bytes and running items have copied 50 more, the record
        // shows 350.
        record->transedSize = transed + pool->liveTransed(row.node.group);
        return record;
    }

    // Fills the space fields of a task from the context of the space `contextId`.
    int describeSpace(int64_t contextId, TaskRow& row) {
        row.contextId = contextId;
        row.node.userId = contextId;
        // The user's own space is described from the session and needs no context; any other space
        // must have one.
        if (contextId == env_.session->userId()) {
            row.node.userType = UserContextType_Self;
            row.node.userName = utf8ToWide(env_.session->account().displayName);
            return 0;
        }
        UserContext* context = UserContextMgr::getInstance()->findUserContext(contextId);
        // A space without a context cannot be described, so the callers return this code and queue
        // nothing.
        if (context == nullptr) {
            return kNoUser;
        }
        row.node.userType = context->getUserType();
        row.node.userName = context->getName();
        return 0;
    }

    int queueInSpace(std::vector<TaskRow>& rows, int64_t contextId) {
        // Has to come before describeSpace, which uses the session without testing it. It also
        // gives kNoUser for an empty list while nobody is signed in.
        if (engine() == nullptr) {
            return kNoUser;
        }
        // All rows go to the same space, so if it is unknown the call ends at the first row,
        // before any is stored.
        for (TaskRow& row : rows) {
            int described = describeSpace(contextId, row);
            if (described != 0) {
                return described;
            }
        }
        return queue(rows);
    }

    // Stores new tasks for addUploadTask, startUploads and startDownloads. The rows are taken by
    // value, as their starting state is set here.
    int queue(std::vector<TaskRow> rows) {
        TransferEngine* pool = engine();
        if (pool == nullptr) {
            return kNoUser;
        }
        int result = pool->store().transaction([&](sqlite3* db) -> int {
            TaskTable table(db, pool->accountId());
            for (TaskRow& row : rows) {
                // Every task starts the same way whatever the caller filled in: waiting, with no
                // bytes copied and no items listed yet.
                row.node.status = cloud::kStatusWaiting;
                row.node.transedSize = 0;
                row.expanded = false;
                int inserted = table.insertTask(row);
                // The first failed insert ends the loop, and its code becomes the result of the
                // call.
                if (inserted != cloud::kOk) {
                    return inserted;
                }
            }
            return cloud::kOk;
        });
        // Workers are woken only when the tasks are stored; after a failure there is nothing new
        // for them.
        if (result == 0) {
            pool->wake();
        }
        return result;
    }

    void removeTemp(TransferEngine& pool, const TaskRow& task, const ItemRow& item) {
        if (item.tempPath.empty()) {
            return;
        }
        // A download keeps its partial content in a local file, whose path is stored as UTF-8 and
        // widened here. For the other types it is a blob file, which the store removes.
        if (task.node.type == kDirectionDownload) {
            removeLocalTemp(utf8ToWide(item.tempPath));
        } else {
            pool.store().removeBlobFile(item.tempPath);
        }
    }

    void tellBatch(const TaskRow& task,
                   const std::list<std::shared_ptr<st_AsyncUploadTaskParam>>& params) {
        // The first entry is read below, so an empty batch has to end here.
        if (params.empty()) {
            return;
        }
        std::vector<ITransmitNotify*> receivers;
        {
            // The receivers are copied under the lock and called after it is released. The mutex
            // is not recursive, so a receiver that called back into registerNotify or any method
            // using engine() would otherwise block itself.
            std::lock_guard<std::mutex> lock(shared_->mutex);
            auto range = shared_->receivers.equal_range(task.node.type);
            for (auto it = range.first; it != range.second; ++it) {
                receivers.push_back(it->second);
            }
        }
        auto detail = std::make_shared<st_AsyncTransDetailNode>();
        // The first entry stands for the whole batch: receivers get its path and parent id, not
        // those of the other files.
        detail->localPath = params.front()->localPath;
        detail->remoteParentId = decimal(params.front()->remoteParentId);
        detail->root = std::make_shared<st_AsyncTransTaskNode>(task.node);
        // One entry per file, each with an empty url, so only the length carries information:
        // three files give a list of three. No file is reported as already present or failed at
        // this point.
        std::list<UploadUrl> toUpload(params.size());
        const std::vector<FileItem> flashed;
        const std::list<FailedInfo> failed;
        for (ITransmitNotify* receiver : receivers) {
            receiver->batchPreuploadNotify(detail, toUpload, flashed, failed);
        }
    }

    ManagerEnv env_;
    // This reference keeps the pool and the receivers alive, as the registry holds only a weak
    // one.
    std::shared_ptr<Shared> shared_;
};

}  // namespace

// The class is local to this source, so other code makes it here and sees only the AsyncTaskMgr
// interface. Managers made for contexts with the same root share one pool.
std::unique_ptr<AsyncTaskMgr> makeAsyncTaskMgr(const ManagerEnv& env) {
    return std::make_unique<AsyncTaskMgrImpl>(env);
}

}  // namespace tomrel
