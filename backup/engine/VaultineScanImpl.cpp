/*
 * Runs a backup scan on a worker thread. The calling thread only reads the task row and hands the
 * remote root and the filter-change flag to startAsync, which reloads the filter, applies a
 * changed selection and then runs either the full or the incremental scans. Both kinds go through
 * scanVolumes, which keeps the scan status of each volume around the actual scan. An interrupt
 * leaves the current volume marked as running, and the next start picks it up from there.
 */
#include "backup/engine/VaultineScanImpl.h"

#include "backup/engine/VaultineIncScan.h"
#include "backup/engine/VaultineTransTask.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/UserContext.h"

namespace {

const char kModule[] = "VaultineScan";

}  // namespace

VaultineScan* createScan(UserContext* ctx, VaultineRemoteFolderMaker folderMaker,
                         VaultinePathBuilder pathBuilder) {
    return new VaultineScanImpl(ctx, std::move(folderMaker), std::move(pathBuilder));
}

// filter_ is built from the member pathBuilder_ because the parameter has been moved from by then.
// This relies on pathBuilder_ being declared before filter_ in the class.
VaultineScanImpl::VaultineScanImpl(UserContext* ctx, VaultineRemoteFolderMaker folderMaker,
                                   VaultinePathBuilder pathBuilder)
    : userContext_(ctx),
      taskDb_(VaultineDbMgr::getInstance(ctx)->getTaskDb()),
      pathBuilder_(std::move(pathBuilder)),
      filter_(createFilter(ctx, pathBuilder_)),
      folderMaker_(std::move(folderMaker)) {}

// The scan thread, the last member, stops and is joined before the rest goes.
VaultineScanImpl::~VaultineScanImpl() = default;

int VaultineScanImpl::start() {
    TraceObject trace(kModule, "start");
    // A scan stopped with noWait may still be clearing the filter-change flag, so it is joined
    // before the row is read.
    scanThread_.joinEnded();
    VaultineTaskDbNode row;
    const int r = taskDb_->getNode(row);
    if (r != 0) return r;
    if (row.remote_id == -1) return -1;
    const int64_t remoteRootId = row.remote_id;
    const bool filterChanged = row.is_filter_change;
    // Both values are captured by copy, as row is gone once start returns. The result is 0 even
    // when a scan is already running and this call starts nothing.
    scanThread_.start(
        [this, remoteRootId, filterChanged] { startAsync(remoteRootId, filterChanged); });
    return 0;
}

int VaultineScanImpl::stop(bool noWait) {
    TraceObject trace(kModule, "stop");
    scanThread_.stop(noWait);
    return 0;
}

bool VaultineScanImpl::isRunning() { return scanThread_.isRunning(); }

void VaultineScanImpl::reloadFilter() {
    std::unique_ptr<VaultineFilterMgr> filter(createFilter(userContext_, pathBuilder_));
    filter->reload();
}

void VaultineScanImpl::startAsync(int64_t remoteRootId, bool filterChanged) {
    try {
        filter_->reload();
        if (filterChanged) applySelectionChange();
        // With one new volume and two already scanned ones, this run handles only the new one.
        if (!fullScans(remoteRootId)) incrementalScans(remoteRootId);
    } catch (const boost::thread_interrupted&) {
        CLogAssist::WriteLog("VaultineScanImpl::startAsync", __LINE__, kModule, LOG_EVENT, -100,
                             "vaultine scan async thread interrupted.");
    }
}

void VaultineScanImpl::applySelectionChange() {
    AsyncTaskMgr* transfers = userContext_ ? userContext_->getAsyncTaskMgr() : nullptr;
    // Uploads of the backup group are held while the selection changes beneath them.
    if (transfers) transfers->pauseTask(Vaultine::kUploadGroup);
    filter_->clearUnselectedVolumes();
    filter_->applySelectionChange();
    if (transfers) transfers->resumeTask(Vaultine::kUploadGroup);
    // Cleared last: if the change is interrupted earlier, the flag stays set and the next start
    // applies it again.
    taskDb_->updateFilterChange(false);
}

bool VaultineScanImpl::fullScans(int64_t remoteRootId) {
    return scanVolumes(VAULTINE_VOLUME_NEW, SCAN_FULL_RUNNING,
                       [&](VaultineLocalDb* localDb, const std::wstring& volume, int64_t usn) {
                           localDb->resetTotalInfo();
                           fullScan(volume, usn, remoteRootId);
                       });
}

void VaultineScanImpl::incrementalScans(int64_t remoteRootId) {
    scanVolumes(VAULTINE_VOLUME_SCANNED, SCAN_INC_RUNNING,
                [&](VaultineLocalDb*, const std::wstring& volume, int64_t usn) {
                    if (usn < 0) {
                        // A fallback full scan was interrupted: take it up where it stopped.
                        fullScan(volume, usn, remoteRootId);
                    } else {
                        std::unique_ptr<VaultineIncScan> scan(createIncScan(userContext_));
                        // A non-zero result triggers the full scan at once, with 0 in place of the
                        // stored usn.
                        if (scan->incBackup(volume, usn) != 0) fullScan(volume, 0, remoteRootId);
                    }
                });
}

bool VaultineScanImpl::scanVolumes(int volumeState, ScanStatus running, const VolumeScan& scan) {
    std::map<std::wstring, int64_t> volumes;
    taskDb_->getVolumeInfo(volumes, volumeState);
    for (const auto& volume : volumes) {
        VaultineLocalDb* localDb =
            VaultineDbMgr::getInstance(userContext_)->getLocalDb(volume.first);
        const int status = localDb->getScanStatus();
        if (status == SCAN_DONE) continue;
        // Only status 0 is overwritten. A 1 or 3 left by an interrupted run stays, so it still
        // tells which kind of scan was under way.
        if (status == SCAN_NONE) localDb->updateScanStatus(running);
        scan(localDb, volume.first, volume.second);
        localDb->reUploadErrorPath();
        // Written only after the scan and the re-upload have returned, so an interrupt in either
        // makes the next run visit this volume again.
        localDb->updateScanStatus(SCAN_DONE);
    }
    // Volumes skipped as done count too: if both C: and D: match volumeState and are done, nothing
    // is scanned, yet the result is true.
    return !volumes.empty();
}

void VaultineScanImpl::fullScan(const std::wstring& volume, int64_t usn, int64_t remoteRootId) {
    std::unique_ptr<VaultineFullScan> scan(createFullScan(userContext_, folderMaker_));
    scan->backupDisk(volume, usn, remoteRootId);
}
