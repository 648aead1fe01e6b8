#pragma once
// SQLite implementation of VaultineLocalDb: the file local_<drive>.db, one per volume,
// made by the database owner. Schema (created on first use, no versions):
//   tb_LocalInfo(local_id, local_parent, size, type, path, mtime, op_type,
//                remote_id DEFAULT -1, error_code DEFAULT 0)  indexes tb_local_idx1..4
//                on local_id, local_parent, remote_id, path; tb_local_idx5 on the pending
//                rows without failure (error_code=0 AND op_type>=8), for getNextNode;
//                tb_local_idx6 on (local_parent, path). A volume's first scan drops
//                idx2 and idx4 and builds them again at its end (or at the next open).
//   tb_ScanningInfo(local_id)                  break point of the running full scan
//   tb_PstUploadInfo(local_id PK, upload_time) last upload of mail-store files (time_t)
//   tb_IncInfo(cnt, size, status)              one row: run counters and scan state
//   tb_CheckExistInfo(path)                    folders to compare with the remote side
// Commits go to a write-ahead log synced on every commit (synchronous FULL); a thread with
// a connection of its own copies the log back, and the last close leaves the file alone.
// Counters are cached in memory, written only under the mutex, and recounted when
// unknown (COUNTER_UNKNOWN) or inconsistent.
#include <memory>
#include <mutex>
#include <string>

#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/VaultineLocalDb.h"

class VaultineLogCheckpointer;

class VAULTINE_API VaultineLocalDbImpl : public VaultineLocalDb {
public:
    static const int COUNTER_UNKNOWN = -1000000;

    // Never fails: a file that cannot be opened leaves every operation failing with -9300.
    VaultineLocalDbImpl(const std::wstring& dbPath, int mailStoreIntervalMinutes);
    ~VaultineLocalDbImpl() override;
    VaultineLocalDbImpl(const VaultineLocalDbImpl&) = delete;
    VaultineLocalDbImpl& operator=(const VaultineLocalDbImpl&) = delete;

    int addRootNode(const VaultineLocalNode& node) override;
    int addNode(const VaultineTaskBaseNode& node) override;
    int addNodes(std::list<VaultineTaskBaseNode>& nodes,
                 const std::set<int64_t>& listedFolders) override;
    int deleteNodes(std::list<int64_t>& ids, std::list<std::wstring>& uploadingPaths) override;
    int setCheckNodes(const std::list<std::wstring>& folderPaths) override;
    int setAllCheck() override;
    int updateNode(const VaultineTaskBaseNode& node) override;
    int updatePath(const std::wstring& oldPath, const std::wstring& newPath) override;
    int updatePath() override;
    int getBrokenPoint(std::set<int64_t>& listed, std::set<int64_t>& pending) override;
    int getNextNode(VaultineLocalNode& out) override;
    int getNodeById(const int64_t& localId, VaultineLocalNode& out) override;
    int getNodeByPath(const std::wstring& path, VaultineLocalNode& out) override;
    int getNodeByNode(const VaultineTaskBaseNode& key, VaultineLocalNode& out) override;
    int getExistNodes(std::map<int64_t, VaultineExistFile>& files,
                      std::map<int64_t, VaultineExistFolder>& folders) override;
    std::wstring getPathById(const int64_t& localId) override;
    int64_t getRemoteIdById(const int64_t& localId) override;
    int getSubNodes(const int64_t& parentId, std::list<VaultineTaskBaseNode>& children,
                    bool& noSubFolders) override;
    int getSubFiles(const int64_t& parentId, std::map<std::wstring, int64_t>& files) override;
    int changeSubFilesOp(const int64_t& parentId) override;

    int getFailedNodes(std::list<VaultineLocalNode>& out, int offset, int limit) override;
    int updateParentError(const int64_t& folderLocalId, int errorCode) override;
    int resumeError(bool requeueFailed, bool clearAll) override;
    int reUploadErrorPath() override;
    int updateStatus(const std::map<std::wstring, int>& selection) override;
    int getFilterUploading(std::list<std::wstring>& out) override;
    int getUploadingCnt() override;
    int updateSubFilesOp(const int64_t& folderLocalId,
                         const std::map<std::wstring, int64_t>& files) override;
    int updateExInfo(const VaultineLocalNode& node) override;
    int resumeUpload() override;
    int resumeLostUploads(const std::set<std::wstring>& queued) override;
    int undoSubFilesOp(const int64_t& folderLocalId,
                       const std::map<std::wstring, int64_t>& files) override;
    int markExist(bool mark) override;
    int deleteMarkNodes() override;
    int ignoreError(const int64_t& rowId) override;
    int64_t getRowId(const int64_t& parentRemoteId, const std::wstring& name, bool success,
                     int64_t& localId) override;
    int updateUploadFailed(const std::map<int64_t, int>& failures, int64_t bytes) override;
    int updateUploadInfo(const std::map<int64_t, int64_t>& successes, int64_t bytes) override;
    int getTaskInfo(VaultineTaskInfo& info, bool recount) override;
    bool isFilter(const int64_t& localId) override;
    int updatePstTime(const int64_t& localId) override;
    bool isNeedSkip(const VaultineTaskBaseNode& node) override;
    int updateScanStatus(int status) override;
    int getScanStatus() override;
    int resetTotalInfo() override;
    int updateIncInfo() override;
    int initIncInfo() override;
    int addCheckPath(const std::list<std::wstring>& paths) override;
    int getCheckPath(std::list<std::wstring>& out) override;
    int beginBatch() override;
    int endBatch(bool commit) override;

    // The log module word of this volume ("VaultineLocalDb_C").
    const std::string& moduleName() const { return moduleName_; }

private:
    struct StoredRow;

    // Helpers that expect the mutex held by their caller.
    void createTable(const std::wstring& dbPath);
    void createMissingTable(const char* table);
    // Write-ahead log, synced on every commit, copied back by a thread of its own.
    void useWriteAheadLog(const std::string& file);
    int initUploadingCntLocked();
    int setSubFilesOp(const char* function, const std::string& sql, int opType,
                      int uploadingDelta, int64_t folderLocalId,
                      const std::map<std::wstring, int64_t>& files);
    void initTotalInfoLocked();
    int loadIncInfoLocked();
    int getScanStatusLocked();
    int updateIncInfoLocked();
    bool isNeedSkipLocked(const VaultineTaskBaseNode& node);
    void getChildren(std::list<int64_t>& folderIds, std::string& idText);
    bool setOpType(const VaultineLocalNode& stored, VaultineTaskBaseNode& scanned);
    // Inserts the scanned item (path: its path in UTF-8); remoteId -1 is the column's
    // default.
    void addNodeLocked(VaultineTaskBaseNode& node, const std::string& path, int64_t remoteId = -1);
    // Runs a cached query whose one parameter is a local id.
    CppSQLite3Query byLocalId(const char* sql, int64_t localId);
    // Runs a cached statement whose one parameter is a rowid.
    void execByRowId(const char* sql, int64_t rowId);
    // Runs one of updateNode's statements (?1..?6: folder, mtime, size, path, op, local id).
    int updateNodeRows(const char* sql, const VaultineTaskBaseNode& node, const std::string& path);
    bool findStoredRow(const VaultineTaskBaseNode& node, const std::string& path, bool marked,
                       StoredRow& row);
    int updatePathLocked(const std::wstring& oldPath, const std::wstring& newPath);
    void countNewItem(const VaultineTaskBaseNode& node);
    void trace(int changed, const char* sql);
    // An operation's own transaction, joined into the batch when one is open.
    void beginLocked();
    void commitLocked();

    int pstInterval_;
    // Recursive: a batch holds it from beginBatch to endBatch around the calls it makes.
    std::recursive_mutex lock_;
    int batchDepth_ = 0;
    CppSQLite3DB db_;
    std::unique_ptr<VaultineLogCheckpointer> checkpointer_;
    std::string moduleName_;
    int uploadingCnt_;
    int64_t totalSize_;
    int totalCnt_;
    int64_t leftSize_;
    int leftCnt_;
    int failedCnt_;
    int64_t incSize_;
    int incCnt_;
    int scanStatus_;
    // Only markExist(true) marks rows: when it marked none (a volume's first scan), a scan
    // has no marked row to look up until the next one.
    bool noneMarked_ = false;
    // Set with noneMarked_ until a resume reads the break point: the walk of a scan that
    // was never stopped hands over each item once, so none of them can be stored yet.
    bool unresumedFirstScan_ = false;
};
