/*
 * Drives VaultineTaskDb against a real SQLite file in the fixture's folder. A test calls the
 * object through db_, then checks the outcome with its getters or with a second raw connection
 * that reads the tables directly and can also plant rows. The cases go from the stored schema
 * through the task row, the volumes and the selected paths to threads sharing one object. Two of
 * these areas are linked: a selection change resets volume rows and raises the flag in the task
 * row, and that flag decides whether the end of a scan counts for a volume at USN 0.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "backup/storage/tests/DbFolderFixture.h"
#include "testing/TestEnvironment.h"

namespace {

using PathTypes = std::map<std::wstring, int>;
using PathIds = std::map<std::wstring, int64_t>;
using PathSet = std::set<std::wstring>;
using Volumes = std::map<std::wstring, int64_t>;

// GoogleTest builds a new fixture object for each test. Members are initialised in declaration
// order and destroyed in reverse: folder_ is computed from dir_, and db_ is released before the
// folder object it lives in. Keep dir_, folder_ and db_ in that order.
class TaskDbTest : public ::testing::Test {
protected:
    // The body runs after the default member initialisers, so folder_ is already set although it
    // is declared further down.
    TaskDbTest() { db_ = VaultineTaskDb::create(folder_); }

    // Names the same place as folder_, but as a native path with forward slashes. The "db" part is
    // spelled out in both, so changing one means changing the other.
    std::string file() const { return dir_.path() + "/db/vaultineTaskInfo.db"; }

    // A second connection, behind the object's back.
    void exec(const std::string& sql) {
        // The connection is a local, so it is gone when the helper returns and holds no lock on
        // the file while db_ goes on working.
        CppSQLite3DB raw;
        raw.open(file().c_str());
        raw.execDML(sql.c_str());
    }
    int scalar(const std::string& sql) {
        CppSQLite3DB raw;
        raw.open(file().c_str());
        // The second argument is the result for a NULL value, so a NULL column cannot pass for a
        // stored 0.
        return raw.execScalar(sql.c_str(), -1);
    }
    // volume -> (usn, status), every row.
    std::map<std::string, std::pair<int64_t, int>> volumeRows() {
        CppSQLite3DB raw;
        raw.open(file().c_str());
        std::map<std::string, std::pair<int64_t, int>> rows;
        for (CppSQLite3Query q = raw.execQuery("SELECT volume, usn, status FROM tb_vaultineVolume");
             !q.eof(); q.nextRow()) {
            // volume is the primary key, so no row overwrites another here and the size of the map
            // is the number of rows.
            rows[q.getStringField(0)] = {q.getInt64Field(1), q.getIntField(2)};
        }
        return rows;
    }
    // path -> (local_id, type), every row.
    std::map<std::string, std::pair<int64_t, int>> pathRows() {
        CppSQLite3DB raw;
        raw.open(file().c_str());
        std::map<std::string, std::pair<int64_t, int>> rows;
        for (CppSQLite3Query q =
                 raw.execQuery("SELECT local_path, local_id, type FROM tb_vaultinePath");
             !q.eof(); q.nextRow()) {
            rows[q.getStringField(0)] = {q.getInt64Field(1), q.getIntField(2)};
        }
        return rows;
    }
    void selectPaths(const std::list<std::wstring>& included,
                     const std::list<std::wstring>& excluded) {
        // A failed ASSERT returns from this helper only; the calling test carries on. ASSERT also
        // needs a void function, which is why the helper returns nothing.
        ASSERT_EQ(0, db_->updatePathInfo(included, excluded, {}, {}));
    }

    // Declared first because the initialiser of folder_ calls it.
    dbfolder_test::DriveCFolder dir_{"taskdb"};
    // A folder that does not exist yet: the database makes it.
    std::wstring folder_ = dir_.windows(L"db\\");
    std::unique_ptr<VaultineTaskDb> db_;
};

// ---------------------------------------------------------------- the file

TEST_F(TaskDbTest, NewFileHasTheStoredSchemaAndNoRows) {
    // name, declared type, not null, default, primary key: stored files rely on these.
    using Column = std::tuple<std::string, std::string, int, std::string, int>;
    const std::map<std::string, std::vector<Column>> expected = {
        {"tb_vaultineTaskInfo",
         {Column{"remote_id", "INTEGER", 1, "", 1}, Column{"type", "INTEGER", 0, "", 0},
          Column{"user_define", "VARCHAR", 0, "", 0},
          Column{"next_start_time", "INTEGER", 1, "", 0}, Column{"status", "INTEGER", 1, "", 0},
          Column{"first_start_time", "INTEGER", 1, "", 0},
          Column{"cur_start_time", "INTEGER", 1, "", 0},
          Column{"cur_run_time", "INTEGER", 1, "", 0},
          Column{"is_filter_change", "INTEGER", 1, "", 0}}},
        {"tb_vaultineVolume",
         {Column{"volume", "VARCHAR", 1, "", 1}, Column{"usn", "INTEGER", 1, "0", 0},
          Column{"status", "INTEGER", 1, "0", 0}}},
        {"tb_vaultinePath",
         {Column{"local_path", "VARCHAR", 1, "", 1}, Column{"local_id", "INTEGER", 1, "-1", 0},
          Column{"type", "INTEGER", 1, "", 0}}},
        {"tb_vaultineJournal",
         {Column{"volume", "VARCHAR", 1, "", 1}, Column{"journal_id", "INTEGER", 1, "", 0}}},
    };
    CppSQLite3DB raw;
    raw.open(file().c_str());
    // Catches a table added without an entry in the map above. The type filter matters: SQLite
    // also lists the automatic indexes behind the VARCHAR primary keys in sqlite_master, as type
    // 'index'.
    EXPECT_EQ(4, raw.execScalar("SELECT count(*) FROM sqlite_master WHERE type='table'"));
    for (const auto& table : expected) {
        std::vector<Column> columns;
        const std::string sql = "PRAGMA table_info(" + table.first + ")";
        for (CppSQLite3Query q = raw.execQuery(sql.c_str()); !q.eof(); q.nextRow()) {
            // Field 0 of table_info is the column's position and is skipped, but rows arrive in
            // that order, so comparing vectors checks column order too. A column without a default
            // has NULL in field 4 and reads as "", while a default is its SQL text, such as "-1"
            // for local_id.
            columns.emplace_back(q.getStringField(1), q.getStringField(2), q.getIntField(3),
                                 q.getStringField(4, ""), q.getIntField(5));
        }
        EXPECT_EQ(table.second, columns) << table.first;
        EXPECT_EQ(0, raw.execScalar(("SELECT count(*) FROM " + table.first).c_str()));
    }

    VaultineTaskDbNode node;
    node.remote_id = 77;
    EXPECT_EQ(VAULTINE_DB_NOT_FOUND, db_->getNode(node));
    EXPECT_EQ(77, node.remote_id);  // left as it was
    // The stale entry shows that the map is emptied before it is filled. Having no volumes is a
    // success with an empty map, unlike the task row, whose absence is reported as
    // VAULTINE_DB_NOT_FOUND.
    Volumes volumes{{L"stale", 1}};
    EXPECT_EQ(0, db_->getVolumeInfo(volumes));
    EXPECT_TRUE(volumes.empty());
}

TEST_F(TaskDbTest, ReopeningKeepsRowsAndCreatesNothingTwice) {
    selectPaths({L"C:\\a"}, {});
    // Released first, so that the second object opens the file on its own and reads what was
    // really stored.
    db_.reset();
    db_ = VaultineTaskDb::create(folder_);
    PathSet included, excluded;
    EXPECT_EQ(0, db_->getPathInfo(included, excluded));
    EXPECT_EQ(PathSet{L"C:\\a"}, included);
}

TEST_F(TaskDbTest, MissingFolderIsCreatedWithItsParents) {
    const std::wstring nested = folder_ + L"one\\two\\";
    auto db = VaultineTaskDb::create(nested);
    EXPECT_TRUE(orvane::testing::fileExists(dir_.path() + "/db/one/two/vaultineTaskInfo.db"));
    // There is no task row yet, so the update matches nothing and still returns 0. Callers cannot
    // take 0 from updateStatus as proof that a row exists.
    EXPECT_EQ(0, db->updateStatus(1));
}

// Uses TEST rather than the fixture, because no database may be opened beforehand. create() still
// hands back an object when the file cannot be opened; the failure shows in the result of each
// later call.
TEST(TaskDbUnopened, EveryOperationFailsWhenTheFileCannotBeOpened) {
    dbfolder_test::DriveCFolder dir("taskdb-blocked");
    orvane::testing::writeFile(dir.file("blocker"), "a file where the folder should be");
    // A directory cannot be made below a plain file, so creating the parents fails here. The other
    // two folders in the loop have no drive and must be refused instead of being resolved against
    // the working directory.
    const std::wstring blocked = dir.windows(L"blocker\\db\\");
    for (const std::wstring& folder : {blocked, std::wstring(L"relative\\"), std::wstring()}) {
        auto db = VaultineTaskDb::create(folder);
        VaultineTaskDbNode node;
        EXPECT_EQ(VAULTINE_DB_FAILED, db->getNode(node));
        EXPECT_EQ(VAULTINE_DB_FAILED, db->addNode(node));
        EXPECT_EQ(VAULTINE_DB_FAILED, db->updatePathInfo({L"C:\\a"}, {}, {}, {}));
        PathSet included, excluded;
        EXPECT_EQ(VAULTINE_DB_FAILED, db->getPathInfo(included, excluded));
    }
    // Relative names here refer to the working directory, where an accepted empty or relative
    // folder would have left its file or directory.
    EXPECT_FALSE(orvane::testing::fileExists("vaultineTaskInfo.db"));
    EXPECT_FALSE(orvane::testing::fileExists("relative"));
}

// ---------------------------------------------------------------- the task row

TEST_F(TaskDbTest, TaskRowIsWrittenFieldByFieldAndReadBack) {
    VaultineTaskDbNode node;
    node.remote_id = 12;
    node.type = 2;
    node.user_define = L"3_08:30";
    node.next_start_time = 1700000000;
    node.status = 1;
    node.first_start_time = 1600000000;
    node.cur_start_time = 1650000000;
    node.cur_run_time = 40;
    node.is_filter_change = true;
    ASSERT_EQ(0, db_->addNode(node));
    // The node carried true, yet the new row holds 0: addNode does not take the flag from the
    // node. It is raised later by updateFilterChange or by a selection change.
    EXPECT_EQ(0, scalar("SELECT is_filter_change FROM tb_vaultineTaskInfo"));
    EXPECT_EQ(VAULTINE_DB_FAILED, db_->addNode(node));  // same remote_id

    VaultineTaskDbNode start = node;
    start.status = 2;
    start.first_start_time = 11;
    start.cur_start_time = 22;
    start.cur_run_time = 33;
    start.type = 9;  // not written by setStartInfo
    ASSERT_EQ(0, db_->setStartInfo(start));
    // Copied from node, not from start, so it still carries the old start times and run time.
    // Reading 11 and 22 back below shows that setPeriodInfo left those columns alone.
    VaultineTaskDbNode period = node;
    period.type = 1;
    period.user_define = L"O'Neil's _08:30";
    period.next_start_time = 44;
    period.status = 5;  // not written by setPeriodInfo
    ASSERT_EQ(0, db_->setPeriodInfo(period));
    // Adds to the stored value instead of replacing it: 33 from setStartInfo, plus 7, plus 10,
    // gives the 50 expected below.
    ASSERT_EQ(0, db_->addRunTime(7));
    ASSERT_EQ(0, db_->addRunTime(10));
    ASSERT_EQ(0, db_->updateFilterChange(true));

    VaultineTaskDbNode read;
    ASSERT_EQ(0, db_->getNode(read));
    EXPECT_EQ(12, read.remote_id);
    EXPECT_EQ(1, read.type);
    EXPECT_EQ(L"O'Neil's _08:30", read.user_define);
    EXPECT_EQ(44, read.next_start_time);
    EXPECT_EQ(2, read.status);
    EXPECT_EQ(11, read.first_start_time);
    EXPECT_EQ(22, read.cur_start_time);
    EXPECT_EQ(50, read.cur_run_time);
    EXPECT_TRUE(read.is_filter_change);

    // Changes the primary key without being told the old one, which works because the table holds
    // a single task row.
    ASSERT_EQ(0, db_->updateRemoteId(99));
    ASSERT_EQ(0, db_->updateStatus(3));
    ASSERT_EQ(0, db_->updateFilterChange(false));
    ASSERT_EQ(0, db_->getNode(read));
    EXPECT_EQ(99, read.remote_id);
    EXPECT_EQ(3, read.status);
    EXPECT_FALSE(read.is_filter_change);

    // Only the value 1 reads as a changed selection.
    exec("UPDATE tb_vaultineTaskInfo SET is_filter_change=2");
    ASSERT_EQ(0, db_->getNode(read));
    EXPECT_FALSE(read.is_filter_change);
}

// ---------------------------------------------------------------- volumes

TEST_F(TaskDbTest, FinishedFullScanFlipsANegativeUsnOrANewVolumeAtUsnZero) {
    exec(
        "INSERT INTO tb_vaultineVolume VALUES('C:', -500, 0), ('D:', 0, 0), ('E:', 700, 0), "
        "('F:', -9, 0), ('G:', 0, 2)");
    struct Case {
        std::wstring volume;
        int64_t usn;
        int status;
    };
    // D: started on an empty journal (next USN 0): it is scanned all the same, else every
    // run would scan it in full again. A removed volume stays removed.
    const Case cases[] = {{L"C:", 500, 1}, {L"D:", 0, 1}, {L"E:", 700, 0}, {L"G:", 0, 2}};
    for (const Case& c : cases) {
        // No task row exists in this test, so no raised flag can hold D: back at USN 0.
        EXPECT_EQ(0, db_->updateVolumeUsn(c.volume));
        EXPECT_EQ(0, db_->updateVolumeUsn(c.volume));  // a second call changes nothing
    }
    const auto rows = volumeRows();
    for (const Case& c : cases) {
        // Copying wide characters one by one into a narrow string is enough only because these
        // names are plain ASCII.
        const std::string key(c.volume.begin(), c.volume.end());
        EXPECT_EQ(std::make_pair(c.usn, c.status), rows.at(key)) << key;
    }
    EXPECT_EQ(std::make_pair(int64_t(-9), 0), rows.at("F:"));  // another volume untouched
}

TEST_F(TaskDbTest, AScanEndingAfterASelectionChangeLeavesTheResetVolumeDue) {
    VaultineTaskDbNode task;
    task.remote_id = 7;
    // The change flag is a column of the task row, so without this row a selection change would
    // have nowhere to record it.
    ASSERT_EQ(0, db_->addNode(task));
    ASSERT_EQ(0, db_->updateVolumeUsn(L"C:", 0));
    // The change resets every chosen volume to a full scan still to come; the old scan's
    // writer ends after it.
    ASSERT_EQ(0, db_->updateSelection({L"C:\\"}, {}, {}, {}, {L"C:"}, {}));
    ASSERT_EQ(0, db_->updateVolumeUsn(L"C:"));
    // A row at (0, 0) would normally become (0, 1). The row alone cannot tell a volume just reset
    // from one whose scan began at USN 0, so the raised flag is what keeps it due. Otherwise the
    // old scan would mark C: as done and the new selection would miss its full scan.
    EXPECT_EQ(std::make_pair(int64_t(0), 0), volumeRows().at("C:"));
    // Once the new scan has taken the change, its own end counts.
    ASSERT_EQ(0, db_->updateFilterChange(false));
    ASSERT_EQ(0, db_->updateVolumeUsn(L"C:"));
    EXPECT_EQ(std::make_pair(int64_t(0), 1), volumeRows().at("C:"));
}

TEST_F(TaskDbTest, ASelectionChangeIsStoredWholeOrNotAtAll) {
    VaultineTaskDbNode task;
    task.remote_id = 7;
    ASSERT_EQ(0, db_->addNode(task));
    ASSERT_EQ(0, db_->updateSelection({L"C:\\"}, {}, {}, {}, {L"C:"}, {}));
    // The volume table fails half way: paths, volumes and the flag stay as they were.
    exec("CREATE TRIGGER fail BEFORE INSERT ON tb_vaultineVolume WHEN NEW.volume='E:' "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    EXPECT_EQ(-9300, db_->updateSelection({L"D:\\", L"E:\\"}, {}, {L"C:\\"}, {},
                                          {L"D:", L"E:"}, {{L"C:", 0}}));
    std::set<std::wstring> included, excluded;
    ASSERT_EQ(0, db_->getPathInfo(included, excluded));
    EXPECT_EQ(std::set<std::wstring>{L"C:\\"}, included);
    // C: is still new at USN 0 rather than marked removed, and D: has left no row behind.
    EXPECT_EQ((std::map<std::string, std::pair<int64_t, int>>{{"C:", {0, 0}}}), volumeRows());
    ASSERT_EQ(0, db_->getNode(task));
    EXPECT_TRUE(task.is_filter_change);
}

// The sign carries the state. -1234 means a full scan that began at USN 1234 is still running;
// finishing it flips the sign, so incremental scanning continues from where the full scan started
// and changes made during it are not lost.
TEST_F(TaskDbTest, FullScanStoresItsStartAsANegativeUsn) {
    ASSERT_EQ(0, db_->updateVolumeInfo({L"C:"}, {}));
    ASSERT_EQ(0, db_->updateVolumeUsn(L"C:", -1234));
    Volumes volumes;
    ASSERT_EQ(0, db_->getVolumeInfo(volumes, VAULTINE_VOLUME_NEW));
    EXPECT_EQ((Volumes{{L"C:", -1234}}), volumes);
    ASSERT_EQ(0, db_->updateVolumeUsn(L"C:"));
    ASSERT_EQ(0, db_->getVolumeInfo(volumes, VAULTINE_VOLUME_SCANNED));
    EXPECT_EQ((Volumes{{L"C:", 1234}}), volumes);
    ASSERT_EQ(0, db_->updateVolumeUsn(L"C:", 2000));  // the incremental scan moves on
    ASSERT_EQ(0, db_->getVolumeInfo(volumes));
    EXPECT_EQ((Volumes{{L"C:", 2000}}), volumes);
}

TEST_F(TaskDbTest, JournalIdIsKeptPerVolume) {
    int64_t id = 77;
    EXPECT_EQ(VAULTINE_DB_NOT_FOUND, db_->getVolumeJournal(L"C:", id));
    EXPECT_EQ(77, id);
    // Needs more than 32 bits, so an id cut to an int on its way in or out would fail the
    // comparison.
    ASSERT_EQ(0, db_->updateVolumeJournal(L"C:", 0x1D9F00AA11223344LL));
    ASSERT_EQ(0, db_->updateVolumeJournal(L"D:", 5));
    // volume is the table's primary key, so the second id has to replace the first one. The two
    // differ in the last digit only, and D: must keep its own.
    ASSERT_EQ(0, db_->updateVolumeJournal(L"C:", 0x1D9F00AA11223345LL));  // re-created
    ASSERT_EQ(0, db_->getVolumeJournal(L"C:", id));
    EXPECT_EQ(0x1D9F00AA11223345LL, id);
    ASSERT_EQ(0, db_->getVolumeJournal(L"D:", id));
    EXPECT_EQ(5, id);
    ASSERT_EQ(0, db_->updateVolumeJournal(L"it's", 6));  // quoted as any text
    ASSERT_EQ(0, db_->getVolumeJournal(L"it's", id));
    EXPECT_EQ(6, id);
}

TEST_F(TaskDbTest, VolumeListIsRebuiltAsAWhole) {
    exec("INSERT INTO tb_vaultineVolume VALUES('C:', 500, 1), ('D:', -20, 0), ('E:', 9, 1)");
    // The rebuild discards the old progress: C: goes from (500, 1) and D: from (-20, 0) to (0, 0),
    // so both are due for a full scan. E: stays as a removed row, and its USN is stored as 0
    // although 9 was passed in.
    ASSERT_EQ(0, db_->updateVolumeInfo({L"C:", L"D:"}, {{L"E:", 9}}));
    const std::map<std::string, std::pair<int64_t, int>> rebuilt = {
        {"C:", {0, 0}}, {"D:", {0, 0}}, {"E:", {0, 2}}};
    EXPECT_EQ(rebuilt, volumeRows());

    Volumes volumes{{L"stale", 1}};
    ASSERT_EQ(0, db_->getVolumeInfo(volumes));
    // Without a status argument the removed volumes are left out; they have to be asked for, as
    // below.
    EXPECT_EQ((Volumes{{L"C:", 0}, {L"D:", 0}}), volumes);
    ASSERT_EQ(0, db_->getVolumeInfo(volumes, VAULTINE_VOLUME_REMOVED));
    EXPECT_EQ((Volumes{{L"E:", 0}}), volumes);

    // A name on both sides fails on the key and leaves the rows as they were.
    EXPECT_EQ(VAULTINE_DB_FAILED, db_->updateVolumeInfo({L"C:"}, {{L"C:", 0}}));
    EXPECT_EQ(rebuilt, volumeRows());

    // Drops the removed rows only; C: and D: stay.
    ASSERT_EQ(0, db_->deleteVolumeInfo());
    EXPECT_EQ(0u, volumeRows().count("E:"));
    EXPECT_EQ(2u, volumeRows().size());
}

// ---------------------------------------------------------------- the selection

TEST_F(TaskDbTest, SubtreeMatchesThePathAndBelowOnly) {
    // local_id is omitted, so these rows take the column default -1. The doubled quote is SQL's
    // way of writing the one in O'Neil.
    exec(
        "INSERT INTO tb_vaultinePath(local_path, type) VALUES "
        "('C:\\a', 0), ('C:\\a\\b', 1), ('C:\\a\\b\\c', 0), ('C:\\ab', 0), ('C:\\A\\up', 1), "
        "('C:\\x_y', 0), ('C:\\xzy', 0), ('C:\\x_y\\in', 1), ('C:\\p%q', 0), ('C:\\pzzq', 0), "
        "('C:\\t\\', 0), ('C:\\t\\u', 0), ('C:\\O''Neil', 1), ('C:\\O''Neil\\x', 0), "
        "('D:\\a', 0)");
    const std::map<std::wstring, PathTypes> cases = {
        {L"C:\\a", {{L"C:\\a", 0}, {L"C:\\a\\b", 1}, {L"C:\\a\\b\\c", 0}, {L"C:\\A\\up", 1}}},
        {L"C:\\a\\b", {{L"C:\\a\\b", 1}, {L"C:\\a\\b\\c", 0}}},
        {L"C:\\x_y", {{L"C:\\x_y", 0}, {L"C:\\x_y\\in", 1}}},
        {L"C:\\p%q", {{L"C:\\p%q", 0}}},
        {L"C:\\t\\", {{L"C:\\t\\", 0}}},
        {L"C:\\O'Neil", {{L"C:\\O'Neil", 1}, {L"C:\\O'Neil\\x", 0}}},
        {L"C:\\missing", {}},
    };
    for (const auto& c : cases) {
        PathTypes paths;
        EXPECT_EQ(0, db_->getPathInfo(c.first, paths));
        EXPECT_EQ(c.second, paths) << std::string(c.first.begin(), c.first.end());
    }

    // Entries already in the map are kept, also against a stored type.
    PathTypes paths{{L"C:\\a\\b", 5}, {L"E:\\kept", 0}};
    EXPECT_EQ(0, db_->getPathInfo(L"C:\\a\\b", paths));
    EXPECT_EQ((PathTypes{{L"C:\\a\\b", 5}, {L"C:\\a\\b\\c", 0}, {L"E:\\kept", 0}}), paths);
}

TEST_F(TaskDbTest, SelectionIsStoredAndReadInEveryForm) {
    selectPaths({L"C:\\Users\\O'Neil", L"D:\\data"}, {L"C:\\Users\\O'Neil\\tmp"});
    exec("INSERT INTO tb_vaultinePath VALUES('E:\\odd', 4, 7)");  // unknown type: excluded
    ASSERT_EQ(0, db_->updateIdByPath(L"C:\\Users\\O'Neil", 101));
    ASSERT_EQ(0, db_->updateIdByPath(L"D:\\data", 202));

    // Both sets start with a stale entry because this overload replaces their contents. The map
    // overload with ids does the same.
    PathSet included{L"stale"}, excluded{L"stale"};
    ASSERT_EQ(0, db_->getPathInfo(included, excluded));
    EXPECT_EQ((PathSet{L"C:\\Users\\O'Neil", L"D:\\data"}), included);
    EXPECT_EQ((PathSet{L"C:\\Users\\O'Neil\\tmp", L"E:\\odd"}), excluded);

    PathIds includedIds{{L"stale", 1}}, excludedIds;
    ASSERT_EQ(0, db_->getPathInfo(includedIds, excludedIds));
    EXPECT_EQ((PathIds{{L"C:\\Users\\O'Neil", 101}, {L"D:\\data", 202}}), includedIds);
    // -1 is the column default and means that no file id has been recorded for the path.
    EXPECT_EQ((PathIds{{L"C:\\Users\\O'Neil\\tmp", -1}, {L"E:\\odd", 4}}), excludedIds);

    // Unlike the two overloads above, this one adds to the map and reports the stored type
    // unchanged, so 7 stays 7.
    PathTypes all{{L"Z:\\kept", 0}};
    unsigned maxLength = 99;
    ASSERT_EQ(0, db_->getPathInfo(all, maxLength));
    EXPECT_EQ((PathTypes{{L"C:\\Users\\O'Neil", 0},
                         {L"D:\\data", 0},
                         {L"C:\\Users\\O'Neil\\tmp", 1},
                         {L"E:\\odd", 7},
                         {L"Z:\\kept", 0}}),
              all);
    // The longest stored path has 19 characters. The 99 passed in is overwritten, not taken as a
    // lower bound.
    EXPECT_EQ(std::wstring(L"C:\\Users\\O'Neil\\tmp").size(), maxLength);

    // A moved selection follows its file id.
    ASSERT_EQ(0, db_->updatePathById(202, L"D:\\renamed data"));
    // included still holds D:\data from the earlier call; it must disappear, since the row itself
    // was renamed and not copied.
    ASSERT_EQ(0, db_->getPathInfo(included, excluded));
    EXPECT_EQ((PathSet{L"C:\\Users\\O'Neil", L"D:\\renamed data"}), included);

    ASSERT_EQ(0, db_->deleteAllPathInfo());
    EXPECT_TRUE(pathRows().empty());
}

TEST_F(TaskDbTest, NextSelectPathIsTheFirstIncludedPathAmongTheIds) {
    // C:\b is stored before C:\a, so an answer in order of insertion would be wrong in the first
    // case below.
    selectPaths({L"C:\\b", L"C:\\a", L"D:\\c"}, {L"C:\\a\\x"});
    const std::pair<std::wstring, int64_t> ids[] = {
        {L"C:\\b", 2}, {L"C:\\a", 1}, {L"D:\\c", 3}, {L"C:\\a\\x", 4}};
    for (const auto& id : ids) ASSERT_EQ(0, db_->updateIdByPath(id.first, id.second));

    struct Case {
        std::set<int64_t> ids;
        int result;
        std::wstring path;
        int64_t id;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 0, L"C:\\a", 1},
        {{2, 3}, 0, L"C:\\b", 2},
        {{3, 99}, 0, L"D:\\c", 3},
        {{4}, VAULTINE_DB_NOT_FOUND, L"untouched", 77},  // only an excluded row
        {{99}, VAULTINE_DB_NOT_FOUND, L"untouched", 77},
        {{}, VAULTINE_DB_NOT_FOUND, L"untouched", 77},
    };
    for (const Case& c : cases) {
        VaultineTaskBaseNode node;
        node.path = L"untouched";
        node.local_id = 77;
        // Filled in to show that a hit sets path and local_id and leaves size alone, and that a
        // miss changes none of the three.
        node.size = 5;
        EXPECT_EQ(c.result, db_->getNextSelectPath(c.ids, node));
        EXPECT_EQ(c.path, node.path);
        EXPECT_EQ(c.id, node.local_id);
        EXPECT_EQ(5, node.size);
    }
}

// The arguments are added included, added excluded, removed included, removed excluded. Deletions
// have to come first: local_path is the primary key, so adding C:\a\tmp while its excluded row is
// still there would fail.
TEST_F(TaskDbTest, SelectionChangeDeletesThenAddsInOneCall) {
    selectPaths({L"C:\\a", L"C:\\b"}, {L"C:\\a\\tmp"});
    ASSERT_EQ(0, db_->updateIdByPath(L"C:\\b", 5));
    // C:\a\tmp turns from excluded into included within one call.
    ASSERT_EQ(0,
              db_->updatePathInfo({L"C:\\a\\tmp"}, {L"C:\\b\\cache"}, {L"C:\\a"}, {L"C:\\a\\tmp"}));
    // C:\b is not part of the change and keeps id 5. C:\a\tmp is a new row, so its id starts again
    // at -1.
    const std::map<std::string, std::pair<int64_t, int>> expected = {
        {"C:\\a\\tmp", {-1, 0}}, {"C:\\b", {5, 0}}, {"C:\\b\\cache", {-1, 1}}};
    EXPECT_EQ(expected, pathRows());
}

TEST_F(TaskDbTest, FailedSelectionChangeLeavesTheStoredSelection) {
    selectPaths({L"C:\\a"}, {L"C:\\a\\tmp"});
    const auto before = pathRows();
    struct Case {
        const char* what;
        std::list<std::wstring> addedIncluded, addedExcluded;
        std::set<std::wstring> removedIncluded, removedExcluded;
    };
    // Each case breaks the primary key of the one table that holds both kinds of path. The first
    // three also carry a valid deletion, and the second and third a valid addition, so a call that
    // stopped at the error without rolling back would leave the table changed.
    const Case cases[] = {
        {"a path both included and excluded", {L"D:\\x"}, {L"D:\\x"}, {L"C:\\a"}, {}},
        {"an added path stored already", {L"D:\\y", L"C:\\a"}, {}, {}, {L"C:\\a\\tmp"}},
        {"an added path given twice", {L"D:\\z", L"D:\\z"}, {}, {L"C:\\a"}, {}},
        {"an included path stored as excluded", {L"C:\\a\\tmp"}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VAULTINE_DB_FAILED, db_->updatePathInfo(c.addedIncluded, c.addedExcluded,
                                                          c.removedIncluded, c.removedExcluded))
            << c.what;
        EXPECT_EQ(before, pathRows()) << c.what;
    }
    // The connection is usable again after the rollback.
    EXPECT_EQ(0, db_->updatePathInfo({L"D:\\x"}, {}, {}, {}));
}

// ---------------------------------------------------------------- threads

TEST_F(TaskDbTest, ThreadsSharingTheObjectLoseNoWrite) {
    VaultineTaskDbNode node;
    node.remote_id = 1;
    ASSERT_EQ(0, db_->addNode(node));
    ASSERT_EQ(0, db_->updateVolumeInfo({L"C:"}, {}));
    const int kThreads = 8;
    const int kRounds = 10;
    // Workers just count failures, and the checks run on the main thread after the join.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run. The rest is
        // shared by reference and outlives them thanks to the join below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                if (db_->addRunTime(1) != 0) ++failures;
                const std::wstring path =
                    L"C:\\t" + std::to_wstring(t) + L"\\" + std::to_wstring(i);
                if (db_->updatePathInfo({path}, {}, {}, {}) != 0) ++failures;
                VaultineTaskDbNode read;
                if (db_->getNode(read) != 0) ++failures;
                Volumes volumes;
                // No thread writes volumes, so each read must see exactly the one row for C:, even
                // while other threads are inside a transaction.
                if (db_->getVolumeInfo(volumes) != 0 || volumes.size() != 1) ++failures;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, failures.load());
    // 8 threads with 10 rounds each must add up to 80. If two threads read the same old value
    // before writing, one increment would vanish and the sum would fall short.
    EXPECT_EQ(kThreads * kRounds, scalar("SELECT cur_run_time FROM tb_vaultineTaskInfo"));
    EXPECT_EQ(size_t(kThreads * kRounds), pathRows().size());
}

}  // namespace
