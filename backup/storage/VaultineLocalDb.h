#pragma once
// The node database of one local volume: one row per folder and file found under the
// backup roots (tb_LocalInfo), the full scan's break point, mail-store upload times, the
// run counters with the scan state, and the paths to check against the remote side.
//
// Results: 0 success, -9300 database failure (logged), -9301 nothing found. Operations
// never throw. Every operation serialises on the object's own mutex for its whole
// statement sequence, so one object may be shared by every engine thread.
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>

#include "backup/storage/VaultineExport.h"
#include "backup/storage/VaultineNodeRecords.h"
#include "backup/storage/VaultineTaskInfo.h"

enum VaultineDbResult {
    VAULTINE_DB_OK = 0,
    VAULTINE_DB_FAILED = -9300,
    VAULTINE_DB_NOT_FOUND = -9301,
};

// A file row still marked by the running full scan (getExistNodes).
struct VAULTINE_API VaultineExistFile {
    int64_t local_parent = 0;
    std::wstring name;
    int64_t mtime = 0;
    int32_t op = 0;  // OP_CREATE when never uploaded, else the row's op_type
};

// A folder row still marked by the running full scan (getExistNodes).
struct VAULTINE_API VaultineExistFolder {
    int64_t local_parent = 0;
    std::wstring path;
    int32_t op_type = 0;
};

class VAULTINE_API VaultineLocalDb {
public:
    virtual ~VaultineLocalDb();

    // --- node storage and tree queries ---
    // One complete row (the volume root, or an error row with local_id -1). A non-root
    // id is also added to the break point.
    virtual int addRootNode(const VaultineLocalNode& node) = 0;
    // One new row with the default remote_id and error_code.
    virtual int addNode(const VaultineTaskBaseNode& node) = 0;
    // Merges one batch of the full scan in one transaction and replaces the break point
    // with listedFolders. Entries get their op_type (and mtime where the stored one is
    // kept). An item already stored by this scan (same id, parent and name, no longer
    // marked) is not stored twice, so a resumed scan writes each item once. A marked row
    // of the other type (file or folder) is another item that took a freed id: it is
    // deleted and the entry stored as new. Either the whole batch is stored or nothing.
    virtual int addNodes(std::list<VaultineTaskBaseNode>& nodes,
                         const std::set<int64_t>& listedFolders) = 0;
    // Deletes the items and their subtrees; uploadingPaths gets the path column of each
    // deleted uploading row. ids is empty afterwards.
    virtual int deleteNodes(std::list<int64_t>& ids, std::list<std::wstring>& uploadingPaths) = 0;
    virtual int setCheckNodes(const std::list<std::wstring>& folderPaths) = 0;
    virtual int setAllCheck() = 0;
    virtual int updateNode(const VaultineTaskBaseNode& node) = 0;
    // Replaces the folder path oldPath by newPath at and under it.
    virtual int updatePath(const std::wstring& oldPath, const std::wstring& newPath) = 0;
    // Repairs folders that no longer lie under their parent's path; -9301 when nothing is
    // (left) to repair, -9300 when a repair makes no progress.
    virtual int updatePath() = 0;
    // listed: folders whose listing was running; pending: their child folders finished by
    // this scan already (to be skipped once on resume).
    virtual int getBrokenPoint(std::set<int64_t>& listed, std::set<int64_t>& pending) = 0;
    // The next pending row in storage order, moves last; -9301 when none.
    virtual int getNextNode(VaultineLocalNode& out) = 0;
    virtual int getNodeById(const int64_t& localId, VaultineLocalNode& out) = 0;
    virtual int getNodeByPath(const std::wstring& path, VaultineLocalNode& out) = 0;
    virtual int getNodeByNode(const VaultineTaskBaseNode& key, VaultineLocalNode& out) = 0;
    virtual int getExistNodes(std::map<int64_t, VaultineExistFile>& files,
                              std::map<int64_t, VaultineExistFolder>& folders) = 0;
    // Empty when there is no such row or on failure.
    virtual std::wstring getPathById(const int64_t& localId) = 0;
    // -1 when there is no such row or on failure.
    virtual int64_t getRemoteIdById(const int64_t& localId) = 0;
    // Files first, then folders, each by path in "TREE" order.
    virtual int getSubNodes(const int64_t& parentId, std::list<VaultineTaskBaseNode>& children,
                            bool& noSubFolders) = 0;
    // Files of the folder waiting for upload alone, without failure: name -> size.
    virtual int getSubFiles(const int64_t& parentId, std::map<std::wstring, int64_t>& files) = 0;
    virtual int changeSubFilesOp(const int64_t& parentId) = 0;

    // --- failure, upload and status bookkeeping ---
    // limit -1: every failed row; else at most limit rows from offset. File paths are
    // completed with their folder's path.
    virtual int getFailedNodes(std::list<VaultineLocalNode>& out, int offset, int limit) = 0;
    virtual int updateParentError(const int64_t& folderLocalId, int errorCode) = 0;
    virtual int resumeError(bool requeueFailed, bool clearAll) = 0;
    virtual int reUploadErrorPath() = 0;
    // selection: path -> 0 included, 1 excluded.
    virtual int updateStatus(const std::map<std::wstring, int>& selection) = 0;
    virtual int getFilterUploading(std::list<std::wstring>& out) = 0;
    virtual int getUploadingCnt() = 0;
    virtual int updateSubFilesOp(const int64_t& folderLocalId,
                                 const std::map<std::wstring, int64_t>& files) = 0;
    // The files updateSubFilesOp marked wait for upload again: their uploads were not queued.
    virtual int undoSubFilesOp(const int64_t& folderLocalId,
                               const std::map<std::wstring, int64_t>& files) = 0;
    virtual int updateExInfo(const VaultineLocalNode& node) = 0;
    virtual int resumeUpload() = 0;
    // Files marked as uploading whose path (folder path, "\", name) is not among the queued
    // ones wait for upload again: a process died between their mark and their queueing.
    virtual int resumeLostUploads(const std::set<std::wstring>& queued) = 0;
    virtual int markExist(bool mark) = 0;
    virtual int deleteMarkNodes() = 0;
    // Filters the one row with that SQLite row id (error rows share local_id -1).
    virtual int ignoreError(const int64_t& rowId) = 0;
    // ROWID of the row of a file name in the folder with parentRemoteId; -1 when none.
    virtual int64_t getRowId(const int64_t& parentRemoteId, const std::wstring& name,
                             bool success, int64_t& localId) = 0;
    // rowId -> failure code; bytes is the sum of their sizes.
    virtual int updateUploadFailed(const std::map<int64_t, int>& failures, int64_t bytes) = 0;
    // rowId -> remote id; bytes is the sum of their sizes.
    virtual int updateUploadInfo(const std::map<int64_t, int64_t>& successes, int64_t bytes) = 0;
    virtual int getTaskInfo(VaultineTaskInfo& info, bool recount) = 0;
    // True also when there is no row or on failure.
    virtual bool isFilter(const int64_t& localId) = 0;
    virtual int updatePstTime(const int64_t& localId) = 0;
    virtual bool isNeedSkip(const VaultineTaskBaseNode& node) = 0;
    virtual int updateScanStatus(int status) = 0;
    virtual int getScanStatus() = 0;
    virtual int resetTotalInfo() = 0;
    virtual int updateIncInfo() = 0;
    virtual int initIncInfo() = 0;
    virtual int addCheckPath(const std::list<std::wstring>& paths) = 0;
    virtual int getCheckPath(std::list<std::wstring>& out) = 0;

    // --- batches ---
    // The calls of this thread until endBatch run in one transaction, and other threads'
    // calls wait for its end. endBatch(false), or a call inside that fails, rolls the whole
    // batch back (the counters are then recounted). endBatch: 0 when committed.
    virtual int beginBatch() = 0;
    virtual int endBatch(bool commit) = 0;
};
