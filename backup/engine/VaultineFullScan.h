#pragma once
// The full scan of one volume: walks the chosen folders depth-first on the calling (scan)
// thread and stores every folder and file the selection admits in the volume's node
// database, through a database-writer thread in batches. Rows not found again are
// deleted at the end. Before the walk it records the change-journal position (negated
// while the scan runs) and the journal's id; when the writer ends the position turns
// positive and the volume counts as scanned in full.
//
// An interruption of the calling thread ends the walk by boost::thread_interrupted; the
// break point written with the last batch lets the next call with the stored negative
// position resume. A batch that cannot be stored ends the scan the same way, but without
// an exception. Either way no row is deleted and the volume is not counted as scanned:
// only a walk that really ended does that. One object scans one volume at a time; the
// caller deletes it.
#include <cstdint>
#include <functional>
#include <string>

#include "backup/storage/VaultineNodeRecords.h"

class UserContext;

class VaultineFullScan {
public:
    virtual ~VaultineFullScan() = default;

    // volume: "C:". usn: the stored position (0 for a fresh scan, negative to resume).
    // remoteRootId: the remote folder that receives the volume's folder.
    virtual void backupDisk(const std::wstring& volume, int64_t& usn, int64_t& remoteRootId) = 0;
};

// Makes the remote folder for node under the remote folder parentRemoteId, writing
// node.remote_id and node.error_code; 0 on success. The per-file executor does this; the
// engine hands its operation in.
using VaultineRemoteFolderMaker =
    std::function<int(int64_t& parentRemoteId, VaultineLocalNode& node)>;

// Without a maker a volume whose root folder has no remote folder yet is not scanned.
VaultineFullScan* createFullScan(UserContext* ctx, VaultineRemoteFolderMaker maker = nullptr);
