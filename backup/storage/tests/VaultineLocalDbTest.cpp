/*
 * Tests the node database of one volume, mostly by calling the object and then reading the table
 * with raw SQL. The tests follow a row's life: a scan marks the stored rows and classifies what it
 * meets, uploads move rows between waiting, uploading, done and failed, and the end of a scan
 * drops what was not met. Around that they check what a commit guarantees on disk, that a failed
 * batch leaves no trace, and that cached counters agree with the rows. Two derived fixtures supply
 * a finished scan and a folder with waiting uploads. The return codes that recur are 0 for
 * success, -9300 for a failed operation and -9301 for nothing found.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <vector>

#include "backup/storage/tests/LocalDbFixture.h"
#include "platform/win32/Time.h"

using namespace localdb_test;

namespace {

const int64_t kRoot = VAULTINE_ROOT_LOCAL_ID;

// A new file gets exactly one counter row, all zero, in tb_IncInfo; the object's own counters
// start as unknown and are counted on first use.
TEST_F(LocalDbTest, NewFileHasEveryTableAndUnknownCounters) {
    EXPECT_EQ(5, scalar("SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                        "('tb_LocalInfo','tb_ScanningInfo','tb_PstUploadInfo','tb_IncInfo',"
                        "'tb_CheckExistInfo')"));
    EXPECT_EQ(1, scalar("SELECT count(*) FROM tb_IncInfo WHERE cnt=0 AND size=0 AND status=0"));
    EXPECT_EQ(1, scalar("SELECT count(*) FROM tb_IncInfo"));
    // The suffix is the drive letter in the file name, here the C of local_C.db.
    EXPECT_EQ("VaultineLocalDb_C", db_->moduleName());
    EXPECT_EQ(0, db_->getScanStatus());
    EXPECT_EQ(0, db_->getUploadingCnt());  // recounted from -1000000

    VaultineTaskInfo info;
    EXPECT_EQ(0, db_->getTaskInfo(info, false));
    EXPECT_EQ(0, info.totalCount);
    EXPECT_EQ(0, info.totalSize);  // SUM over no rows reads as 0
}

TEST_F(LocalDbTest, ReopenedFileGetsOnlyTheMissingTables) {
    ASSERT_EQ(0, db_->updateScanStatus(2));
    ASSERT_EQ(0, db_->addCheckPath({L"C:\\keep"}));
    // The object is closed before the table is dropped, so that the next open has to notice the
    // gap. The two values written above live in other tables and show that those are not created
    // anew.
    db_.reset();
    exec("DROP TABLE tb_ScanningInfo");
    open();
    EXPECT_EQ(1, scalar("SELECT count(*) FROM sqlite_master WHERE name='tb_ScanningInfo'"));
    EXPECT_EQ(2, db_->getScanStatus());
    std::list<std::wstring> paths;
    EXPECT_EQ(0, db_->getCheckPath(paths));
    EXPECT_EQ(std::list<std::wstring>{L"C:\\keep"}, paths);
}

// A file older than the folder-and-name index gets it on open; a lookup by both columns
// uses it, one by either column alone keeps its own index (and its row order).
TEST_F(LocalDbTest, FolderAndNameLookupsHaveTheirOwnIndex) {
    db_.reset();
    exec("DROP INDEX tb_local_idx6");
    open();
    auto planOf = [&](const std::string& where) {
        CppSQLite3DB raw;
        raw.open(path().c_str());
        const std::string sql = "EXPLAIN QUERY PLAN SELECT ROWID FROM tb_LocalInfo WHERE " + where;
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail, which names the index the planner
        // chose.
        CppSQLite3Query q = raw.execQuery(sql.c_str());
        return q.eof() ? std::string() : std::string(q.getStringField(3));
    };
    EXPECT_NE(std::string::npos, planOf("local_parent=5 AND path='f0'").find("tb_local_idx6"));
    EXPECT_NE(std::string::npos, planOf("local_parent=5").find("tb_local_idx2"));
    EXPECT_NE(std::string::npos, planOf("path='f0'").find("tb_local_idx4"));
}

// The extension callback takes no user data, so the list has to be reachable without an argument.
// It does not own the handles: they are valid only while the object that opened them is alive.
std::vector<sqlite3*>& openedConnections() {
    static std::vector<sqlite3*> opened;
    return opened;
}

// SQLite calls a registered automatic extension for each new connection of the process, before the
// open returns. Anything but SQLITE_OK here would make that open fail.
int recordConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
    openedConnections().push_back(db);
    return SQLITE_OK;
}

// Gives -1 when the statement fails, returns no row or returns NULL. With several rows the last
// one wins, because the callback returns 0 to go on.
int firstColumn(sqlite3* db, const char* sql) {
    int value = -1;
    sqlite3_exec(
        db, sql,
        [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : -1;
            return 0;
        },
        &value, nullptr);
    return value;
}

// Every connection the object opens syncs each commit (FULL); the file keeps a
// write-ahead log beside it, which other connections see as well.
TEST_F(LocalDbTest, CommitsGoToAWriteAheadLogSyncedOnEveryCommit) {
    // The fixture has already opened the object once, before the recorder existed, so it is closed
    // here and opened again under it.
    db_.reset();
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(recordConnection));
    open();
    // Ends the recording before the raw connection below is opened, so the list holds the object's
    // connections alone. This call removes all automatic extensions of the process, not just this
    // one.
    sqlite3_reset_auto_extension();
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(openedConnections().empty());
    // The synchronous setting belongs to a connection and is not stored in the file, so it must be
    // read on the object's own handles; 2 is the value for FULL.
    for (sqlite3* connection : openedConnections())
        EXPECT_EQ(2, firstColumn(connection, "PRAGMA synchronous;"));
    // The journal mode is different: write-ahead logging is recorded in the file, so a foreign
    // connection can report it.
    CppSQLite3DB raw;
    raw.open(path().c_str());
    CppSQLite3Query mode = raw.execQuery("PRAGMA journal_mode;");
    EXPECT_STREQ("wal", mode.getStringField(0, ""));
}

// Once the object is gone, the file alone holds every commit: the log is copied back and
// removed, so that copying or moving the one file loses nothing.
TEST_F(LocalDbTest, AClosedFileHoldsEveryCommitWithoutItsLog) {
    // Long names make the data large enough to matter: 5000 rows of over 400 characters are about
    // 2 MB of names in the table alone, before any index.
    const std::wstring longName(400, L'n');
    for (int batch = 0; batch < 10; ++batch) {
        std::list<VaultineTaskBaseNode> scanned;
        for (int i = 0; i < 500; ++i) {
            // Ids run without a gap or a repeat from 100 to 5099; the last is 100 + 9 * 500 + 499.
            // A repeated id could be taken for a known item and spoil the count of 5000.
            const int id = 100 + batch * 500 + i;
            scanned.push_back(item(id, kRoot, 1, longName + std::to_wstring(id), 1, 1));
        }
        ASSERT_EQ(0, db_->addNodes(scanned, {}));
    }
    // Closing the last connection is what makes SQLite copy the log back and delete it. A
    // connection still open elsewhere in the test would keep the -wal file in place.
    db_.reset();
    EXPECT_FALSE(std::filesystem::exists(path() + "-wal"));
    const std::string copy = dir_.file("copy.db");
    // Only the main file is copied, so a commit that was still in the log would be absent from the
    // copy.
    std::filesystem::copy_file(path(), copy);
    CppSQLite3DB raw;
    raw.open(copy.c_str());
    EXPECT_EQ(5000, raw.execScalar("SELECT count(*) FROM tb_LocalInfo"));
    CppSQLite3Query check = raw.execQuery("PRAGMA integrity_check;");
    EXPECT_STREQ("ok", check.getStringField(0, ""));
}

// The suffix needs a file name long enough to hold a drive letter: local_C.db gives _C, while the
// four characters of a.db give none.
TEST(LocalDbModule, ShortPathsGetNoSuffix) {
    orvane::testing::TempDir dir("short");
    VaultineLocalDbImpl db(L"a.db", 1);
    EXPECT_EQ("VaultineLocalDb", db.moduleName());
}

// The constructor does not report that the file cannot be opened; each operation answers for
// itself.
TEST(LocalDbModule, UnopenableFileFailsEveryOperation) {
    orvane::testing::TempDir dir("bad");
    VaultineLocalDbImpl db(utf8ToWide(dir.file("missing/dir/local_D.db")), 1);
    EXPECT_EQ("VaultineLocalDb_D", db.moduleName());
    // The status is 0, the same as for a new file, so it cannot be used to detect the failure.
    EXPECT_EQ(0, db.getScanStatus());
    EXPECT_EQ(-9300, db.addNode(item(1, 2, 1, L"f")));
    VaultineLocalNode out;
    EXPECT_EQ(-9300, db.getNextNode(out));
    EXPECT_EQ(-1, db.getRemoteIdById(1));
    // On failure an item counts as filtered, as it does when it has no row.
    EXPECT_TRUE(db.isFilter(1));
}

TEST(LocalDbModule, EmptyPathFailsEveryOperationInsteadOfUsingATemporaryDatabase) {
    VaultineLocalDbImpl db(L"", 1);
    EXPECT_EQ(-9300, db.addNode(item(1, 2, 1, L"f")));
    VaultineLocalNode out;
    EXPECT_EQ(-9300, db.getNextNode(out));
}

// The state a finished scan leaves: root, folders A and A\B, files uploaded.
class ScannedVolume : public LocalDbTest {
protected:
    // Stored remote ids are the local id plus 100, so a test can tell whose remote copy a row
    // kept; new.txt has -1 because it was never uploaded. All files start with size 5 and mtime
    // 1000, and any other value in a scanned item is a change.
    void SetUp() override {
        ASSERT_EQ(0, db_->addRootNode(row(kRoot, 0, 0, L"C:", 0, 100)));
        ASSERT_EQ(0, db_->addRootNode(row(10, kRoot, 0, L"C:\\A", 0, 110)));
        ASSERT_EQ(0, db_->addRootNode(row(11, 10, 0, L"C:\\A\\B", 0, 111)));
        ASSERT_EQ(0, db_->addRootNode(row(20, 10, 1, L"keep.txt", 0, 120, 0, 5, 1000)));
        ASSERT_EQ(0, db_->addRootNode(row(21, 10, 1, L"edit.txt", 0, 121, 0, 5, 1000)));
        ASSERT_EQ(0, db_->addRootNode(row(22, 10, 1, L"move.txt", 0, 122, 0, 5, 1000)));
        ASSERT_EQ(0, db_->addRootNode(row(23, 11, 1, L"new.txt", OP_UPLOAD, -1, 0, 5, 1000)));
        ASSERT_EQ(0, db_->addRootNode(row(24, 10, 1, L"mail.pst", 0, 124, 0, 5, 1000)));
        // Marks the rows as not yet met, as at the start of a scan. addNodes takes the mark off
        // what it meets, and deleteMarkNodes later drops rows that still carry it.
        ASSERT_EQ(0, db_->markExist(true));
    }
};

TEST_F(ScannedVolume, AddNodesClassifiesEachItem) {
    ASSERT_EQ(0, db_->updatePstTime(24));  // uploaded just now: a change waits
    struct Case {
        const char* what;
        VaultineTaskBaseNode scanned;
        int op;
        // A known item must be updated in its row and not added beside it, so the count stays 1
        // for old and new ids alike.
        int rowsWithId;
        int64_t remoteId;
    };
    // The changes are found by comparing with the stored row and add up as bits. The third case
    // goes from folder 10 to 11, from move.txt to moved.txt and from mtime 1000 to 2000, which
    // gives move, rename and upload together; remote id 122 stays, so the existing remote copy is
    // still known.
    const std::vector<Case> cases = {
        {"unchanged file", item(20, 10, 1, L"keep.txt", 1000, 5), 0, 1, 120},
        {"content changed", item(21, 10, 1, L"edit.txt", 2000, 6), OP_UPLOAD, 1, 121},
        {"moved, renamed and changed", item(22, 11, 1, L"moved.txt", 2000, 5),
         OP_MOVE | OP_RENAME | OP_UPLOAD, 1, 122},
        {"never uploaded, changed", item(23, 11, 1, L"new.txt", 3000, 5), OP_UPLOAD, 1, -1},
        {"brand new file", item(30, 11, 1, L"fresh.txt", 1, 9), OP_UPLOAD, 1, -1},
        {"brand new folder", item(31, 10, 0, L"C:\\A\\N"), OP_CREATE, 1, -1},
        {"folder renamed", item(11, 10, 0, L"C:\\A\\B2"), OP_RENAME, 1, 111},
        {"mail store changed too soon", item(24, 10, 1, L"mail.pst", 5000, 5), 0, 1, 124},
    };
    std::list<VaultineTaskBaseNode> batch;
    for (const Case& c : cases) batch.push_back(c.scanned);
    // The second argument lists the folders the scan is currently in. It is stored in
    // tb_ScanningInfo together with the batch, one row per id, which gives the 2 checked at the
    // end.
    ASSERT_EQ(0, db_->addNodes(batch, {kRoot, 10}));

    // addNodes writes op_type back into the caller's list and keeps its order, so the list and the
    // cases can be walked side by side.
    auto scanned = batch.begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = std::to_string(c.scanned.local_id);
        EXPECT_EQ(c.op, scanned->op_type);
        EXPECT_EQ(c.rowsWithId, scalar("SELECT count(*) FROM tb_LocalInfo WHERE local_id=" + id));
        EXPECT_EQ(c.op, opOf(c.scanned.local_id));
        EXPECT_EQ(c.remoteId, (int64_t)scalar("SELECT remote_id FROM tb_LocalInfo WHERE local_id=" + id));
        ++scanned;
    }
    // The skipped mail store keeps its stored time, so the next scan sees the change again.
    EXPECT_EQ(1000, scalar("SELECT mtime FROM tb_LocalInfo WHERE local_id=24"));
    EXPECT_EQ(2, scalar("SELECT count(*) FROM tb_ScanningInfo"));
}

TEST_F(ScannedVolume, SameIdTwiceInOneBatch) {
    // Two hard links: the first replaces the marked row, the second becomes a new row.
    std::list<VaultineTaskBaseNode> batch = {item(20, 10, 1, L"keep.txt", 1000, 5),
                                             item(20, 11, 1, L"link.txt", 1000, 5)};
    ASSERT_EQ(0, db_->addNodes(batch, {}));
    EXPECT_EQ(0, batch.front().op_type);
    EXPECT_EQ(OP_UPLOAD, batch.back().op_type);
    // The second link is not taken for a move of the first, although both have id 20.
    EXPECT_EQ(2, scalar("SELECT count(*) FROM tb_LocalInfo WHERE local_id=20"));

    // The same item met again (a resumed scan) stays one row.
    std::list<VaultineTaskBaseNode> again = {item(20, 10, 1, L"keep.txt", 1000, 5)};
    // The earlier batch has already taken the mark off this row, so the mark cannot identify it;
    // id, folder and name together do. Without that match a third row would appear.
    ASSERT_EQ(0, db_->addNodes(again, {}));
    EXPECT_EQ(2, scalar("SELECT count(*) FROM tb_LocalInfo WHERE local_id=20"));
}

TEST_F(ScannedVolume, FailedBatchLeavesNothingBehind) {
    // The trigger fails the third item only, after the first has changed an existing row and the
    // second has added one, so the rollback has both kinds of work to undo.
    exec("CREATE TRIGGER boom BEFORE INSERT ON tb_LocalInfo WHEN NEW.path='boom' "
         "BEGIN SELECT RAISE(ABORT, 'boom'); END;");
    // The snapshot holds op_type with its mark bit, so the comparison below also proves that
    // edit.txt is marked again. Losing the mark would make the row look as if the scan had met it.
    const std::vector<Row> before = rows();
    const int breakPoint = scalar("SELECT count(*) FROM tb_ScanningInfo");
    std::list<VaultineTaskBaseNode> batch = {item(21, 10, 1, L"edit.txt", 2000, 6),
                                             item(40, 10, 1, L"ok.txt", 1, 1),
                                             item(41, 10, 1, L"boom", 1, 1)};
    EXPECT_EQ(-9300, db_->addNodes(batch, {kRoot, 10, 11}));
    EXPECT_EQ(before, rows());
    EXPECT_EQ(breakPoint, scalar("SELECT count(*) FROM tb_ScanningInfo"));
    // The connection is usable again afterwards.
    std::list<VaultineTaskBaseNode> next = {item(40, 10, 1, L"ok.txt", 1, 1)};
    EXPECT_EQ(0, db_->addNodes(next, {}));
}

TEST_F(ScannedVolume, ABatchCommitsOrRollsBackAsOne) {
    const std::vector<Row> before = rows();
    ASSERT_EQ(0, db_->beginBatch());
    ASSERT_EQ(0, db_->addNode(item(40, 10, 1, L"a.txt", 1, 1)));
    ASSERT_EQ(0, db_->updateNode(item(21, 10, 1, L"edit.txt", 2000, 6)));
    std::list<int64_t> gone = {22};
    std::list<std::wstring> uploading;
    ASSERT_EQ(0, db_->deleteNodes(gone, uploading));
    // Giving up a batch returns a non-zero code even though the rollback worked, so the code must
    // not be read as a failed rollback.
    EXPECT_NE(0, db_->endBatch(false));
    EXPECT_EQ(before, rows());

    ASSERT_EQ(0, db_->beginBatch());
    ASSERT_EQ(0, db_->addNode(item(40, 10, 1, L"a.txt", 1, 1)));
    // An operation with a transaction of its own joins the batch.
    std::list<VaultineTaskBaseNode> scanned = {item(41, 10, 1, L"b.txt", 1, 1)};
    // SQLite refuses a BEGIN inside an open transaction, so addNodes must notice the batch and
    // leave the commit to endBatch.
    ASSERT_EQ(0, db_->addNodes(scanned, {}));
    EXPECT_EQ(0, db_->endBatch(true));
    EXPECT_EQ(2, scalar("SELECT count(*) FROM tb_LocalInfo WHERE local_id IN (40, 41)"));
}

// Names go in as bound text: quotes and non-ASCII letters are stored as they are.
TEST_F(ScannedVolume, AnUpdatedNameIsStoredAndReadAsGiven) {
    ASSERT_EQ(0, db_->updateNode(item(21, 10, 1, L"it's \u00fc.txt", 2000, 6)));
    // The SQL text doubles the quote and spells the letter as its two UTF-8 bytes, which is the
    // form in which names are stored.
    EXPECT_EQ(1, scalar("SELECT count(*) FROM tb_LocalInfo WHERE local_id=21 AND "
                        "path='it''s \xc3\xbc.txt' AND mtime=2000 AND size=6"));
    EXPECT_EQ(L"it's \u00fc.txt", db_->getPathById(21));
    VaultineLocalNode out;
    ASSERT_EQ(0, db_->getNodeByNode(item(21, 10, 1, L"it's \u00fc.txt"), out));
    // The item passed in had mtime 0, so 2000 can come only from the stored row.
    EXPECT_EQ(2000, out.mtime);
}

// Whether an item keeps its folder and name or not, its rows and every index end as the
// new values say; every row of the id changes, wherever it stood.
TEST_F(ScannedVolume, AnUpdateKeepsEveryIndexRight) {
    // A second row for id 24, in folder 11 under another name. Updating the id to folder 10 and
    // mail.pst leaves the first row where it is and moves the second, so one call covers both
    // ways, and the two rows end up alike.
    ASSERT_EQ(0, db_->addRootNode(row(24, 11, 1, L"mail copy.pst", 0, 125, 0, 5, 1000)));
    struct Case {
        const char* what;
        VaultineTaskBaseNode changed;
        int rows;
    };
    const Case cases[] = {
        {"write in place", item(21, 10, 1, L"edit.txt", 3000, 7), 1},
        {"rename", item(20, 10, 1, L"kept.txt", 1000, 5), 1},
        {"move", item(22, 11, 1, L"move.txt", 1000, 5), 1},
        {"move, rename and write", item(23, 10, 1, L"new2.txt", 4000, 9), 1},
        {"two rows of one id, one in place", item(24, 10, 1, L"mail.pst", 5000, 8), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VaultineTaskBaseNode node = c.changed;
        // Together these two bits are the 40 in the query below. The rows from SetUp still carry
        // the mark, so an exact 40 shows that updateNode replaces op_type and does not add bits to
        // it.
        node.op_type = OP_UPLOAD | OP_RENAME;
        ASSERT_EQ(0, db_->updateNode(node));
        const std::string id = std::to_string(node.local_id);
        const std::string parent = std::to_string(node.local_parent);
        const std::string name = "'" + wideToUtf8(node.path) + "'";
        EXPECT_EQ(c.rows, scalar("SELECT count(*) FROM tb_LocalInfo WHERE local_id=" + id +
                                 " AND local_parent=" + parent + " AND path=" + name +
                                 " AND mtime=" + std::to_string(node.mtime) +
                                 " AND size=" + std::to_string(node.size) + " AND op_type=40"));
        EXPECT_EQ(c.rows, scalar("SELECT count(*) FROM tb_LocalInfo WHERE local_id=" + id));
        // Each condition is one its index can serve. INDEXED BY makes SQLite use the named index
        // or fail the statement, so an entry left under the old folder or name shows as a wrong
        // count here and is not hidden by the planner choosing another index.
        const std::pair<const char*, std::string> lookups[] = {
            {"tb_local_idx1", "local_id=" + id},
            {"tb_local_idx2", "local_parent=" + parent + " AND local_id=" + id},
            {"tb_local_idx4", "path=" + name + " AND local_id=" + id},
            {"tb_local_idx5", "error_code=0 AND op_type>=8 AND local_id=" + id},
            {"tb_local_idx6", "local_parent=" + parent + " AND path=" + name},
        };
        for (const auto& lookup : lookups) {
            EXPECT_EQ(c.rows, scalar(std::string("SELECT count(*) FROM tb_LocalInfo INDEXED BY ") +
                                     lookup.first + " WHERE " + lookup.second))
                << lookup.first;
        }
        CppSQLite3DB raw;
        raw.open(path().c_str());
        // Compares the table with all its indexes, which also covers the ones not named above.
        CppSQLite3Query check = raw.execQuery("PRAGMA integrity_check;");
        EXPECT_STREQ("ok", check.getStringField(0, ""));
    }
}

TEST_F(ScannedVolume, DeleteSubtreeReportsUploadingFiles) {
    // Takes new.txt from waiting to uploading; only files in that state are reported when their
    // folder is deleted.
    ASSERT_EQ(0, db_->updateSubFilesOp(11, {{L"new.txt", 5}}));
    EXPECT_EQ(1, db_->getUploadingCnt());
    std::list<int64_t> ids = {10};
    std::list<std::wstring> uploading;
    ASSERT_EQ(0, db_->deleteNodes(ids, uploading));
    // The caller's list is used up by the call, so ids that are needed afterwards must be copied
    // first.
    EXPECT_TRUE(ids.empty());
    // The file is reported by its bare name, while getFilterUploading reports whole paths.
    EXPECT_EQ(std::list<std::wstring>{L"new.txt"}, uploading);
    // Deleting folder 10 takes folder 11 and all five files, though only the id 10 was given.
    EXPECT_EQ(1, scalar("SELECT count(*) FROM tb_LocalInfo"));  // the root alone

    std::list<int64_t> none;
    EXPECT_EQ(0, db_->deleteNodes(none, uploading));
}

// Node 1 is stored before the others and yet comes last, because it is a move. Nodes 4, 5, 6 and 8
// are passed over: one is uploading, one has an error, one is filtered and one is still marked.
// The root has nothing to do.
TEST_F(LocalDbTest, GetNextNodeTakesStorageOrderAndMovesLast) {
    ASSERT_EQ(0, db_->addRootNode(row(kRoot, 0, 0, L"C:", 0, 1)));
    ASSERT_EQ(0, db_->addRootNode(row(1, kRoot, 0, L"C:\\M", OP_MOVE, 2)));
    ASSERT_EQ(0, db_->addRootNode(row(2, kRoot, 0, L"C:\\D", OP_CREATE)));
    ASSERT_EQ(0, db_->addRootNode(row(3, 2, 1, L"f1", OP_UPLOAD)));
    ASSERT_EQ(0, db_->addRootNode(row(4, 2, 1, L"busy", OP_UPLOADING | OP_UPLOAD)));
    ASSERT_EQ(0, db_->addRootNode(row(5, 2, 1, L"failed", OP_UPLOAD, -1, 5)));
    ASSERT_EQ(0, db_->addRootNode(row(6, 2, 1, L"filtered", OP_UPLOAD | OP_FILTERED)));
    ASSERT_EQ(0, db_->addRootNode(row(7, 2, 1, L"f2", OP_UPLOAD)));
    ASSERT_EQ(0, db_->addRootNode(row(8, 2, 1, L"marked", OP_UPLOAD | OP_MARKED)));

    std::vector<int64_t> order;
    VaultineLocalNode next;
    while (db_->getNextNode(next) == 0) {
        order.push_back(next.local_id);
        VaultineLocalNode done = next;
        // Asking for a node does not take it off the queue. Its op_type has to be stored as 0, or
        // the next call would return the same node again.
        done.op_type = 0;
        ASSERT_EQ(0, db_->updateExInfo(done));
        // Stops the loop if a finished node keeps coming back.
        ASSERT_LT(order.size(), 10u);
    }
    EXPECT_EQ((std::vector<int64_t>{2, 3, 7, 1}), order);
    EXPECT_EQ(-9301, db_->getNextNode(next));
}

// The counters an object keeps must equal what a fresh object counts from the rows.
class UploadCycle : public LocalDbTest {
protected:
    // Folder 10 has remote id 50, by which upload results find it. The six files f0 to f5 have ids
    // 100 to 105 and sizes 10 to 15, all different, so a wrong size in the counters cannot cancel
    // out unseen.
    void SetUp() override {
        ASSERT_EQ(0, db_->updateScanStatus(3));
        ASSERT_EQ(0, db_->addRootNode(row(kRoot, 0, 0, L"C:", 0, 1)));
        ASSERT_EQ(0, db_->addRootNode(row(10, kRoot, 0, L"C:\\D", 0, 50)));
        std::list<VaultineTaskBaseNode> batch;
        for (int i = 0; i < 6; ++i) {
            batch.push_back(item(100 + i, 10, 1, L"f" + std::to_wstring(i), 1, 10 + i));
        }
        ASSERT_EQ(0, db_->addNodes(batch, {}));
        VaultineTaskInfo info;
        // Counts from the rows once, so that the object holds known counters which the later steps
        // then have to adjust correctly.
        ASSERT_EQ(0, db_->getTaskInfo(info, true));
    }

    void expectCountersMatchRecount(const char* step) {
        SCOPED_TRACE(step);
        VaultineTaskInfo cached;
        // Asks with false to get the counters as the object has kept them; a recount here would
        // hide a step that adjusted them wrongly.
        ASSERT_EQ(0, db_->getTaskInfo(cached, false));
        // A second object on the same file knows none of the first one's counters, so its numbers
        // come from the committed rows.
        VaultineLocalDbImpl fresh(utf8ToWide(path()), 60);
        VaultineTaskInfo counted;
        ASSERT_EQ(0, fresh.getTaskInfo(counted, true));
        EXPECT_EQ(counted.totalCount, cached.totalCount);
        EXPECT_EQ(counted.totalSize, cached.totalSize);
        EXPECT_EQ(counted.leftCount, cached.leftCount);
        EXPECT_EQ(counted.leftSize, cached.leftSize);
        EXPECT_EQ(counted.failedCount, cached.failedCount);
        EXPECT_EQ(fresh.getUploadingCnt(), db_->getUploadingCnt());
    }

    // Results name a file by its folder's remote id and its own name. The local id that getRowId
    // also gives is dropped here; -1 means that no row fits.
    int64_t rowIdOf(const std::wstring& name, bool success) {
        int64_t localId = 0;
        return db_->getRowId(50, name, success, localId);
    }
};

TEST_F(UploadCycle, RowsAndCountersAfterEachStep) {
    expectCountersMatchRecount("after the scan");

    // Names the folder by its local id 10 and the files by name and size. They change from waiting
    // to uploading, which must move the uploading count as well.
    ASSERT_EQ(0, db_->updateSubFilesOp(10, {{L"f0", 10}, {L"f1", 11}, {L"f2", 12}}));
    EXPECT_EQ(OP_UPLOADING, opOf(100));
    EXPECT_EQ(3, db_->getUploadingCnt());
    expectCountersMatchRecount("queued");

    // Pairs a row with its new remote id, 900, and passes the size of the finished files, which is
    // 10 for f0 alone. The counters are adjusted from such figures, so a wrong sum would show in
    // the comparison below.
    ASSERT_EQ(0, db_->updateUploadInfo({{rowIdOf(L"f0", true), 900}}, 10));
    EXPECT_EQ(0, opOf(100));
    EXPECT_EQ(900, scalar("SELECT remote_id FROM tb_LocalInfo WHERE local_id=100"));
    expectCountersMatchRecount("one uploaded");

    // Here the pair holds the row and its error code. The file returns to waiting, but the error
    // keeps getNextNode from offering it until something clears it.
    ASSERT_EQ(0, db_->updateUploadFailed({{rowIdOf(L"f1", false), 7}}, 11));
    EXPECT_EQ(OP_UPLOAD, opOf(101));
    EXPECT_EQ(7, scalar("SELECT error_code FROM tb_LocalInfo WHERE local_id=101"));
    expectCountersMatchRecount("one failed");

    // f2 is the only file still uploading at this point; f0 is done and f1 has failed.
    ASSERT_EQ(0, db_->resumeUpload());
    EXPECT_EQ(OP_UPLOAD, opOf(102));
    expectCountersMatchRecount("stalled uploads put back");

    // Empty result lists count as success and must leave the counters as they are.
    EXPECT_EQ(0, db_->updateUploadInfo({}, 0));
    EXPECT_EQ(0, db_->updateUploadFailed({}, 0));
    expectCountersMatchRecount("empty results");
}

TEST_F(UploadCycle, DuplicateRowsOfOneFileShrinkToTheLast) {
    // Adds a second row for f0 behind the object's back, alike in id, folder and name.
    exec("INSERT INTO tb_LocalInfo(local_id, local_parent, type, path, mtime, size, op_type) "
         "VALUES(100, 10, 1, 'f0', 1, 10, 8)");
    const int64_t last = scalar("SELECT max(rowid) FROM tb_LocalInfo");
    int64_t localId = 0;
    // The lookup also cleans up: it returns the newest row and deletes the older duplicate, so it
    // must not be treated as a plain read.
    EXPECT_EQ(last, db_->getRowId(50, L"f0", true, localId));
    EXPECT_EQ(100, localId);
    EXPECT_EQ(1, scalar("SELECT count(*) FROM tb_LocalInfo WHERE path='f0'"));
    EXPECT_EQ(-1, db_->getRowId(51, L"f0", true, localId));  // unknown folder

    // Bit 1 is the filter bit; the bits already in op_type stay.
    exec("UPDATE tb_LocalInfo SET op_type=op_type|1 WHERE path='f3'");
    EXPECT_EQ(-1, rowIdOf(L"f3", false));  // a failure never lands on a filtered row
    // A success still finds the filtered row.
    EXPECT_NE(-1, rowIdOf(L"f3", true));
}

TEST_F(LocalDbTest, FailedListTable) {
    ASSERT_EQ(0, db_->addRootNode(row(kRoot, 0, 0, L"C:", 0, 1)));
    ASSERT_EQ(0, db_->addRootNode(row(10, kRoot, 0, L"C:\\D", 0, 50)));
    struct Case {
        const wchar_t* name;
        int error;
        int op;
        // A row is listed when it has an error of its own. The codes -9403, inherited from a
        // parent, and -9021, for a missing remote parent, are left out, and so are filtered rows;
        // the mark does not hide a row.
        bool listed;
    };
    const std::vector<Case> cases = {
        {L"ok", 0, OP_UPLOAD, false},          {L"denied", 5, OP_UPLOAD, true},
        {L"inherited", -9403, OP_UPLOAD, false}, {L"noParent", -9021, OP_UPLOAD, false},
        {L"missing", -1, OP_UPLOAD, true},     {L"filtered", 5, OP_UPLOAD | OP_FILTERED, false},
        {L"marked", 5, OP_UPLOAD | OP_MARKED, true},
    };
    int64_t id = 100;
    for (const Case& c : cases) ASSERT_EQ(0, db_->addRootNode(row(id++, 10, 1, c.name, c.op, -1, c.error)));
    // Two error rows of items that could not be opened: both have local_id -1.
    ASSERT_EQ(0, db_->addRootNode(row(-1, -1, 0, L"C:\\locked1", 0, -1, 32)));
    ASSERT_EQ(0, db_->addRootNode(row(-1, -1, 0, L"C:\\locked2", 0, -1, 32)));

    std::list<VaultineLocalNode> failed;
    // A last argument of -1 sets no limit; the call with 2 further down returns two of the five
    // failed rows.
    ASSERT_EQ(0, db_->getFailedNodes(failed, 0, -1));
    std::set<std::wstring> paths;
    for (const VaultineLocalNode& n : failed) paths.insert(n.path);
    // Files are stored by bare name and get their folder's path in front here, while the two error
    // rows already hold a whole path and are returned unchanged.
    EXPECT_EQ((std::set<std::wstring>{L"C:\\D\\denied", L"C:\\D\\missing", L"C:\\D\\marked",
                                      L"C:\\locked1", L"C:\\locked2"}),
              paths);

    std::list<VaultineLocalNode> page;
    ASSERT_EQ(0, db_->getFailedNodes(page, 1, 2));
    EXPECT_EQ(2u, page.size());

    // Ignoring one error row leaves the other one failed.
    const VaultineLocalNode& locked1 = *std::find_if(
        failed.begin(), failed.end(), [](const VaultineLocalNode& n) { return n.path == L"C:\\locked1"; });
    // The rowid is needed as the key, since the local_id of -1 would match both error rows.
    ASSERT_EQ(0, db_->ignoreError(locked1.row_id));
    std::list<VaultineLocalNode> after;
    ASSERT_EQ(0, db_->getFailedNodes(after, 0, -1));
    EXPECT_EQ(4u, after.size());
    EXPECT_EQ(1, scalar("SELECT count(*) FROM tb_LocalInfo WHERE path='C:\\locked2' AND error_code=32"));
}

TEST_F(LocalDbTest, ParentErrorReachesTheSubtreeOnly) {
    ASSERT_EQ(0, db_->addRootNode(row(10, 1, 0, L"C:\\D", OP_CREATE)));
    ASSERT_EQ(0, db_->addRootNode(row(11, 10, 0, L"C:\\D\\E", OP_CREATE)));
    ASSERT_EQ(0, db_->addRootNode(row(12, 11, 1, L"deep", OP_UPLOAD)));
    ASSERT_EQ(0, db_->addRootNode(row(13, 1, 1, L"other", OP_UPLOAD)));
    // The error goes down through folder 11 to the file in it, but not onto folder 10 itself,
    // whose own state stays as it was. Node 13 lies beside the folder and is not touched.
    ASSERT_EQ(0, db_->updateParentError(10, -9403));
    EXPECT_EQ(0, scalar("SELECT error_code FROM tb_LocalInfo WHERE local_id=10"));
    EXPECT_EQ(-9403, scalar("SELECT error_code FROM tb_LocalInfo WHERE local_id=11"));
    EXPECT_EQ(-9403, scalar("SELECT error_code FROM tb_LocalInfo WHERE local_id=12"));
    EXPECT_EQ(0, scalar("SELECT error_code FROM tb_LocalInfo WHERE local_id=13"));
}

TEST_F(LocalDbTest, CheckFlagsMatchSubtreesLiterally) {
    ASSERT_EQ(0, db_->addRootNode(row(10, 1, 0, L"C:\\A", 0)));
    ASSERT_EQ(0, db_->addRootNode(row(11, 10, 0, L"C:\\A\\B", 0)));
    // Begins with the same characters as C:\A but is not inside it, so comparing prefixes without
    // the separator would wrongly flag it.
    ASSERT_EQ(0, db_->addRootNode(row(12, 1, 0, L"C:\\AB", 0)));
    ASSERT_EQ(0, db_->addRootNode(row(13, 11, 1, L"in.txt", 0)));
    ASSERT_EQ(0, db_->addRootNode(row(14, 1, 0, L"C:\\5%_x", 0)));
    // Used as a LIKE pattern, C:\5%_x would match this path, with % taking the a and _ taking the
    // b. The path has to be compared as plain text.
    ASSERT_EQ(0, db_->addRootNode(row(15, 1, 0, L"C:\\5abx", 0)));
    ASSERT_EQ(0, db_->setCheckNodes({L"C:\\A", L"C:\\5%_x"}));
    EXPECT_EQ(OP_CHECK_REMOTE, opOf(10));
    EXPECT_EQ(OP_CHECK_REMOTE, opOf(11));
    // The file's row holds only in.txt, so it can be reached only through its folder and not by
    // its own path.
    EXPECT_EQ(OP_CHECK_REMOTE, opOf(13));
    EXPECT_EQ(0, opOf(12));
    EXPECT_EQ(OP_CHECK_REMOTE, opOf(14));
    EXPECT_EQ(0, opOf(15));
}

TEST_F(LocalDbTest, PathRepairFollowsRenamedFoldersAndEnds) {
    ASSERT_EQ(0, db_->addRootNode(row(10, 1, 0, L"C:\\new", 0, 5)));  // renamed already
    // The repaired path is the parent's path plus the row's own last part: C:\new and sub give
    // C:\new\sub. Only then can node 12 become C:\new\sub\deep, so the repair has to go on until
    // no folder differs from its parent.
    ASSERT_EQ(0, db_->addRootNode(row(11, 10, 0, L"C:\\old\\sub", 0, 6)));
    ASSERT_EQ(0, db_->addRootNode(row(12, 11, 0, L"C:\\old\\sub\\deep", 0, 7)));
    // An error row under the same parent id must not be taken for a folder.
    ASSERT_EQ(0, db_->addRootNode(row(-1, -1, 0, L"C:\\elsewhere", 0, -1, 5)));
    // Nothing found is the normal end of the repair, not an error; a second call gives the same
    // answer at once.
    EXPECT_EQ(-9301, db_->updatePath());
    EXPECT_EQ(L"C:\\new\\sub", db_->getPathById(11));
    EXPECT_EQ(L"C:\\new\\sub\\deep", db_->getPathById(12));
    EXPECT_EQ(1, scalar("SELECT count(*) FROM tb_LocalInfo WHERE path='C:\\elsewhere'"));
    EXPECT_EQ(-9301, db_->updatePath());

    // A folder row without any "\" can never be repaired: fail instead of looping.
    ASSERT_EQ(0, db_->addRootNode(row(13, 10, 0, L"bare", 0, 8)));
    EXPECT_EQ(-9300, db_->updatePath());
}

TEST_F(LocalDbTest, SubNodesFilesFirstInTreeOrder) {
    ASSERT_EQ(0, db_->addRootNode(row(10, 1, 0, L"C:\\P", 0)));
    ASSERT_EQ(0, db_->addRootNode(row(11, 10, 0, L"C:\\P\\b", 0)));
    ASSERT_EQ(0, db_->addRootNode(row(12, 10, 0, L"C:\\P\\a b", 0)));
    // Stored before B.txt, so the order expected below cannot be the order of insertion.
    ASSERT_EQ(0, db_->addRootNode(row(13, 10, 1, L"z.txt", 0)));
    ASSERT_EQ(0, db_->addRootNode(row(14, 10, 1, L"B.txt", 0)));
    std::list<VaultineTaskBaseNode> children;
    bool noSubFolders = false;
    ASSERT_EQ(0, db_->getSubNodes(10, children, noSubFolders));
    std::vector<std::wstring> names;
    for (const auto& c : children) names.push_back(c.path);
    // Files come first and then folders, each group sorted by name. Files carry bare names and
    // folders whole paths.
    EXPECT_EQ((std::vector<std::wstring>{L"B.txt", L"z.txt", L"C:\\P\\a b", L"C:\\P\\b"}), names);
    EXPECT_FALSE(noSubFolders);

    children.clear();
    ASSERT_EQ(0, db_->getSubNodes(11, children, noSubFolders));
    EXPECT_TRUE(children.empty());
    // The flag is about folders alone: it was false for node 10, which has both files and folders.
    EXPECT_TRUE(noSubFolders);
}

TEST_F(LocalDbTest, FilterSelectionAndMailStoreTimes) {
    ASSERT_EQ(0, db_->addRootNode(row(10, 1, 0, L"C:\\In", OP_FILTERED)));
    ASSERT_EQ(0, db_->addRootNode(row(11, 10, 0, L"C:\\In\\Out", 0)));
    ASSERT_EQ(0, db_->addRootNode(row(12, 10, 1, L"in.txt", OP_UPLOAD)));
    ASSERT_EQ(0, db_->addRootNode(row(13, 11, 1, L"out.txt", OP_UPLOAD)));
    // The value 0 selects a path and 1 filters it. The outer entry clears folder 10, while the
    // deeper one wins inside its own subtree, so out.txt becomes filtered although C:\In is
    // selected.
    ASSERT_EQ(0, db_->updateStatus({{L"C:\\In", 0}, {L"C:\\In\\Out", 1}}));
    EXPECT_FALSE(db_->isFilter(10));
    EXPECT_TRUE(db_->isFilter(11));
    EXPECT_FALSE(db_->isFilter(12));
    EXPECT_TRUE(db_->isFilter(13));
    EXPECT_TRUE(db_->isFilter(99));  // no row

    // A clock set by hand lets the interval pass without waiting. The fixture gives the object 60
    // minutes.
    win32::ManualClock clock;
    win32::setClock(&clock);
    ASSERT_EQ(0, db_->updatePstTime(12));
    EXPECT_TRUE(db_->isNeedSkip(item(12, 10, 1, L"in.pst")));
    // 3600 * 1000 ms is exactly the 60 minutes, and that is already enough for the mail store to
    // be taken again.
    clock.advanceMs(3600 * 1000);
    EXPECT_FALSE(db_->isNeedSkip(item(12, 10, 1, L"in.pst")));
    // No upload time was ever stored for id 77, so there is nothing to wait for.
    EXPECT_FALSE(db_->isNeedSkip(item(77, 10, 1, L"x.pst")));
    // Puts the normal clock back before the local one goes out of scope.
    win32::resetClock();
}

TEST_F(LocalDbTest, EightThreadsShareOneObject) {
    ASSERT_EQ(0, db_->addRootNode(row(10, 1, 0, L"C:\\T", 0, 5)));
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Each thread mixes adding, fetching and counting on the one object, so the calls meet
        // inside its shared state.
        threads.emplace_back([this, t] {
            for (int i = 0; i < 20; ++i) {
                std::list<VaultineTaskBaseNode> batch = {
                    item(1000 * (t + 1) + i, 10, 1, L"f" + std::to_wstring(t) + L"_" + std::to_wstring(i), 1, 1)};
                EXPECT_EQ(0, db_->addNodes(batch, {}));
                VaultineLocalNode next;
                // The answer depends on how the threads interleave, so it is not checked.
                db_->getNextNode(next);
                VaultineTaskInfo info;
                // Every fifth round asks for a recount while other threads add rows; the other
                // rounds read the kept counters.
                db_->getTaskInfo(info, i % 5 == 0);
                db_->getUploadingCnt();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // 8 threads with 20 files each, plus the folder.
    EXPECT_EQ(161, scalar("SELECT count(*) FROM tb_LocalInfo"));
}

TEST_F(ScannedVolume, AFailingMailStoreLookupLeavesTheBatchWhole) {
    exec("DROP TABLE tb_PstUploadInfo");  // every upload-time lookup fails
    // The mail store stands in the middle, so there is work of the same batch both before and
    // after the lookup that fails.
    std::list<VaultineTaskBaseNode> batch = {item(21, 10, 1, L"edit.txt", 2000, 6),
                                             item(24, 10, 1, L"mail.pst", 5000, 5),
                                             item(30, 11, 1, L"fresh.txt", 1, 9)};
    EXPECT_EQ(0, db_->addNodes(batch, {kRoot, 10}));
    // The lookup answers "not uploaded lately": the mail store is uploaded like any file.
    EXPECT_EQ((std::vector<int>{OP_UPLOAD, OP_UPLOAD, OP_UPLOAD}),
              (std::vector<int>{opOf(21), opOf(24), opOf(30)}));
    EXPECT_EQ(5000, scalar("SELECT mtime FROM tb_LocalInfo WHERE local_id=24"));
    EXPECT_EQ(2, scalar("SELECT count(*) FROM tb_ScanningInfo"));
    // Nothing of the batch ran outside its transaction: a failure after the lookup still
    // takes the whole batch back.
    exec("CREATE TRIGGER boom BEFORE INSERT ON tb_LocalInfo WHEN NEW.path='boom' "
         "BEGIN SELECT RAISE(ABORT, 'boom'); END;");
    const std::vector<Row> before = rows();
    std::list<VaultineTaskBaseNode> failing = {item(20, 10, 1, L"keep.txt", 3000, 5),
                                               item(24, 10, 1, L"mail.pst", 6000, 5),
                                               item(41, 10, 1, L"boom", 1, 1)};
    EXPECT_EQ(-9300, db_->addNodes(failing, {kRoot}));
    EXPECT_EQ(before, rows());
    EXPECT_EQ(2, scalar("SELECT count(*) FROM tb_ScanningInfo"));
}

TEST_F(ScannedVolume, FoldersFollowTheirLastNameAndAChangedTypeIsANewItem) {
    // Stored with the mark, as SetUp leaves its own rows, because these are added after markExist
    // has run.
    ASSERT_EQ(0, db_->addRootNode(row(12, 10, 0, L"C:\\A\\C", OP_MARKED, 112)));
    ASSERT_EQ(0, db_->addRootNode(row(13, 10, 0, L"C:\\A\\D", OP_MARKED, 113)));
    ASSERT_EQ(0, db_->addRootNode(row(50, 13, 1, L"inD.txt", OP_MARKED, 150, 0, 5, 1000)));
    struct Case {
        const char* what;
        VaultineTaskBaseNode scanned;
        int op;
        int type;
        int64_t remoteId;
    };
    // A folder counts as renamed only when the last part of its path changes. C:\A\B becoming
    // C:\A2\B is still B in folder 10, so nothing is left to do for it, yet its stored path must
    // become the new one.
    const std::vector<Case> cases = {
        {"path changed above it, same last name", item(11, 10, 0, L"C:\\A2\\B"), 0, 0, 111},
        {"moved, same last name", item(12, 11, 0, L"C:\\A2\\B\\C"), OP_MOVE, 0, 112},
        // Another item on a freed id: never the old one's remote copy.
        {"a folder's id now a file's", item(13, 10, 1, L"D.txt", 7, 5), OP_UPLOAD, 1, -1},
        {"a file's id now a folder's", item(22, 10, 0, L"C:\\A2\\M"), OP_CREATE, 0, -1},
    };
    std::list<VaultineTaskBaseNode> batch;
    for (const Case& c : cases) batch.push_back(c.scanned);
    ASSERT_EQ(0, db_->addNodes(batch, {}));
    // Drops what the batch did not meet, so that the counts below see the final state with one row
    // for each id.
    ASSERT_EQ(0, db_->deleteMarkNodes());
    auto scanned = batch.begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = std::to_string(c.scanned.local_id);
        EXPECT_EQ(c.op, scanned->op_type);
        EXPECT_EQ(1, scalar("SELECT count(*) FROM tb_LocalInfo WHERE local_id=" + id));
        EXPECT_EQ(c.op, opOf(c.scanned.local_id));
        EXPECT_EQ(c.type, scalar("SELECT type FROM tb_LocalInfo WHERE local_id=" + id));
        EXPECT_EQ(c.remoteId, (int64_t)scalar("SELECT remote_id FROM tb_LocalInfo WHERE local_id=" + id));
        ++scanned;
    }
    EXPECT_EQ(1, scalar("SELECT count(*) FROM tb_LocalInfo WHERE path='C:\\A2\\B'"));
    // The old folder's files went with it.
    EXPECT_EQ(0, scalar("SELECT count(*) FROM tb_LocalInfo WHERE local_id=50"));
}

TEST_F(ScannedVolume, MailStoreExtensionIsCaseSensitiveAndRenameKeepsOldTime) {
    ASSERT_EQ(0, db_->addRootNode(row(25, 10, 1, L"big.PST", 0, 125, 0, 5, 1000)));
    ASSERT_EQ(0, db_->updatePstTime(24));
    ASSERT_EQ(0, db_->updatePstTime(25));
    std::list<VaultineTaskBaseNode> batch = {item(24, 10, 1, L"renamed.pst", 5000, 5),
                                             item(25, 10, 1, L"big.PST", 5000, 5)};
    ASSERT_EQ(0, db_->addNodes(batch, {}));
    // The folder entry and the content are judged separately: the rename goes ahead at once while
    // the upload waits for the interval.
    EXPECT_EQ(OP_RENAME, batch.front().op_type);
    // The old time is written back to the caller's item as well as kept in the row. Had 5000 been
    // stored, the next scan would find no difference and the change would never be uploaded.
    EXPECT_EQ(1000, batch.front().mtime);
    EXPECT_EQ(1000, scalar("SELECT mtime FROM tb_LocalInfo WHERE local_id=24"));
    // Only the lower-case .pst is treated as a mail store, so big.PST is uploaded at once although
    // its upload time was stored just now.
    EXPECT_EQ(OP_UPLOAD, batch.back().op_type);
}

TEST_F(ScannedVolume, EndOfScanDropsUnseenRowsButKeepsFilteredOnes) {
    // Sets the filter bit beside the mark that the row already has.
    exec("UPDATE tb_LocalInfo SET op_type=op_type|1 WHERE local_id=22");
    std::list<VaultineTaskBaseNode> batch = {item(10, kRoot, 0, L"C:\\A"),
                                             item(20, 10, 1, L"keep.txt", 1000, 5)};
    ASSERT_EQ(0, db_->addNodes(batch, {}));

    std::map<int64_t, VaultineExistFile> files;
    std::map<int64_t, VaultineExistFolder> folders;
    // Returns what is still marked, files and folders apart. Filtered move.txt is among them, but
    // the root is not, although the batch did not meet it either.
    ASSERT_EQ(0, db_->getExistNodes(files, folders));
    EXPECT_EQ((std::set<int64_t>{21, 22, 23, 24}),
              ([&] { std::set<int64_t> ids; for (auto& f : files) ids.insert(f.first); return ids; })());
    EXPECT_EQ(OP_CREATE, files[23].op);  // never uploaded
    EXPECT_EQ(L"edit.txt", files[21].name);
    ASSERT_EQ(1u, folders.size());
    EXPECT_EQ(L"C:\\A\\B", folders[11].path);

    ASSERT_EQ(0, db_->deleteMarkNodes());
    // Takes the mark off rows that stay without having been met, here the filtered file and the
    // root. A mark left behind would keep getNextNode from offering the row.
    ASSERT_EQ(0, db_->markExist(false));
    // Nodes 10 and 20 were met, 22 is filtered and the root is kept; 11, 21, 23 and 24 are gone.
    EXPECT_EQ((std::vector<int64_t>{10, 20, 22, kRoot}), ([&] {
                  std::vector<int64_t> ids;
                  for (const Row& r : rows()) ids.push_back(std::get<0>(r));
                  std::sort(ids.begin(), ids.end());
                  return ids;
              })());
    EXPECT_EQ(0, scalar("SELECT count(*) FROM tb_LocalInfo WHERE (op_type&2)=2"));
}

TEST_F(ScannedVolume, LookupsPreferTheMatchingRow) {
    // Gives id 20 a second row, as a hard link in folder 11 would.
    exec("INSERT INTO tb_LocalInfo(local_id, local_parent, type, path, mtime, size, op_type) "
         "VALUES(20, 11, 1, 'link.txt', 1, 1, 8)");
    VaultineLocalNode out;
    // Both rows have id 20; folder and name decide which one is returned.
    ASSERT_EQ(0, db_->getNodeByNode(item(20, 11, 1, L"link.txt"), out));
    EXPECT_EQ(L"link.txt", out.path);
    // No row is called other, so the lookup falls back to the id and returns the row in folder 10.
    ASSERT_EQ(0, db_->getNodeByNode(item(20, 10, 1, L"other"), out));
    EXPECT_EQ(L"keep.txt", out.path);
    EXPECT_EQ(-9301, db_->getNodeByNode(item(99, 10, 1, L"x"), out));

    ASSERT_EQ(0, db_->getNodeByPath(L"C:\\A\\B", out));
    EXPECT_EQ(11, out.local_id);
    EXPECT_EQ(111, out.remote_id);
    // A missing row is told in three ways: a code here, -1 for a remote id and an empty string for
    // a path.
    EXPECT_EQ(-9301, db_->getNodeById(12345, out));
    EXPECT_EQ(-1, db_->getRemoteIdById(12345));
    EXPECT_EQ(L"", db_->getPathById(12345));
}

TEST_F(LocalDbTest, RetriesClearTheRightErrors) {
    ASSERT_EQ(0, db_->addRootNode(row(10, 1, 0, L"C:\\D", 0, 50)));
    ASSERT_EQ(0, db_->addRootNode(row(11, 10, 1, L"net", OP_UPLOAD, -1, 2)));
    ASSERT_EQ(0, db_->addRootNode(row(12, 10, 1, L"denied", OP_UPLOAD, -1, 5)));
    ASSERT_EQ(0, db_->addRootNode(row(13, 10, 1, L"inherited", OP_UPLOAD, -1, -9403)));
    ASSERT_EQ(0, db_->addRootNode(row(14, 10, 1, L"noParent", OP_UPLOAD, -1, -9021)));

    // Clears error 2 but leaves 5, so this retry is for some errors only.
    ASSERT_EQ(0, db_->reUploadErrorPath());
    EXPECT_EQ(0, scalar("SELECT error_code FROM tb_LocalInfo WHERE local_id=11"));
    EXPECT_EQ(5, scalar("SELECT error_code FROM tb_LocalInfo WHERE local_id=12"));

    // Failed uploads go back to the queue; a missing remote parent is only cleared.
    ASSERT_EQ(0, db_->resumeError(true, false));
    EXPECT_EQ(OP_UPLOADING, opOf(12));
    EXPECT_EQ(0, scalar("SELECT error_code FROM tb_LocalInfo WHERE local_id=12"));
    EXPECT_EQ(OP_UPLOADING, opOf(13));
    EXPECT_EQ(OP_UPLOAD, opOf(14));
    EXPECT_EQ(0, scalar("SELECT error_code FROM tb_LocalInfo WHERE local_id=14"));
    EXPECT_EQ(2, db_->getUploadingCnt());
    exec("UPDATE tb_LocalInfo SET error_code=-9403 WHERE local_id=11");
    // With both flags false an inherited -9403 stays; the second flag is what clears it in the
    // next call.
    ASSERT_EQ(0, db_->resumeError(false, false));
    EXPECT_EQ(-9403, scalar("SELECT error_code FROM tb_LocalInfo WHERE local_id=11"));
    ASSERT_EQ(0, db_->resumeError(false, true));
    EXPECT_EQ(0, scalar("SELECT count(*) FROM tb_LocalInfo WHERE error_code<>0"));
}

TEST_F(LocalDbTest, FilteredUploadsAreWithdrawn) {
    ASSERT_EQ(0, db_->addRootNode(row(10, 1, 0, L"C:\\D", OP_FILTERED, 50)));
    ASSERT_EQ(0, db_->addRootNode(row(11, 10, 1, L"busy", OP_UPLOADING | OP_FILTERED)));
    ASSERT_EQ(0, db_->addRootNode(row(12, 10, 1, L"failed", OP_UPLOAD | OP_FILTERED, -1, 5)));
    ASSERT_EQ(0, db_->addRootNode(row(13, 10, 1, L"busy2", OP_UPLOADING)));
    // Nodes 11 and 13; the filter bit does not keep a file out of this count.
    EXPECT_EQ(2, db_->getUploadingCnt());
    std::list<std::wstring> withdrawn;
    // Reports filtered files that are uploading or have failed. Node 11 goes back to waiting and
    // keeps its filter bit, which lowers the uploading count from 2 to 1.
    ASSERT_EQ(0, db_->getFilterUploading(withdrawn));
    EXPECT_EQ((std::list<std::wstring>{L"C:\\D\\busy", L"C:\\D\\failed"}), withdrawn);
    EXPECT_EQ(OP_UPLOAD | OP_FILTERED, opOf(11));
    EXPECT_EQ(1, db_->getUploadingCnt());
}

TEST_F(LocalDbTest, ScanStatesAndRunCounters) {
    ASSERT_EQ(0, db_->addRootNode(row(10, 1, 0, L"C:\\D", 0, 50)));
    ASSERT_EQ(0, db_->addRootNode(row(11, 10, 1, L"a", OP_UPLOAD, -1, 0, 100)));
    ASSERT_EQ(0, db_->addRootNode(row(12, 10, 1, L"b", OP_UPLOAD, -1, -9403, 200)));
    ASSERT_EQ(0, db_->addRootNode(row(13, 10, 1, L"c", 0, 5, 0, 300)));
    ASSERT_EQ(0, db_->updateScanStatus(1));  // the run is what is pending now
    // Only file a is pending: b has an inherited error, and c has nothing to do.
    EXPECT_EQ(1, scalar("SELECT count(*) FROM tb_IncInfo WHERE cnt=1 AND size=100 AND status=1"));
    VaultineTaskInfo info;
    ASSERT_EQ(0, db_->getTaskInfo(info, true));
    // The folder counts as an item too, so the three are C:\D, a and c; the sizes are 100 + 300.
    EXPECT_EQ(3, info.totalCount);  // the -9403 row is not counted
    EXPECT_EQ(400, info.totalSize);
    EXPECT_EQ(1, info.leftCount);
    EXPECT_EQ(1, info.runCount);
    EXPECT_EQ(100, info.runSize);

    // Makes the run cover everything, so its count rises from the one pending file to all three
    // items.
    ASSERT_EQ(0, db_->resetTotalInfo());
    ASSERT_EQ(0, db_->getTaskInfo(info, false));
    EXPECT_EQ(3, info.runCount);
    db_.reset();  // the counters survive a restart
    open();
    EXPECT_EQ(1, db_->getScanStatus());
    ASSERT_EQ(0, db_->getTaskInfo(info, true));
    EXPECT_EQ(3, info.runCount);
    // Clears the stored run counters. One file is still left, so the run reports 1 and not 0.
    ASSERT_EQ(0, db_->initIncInfo());
    ASSERT_EQ(0, db_->getTaskInfo(info, false));
    EXPECT_EQ(1, info.runCount);  // never below what is left
}

TEST_F(LocalDbTest, WaitingFilesOfAFolder) {
    ASSERT_EQ(0, db_->addRootNode(row(10, 1, 0, L"C:\\D", 0, 50)));
    ASSERT_EQ(0, db_->addRootNode(row(11, 10, 1, L"wait", OP_UPLOAD, -1, 0, 7)));
    ASSERT_EQ(0, db_->addRootNode(row(12, 10, 1, L"moved", OP_UPLOAD | OP_MOVE, 3)));
    ASSERT_EQ(0, db_->addRootNode(row(13, 10, 1, L"failed", OP_UPLOAD, -1, 5)));
    ASSERT_EQ(0, db_->addRootNode(row(14, 10, 1, L"check", OP_CHECK_REMOTE | OP_RENAME, 4)));
    std::map<std::wstring, int64_t> files;
    ASSERT_EQ(0, db_->getSubFiles(10, files));
    // Only a file with plain upload and no error is given, with its size. A move still to be done,
    // an error or a remote check keeps the others out.
    EXPECT_EQ((std::map<std::wstring, int64_t>{{L"wait", 7}}), files);
    ASSERT_EQ(0, db_->changeSubFilesOp(10));
    // The row becomes a plain upload: the check bit and the rename bit are both gone.
    EXPECT_EQ(OP_UPLOAD, opOf(14));
    ASSERT_EQ(0, db_->setAllCheck());
    // Bit 128 is the remote-check bit. It is now set on each row, the folder and the failed file
    // included.
    EXPECT_EQ(0, scalar("SELECT count(*) FROM tb_LocalInfo WHERE (op_type&128)=0"));
}

}  // namespace
