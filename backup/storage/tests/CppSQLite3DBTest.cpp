/*
 * Runs the SQLite wrapper classes against real database files in temporary folders and pins what
 * callers may rely on: error codes and texts, NULL handling, who owns a statement, transactions,
 * timeouts and closing. The fixture opens a fresh file with a two-row table for its tests, and
 * failureOf turns an expected exception into a code and text that can be compared. Other tests
 * build their own connection, since they need a state the fixture has already passed, such as a
 * timeout set before open or a log hook. Two more check the SQL text buffer and the binary
 * encoding, which need no database.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "backup/storage/CppSQLite3Binary.h"
#include "backup/storage/CppSQLite3Buffer.h"
#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/CppSQLite3Exception.h"
#include "testing/TestEnvironment.h"

namespace {

// Tests count on the two rows made here: row 1 has all its values, and row 2 has NULL in both name
// and size. Members are destroyed in reverse order, so the connection goes before the folder that
// holds its file.
class SqliteLayer : public ::testing::Test {
protected:
    void SetUp() override {
        db_.open(dir_.file("layer.db").c_str());
        db_.execDML("create table t(id integer primary key, name text, size integer);");
        db_.execDML("insert into t values(1, 'a', 10);");
        db_.execDML("insert into t values(2, NULL, NULL);");
    }

    // The code and text of the exception that body throws.
    template <typename Body>
    static std::pair<int, std::string> failureOf(Body body) {
        try {
            body();
        } catch (const CppSQLite3Exception& e) {
            // The text is copied into a std::string because the exception, and the buffer it owns,
            // end with this handler.
            return {e.errorCode(), e.errorMessage()};
        }
        // A body that does not throw fails the test here, and the pair {0, ""} then lets the
        // caller's own comparisons run on.
        ADD_FAILURE() << "no exception";
        return {0, ""};
    }

    orvane::testing::TempDir dir_{"sqlite"};
    CppSQLite3DB db_;
};

TEST_F(SqliteLayer, DatabasesAreTheUsersAlone) {
    const std::string kept = dir_.file("kept.db");
    // This file exists with mode 0644 before it is opened, so the loop covers both a file that
    // open created and one whose wider permissions open has to narrow.
    orvane::testing::writeFile(kept, "");
    ::chmod(kept.c_str(), 0644);
    for (const std::string& path : {dir_.file("layer.db"), kept}) {
        CppSQLite3DB db;
        db.open(path.c_str());
        db.execDML("create table if not exists x(a);");
        struct stat st {};
        ASSERT_EQ(0, ::stat(path.c_str(), &st));
        // The mask drops the file type bits that st_mode also carries.
        EXPECT_EQ(0600u, st.st_mode & 0777) << path;
    }
}

TEST_F(SqliteLayer, FailuresCarryTheirCodeAndText) {
    struct Case {
        const char* label;
        std::function<void()> body;
        int code;
        const char* prefix;
    };
    CppSQLite3DB closed;
    // Codes 1 and 19 come from SQLite itself, while 1000 marks errors the wrapper raises on its
    // own, such as a bad field index or a connection that is not open.
    const Case cases[] = {
        {"constraint", [&] { db_.execDML("insert into t values(1, 'again', 0);"); }, 19,
         "SQLITE_CONSTRAINT[19]: "},
        {"syntax in query", [&] { db_.execQuery("selec * from t"); }, 1, "SQLITE_ERROR[1]: "},
        {"missing table", [&] { db_.execDML("delete from nowhere;"); }, 1,
         "SQLITE_ERROR[1]: no such table: nowhere"},
        {"no scalar row", [&] { db_.execScalar("select id from t where id = 99;"); }, 1000,
         "CPPSQLITE_ERROR[1000]: Invalid scalar query"},
        {"closed connection", [&] { closed.execDML("select 1;"); }, 1000,
         "CPPSQLITE_ERROR[1000]: Database not open"},
        {"closed query", [&] { closed.execQuery("select 1;"); }, 1000,
         "CPPSQLITE_ERROR[1000]: Database not open"},
        {"empty query text", [&] { db_.execQuery(" -- nothing\n"); }, 1000,
         "CPPSQLITE_ERROR[1000]: Empty SQL statement"},
        {"field index", [&] { db_.execQuery("select id from t;").getIntField(1); }, 1000,
         "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
        {"field name", [&] { db_.execQuery("select id from t;").getIntField("nope"); }, 1000,
         "CPPSQLITE_ERROR[1000]: Invalid field name requested"},
        {"empty query", [&] { CppSQLite3Query().eof(); }, 1000,
         "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"},
        {"empty table", [&] { CppSQLite3Table().numRows(); }, 1000,
         "CPPSQLITE_ERROR[1000]: Null Results pointer"},
        {"table row", [&] { db_.getTable("select * from t;").setRow(2); }, 1000,
         "CPPSQLITE_ERROR[1000]: Invalid row index requested"},
        {"parameter", [&] { db_.compileStatement("select ?1;").bind(":x", 1); }, 1000,
         "CPPSQLITE_ERROR[1000]: Parameter ':x' is not valid for this statement"},
    };
    for (const Case& c : cases) {
        const auto failure = failureOf(c.body);
        EXPECT_EQ(c.code, failure.first) << c.label;
        // find gives 0 only when the text starts with the prefix, so the wording SQLite adds after
        // it may vary.
        EXPECT_EQ(0u, failure.second.find(c.prefix)) << c.label << ": " << failure.second;
    }
}

TEST(SqliteException, CodeNames) {
    // The lookup takes the whole number: 2067 has 19 in its low byte (8 * 256 + 19) and still gets
    // no constraint name. 26 directly follows a known code and is unknown too.
    const std::pair<int, const char*> names[] = {
        {0, "SQLITE_OK"},          {5, "SQLITE_BUSY"},    {19, "SQLITE_CONSTRAINT"},
        {25, "SQLITE_RANGE"},      {26, "UNKNOWN_ERROR"}, {100, "SQLITE_ROW"},
        {101, "SQLITE_DONE"},      {1000, "CPPSQLITE_ERROR"}, {-1, "UNKNOWN_ERROR"},
        {2067, "UNKNOWN_ERROR"},
    };
    for (const auto& name : names) {
        EXPECT_STREQ(name.second, CppSQLite3Exception::errorCodeAsString(name.first)) << name.first;
    }
}

TEST(SqliteException, CopiesOwnTheirText) {
    CppSQLite3Exception original(5, "locked");
    CppSQLite3Exception copy(original);
    CppSQLite3Exception assigned(1, "other");
    assigned = original;
    EXPECT_STREQ("SQLITE_BUSY[5]: locked", copy.errorMessage());
    EXPECT_STREQ("SQLITE_BUSY[5]: locked", assigned.errorMessage());
    // Both sides are char pointers, so this compares addresses: the copy has a buffer of its own
    // and does not depend on the original staying alive.
    EXPECT_NE(copy.errorMessage(), original.errorMessage());
    // A null message is accepted and leaves just the prefix.
    EXPECT_STREQ("SQLITE_ERROR[1]: ", CppSQLite3Exception(1, nullptr).errorMessage());
}

TEST_F(SqliteLayer, NullColumnsGiveTheNullValue) {
    CppSQLite3Query query = db_.execQuery("select name, size from t where id = 2;");
    ASSERT_FALSE(query.eof());
    // 5 is SQLite's type code for NULL.
    EXPECT_EQ(5, query.fieldDataType(0));
    EXPECT_EQ(0, query.getInt64Field(1, 0));
    // The second argument is what a NULL column yields. An odd value such as -7 shows that the
    // result comes from the argument and not from a built-in zero.
    EXPECT_EQ(-7, query.getIntField(1, -7));
    EXPECT_STREQ("", query.getStringField(0, ""));
    EXPECT_EQ(42, db_.execScalar("select size from t where id = 2;", 42));
    // The same call on a column with a value ignores the 42.
    EXPECT_EQ(10, db_.execScalar("select size from t where id = 1;", 42));
}

TEST_F(SqliteLayer, QueryWalksRowsAndCopiesHandTheStatementOn) {
    CppSQLite3Query first = db_.execQuery("select id from t order by id;");
    // Copying moves the statement: second takes it over and first is left empty, so even eof
    // throws on it. Code that copies a query must go on with the copy.
    CppSQLite3Query second(first);
    EXPECT_THROW(first.eof(), CppSQLite3Exception);
    int sum = 0;
    for (; !second.eof(); second.nextRow()) {
        sum += second.getIntField(0);
    }
    EXPECT_EQ(3, sum);

    // sqlite3_step on a finished statement would run it again from the first row, so nextRow has
    // to stay put once the end is reached.
    second.nextRow();
    EXPECT_TRUE(second.eof()) << "a finished query does not start over";

    CppSQLite3Query assigned;
    assigned = db_.execQuery("select count(*) from t;");
    EXPECT_EQ(2, assigned.getIntField(0));
    // This assignment replaces a query that still stands on a row, so the target has to give up
    // its old statement before it takes the new one.
    assigned = db_.execQuery("select id from t where id > 5;");
    EXPECT_TRUE(assigned.eof());
}

TEST_F(SqliteLayer, TransactionsCommitAndRollBack) {
    // Outside a transaction the rollback reports SQLite's error code as its return value instead
    // of throwing, so cleanup code can call it without knowing whether a transaction is open.
    EXPECT_EQ(1, db_.rollbackTransaction()) << "nothing to roll back";
    db_.execDML("begin transaction;");
    EXPECT_FALSE(db_.IsAutoCommitOn());
    // execDML returns the number of rows changed, here both.
    EXPECT_EQ(2, db_.execDML("update t set size = 5;"));
    db_.rollbackTransaction();
    EXPECT_TRUE(db_.IsAutoCommitOn());
    EXPECT_EQ(10, db_.execScalar("select size from t where id = 1;"));

    db_.execDML("begin transaction;");
    db_.execDML("insert into t values(3, 'c', 1);");
    db_.execDML("commit transaction;");
    EXPECT_EQ(3, db_.execScalar("select count(*) from t;"));
    // An integer primary key is the rowid itself, so the inserted id 3 comes back.
    EXPECT_EQ(3, db_.lastRowId());
}

TEST_F(SqliteLayer, StatementsBindAndTablesHoldTheWholeResult) {
    CppSQLite3Statement insert = db_.compileStatement("insert into t values(?, :name, ?);");
    // Parameters count from 1, and a named one takes a number as well: the three here are 1, 2 and
    // 3, with :name as 2.
    insert.bind(1, 7);
    insert.bind(":name", "it's");
    // 2 to the power of 40 does not fit in 32 bits, so this needs the 64-bit overload.
    insert.bind(3, static_cast<int64_t>(1) << 40);
    EXPECT_EQ(1, insert.execDML());
    // A run leaves the statement ready for new values and keeps the old ones: parameter 3 is not
    // bound again, so row 8 gets the same size as row 7.
    insert.bind(1, 8);
    insert.bindNull(":name");
    EXPECT_EQ(1, insert.execDML());
    // Nothing was bound since the last run, so id 8 is inserted twice and breaks the primary key.
    EXPECT_THROW(insert.execDML(), CppSQLite3Exception) << "id 8 again";

    CppSQLite3Table table = db_.getTable("select id, name, size from t order by id;");
    ASSERT_EQ(4, table.numRows());
    ASSERT_EQ(3, table.numFields());
    EXPECT_STREQ("name", table.fieldName(1));
    // Rows count from 0. The ids in order are 1, 2, 7 and 8, so row 2 is id 7 and row 3 is id 8
    // with its NULL name.
    table.setRow(2);
    EXPECT_STREQ("it's", table.getStringField("name"));
    EXPECT_EQ(7, table.getIntField(0));
    table.setRow(3);
    EXPECT_TRUE(table.fieldIsNull("name"));
    EXPECT_STREQ("-", table.getStringField(1, "-"));

    CppSQLite3Table empty = db_.getTable("select id from t where id < 0;");
    EXPECT_EQ(0, empty.numRows());
    // An empty result is a valid table with 0 rows, but it has no current row, so reading a field
    // throws.
    EXPECT_THROW(empty.fieldValue(0), CppSQLite3Exception) << "no row to read";
}

TEST_F(SqliteLayer, CachedStatementsRunAgainAfterAQueryLeftHalfRead) {
    const char* const sql = "select id from t where id >= ? order by id;";
    CppSQLite3Statement& first = db_.cachedStatement(sql);
    first.bind(1, 0);
    {
        CppSQLite3Query rows = first.execQuery();
        ASSERT_FALSE(rows.eof());
        EXPECT_EQ(1, rows.getIntField(0));  // the second row is never read
    }
    CppSQLite3Statement& again = db_.cachedStatement(sql);
    // The same SQL text gives back the same object, so both references share one set of bindings
    // and one position.
    EXPECT_EQ(&first, &again);
    // SQLite refuses to bind to a statement that has been stepped and not reset. The half-read
    // query above must therefore have been reset by now, or this bind would fail.
    again.bind(1, 2);
    CppSQLite3Query rows = again.execQuery();
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(2, rows.getIntField(0));
    rows.finalize();
    // A write on the same connection and the close are not held up by it.
    EXPECT_EQ(1, db_.execDML("insert into t values(3, 'c', 0);"));
    // An open statement makes close fail, so close has to release the cached ones itself first.
    db_.close();
}

TEST_F(SqliteLayer, TableExistsQuotesTheName) {
    EXPECT_TRUE(db_.tableExists("t"));
    EXPECT_FALSE(db_.tableExists("u"));
    // Pasted in unescaped, the first quote would end the literal and the rest would make the
    // condition true for any table.
    EXPECT_FALSE(db_.tableExists("t' or '1'='1"));
}

TEST_F(SqliteLayer, BusyTimeoutIsOneMinuteAndCoversOtherConnections) {
    CppSQLite3DB other;
    other.open(dir_.file("layer.db").c_str());
    EXPECT_EQ(60000, other.execScalar("pragma busy_timeout;"));
    // Without the wait a second connection that meets the lock fails at once.
    db_.execDML("begin exclusive transaction;");
    // One thread drives both connections, so waiting could never see the lock released; it would
    // only delay the same failure by a minute.
    other.setBusyTimeout(0);
    const auto failure = failureOf([&] { other.execDML("insert into t values(9, 'x', 0);"); });
    EXPECT_EQ(5, failure.first);
    db_.execDML("commit transaction;");
    // The same insert works once the lock is gone, which also shows that the failed try left no
    // row 9 behind.
    EXPECT_EQ(1, other.execDML("insert into t values(9, 'x', 0);"));
}

TEST_F(SqliteLayer, CloseFailsWhileAStatementIsOpen) {
    // The query object keeps its statement open until it is finalized or destroyed, and that alone
    // blocks the close.
    CppSQLite3Query open = db_.execQuery("select id from t;");
    const auto failure = failureOf([&] { db_.close(); });
    // The refusal carries the wrapper's own code, and the connection stays usable, so a caller can
    // finalize the statement and close again.
    EXPECT_EQ(1000, failure.first);
    EXPECT_EQ("CPPSQLITE_ERROR[1000]: Unable to close database", failure.second);
    EXPECT_EQ(2, db_.execScalar("select count(*) from t;")) << "still open";
    open.finalize();
    db_.close();
    EXPECT_EQ(1000, failureOf([&] { db_.execDML("select 1;"); }).first);
    db_.open(dir_.file("layer.db").c_str());
    // Opening a connection that is already open is allowed and leaves it working.
    db_.open(dir_.file("layer.db").c_str());
    EXPECT_EQ(2, db_.execScalar("select count(*) from t;"));
}

TEST(SqliteOpen, FailureKeepsSqlitesHandle) {
    orvane::testing::TempDir dir("open");
    CppSQLite3DB db;
    try {
        // SQLite creates a missing file but not missing folders, so this open has to fail.
        db.open((dir.path() + "/missing/folder/x.db").c_str());
        FAIL() << "opened";
    } catch (const CppSQLite3Exception& e) {
        // 14 and its name come from SQLite, not from the wrapper's general code 1000.
        EXPECT_EQ(14, e.errorCode());
        EXPECT_EQ(0u, std::string(e.errorMessage()).find("SQLITE_CANTOPEN[14]: "));
    }
}

TEST(SqliteBuffer, FormatsWithSqlitePrintf) {
    CppSQLite3Buffer buffer;
    EXPECT_EQ(nullptr, static_cast<const char*>(buffer));
    // 1LL << 33 is 8589934592, too large for 32 bits, so a format that cut the number short would
    // show in the text.
    buffer.format("select * from t where id = %lld and name = '%s';", 1LL << 33, "x");
    EXPECT_STREQ("select * from t where id = 8589934592 and name = 'x';", buffer);
    buffer.clear();
    // clear returns the buffer to its initial state, where it converts to a null pointer and not
    // to an empty string.
    EXPECT_EQ(nullptr, static_cast<const char*>(buffer));
}

TEST(SqliteBinary, EncodingRoundTripsAndAvoidsZeroAndQuote) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all += static_cast<char>(i);
    }
    const std::string inputs[] = {std::string(), std::string("\0\x01'", 3), all,
                                  std::string(1000, '\0')};
    for (const std::string& input : inputs) {
        CppSQLite3Binary binary;
        binary.setBinary(reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size()));
        // This string ends at the first zero byte. If the encoding let one through, the text would
        // be cut short and the round trip below would fail.
        const std::string encoded(reinterpret_cast<const char*>(binary.getEncoded()));
        EXPECT_EQ(std::string::npos, encoded.find('\''));
        if (input.empty()) {
            // Even empty input yields one byte, the offset, so an encoded text is never empty.
            EXPECT_EQ("x", encoded);
        }
        CppSQLite3Binary decoder;
        decoder.setEncoded(reinterpret_cast<const unsigned char*>(encoded.c_str()));
        ASSERT_EQ(static_cast<int>(input.size()), decoder.getBinaryLength());
        EXPECT_EQ(0, std::memcmp(input.data(), decoder.getBinary(), input.size()));
    }
    // A pair code other than 1, 2 or 3, a pair cut off by the end, and a text without even
    // the offset byte.
    const std::string brokenTexts[] = {std::string("\x05" "a\x01\x09"), std::string("\x05" "a\x01"),
                                       std::string()};
    // The literals are split after \x05 because a hex escape takes every hex digit that follows:
    // "\x05a" would be the single byte 0x5a. The first text is offset 5, a plain "a", then a pair
    // opened by 1 whose code is 9.
    for (const std::string& text : brokenTexts) {
        CppSQLite3Binary broken;
        broken.setEncoded(reinterpret_cast<const unsigned char*>(text.c_str()));
        try {
            // setEncoded takes the text as it is; decoding, and so the error, comes with the first
            // getBinary.
            broken.getBinary();
            ADD_FAILURE() << "decoded a broken text of " << text.size() << " bytes";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(CPPSQLITE_ERROR, e.errorCode());
            EXPECT_NE(nullptr, std::strstr(e.errorMessage(), "Cannot decode binary"));
        }
    }
}

}  // namespace

TEST(SqliteOpen, BusyTimeoutSetBeforeOpenIsAppliedByOpen) {
    orvane::testing::TempDir dir("timeout");
    CppSQLite3DB db;
    // No connection exists yet, so the object has to remember the value and open has to apply it
    // in place of the one-minute default.
    db.setBusyTimeout(1234);
    db.open(dir.file("t.db").c_str());
    EXPECT_EQ(1234, db.execScalar("pragma busy_timeout;"));
}

// With a log hook, every commit reports the log's size and SQLite copies nothing back by
// itself; checkpointPassive copies it all while no reader holds it.
TEST(SqliteLog, AHookReplacesTheCopyAtCommitUntilACheckpointIsAsked) {
    orvane::testing::TempDir dir("wal");
    CppSQLite3DB db;
    db.open(dir.file("w.db").c_str());
    db.execDML("PRAGMA journal_mode=WAL;");
    std::vector<int> sizes;
    db.setLogHook([&](int pages) { sizes.push_back(pages); });
    db.execDML("CREATE TABLE t(a TEXT);");
    CppSQLite3Statement insert = db.compileStatement("INSERT INTO t VALUES(?1)");
    // With 4096-byte pages two rows of 3000 characters cannot share a page, so the row count gives
    // the least number of pages written.
    const std::string filler(3000, 'x');  // one page per row
    // 12 commits of 100 pages each.
    auto write1200Pages = [&] {
        for (int commit = 0; commit < 12; ++commit) {
            // The explicit transaction makes 100 inserts one commit, and so one call of the hook;
            // without it each insert would commit alone.
            db.beginTransaction();
            for (int row = 0; row < 100; ++row) {
                insert.bind(1, filler.c_str());
                insert.execDML();
            }
            db.commitTransaction();
        }
    };
    write1200Pages();
    // One report comes from CREATE TABLE and 12 from the loop; compiling and binding commit
    // nothing.
    ASSERT_EQ(13u, sizes.size());
    // A size below the one before it would mean that the log had been copied back and started
    // over.
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    EXPECT_GT(sizes.back(), 1200);  // past SQLite's 1,000 pages and never copied back

    // The pages in the log and those copied, as one more passive checkpoint reports them.
    auto logAndCopied = [&] {
        CppSQLite3Query q = db.execQuery("PRAGMA wal_checkpoint(PASSIVE);");
        return std::make_pair(q.getIntField(1), q.getIntField(2));
    };
    db.checkpointPassive();
    const std::pair<int, int> after = logAndCopied();
    // A passive checkpoint copies pages but does not shorten the log, so its length still equals
    // the last size reported.
    EXPECT_EQ(sizes.back(), after.first);
    EXPECT_EQ(after.first, after.second);

    // Without the hook, SQLite copies at commit again: the log starts over.
    db.setLogHook(nullptr);
    sizes.clear();
    write1200Pages();
    EXPECT_TRUE(sizes.empty());
    // Another 1,200 pages appended to the old log would take it past 2,400. A smaller count shows
    // that a commit copied the log back and a later one wrote from its start.
    EXPECT_LT(logAndCopied().first, 1200);
}
