// The engine's main thread: when a run begins, the run itself with its offline periods and
// progress flushes, the end of the run and the wait for the next period.
#include <boost/thread/thread.hpp>
#include <map>

#include "backup/engine/VaultineLiveTaskInfo.h"
#include "backup/engine/VaultineMgrImpl.h"
#include "backup/engine/VaultineProcess.h"
#include "backup/engine/VaultineScan.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineUtility.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/WorkModeMgr.h"

namespace {

const char kFunction[] = "VaultineMgrImpl::backupProcess";
const char kModule[] = "VaultineMgr";

}  // namespace

void VaultineMgrImpl::backupProcess() {
    TraceObject trace(kModule, "backupProcess");
    loadTaskInfo();
    VaultineTaskDbNode row;
    if (taskDb()->getNode(row) != 0 || row.status == VAULTINE_TASK_CLOSED) return;
    if (row.remote_id == -1 && startFirstTime(row) != 0) return;

    int emptyRuns = 0;
    for (;;) {
        if (state() != VAULTINE_TASK_RUNNING) {
            waitForNextStart(row);
            if (!quietScanFindsWork(row)) continue;
            beginRun(row);
        }
        runUntilDone(row);
        scheduleNextStart(row);
        if (liveInfo_->snapshot().totalCount == 0) {
            // Taken as a counting failure: the task stays running and runs again.
            CLogAssist::WriteLog(kFunction, __LINE__, kModule, LOG_ERROR, -1, "totalCnt is error.");
            waitAfterEmptyRuns(row, emptyRuns);
            continue;
        }
        emptyRuns = 0;
        finishRun(row);
    }
}

void VaultineMgrImpl::waitForNextStart(const VaultineTaskDbNode& row) {
    while (state() != VAULTINE_TASK_RUNNING && !selectionChanged_.load() &&
           Vaultine::currentTimeSeconds() < row.next_start_time) {
        boost::this_thread::interruption_point();
        wait(kWaitStepMs);
    }
}

bool VaultineMgrImpl::quietScanFindsWork(VaultineTaskDbNode& row) {
    // Only a finished task whose time has come (not a restart or a new selection) first
    // looks for changes without showing a run.
    if (state() == VAULTINE_TASK_RUNNING || selectionChanged_.load() ||
        row.status != VAULTINE_TASK_FINISHED) {
        return true;
    }
    scan_->start();
    while (scan_->isRunning() && state() != VAULTINE_TASK_RUNNING && !selectionChanged_.load()) {
        boost::this_thread::interruption_point();
        wait(kWaitStepMs);
    }
    loadTaskInfo();
    if (scan_->isRunning() || liveInfo_->snapshot().leftCount != 0) return true;
    scheduleNextStart(row);
    return false;
}

void VaultineMgrImpl::beginRun(VaultineTaskDbNode& row) {
    row.status = VAULTINE_TASK_RUNNING;
    row.cur_start_time = Vaultine::currentTimeSeconds();
    row.cur_run_time = 0;
    taskDb()->setStartInfo(row);
    const int64_t startTime = row.cur_start_time;
    liveInfo_->update([startTime](VaultineTaskInfo& info) {
        info.curStartTime = startTime;
        info.state = VAULTINE_TASK_RUNNING;
    });
    notifyStateChanged();
}

void VaultineMgrImpl::runUntilDone(const VaultineTaskDbNode& row) {
    const int64_t runTime = row.cur_run_time;
    liveInfo_->update([runTime](VaultineTaskInfo& info) { info.curRunTime = runTime; });
    startRunTime();
    // With failures the feeder first puts the failed items back.
    process_->start(liveInfo_->snapshot().failedCount > 0);
    scan_->start();
    selectionChanged_.store(false);
    watchRun();
    flushRunTime(true);
    stopRunTime();
}

void VaultineMgrImpl::watchRun() {
    bool offline = false;
    do {
        const int mode = workMode();
        if (mode == WorkModeMgr::kOffline) {
            if (!offline) goOffline();
            offline = true;
            wait(kOfflineStepMs);
            continue;
        }
        if (mode == WorkModeMgr::kOnline && offline) {
            goOnline();
            offline = false;
        }
        wait(kRunStepMs);
        if (selectionChanged_.exchange(false)) {
            scan_->start();
            process_->start(false);
        }
        flushTaskInfo();
    } while (runGoesOn());
}

bool VaultineMgrImpl::runGoesOn() {
    if (scan_->isRunning()) return true;
    const VaultineTaskInfo info = liveInfo_->snapshot();
    return info.leftCount > 0 || info.state == VAULTINE_TASK_OFFLINE;
}

void VaultineMgrImpl::goOffline() {
    setState(VAULTINE_TASK_OFFLINE);
    notifyStateChanged();
    process_->stop(true);
    CLogAssist::WriteLog(kFunction, __LINE__, kModule, LOG_EVENT, -100, "goto offline.");
    // The time run so far is kept; the offline time is not counted until back online.
    flushRunTime(true);
    stopRunTime();
}

void VaultineMgrImpl::goOnline() {
    setState(VAULTINE_TASK_RUNNING);
    notifyStateChanged();
    process_->start(false);
    CLogAssist::WriteLog(kFunction, __LINE__, kModule, LOG_EVENT, -100, "goto online.");
    startRunTime();
}

void VaultineMgrImpl::scheduleNextStart(VaultineTaskDbNode& row) {
    computeNextStart(row.type, row.user_define, row.next_start_time);
    taskDb()->setPeriodInfo(row);
    std::map<std::wstring, int64_t> volumes;
    taskDb()->getVolumeInfo(volumes);
    VaultineDbMgr* dbs = VaultineDbMgr::getInstance(userContext_);
    for (const auto& volume : volumes) dbs->getLocalDb(volume.first)->updateScanStatus(0);
}

void VaultineMgrImpl::waitAfterEmptyRuns(const VaultineTaskDbNode& row, int& emptyRuns) {
    if (++emptyRuns <= kEmptyRunRestarts) return;
    emptyRuns = 0;
    while (!selectionChanged_.load() && Vaultine::currentTimeSeconds() < row.next_start_time) {
        boost::this_thread::interruption_point();
        wait(kWaitStepMs);
    }
}

void VaultineMgrImpl::finishRun(VaultineTaskDbNode& row) {
    row.status = liveInfo_->snapshot().failedCount > 0 ? VAULTINE_TASK_FINISHED_WITH_FAILURES
                                                       : VAULTINE_TASK_FINISHED;
    taskDb()->updateStatus(row.status);
    loadTaskInfo();
    notifyStateChanged();
}

int VaultineMgrImpl::workMode() {
    WorkModeMgr* modes = userContext_ ? userContext_->getWorkmodeMgr() : nullptr;
    return modes ? modes->getWorkMode() : -1;
}
