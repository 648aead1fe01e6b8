// A full scan interrupted after any batch and resumed from its break point must end with
// exactly the rows of a scan that ran through. The driver walks an in-memory tree the way
// the full scan does (folders queued and listed depth-first, their files queued when the
// listing ends, the writer storing the queue with a copy of the listing set).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "backup/storage/tests/LocalDbFixture.h"

using namespace localdb_test;

namespace {

const int64_t kRoot = VAULTINE_ROOT_LOCAL_ID;

struct Entry {
    int64_t id;
    int type;
    std::wstring name;
    int64_t mtime;
    std::vector<Entry> children;
};

struct Interrupted {};

// An entry the scan cannot open: it stores an error row for it.
const int kUnopenable = 2;

class ScanDriver {
public:
    ScanDriver(VaultineLocalDb& db, size_t batchSize, int stopAfterBatches)
        : db_(db), batchSize_(batchSize), stopAfter_(stopAfterBatches) {}

    // backupDisk: a fresh scan, or a resume from the stored break point.
    void scan(const Entry& root, bool resume) {
        if (resume) {
            db_.getBrokenPoint(listing_, finished_);
            if (listing_.empty()) resume = false;
        }
        if (!resume) {
            if (db_.getRemoteIdById(kRoot) == -1) {
                ASSERT_EQ(0, db_.addRootNode(row(kRoot, 0, 0, root.name, 0, 1)));
            }
            listing_ = {kRoot};
            ASSERT_EQ(0, db_.markExist(true));
            ASSERT_EQ(0, db_.initIncInfo());
        }
        if (listing_.count(kRoot)) {
            list(root, root.name);
            listing_.erase(kRoot);
            flush(false);
        }
        flush(true);
        ASSERT_EQ(0, db_.deleteMarkNodes());
        ASSERT_EQ(0, db_.markExist(false));
    }

private:
    void list(const Entry& folder, const std::wstring& path) {
        std::list<VaultineTaskBaseNode> files;
        for (const Entry& child : folder.children) {
            if (child.type == kUnopenable) {
                ASSERT_EQ(0, db_.addRootNode(row(-1, -1, 0, path + L"\\" + child.name, 0, -1, 5)));
                continue;
            }
            if (child.type == 1) {
                files.push_back(item(child.id, folder.id, 1, child.name, child.mtime, 1));
                continue;
            }
            if (finished_.erase(child.id)) continue;
            const std::wstring childPath = path + L"\\" + child.name;
            if (!listing_.count(child.id)) {
                queue_.push_back(item(child.id, folder.id, 0, childPath));
                listing_.insert(child.id);
                flush(false);
            }
            list(child, childPath);
            listing_.erase(child.id);
            flush(false);
        }
        queue_.splice(queue_.end(), files);
        flush(false);
    }

    // The writer: a batch once the queue is long enough, and the rest at the end.
    void flush(bool last) {
        if (queue_.empty() || (!last && queue_.size() <= batchSize_)) return;
        ASSERT_EQ(0, db_.addNodes(queue_, listing_));
        queue_.clear();
        if (++batches_ == stopAfter_) throw Interrupted();
    }

    VaultineLocalDb& db_;
    size_t batchSize_;
    int stopAfter_;
    int batches_ = 0;
    std::list<VaultineTaskBaseNode> queue_;
    std::set<int64_t> listing_;
    std::set<int64_t> finished_;
};

Entry file(int64_t id, const wchar_t* name, int64_t mtime = 1) { return {id, 1, name, mtime, {}}; }
Entry folder(int64_t id, const wchar_t* name, std::vector<Entry> children) {
    return {id, 0, name, 0, std::move(children)};
}

// Last run's tree; the one on disk now has a changed, a new and a vanished item.
Entry treeBefore() {
    return folder(kRoot, L"C:", {file(2, L"r.txt"),
                                 folder(10, L"A", {file(11, L"a1"), file(12, L"a2"),
                                                   folder(13, L"AA", {file(14, L"x"), file(15, L"y")}),
                                                   folder(16, L"AB", {file(17, L"z")})}),
                                 folder(20, L"B", {file(21, L"b1"), folder(22, L"BB", {file(23, L"q")})}),
                                 folder(30, L"Gone", {file(31, L"g")})});
}
Entry treeNow() {
    return folder(kRoot, L"C:", {file(2, L"r.txt", 5), {-1, kUnopenable, L"locked", 0, {}},
                                 folder(10, L"A", {file(11, L"a1"), file(12, L"a2"), file(18, L"a3"),
                                                   folder(13, L"AA", {file(14, L"x"), file(15, L"y")}),
                                                   folder(16, L"AB", {file(17, L"z", 9)})}),
                                 folder(20, L"B", {file(21, L"b1"), folder(22, L"BB", {file(23, L"q")}),
                                                   folder(24, L"BC", {file(25, L"w")})})});
}

class FullScanResume : public LocalDbTest {
protected:
    // A volume scanned in full last time, every item uploaded since.
    void prepareLastRun() {
        ScanDriver(*db_, 3, -1).scan(treeBefore(), false);
        exec("UPDATE tb_LocalInfo SET op_type=0, remote_id=local_id+1000");
    }
};

TEST_F(FullScanResume, ResumedScanEndsWithTheRowsOfACleanScan) {
    prepareLastRun();
    exec("VACUUM INTO '" + dir_.file("start.db") + "'");
    ScanDriver(*db_, 3, -1).scan(treeNow(), false);
    const std::vector<Row> clean = rows();
    ASSERT_EQ(18u, clean.size());  // root, 6 folders, 10 files, 1 error row

    for (int stop = 1;; ++stop) {
        SCOPED_TRACE("interrupted after batch " + std::to_string(stop));
        db_.reset();
        exec("SELECT 1");  // nothing holds the file now
        orvane::testing::writeFile(path(), orvane::testing::readFile(dir_.file("start.db")));
        open();
        bool interrupted = false;
        try {
            ScanDriver(*db_, 3, stop).scan(treeNow(), false);
        } catch (const Interrupted&) {
            interrupted = true;
        }
        if (!interrupted) break;
        db_.reset();  // the process ends
        open();
        ScanDriver(*db_, 3, -1).scan(treeNow(), true);
        EXPECT_EQ(clean, rows());
    }
}

// The statements of the process that stepped through tb_LocalInfo row by row.
std::vector<std::string>& fullScans() {
    static std::vector<std::string> seen;
    return seen;
}

int noteFullScan(unsigned, void*, void* statement, void*) {
    auto* stmt = static_cast<sqlite3_stmt*>(statement);
    if (sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0) > 0) {
        const char* sql = sqlite3_sql(stmt);
        fullScans().push_back(sql ? sql : "");
    }
    return 0;
}

int traceFullScans(sqlite3* db, char**, const sqlite3_api_routines*) {
    return sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, noteFullScan, nullptr);
}

class FirstScan : public LocalDbTest {
protected:
    // The index definitions of tb_LocalInfo, as a freshly made file has them.
    std::vector<std::string> indexes() {
        CppSQLite3DB raw;
        raw.open(path().c_str());
        std::vector<std::string> out;
        for (CppSQLite3Query q = raw.execQuery(
                 "SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name='tb_LocalInfo'"
                 " ORDER BY name");
             !q.eof(); q.nextRow()) {
            out.emplace_back(q.getStringField(0));
        }
        return out;
    }
    void restartEmpty() {
        db_.reset();
        std::filesystem::remove(path());
        open();
    }
    // A first scan that stops after the given batch; false when it ran through.
    bool scanStoppingAfter(int batch) {
        try {
            ScanDriver(*db_, 3, batch).scan(treeNow(), false);
        } catch (const Interrupted&) {
            return true;
        }
        return false;
    }
};

// Stopped anywhere, and resumed by the same object or after the process ended, a volume's
// first scan ends with the rows of one that ran through and with every index of a new file.
TEST_F(FirstScan, EndsWithTheRowsAndIndexesOfACleanScan) {
    const std::vector<std::string> fresh = indexes();
    ASSERT_EQ(6u, fresh.size());
    ScanDriver(*db_, 3, -1).scan(treeNow(), false);
    const std::vector<Row> clean = rows();
    EXPECT_EQ(fresh, indexes());

    for (bool reopen : {false, true}) {
        for (int stop = 1;; ++stop) {
            SCOPED_TRACE((reopen ? "reopened, stopped after batch " : "stopped after batch ") +
                         std::to_string(stop));
            restartEmpty();
            if (!scanStoppingAfter(stop)) break;
            // The load runs without the indexes no reader of a first scan needs.
            EXPECT_EQ(4u, indexes().size());
            if (reopen) {
                db_.reset();  // the process ends
                open();
                EXPECT_EQ(fresh, indexes());
            }
            ScanDriver(*db_, 3, -1).scan(treeNow(), true);
            EXPECT_EQ(clean, rows());
            EXPECT_EQ(fresh, indexes());
        }
    }
}

// What the feeder and the result writer ask while a first scan loads still goes through
// an index: none of them steps through the whole table.
TEST_F(FirstScan, ReadersOfARunningLoadKeepTheirIndexes) {
    db_.reset();
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(traceFullScans));
    open();
    ASSERT_TRUE(scanStoppingAfter(3));
    ASSERT_EQ(4u, indexes().size());
    fullScans().clear();

    VaultineLocalNode next;
    ASSERT_EQ(0, db_->getNextNode(next));
    VaultineLocalNode folder;
    ASSERT_EQ(0, db_->getNodeById(10, folder));
    std::map<std::wstring, int64_t> files;
    ASSERT_EQ(0, db_->getSubFiles(10, files));
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(0, db_->updateSubFilesOp(10, files));
    EXPECT_EQ(0, db_->undoSubFilesOp(10, files));
    EXPECT_EQ(0, db_->changeSubFilesOp(10));
    EXPECT_EQ(-1, db_->getRemoteIdById(10));
    folder.remote_id = 510;
    EXPECT_EQ(0, db_->updateExInfo(folder));
    EXPECT_EQ(0, db_->updateNode(folder));
    int64_t localId = 0;
    const int64_t rowId = db_->getRowId(510, L"a1", true, localId);
    EXPECT_EQ(11, localId);
    EXPECT_EQ(0, db_->updateUploadInfo({{rowId, 611}}, 1));
    EXPECT_EQ(0, db_->updateUploadFailed({{rowId, 5}}, 1));
    EXPECT_EQ(std::vector<std::string>{}, fullScans());
}

}  // namespace
