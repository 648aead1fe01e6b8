#pragma once
// The scan controller: one scan thread per start that applies a pending change of the
// selection, scans in full every chosen volume never scanned in full and otherwise scans
// each volume through its change journal, falling back to a full scan when that fails.
// Each volume's scan status (node database) records where it stands within the run, so
// a volume already done is skipped and an interrupted one is taken up again.
//
// start and stop come from the engine's threads without a lock of their own; one scan
// thread runs at a time.
#include <cstdint>

#include "backup/engine/VaultineFilterMgr.h"
#include "backup/engine/VaultineFullScan.h"

class UserContext;

class VaultineScan {
public:
    virtual ~VaultineScan() = default;

    // Starts the scan thread unless one runs. The task database's code when the task row
    // cannot be read, -1 when the task has no remote root folder; else 0.
    virtual int start() = 0;
    // Interrupts the thread; noWait leaves it winding down (the next start waits for it).
    virtual int stop(bool noWait) = 0;
    virtual bool isRunning() = 0;
    // The filter reads the stored selection again.
    virtual void reloadFilter() = 0;
};

// Remote folders are made by the executor's operations handed in by the engine.
VaultineScan* createScan(UserContext* ctx, VaultineRemoteFolderMaker folderMaker = nullptr,
                         VaultinePathBuilder pathBuilder = nullptr);
