#pragma once
// The incremental scan of one volume: brings its node database up to date from the change
// journal, from the position stored for the volume up to the position at which the
// journal reader was opened, and stores that position when every change was applied.
// Items that vanished leave the database with their subtrees, and their queued uploads
// leave the transfer group "vaultine_group".
//
// Runs on the scan thread; honours its interruption once per item. One object per scan.
#include <cstdint>
#include <string>

class UserContext;

class VaultineIncScan {
public:
    virtual ~VaultineIncScan() = default;

    // 0 on success; else the reader's code, a node-database code or -1. A non-zero result
    // leaves the stored position as it was: the caller then scans the volume in full.
    // The journal must still be the one whose id was stored with lastUsn
    // (MFT_JOURNAL_LOST otherwise, as for a position no longer in the journal).
    virtual int incBackup(const std::wstring& volume, int64_t& lastUsn) = 0;
};

VaultineIncScan* createIncScan(UserContext* ctx);
