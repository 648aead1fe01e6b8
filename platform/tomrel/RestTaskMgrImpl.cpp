/*
 * Runs copy, move, save and delete of node lists on a worker thread. addRestTask turns the request
 * into a self-contained ServerTask, claims the process-wide RunningSlot and starts the thread.
 * runTask then announces the start, lets TaskRunner work through the nodes against the NodeTable,
 * releases the slot and sends the outcome. A refusal comes back at once as a result code, with a
 * key kept for getLastError, while a failure during the run travels in the outcome command. The
 * slot must be claimed before the worker is replaced and released before the outcome is sent.
 */
#include "platform/tomrel/RestTaskMgr.h"

#include <mutex>
#include <thread>
#include <vector>

#include "foundation/StrUtil.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

using cloud::NodeRow;
using cloud::NodeTable;

constexpr int kNotifyStarted = 230;
constexpr int kNotifyDone = 231;
constexpr int kNotifyFailed = 232;

// [MSGDESC] keys of the reasons a server task failed (the fifth text of command 232).
const char* const kKeySameParent = "SameParentConflict";
const char* const kKeyNameConflict = "NameConflict";
const char* const kKeyNodeMissing = "NodeNotExist";
const char* const kKeyParentMissing = "ParentNotExist";
const char* const kKeyIntoSubtree = "MoveIntoSubFolder";
const char* const kKeyNoRight = "NoPermission";
const char* const kKeyNameInvalid = "InvalidName";
// The catch-all: errorKeyOf gives it for a code without a key of its own, and addRestTask stores
// it when prepare refuses a request.
const char* const kKeyFailed = "ServerError";

enum class Operation { kCopy, kMove, kSave, kDelete };

bool parseOperation(const std::string& word, Operation& operation) {
    static const struct {
        const char* word;
        Operation operation;
    } kWords[] = {{"copy", Operation::kCopy},
                  {"move", Operation::kMove},
                  {"save", Operation::kSave},
                  {"delete", Operation::kDelete}};
    for (const auto& entry : kWords) {
        if (word == entry.word) {
            operation = entry.operation;
            return true;
        }
    }
    return false;
}

const char* errorKeyOf(int code) {
    switch (code) {
    case cloud::kNameConflict: return kKeyNameConflict;
    case cloud::kNodeMissing: return kKeyNodeMissing;
    case cloud::kParentMissing: return kKeyParentMissing;
    case cloud::kMoveIntoOwnSubtree: return kKeyIntoSubtree;
    case cloud::kNoRight: return kKeyNoRight;
    case cloud::kNameInvalid: return kKeyNameInvalid;
    default: return kKeyFailed;
    }
}

// One server task runs at a time in the process, whichever context submitted it.
class RunningSlot {
public:
    static RunningSlot& instance() {
        static RunningSlot slot;
        return slot;
    }
    // False with the running task's operation word when the slot is taken.
    bool claim(const std::string& operation, std::string& running) {
        std::lock_guard<std::mutex> guard(mutex_);
        if (busy_) {
            running = operation_;
            return false;
        }
        busy_ = true;
        operation_ = operation;
        return true;
    }
    void release() {
        std::lock_guard<std::mutex> guard(mutex_);
        busy_ = false;
        operation_.clear();
    }

private:
    std::mutex mutex_;
    bool busy_ = false;
    std::string operation_;
};

// What a run needs, copied out of the manager and the session so that the worker reads neither of
// them.
struct ServerTask {
    // Shared ownership keeps the store alive until the run is over, even if the session lets go of
    // it.
    std::shared_ptr<cloud::CloudStore> store;
    NotifyMgr* notify = nullptr;
    int64_t actor = -1;
    Operation operation = Operation::kCopy;
    std::string word;
    // The source ids are only echoed in the outcome; runNode reads each node's real owner and
    // parent from the table.
    int64_t sourceOwner = -1;
    int64_t sourceFolder = -1;
    int64_t targetOwner = -1;
    int64_t targetFolder = -1;
    bool freeName = false;
    std::vector<int64_t> nodeIds;
};

class TaskRunner {
public:
    // table_ is built from task_.store, not from the moved-from parameter, which relies on task_
    // being declared before table_.
    explicit TaskRunner(ServerTask task) : task_(std::move(task)), table_(task_.store) {}

    // Runs every node; the first failure's key, or empty when all went well.
    std::string run() {
        std::string firstError;
        // A failed node does not stop the rest: with nodes 1, 2 and 3 where 2 and 3 fail, 1 stays
        // done and the key of 2 is returned.
        for (int64_t id : task_.nodeIds) {
            std::string error = runNode(id);
            if (firstError.empty()) {
                firstError = error;
            }
        }
        return firstError;
    }

private:
    std::string runNode(int64_t id) {
        NodeRow node;
        int result = table_.getNode(id, node);
        if (result != 0) {
            return errorKeyOf(result);
        }
        int rights = table_.rightsOf(task_.actor, node.ownerId, &node);
        // Delete has no target, so it is settled here, ahead of the target checks; prepare lets
        // its target ids through unchecked.
        if (task_.operation == Operation::kDelete) {
            return (rights & SyncFileSystemMgr::kRightDelete) == 0
                       ? kKeyNoRight
                       : keyOf(table_.removeTree(id));
        }
        // A move changes the source and asks for the edit right there; copy and save only read it
        // and ask for the download right.
        int needed = task_.operation == Operation::kMove ? SyncFileSystemMgr::kRightEdit
                                                         : SyncFileSystemMgr::kRightDownload;
        if ((rights & needed) == 0) {
            return kKeyNoRight;
        }
        std::string error = checkTarget();
        if (!error.empty()) {
            return error;
        }
        // Compared with the node's stored place, so a copy or save into the folder the node is
        // already in is refused just like a move.
        if (node.ownerId == task_.targetOwner && node.parentId == task_.targetFolder) {
            return kKeySameParent;
        }
        return task_.operation == Operation::kMove ? move(node) : copy(node);
    }

    std::string checkTarget() {
        NodeRow folder;
        const NodeRow* target = nullptr;
        // Folder 0 is the root of the space and has no row to load; target then stays null for
        // rightsOf.
        if (task_.targetFolder != 0) {
            int result = table_.getNode(task_.targetFolder, folder);
            // A file, or a folder of another space than the one named, counts as a missing parent.
            if (result != 0 || folder.type != 0 || folder.ownerId != task_.targetOwner) {
                return kKeyParentMissing;
            }
            target = &folder;
        }
        int rights = table_.rightsOf(task_.actor, task_.targetOwner, target);
        int needed = SyncFileSystemMgr::kRightEdit | SyncFileSystemMgr::kRightUpload;
        return (rights & needed) == 0 ? kKeyNoRight : "";
    }

    std::string move(const NodeRow& node) {
        if (node.ownerId == task_.targetOwner) {
            return keyOf(table_.move(node.id, task_.targetFolder, cloud::currentFileTime()));
        }
        // Into another space: a copy there, then the original goes.
        NodeRow copy;
        // The removal follows only on a successful copy, so a failed copy leaves the original
        // where it was. The free-name choice is fixed to false here; only copy() passes on the
        // caller's.
        int result = table_.copyTree(node.id, task_.targetOwner, task_.targetFolder,
                                     cloud::currentFileTime(), false, copy);
        if (result == 0) {
            result = table_.removeTree(node.id);
        }
        return keyOf(result);
    }

    std::string copy(const NodeRow& node) {
        NodeRow copy;
        return keyOf(table_.copyTree(node.id, task_.targetOwner, task_.targetFolder,
                                     cloud::currentFileTime(), task_.freeName, copy));
    }

    static std::string keyOf(int result) { return result == 0 ? "" : errorKeyOf(result); }

    ServerTask task_;
    NodeTable table_;
};

class RestTaskMgrImpl : public RestTaskMgr {
public:
    explicit RestTaskMgrImpl(const ManagerEnv& env) : env_(env) {}

    // Waits for a run in progress, because destroying a joinable std::thread ends the process.
    ~RestTaskMgrImpl() override { joinWorker(); }

    int addRestTask(int64_t sourceOwnerId, int64_t sourceFolderId, std::list<UIFileNode>* nodes,
                    int64_t targetOwnerId, int64_t targetFolderId, const std::string& operation,
                    int flag) override {
        ServerTask task;
        int result = prepare(sourceOwnerId, sourceFolderId, nodes, targetOwnerId,
                             targetFolderId, operation, flag, task);
        if (result != 0) {
            setLastError(kKeyFailed);
            return result;
        }
        std::string running;
        // Claimed after prepare, so a bad request never holds the slot, and before workerMutex_ is
        // taken: a receiver on the old worker that submits while another submitter joins that
        // worker finds the slot taken and returns, instead of waiting for the mutex.
        if (!RunningSlot::instance().claim(operation, running)) {
            // For a busy slot the stored text is the running task's word, such as "copy", not one
            // of the message keys.
            setLastError(running);
            return kTaskRunning;
        }
        std::lock_guard<std::mutex> guard(workerMutex_);
        if (worker_.joinable()) {
            // The previous task has released the slot, so it is ending; a receiver of its
            // outcome may be submitting from that very thread.
            if (worker_.get_id() == std::this_thread::get_id()) {
                worker_.detach();
            } else {
                worker_.join();
            }
        }
        // Assigning over a joinable std::thread would end the process, hence the join or detach
        // above. runTask is static and owns its task, so even a detached worker does not touch
        // this object.
        worker_ = std::thread(&RestTaskMgrImpl::runTask, std::move(task));
        return 0;
    }

    int getLastError(std::string& errorKey) override {
        std::lock_guard<std::mutex> guard(errorMutex_);
        errorKey = lastError_;
        return 0;
    }

private:
    int prepare(int64_t sourceOwnerId, int64_t sourceFolderId, std::list<UIFileNode>* nodes,
                int64_t targetOwnerId, int64_t targetFolderId, const std::string& operation,
                int flag, ServerTask& task) {
        if (!parseOperation(operation, task.operation) || nodes == nullptr || nodes->empty()) {
            return cloud::kInvalidArgument;
        }
        if (!env_.session || !env_.session->signedIn()) {
            return cloud::kInvalidArgument;
        }
        task.store = env_.session->cloud();
        if (!task.store) {
            return -2007;
        }
        // Delete may leave the target ids at -1; the other operations need a space and a folder,
        // where folder 0 is accepted as the root.
        if (task.operation != Operation::kDelete && (targetOwnerId < 0 || targetFolderId < 0)) {
            return cloud::kInvalidArgument;
        }
        task.notify = env_.context->getNotifyMgr();
        task.actor = env_.session->userId();
        task.word = operation;
        task.sourceOwner = sourceOwnerId;
        task.sourceFolder = sourceFolderId;
        task.targetOwner = targetOwnerId;
        task.targetFolder = targetFolderId;
        task.freeName = flag == 1;
        // Only the ids are taken, so the caller's list is not used once prepare returns.
        for (const UIFileNode& node : *nodes) {
            task.nodeIds.push_back(node.fileData.id);
        }
        return 0;
    }

    static void runTask(ServerTask task) {
        NotifyMgr* notify = task.notify;
        std::wstring word = utf8ToWide(task.word);
        NotifyCommand started(kNotifyStarted, word, L"", L"", L"", L"", L"", L"");
        notify->notify(started);
        // Filled in before the task is moved into the runner below. It starts as a success and is
        // turned into a failure if run() gives a key.
        NotifyCommand outcome(kNotifyDone, word, toWString(static_cast<long long>(task.sourceOwner)),
                              toWString(static_cast<long long>(task.sourceFolder)),
                              toWString(static_cast<long long>(task.targetOwner)),
                              toWString(static_cast<long long>(task.targetFolder)), L"", L"");
        std::string error = TaskRunner(std::move(task)).run();
        if (!error.empty()) {
            outcome.code = kNotifyFailed;
            outcome.p5 = utf8ToWide(error);
        }
        // Free before telling, so a caller woken by the outcome may submit the next task.
        RunningSlot::instance().release();
        notify->notify(outcome);
    }

    void setLastError(const std::string& key) {
        std::lock_guard<std::mutex> guard(errorMutex_);
        lastError_ = key;
    }

    void joinWorker() {
        std::lock_guard<std::mutex> guard(workerMutex_);
        if (worker_.joinable()) {
            worker_.join();
        }
    }

    ManagerEnv env_;
    std::mutex workerMutex_;
    std::thread worker_;
    std::mutex errorMutex_;
    std::string lastError_;
};

}  // namespace

std::unique_ptr<RestTaskMgr> makeRestTaskMgr(const ManagerEnv& env) {
    return std::make_unique<RestTaskMgrImpl>(env);
}

}  // namespace tomrel
