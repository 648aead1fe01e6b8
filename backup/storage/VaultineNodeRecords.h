#pragma once
// The node records of a volume's node database (table tb_LocalInfo) and the op_type bits.
// Plain values, copied member-wise. Paths are UTF-16 here and UTF-8 in the database: a
// folder holds its full local path ("C:\a\b"), a file its name alone.
#include <cstdint>
#include <string>

#include "backup/storage/VaultineExport.h"

// op_type bits. The low three are states; from 8 upward pending remote operations, so a
// row is pending when op_type >= 8. Stored in files: never renumber.
enum VaultineOpType {
    OP_FILTERED = 1,        // excluded by the selection or ignored after a failure
    OP_MARKED = 2,          // not yet seen again by the running full scan
    OP_UPLOADING = 4,       // handed to the upload queue, result pending
    OP_UPLOAD = 8,          // content to upload (files)
    OP_CREATE = 16,         // remote folder to create
    OP_RENAME = 32,         // remote item to rename to the local name
    OP_MOVE = 64,           // remote item to move under the new parent
    OP_CHECK_REMOTE = 128,  // compare with the remote item before acting
};

// error_code values the node database itself treats specially.
enum VaultineNodeError {
    NODE_ERROR_PARENT_MISSING = -1,
    NODE_ERROR_NO_REMOTE_PARENT = -9021,
    NODE_ERROR_INHERITED = -9403,  // inherited from a failed folder, not counted
};

// Local id of the NTFS root directory (record 5, sequence 5): the volume root row.
const int64_t VAULTINE_ROOT_LOCAL_ID = 0x0005000000000005LL;

struct VAULTINE_API VaultineTaskBaseNode {
    int64_t local_id = -1;      // NTFS file id; -1 for an item that could not be opened
    int64_t local_parent = -1;  // local_id of the holding folder; 0 for the volume root
    int32_t type = 0;           // 0 folder, 1 file
    std::wstring path;
    int64_t mtime = 0;          // FILETIME of the last write
    int64_t size = 0;
    int32_t op_type = 0;
};

// The full image of a tb_LocalInfo row.
struct VAULTINE_API VaultineLocalNode : VaultineTaskBaseNode {
    int64_t remote_id = -1;
    int32_t error_code = 0;
    // SQLite ROWID of the row when read from the failed list; the key of ignoreError,
    // since error rows all share local_id -1.
    int64_t row_id = -1;
};
