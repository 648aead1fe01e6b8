#pragma once
// The per-file executor: carries out the pending remote operations of one node of a node
// database (check, rename, create or parent chain, move, upload) through the context's
// file-system manager, and announces every remote folder it makes with command 207.
//
// Keeps no state between calls. buildPathFromRoot is serialised per volume across every
// executor of the process, so two threads never make the same folder chain twice.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "backup/storage/VaultineNodeRecords.h"

class UserContext;
class VaultineLocalDb;

// Queues one upload per file (name -> size) into folder's remote folder; 0 when queued.
using VaultineSubFileUploader = std::function<int(const VaultineLocalNode& folder,
                                                  const std::map<std::wstring, int64_t>& files)>;

// One wait step while too many uploads of a volume are in flight, given how many results
// must be stored before the next folder may go (by default until the result writer stores a
// pass, at most 100 ms; an interruption point of the calling thread).
using VaultineUploadWait = std::function<void(int excess)>;

class VaultineLocalFile {
public:
    enum : int {
        kBadDrivePath = -1000,  // a drive path without ":"
        kMaxUploading = 100,    // uploads of one volume in flight before backup waits
    };

    virtual ~VaultineLocalFile() = default;

    // Makes the remote folder of node under parentRemoteId (0: node is the task's root
    // folder; otherwise a path without "\" is a drive). Writes node.remote_id and
    // node.error_code; returns the file-system manager's result (0 success).
    virtual int createRemoteFolder(int64_t& parentRemoteId, VaultineLocalNode& node) = 0;
    // Carries out node's pending operations and stores the outcome in db.
    virtual int backup(VaultineLocalDb* db, VaultineLocalNode& node) = 0;
    // Makes every folder from the drive down to curPath's parent exist in the node
    // database and remotely; parentLocalId gets the local id of curPath's parent.
    // 0, -1 on failure, or a node-database error.
    virtual int buildPathFromRoot(const std::wstring& curPath, int64_t& parentLocalId) = 0;
};

// Without an uploader the files go to VaultineTransTask::getInstance(ctx)->uploadSubFiles.
VaultineLocalFile* createLocalFile(UserContext* ctx, VaultineSubFileUploader uploader = nullptr,
                                   VaultineUploadWait wait = nullptr);
