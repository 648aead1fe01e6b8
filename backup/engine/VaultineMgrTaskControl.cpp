// The task operations of the engine: set up, close, pause, resume and restart the backup
// task, list and ignore failed items, read back the selection.
//
// The operations of callers' threads run one at a time (the main loop never takes their
// lock: close and pause wait for it to end while holding it). Message 242 goes out after
// the lock is released, since a receiver may call straight back into the engine.
#include <map>
#include <memory>
#include <mutex>

#include "backup/engine/VaultineFilterMgr.h"
#include "backup/engine/VaultineLiveTaskInfo.h"
#include "backup/engine/VaultineLocalFile.h"
#include "backup/engine/VaultineMgrImpl.h"
#include "backup/engine/VaultineProcess.h"
#include "backup/engine/VaultineScan.h"
#include "backup/engine/VaultineTransTask.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineUtility.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/UserContext.h"

namespace {

const char kModule[] = "VaultineMgr";

using PathList = std::list<std::wstring>;
using PathSet = std::set<std::wstring>;

void logError(const char* function, int line, int code, const char* text) {
    CLogAssist::WriteLog(function, line, kModule, LOG_ERROR, code, "%s", text);
}

AsyncTaskMgr* transfers(UserContext* ctx) { return ctx ? ctx->getAsyncTaskMgr() : nullptr; }

void pauseUploads(UserContext* ctx) {
    if (AsyncTaskMgr* mgr = transfers(ctx)) mgr->pauseTask(Vaultine::kUploadGroup);
}

void resumeUploads(UserContext* ctx) {
    if (AsyncTaskMgr* mgr = transfers(ctx)) mgr->resumeTask(Vaultine::kUploadGroup);
}

// The caller's paths in the form the selection is stored in: drive letter in upper case,
// "\" separators, no trailing "\" except on a drive root ("C:\"), each path once. False at
// the first path that is no absolute drive path.
bool canonicalSelection(const PathList& paths, PathList& out) {
    PathSet seen;
    for (const std::wstring& path : paths) {
        std::wstring canonical;
        if (!VaultineFilterMgr::checkSelectPath(path, canonical)) {
            CLogAssist::WriteLog("VaultineMgrImpl::setBackupTask", __LINE__, kModule, LOG_ERROR,
                                 VaultineMgrImpl::kBadSelectPath, "%s is no drive path.",
                                 wideToAnsi(path).c_str());
            return false;
        }
        if (canonical.size() == 2) canonical += L'\\';
        if (seen.insert(canonical).second) out.push_back(canonical);
    }
    return true;
}

// A chosen path inside another chosen path of its own kind adds nothing. Drive roots are
// never inside anything.
bool isRedundant(VaultineFilterMgr& filter, const std::wstring& path, bool excluded) {
    if (path.size() <= 3) return false;
    return filter.isExcluded(path.substr(0, path.rfind(L'\\'))) == excluded;
}

// Drops the redundant paths of list; a path stored already leaves both list and stored,
// so that list keeps the added paths and stored the removed ones. drives (when given)
// receives the drive of every path kept.
void sortOutPaths(PathList& list, PathSet& stored, VaultineFilterMgr& filter, bool excluded,
                  PathSet* drives) {
    for (auto it = list.begin(); it != list.end();) {
        if (isRedundant(filter, *it, excluded)) {
            CLogAssist::WriteLog("VaultineMgrImpl::flushPathInfo", __LINE__, kModule, LOG_ERROR, -1,
                                 "%s is redundance.", wideToAnsi(*it).c_str());
            it = list.erase(it);
            continue;
        }
        if (drives != nullptr) drives->insert(it->substr(0, 2));
        if (stored.erase(*it) != 0) {
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

// The added include paths, then the removed exclude paths, of one drive.
PathList pathsOnDrive(const std::wstring& drive, const PathList& addedInclude,
                      const PathSet& removedExclude) {
    PathList paths;
    for (const std::wstring& path : addedInclude) {
        if (path.compare(0, drive.size(), drive) == 0) paths.push_back(path);
    }
    for (const std::wstring& path : removedExclude) {
        if (path.compare(0, drive.size(), drive) == 0) paths.push_back(path);
    }
    return paths;
}

// Makes the task's remote root folder at the top of the user's files.
int createRootFolder(VaultineLocalFile& files, const std::wstring& name, int64_t& remoteId) {
    VaultineLocalNode node;
    node.path = name;
    node.remote_id = -1;
    node.error_code = 0;
    int64_t parent = 0;
    const int result = files.createRemoteFolder(parent, node);
    if (result == 0) remoteId = node.remote_id;
    return result;
}

void markStarted(VaultineTaskDbNode& row) {
    const int64_t now = Vaultine::currentTimeSeconds();
    row.status = VAULTINE_TASK_RUNNING;
    row.first_start_time = now;
    row.cur_start_time = now;
    row.cur_run_time = 0;
}

}  // namespace

int VaultineMgrImpl::setBackupTask(const std::list<std::wstring>& includePaths,
                                   const std::list<std::wstring>& excludePaths, int periodType,
                                   const std::wstring& schedule, const std::wstring& rootName) {
    TraceObject trace(kModule, "setBackupTask");
    if (includePaths.empty()) return closeBackupTask();
    PathList include, exclude;
    if (!canonicalSelection(includePaths, include) || !canonicalSelection(excludePaths, exclude)) {
        return kBadSelectPath;
    }
    const char* function = "VaultineMgrImpl::setBackupTask";
    std::lock_guard<std::mutex> lock(controlMutex_);
    VaultineTaskDb* db = taskDb();
    VaultineTaskDbNode row;
    int result = db->getNode(row);
    if (result == VAULTINE_DB_NOT_FOUND) {
        if (rootName.empty()) {
            CLogAssist::WriteLog(function, __LINE__, kModule, LOG_ERROR, 0, "rootName is empty.");
            return -1;
        }
        result = createRootFolder(*localFile_, rootName, row.remote_id);
        if (result != 0) return result;
        result = db->addNode(row);
        if (result != 0) {
            logError(function, __LINE__, result, "add task info failed.");
            return result;
        }
    } else if (result != 0) {
        // Going on with a blank row would write start and period data to no task.
        logError(function, __LINE__, result, "get task info failed.");
        return result;
    }

    bool startThread = false;
    if (row.status == VAULTINE_TASK_CLOSED) {
        markStarted(row);
        result = db->setStartInfo(row);
        setState(VAULTINE_TASK_RUNNING);
        if (result != 0) {
            logError(function, __LINE__, result, "setStartInfo failed.");
            return result;
        }
        startThread = true;
    }

    result = [&] {
        row.type = periodType;
        row.user_define = schedule;
        computeNextStart(periodType, schedule, row.next_start_time);
        const int stored = db->setPeriodInfo(row);
        if (stored != 0) {
            logError(function, __LINE__, stored, "setPeriodInfo failed.");
            return stored;
        }
        return flushPathInfo(include, exclude);
    }();
    // The row says running now: a later step's failure must not leave it without its loop.
    if (startThread) startBackupThread();
    return result;
}

int VaultineMgrImpl::flushPathInfo(const std::list<std::wstring>& includePaths,
                                   const std::list<std::wstring>& excludePaths) {
    const char* function = "VaultineMgrImpl::flushPathInfo";
    VaultineTaskDb* db = taskDb();
    PathSet removedInclude, removedExclude;
    int result = db->getPathInfo(removedInclude, removedExclude);
    if (result != 0) {
        logError(function, __LINE__, result, "get path info failed.");
        return result;
    }

    std::unique_ptr<VaultineFilterMgr> filter(
        createFilter(userContext_, includePaths, excludePaths));
    PathList addedInclude = includePaths, addedExclude = excludePaths;
    PathSet drives;
    sortOutPaths(addedInclude, removedInclude, *filter, false, &drives);
    sortOutPaths(addedExclude, removedExclude, *filter, true, nullptr);
    if (addedInclude.empty() && addedExclude.empty() && removedInclude.empty() &&
        removedExclude.empty()) {
        CLogAssist::WriteLog(function, __LINE__, kModule, LOG_TRACE, 0, "select path no change.");
        return 0;
    }

    const int current = state();
    const int scanStatus =
        (current == VAULTINE_TASK_FINISHED || current == VAULTINE_TASK_FINISHED_WITH_FAILURES) ? 1
                                                                                               : 3;
    std::map<std::wstring, int64_t> volumes, removedBefore;
    db->getVolumeInfo(volumes);
    // Volumes handed over before whose rows the scan has not cleared yet stay handed over.
    db->getVolumeInfo(removedBefore, VAULTINE_VOLUME_REMOVED);
    volumes.insert(removedBefore.begin(), removedBefore.end());
    // The node databases first: they only make the next scan do more, so a process that
    // ends before the selection below is stored leaves nothing that a later call with the
    // same selection would not write again.
    VaultineDbMgr* dbMgr = VaultineDbMgr::getInstance(userContext_);
    for (const std::wstring& drive : drives) {
        volumes.erase(drive);
        VaultineLocalDb* local = dbMgr->getLocalDb(drive);
        local->updateScanStatus(scanStatus);
        local->addCheckPath(pathsOnDrive(drive, addedInclude, removedExclude));
    }
    // The selection, the volume table and the filter change in one transaction.
    result = db->updateSelection(addedInclude, addedExclude, removedInclude, removedExclude,
                                 drives, volumes);
    if (result != 0) {
        logError(function, __LINE__, result, "update path info failed.");
        return result;
    }

    scan_->stop(true);
    process_->stop(true);
    selectionChanged_.store(true);
    liveInfo_->update([](VaultineTaskInfo& info) {
        if (info.state != VAULTINE_TASK_PAUSED) info.state = VAULTINE_TASK_RUNNING;
    });
    return result;
}

int VaultineMgrImpl::startFirstTime(VaultineTaskDbNode& row) {
    TraceObject trace(kModule, "startFirstTime");
    const char* function = "VaultineMgrImpl::startFirstTime";
    startedFirstTime_.store(true);
    std::wstring name;
    {
        std::lock_guard<std::mutex> lock(rootNameMutex_);
        name = defaultRootName_;
    }
    if (name.empty()) {
        CLogAssist::WriteLog(function, __LINE__, kModule, LOG_ERROR, -1, "rootName is empty.");
        return -1;
    }
    int64_t remoteId = -1;
    int result = createRootFolder(*localFile_, name, remoteId);
    if (result != 0) return result;
    row.remote_id = remoteId;
    result = taskDb()->updateRemoteId(remoteId);
    if (result != 0) return result;
    markStarted(row);
    result = taskDb()->setStartInfo(row);
    loadTaskInfo();
    notifyStateChanged();
    return result;
}

int VaultineMgrImpl::closeBackupTask() {
    TraceObject trace(kModule, "closeBackupTask");
    return haltTask(VAULTINE_TASK_CLOSED, true);
}

int VaultineMgrImpl::pauseBackupTask() {
    TraceObject trace(kModule, "pauseBackupTask");
    return haltTask(VAULTINE_TASK_PAUSED, false);
}

int VaultineMgrImpl::haltTask(int state, bool forgetSelection) {
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        stop(true);
        setState(state);
        pauseUploads(userContext_);
        if (forgetSelection) taskDb()->deleteAllPathInfo();
        taskDb()->updateStatus(state);
    }
    notifyStateChanged();
    return 0;
}

int VaultineMgrImpl::resumeBackupTask() {
    TraceObject trace(kModule, "resumeBackupTask");
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        setState(VAULTINE_TASK_RUNNING);
        taskDb()->updateStatus(VAULTINE_TASK_RUNNING);
        // A main loop that runs already is kept: never a second one beside it.
        startBackupThread();
        resumeUploads(userContext_);
    }
    notifyStateChanged();
    return 0;
}

int VaultineMgrImpl::restartBackupTask() {
    TraceObject trace(kModule, "restartBackupTask");
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        liveInfo_->update([](VaultineTaskInfo& info) {
            info.state = VAULTINE_TASK_RUNNING;
            info.runCount = 0;
            info.runSize = 0;
        });
        std::map<std::wstring, int64_t> volumes;
        taskDb()->getVolumeInfo(volumes);
        VaultineDbMgr* dbMgr = VaultineDbMgr::getInstance(userContext_);
        for (const auto& volume : volumes) dbMgr->getLocalDb(volume.first)->initIncInfo();
        taskDb()->updateStatus(VAULTINE_TASK_RUNNING);
    }
    notifyStateChanged();
    return 0;
}

int VaultineMgrImpl::getFailedList(std::list<VaultineLocalNode>& out, int offset, int limit) {
    const std::string text = formatString("getFailedList offset:%d, limit:%d", offset, limit);
    TraceObject trace(kModule, text.c_str());
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        const size_t before = out.size();
        std::map<std::wstring, int64_t> volumes;
        taskDb()->getVolumeInfo(volumes);
        VaultineDbMgr* dbMgr = VaultineDbMgr::getInstance(userContext_);
        int remaining = limit;
        for (const auto& volume : volumes) {
            dbMgr->getLocalDb(volume.first)->getFailedNodes(out, offset, remaining);
            if (limit == -1) continue;
            const int found = static_cast<int>(out.size() - before);
            if (found >= limit) break;
            remaining = limit - found;
        }
        const int found = static_cast<int>(out.size() - before);
        // Only an empty first page means nothing failed; one past the end does not.
        const bool noneFailed = found == 0 && offset <= 0 && limit != 0;
        bool finished = false;
        liveInfo_->update([&](VaultineTaskInfo& info) {
            if (noneFailed && info.state == VAULTINE_TASK_FINISHED_WITH_FAILURES) {
                info.state = VAULTINE_TASK_FINISHED;
                info.failedCount = 0;
                finished = true;
            }
            if (limit == -1 && found != info.failedCount) {
                info.failedCount = found;
                changed = true;
            }
        });
        if (finished) taskDb()->updateStatus(VAULTINE_TASK_FINISHED);
        changed = changed || finished;
    }
    if (changed) notifyStateChanged();
    return 0;
}

int VaultineMgrImpl::ignoreFailedNode(const VaultineLocalNode& node) {
    const std::string text = "ignoreFailedNode path:" + wideToAnsi(node.path);
    TraceObject trace(kModule, text.c_str());
    if (node.row_id < 0 || node.path.size() < 2 || node.path[1] != L':') {
        // Not an item of a failed list: no row to ignore, no count to lower.
        CLogAssist::WriteLog("VaultineMgrImpl::ignoreFailedNode", __LINE__, kModule, LOG_ERROR, -1,
                             "not a failed item: %s", wideToAnsi(node.path).c_str());
        return 0;
    }
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(controlMutex_);
        // Error rows share local_id -1: the row id names the one row.
        VaultineDbMgr::getInstance(userContext_)->getLocalDb(node.path)->ignoreError(node.row_id);
        if (AsyncTaskMgr* mgr = transfers(userContext_)) {
            mgr->removeErrorNode(Vaultine::kUploadGroup, node.path);
        }
        bool finished = false;
        liveInfo_->update([&](VaultineTaskInfo& info) {
            if (info.failedCount <= 0) return;
            changed = true;
            if (--info.failedCount == 0) {
                info.state = VAULTINE_TASK_FINISHED;
                finished = true;
            }
        });
        if (finished) taskDb()->updateStatus(VAULTINE_TASK_FINISHED);
    }
    if (changed) notifyStateChanged();
    return 0;
}

int VaultineMgrImpl::getPathInfo(std::set<std::wstring>& includePaths,
                                 std::set<std::wstring>& excludePaths) {
    TraceObject trace(kModule, "getPathInfo");
    scan_->reloadFilter();
    return taskDb()->getPathInfo(includePaths, excludePaths);
}
