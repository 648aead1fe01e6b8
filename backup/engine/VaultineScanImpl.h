#pragma once
#include <atomic>
#include <boost/thread/thread.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "backup/engine/VaultineScan.h"
#include "backup/engine/VaultineWorkerThread.h"

class VaultineLocalDb;
class VaultineTaskDb;

class VaultineScanImpl : public VaultineScan {
public:
    VaultineScanImpl(UserContext* ctx, VaultineRemoteFolderMaker folderMaker,
                     VaultinePathBuilder pathBuilder);
    ~VaultineScanImpl() override;

    int start() override;
    int stop(bool noWait) override;
    bool isRunning() override;
    // From any thread: follows renamed chosen folders in the task database through a filter
    // of its own, leaving the scan thread's filter to that thread.
    void reloadFilter() override;

private:
    // Node-database scan states within one run.
    enum ScanStatus { SCAN_NONE = 0, SCAN_INC_RUNNING = 1, SCAN_DONE = 2, SCAN_FULL_RUNNING = 3 };

    void startAsync(int64_t remoteRootId, bool filterChanged);
    void applySelectionChange();
    // True when a volume of status 0 was met: the incremental scans wait for the next start.
    bool fullScans(int64_t remoteRootId);
    void incrementalScans(int64_t remoteRootId);
    void fullScan(const std::wstring& volume, int64_t usn, int64_t remoteRootId);
    using VolumeScan =
        std::function<void(VaultineLocalDb* localDb, const std::wstring& volume, int64_t usn)>;
    // Scans each volume of volumeState whose run is not done, marking it running first (when
    // not yet begun) and done after; returns whether there was any such volume in the task.
    bool scanVolumes(int volumeState, ScanStatus running, const VolumeScan& scan);

    UserContext* userContext_;
    VaultineTaskDb* taskDb_;
    VaultinePathBuilder pathBuilder_;
    std::unique_ptr<VaultineFilterMgr> filter_;  // the scan thread's
    VaultineRemoteFolderMaker folderMaker_;
    VaultineWorkerThread scanThread_;  // last: it ends before the members its thread uses
};
