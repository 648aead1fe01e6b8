/*
 * Runs backup scans against a fake disk and a real node database, so a test can build a tree, scan
 * it and compare the stored rows. SetUp mounts the volume under its drive letter and stores the
 * task row and the volume before any scan starts. A scan then reaches its collaborators through
 * the context, whose getters hand out the fixture's own objects, so a test can set or inspect them
 * directly. Selection and volume state go through the storage managers, while rows are read over a
 * separate SQLite connection to the same file.
 */
#pragma once
// A backup engine over an in-memory volume on drive M: a context with the database
// folder, a system configuration that refuses reparse points and named paths, and a
// transfer manager that records what the scans ask of it; the task row and the selection
// in the task database; the stored rows read straight from the node database file.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "backup/engine/VaultineFilterMgr.h"
#include "backup/engine/VaultineFullScan.h"
#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/CppSQLite3Query.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "backup/storage/tests/DbFolderFixture.h"
#include "foundation/StrUtil.h"
#include "platform/ntfs/MemoryVolume.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/tests/NullUserContext.h"

namespace scan_test {

// Remote ids show their source: 100 is the root, 1001 and up come from folderMaker, and
// markAllUploaded assigns 5000 plus the rowid.
const int64_t kRootRemoteId = 100;
// The storage calls take the volume as letter and colon without a backslash; mountVolume takes the
// bare letter instead.
const std::wstring kVolume = L"M:";

// Only delete, pause and resume calls leave a trace here; the other methods accept their input and
// do nothing. The containers have no lock, so a test that calls in from several threads needs
// overrides with their own locking.
class RecordingTransfers : public AsyncTaskMgr {
public:
    std::list<std::wstring> deletedPaths;
    std::vector<std::wstring> calls;

    int deleteGroupTasks(const std::wstring& group, const std::list<std::wstring>& paths) override {
        calls.push_back(L"delete " + group);
        // Paths pile up over calls: one call with two paths adds one entry to calls and two here.
        deletedPaths.insert(deletedPaths.end(), paths.begin(), paths.end());
        return 0;
    }
    int pauseTask(const std::wstring& id) override { return record(L"pause " + id); }
    int resumeTask(const std::wstring& id) override { return record(L"resume " + id); }

    int init() override { return 0; }
    int registerNotify(int, ITransmitNotify*) override { return 0; }
    int addUploadTask(const std::wstring&, const PathRecord&, const PathRecord&, int) override {
        return 0;
    }
    int addGroupUploads(const std::wstring&,
                        const std::list<std::shared_ptr<st_AsyncUploadTaskParam>>&) override {
        return 0;
    }
    int startUploads(const std::list<std::shared_ptr<st_AsyncUploadTaskParamEx>>&, int,
                     int64_t) override {
        return 0;
    }
    int startDownloads(const std::list<std::shared_ptr<st_AsyncDownloadTaskParamEx>>&, int,
                       int64_t) override {
        return 0;
    }
    int initGroup(const std::wstring&, int64_t, int) override { return 0; }
    int confirmGroupResults(const std::wstring&, const std::list<int64_t>&) override { return 0; }
    int getGroupTaskCount(const std::wstring&, int) override { return 0; }
    int getGroupPaths(const std::wstring&, std::set<std::wstring>&) override { return 0; }
    int getTaskCount(int) override { return 0; }
    int getTaskList(int, TaskList&, const PageParam&) override { return 0; }
    int getTask(const std::wstring&, std::shared_ptr<st_AsyncTransTaskNode>&) override {
        // Returning 0 would promise a node although the out pointer was never filled, so the
        // lookup reports a missing task.
        return kNoSuchTask;
    }
    int deleteTask(const std::wstring&) override { return 0; }
    int pauseAllTasks(int) override { return 0; }
    int resumeAllTasks(int) override { return 0; }
    int deleteAllTasks(int) override { return 0; }
    int getCompleteList(CompleteList&, const PageParam&) override { return 0; }
    int getCompleteTask(const std::wstring&, std::shared_ptr<st_AsyncTransCompleteNode>&) override {
        return kNoSuchTask;
    }
    int addCompleteTask(const std::shared_ptr<st_AsyncTransCompleteNode>&) override { return 0; }
    int deleteCompleteTask(const std::wstring&) override { return 0; }
    int clearCompleteTasks() override { return 0; }
    int getErrorCount(const std::wstring&) override { return 0; }
    int getErrorList(const std::wstring&, ErrorList&, const PageParam&) override { return 0; }
    int removeErrorNode(const std::wstring&, const std::wstring&) override { return 0; }

private:
    int record(const std::wstring& call) {
        calls.push_back(call);
        return 0;
    }
};

// One object plays three roles: the getters return this or a member, so callers get borrowed
// pointers that live as long as the fixture. Whatever is not overridden here comes from
// NullUserContext.
class ScanContext : public tomrel::testing::NullUserContext,
                    public ConfigureMgr,
                    public SysConfigureMgr {
public:
    explicit ScanContext(const std::wstring& dbFolder) { configure_.backupDbFolder = dbFolder; }

    // Matched exactly, including case; an entry for a folder does not by itself match the paths
    // below it.
    std::set<std::wstring> refusedPaths;
    RecordingTransfers transfers;

    AsyncTaskMgr* getAsyncTaskMgr() override { return &transfers; }
    ConfigureMgr* getConfigureMgr() override { return this; }
    SysConfigureMgr* getSysConfigureMgr() override { return this; }

    Configure getConfigure() override { return configure_; }
    void setConfigure(const Configure& configure) override { configure_ = configure; }
    int save() override { return 0; }

    bool isBackupDisable(const std::wstring& path) override {
        return refusedPaths.count(path) != 0;
    }
    bool isBackupDisableAttr(uint32_t attributes) override {
        // A bit test, not a comparison: a directory link with 0x410 is refused, a plain directory
        // with 0x10 is not.
        return (attributes & 0x400u) != 0;  // reparse points
    }

private:
    Configure configure_;
};

// A scan context whose transfer manager is the test's own.
template <class Transfers>
class ScanContextWith : public ScanContext {
public:
    using ScanContext::ScanContext;
    // The inherited transfers member still exists but is no longer handed out, so assertions must
    // look at this one.
    Transfers testTransfers;
    AsyncTaskMgr* getAsyncTaskMgr() override { return &testTransfers; }
};

// The in-memory volume with a hook run on the scan's thread whenever a folder is listed,
// before its entries are read: where a test stops or interrupts the walk.
class HookedVolume : public ntfs::MemoryVolume {
public:
    // Empty by default, in which case listing behaves as in the base class.
    std::function<void(uint64_t folderId)> onList;

    DWORD listFolder(uint64_t folderId, std::vector<ntfs::EntryInfo>& out) override {
        // Because the hook runs first, entries it adds or removes already show in this listing,
        // and an exception it throws leaves before anything is read.
        if (onList) onList(folderId);
        return MemoryVolume::listFolder(folderId, out);
    }
};

// One stored row, as the tests compare them.
struct Row {
    int64_t localId;
    int64_t localParent;
    int type;
    // Narrow text as the database returns it, so expected paths are written as narrow literals,
    // unlike the wide paths given to the engine.
    std::string path;
    int opType;
    int64_t remoteId;
    int errorCode;

    bool operator<(const Row& o) const {
        // All seven fields take part, so rows that share a path but differ in id or state stay
        // separate in a set. Path comes first, which makes printed sets read in path order.
        return std::tie(path, localId, type, localParent, opType, remoteId, errorCode) <
               std::tie(o.path, o.localId, o.type, o.localParent, o.opType, o.remoteId,
                        o.errorCode);
    }
    // Derived from the ordering, so equality covers the same fields; a new field has to be added
    // only to the comparison above.
    bool operator==(const Row& o) const { return !(*this < o) && !(o < *this); }
};

// GoogleTest finds this operator by argument lookup and prints readable rows when a comparison
// fails.
inline std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << "{" << row.path << " id " << row.localId << " parent " << row.localParent
               << " type " << row.type << " op " << row.opType << " remote " << row.remoteId
               << " error " << row.errorCode << "}";
}

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        volume_ = std::make_shared<HookedVolume>();
        // The mount is held outside the fixture, by drive letter, which is why TearDown has to
        // undo it.
        ntfs::mountVolume(L'M', volume_);
        taskDb()->addNode(taskRow());
        taskDb()->updateVolumeInfo({kVolume}, {});
    }
    void TearDown() override { ntfs::unmountVolume(L'M'); }

    static VaultineTaskDbNode taskRow() {
        VaultineTaskDbNode row;
        row.remote_id = kRootRemoteId;
        return row;
    }

    VaultineDbMgr* dbMgr() { return VaultineDbMgr::getInstance(&ctx_); }
    VaultineTaskDb* taskDb() { return dbMgr()->getTaskDb(); }
    VaultineLocalDb* localDb() { return dbMgr()->getLocalDb(kVolume); }

    void select(const std::list<std::wstring>& include, const std::list<std::wstring>& exclude) {
        // A failed ASSERT only returns from this helper; the calling test carries on, though it is
        // marked as failed.
        ASSERT_EQ(0, taskDb()->updatePathInfo(include, exclude, {}, {}));
    }

    // Makes remote folders with ids from 1000 on and counts them.
    VaultineRemoteFolderMaker folderMaker() {
        // The lambda keeps a pointer to the fixture, so the scan that holds it must not outlive
        // the test.
        return [this](int64_t& parent, VaultineLocalNode& node) {
            madeFolders_.push_back(parent);
            // The parent is pushed first, so the size is already 1 for the first folder and its id
            // is 1001. Numbering continues over several scans in one test.
            node.remote_id = 1000 + static_cast<int64_t>(madeFolders_.size());
            node.error_code = 0;
            return 0;
        };
    }

    void fullScan(int64_t usn = 0) {
        // The factory returns an owning raw pointer. Each call builds a fresh scan, so nothing
        // carries over between two scans except what is in the databases and the fixture.
        std::unique_ptr<VaultineFullScan> scan(createFullScan(&ctx_, folderMaker()));
        int64_t remote = kRootRemoteId;
        scan->backupDisk(kVolume, usn, remote);
    }

    int64_t storedUsn() {
        std::map<std::wstring, int64_t> volumes;
        taskDb()->getVolumeInfo(volumes);
        // The odd fallback marks a volume that is not stored at all, keeping it apart from a
        // stored 0 or -1.
        return volumes.count(kVolume) ? volumes[kVolume] : -12345;
    }
    int volumeStatus() {
        // The query takes a status and returns the volumes that have it, so the status is found by
        // trying 0, 1 and 2 in turn; -1 means none of them matched.
        for (int status = 0; status <= 2; ++status) {
            std::map<std::wstring, int64_t> volumes;
            taskDb()->getVolumeInfo(volumes, status);
            if (volumes.count(kVolume)) return status;
        }
        return -1;
    }

    std::set<Row> rows() {
        std::set<Row> out;
        localDb();  // makes the schema
        // This connection is separate from the engine's, so it sees only committed changes.
        CppSQLite3DB db;
        db.open(dir_.file("local_M.db").c_str());
        CppSQLite3Query q = db.execQuery(
            "SELECT local_id, local_parent, type, path, op_type, remote_id, error_code FROM "
            "tb_LocalInfo");
        for (; !q.eof(); q.nextRow()) {
            // Field numbers follow the SELECT list and the values follow the member order of Row;
            // change all three together.
            out.insert(Row{q.getInt64Field(0), q.getInt64Field(1), q.getIntField(2),
                           q.getStringField(3), q.getIntField(4), q.getInt64Field(5),
                           q.getIntField(6)});
        }
        return out;
    }
    // Paths of the stored rows.
    std::set<std::string> paths() {
        std::set<std::string> out;
        for (const Row& row : rows()) out.insert(row.path);
        return out;
    }
    // Rows still waiting for a remote operation.
    std::set<std::string> pending() {
        std::set<std::string> out;
        // A threshold instead of an equality test, so values above OP_UPLOAD count as pending too.
        for (const Row& row : rows())
            if (row.opType >= OP_UPLOAD) out.insert(row.path);
        return out;
    }
    std::optional<Row> row(const std::string& path) {
        // When several rows share the path, the set's order makes this return the one with the
        // lowest local id.
        for (const Row& r : rows())
            if (r.path == path) return r;
        return std::nullopt;
    }

    // The chosen folders' file ids, as the controller's filter resolves them.
    void resolveSelection() {
        // The filter is dropped right after the reload, so only what the reload stored is left for
        // a later scan. Call this after select.
        std::unique_ptr<VaultineFilterMgr> filter(createFilter(&ctx_));
        filter->reload();
    }

    // Every pending row counts as done remotely: remote ids set, op bits cleared.
    void markAllUploaded() {
        // Unlike rows(), this does not create the schema first, so it has to follow a scan or
        // another use of localDb().
        CppSQLite3DB db;
        db.open(dir_.file("local_M.db").c_str());
        // The rowid keeps the remote ids distinct. The mask keeps the lowest bit, so op_type 3
        // becomes 1 and 2 becomes 0; rows with local_id -1 stay as they are.
        db.execDML(
            "UPDATE tb_LocalInfo SET remote_id=5000+rowid, op_type=op_type&1 "
            "WHERE local_id<>-1");
    }

    int64_t id(const std::wstring& path) { return static_cast<int64_t>(volume_->idOf(path)); }

    // Must be declared before ctx_, whose initializer reads the folder's path; members are built
    // in declaration order.
    dbfolder_test::DriveCFolder dir_{"scan"};
    ScanContext ctx_{removeSuffix(dir_.windows(), L"\\")};
    std::shared_ptr<HookedVolume> volume_;
    // Holds the remote parent id of each folder made, in order of creation, so a test can check
    // nesting as well as the count.
    std::vector<int64_t> madeFolders_;
};

}  // namespace scan_test
