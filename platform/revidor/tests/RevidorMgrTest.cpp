#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/revidor/RevidorMgr.h"
#include "testing/TestEnvironment.h"

using orvane::testing::sandboxDir;
using orvane::testing::writeFile;

namespace {

// Drive C: is the sandbox's home folder.
std::string hostPath(const std::string& name) { return sandboxDir() + "/home/" + name; }

class Db {
public:
    explicit Db(const std::string& name) { sqlite3_open(hostPath(name).c_str(), &db_); }
    ~Db() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr)) << sql;
    }
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        std::string value = "<none>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            value = text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        sqlite3_finalize(st);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

SchemaPlan tasksPlan(const std::string& lastStatement = "CREATE INDEX t_name ON t(name)") {
    SchemaPlan plan;
    plan.databasePath = L"C:\\tasks.db";
    plan.steps = {{1, {"CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)"}},
                  {2, {"ALTER TABLE t ADD COLUMN size INTEGER DEFAULT 7"}},
                  {3, {lastStatement}}};
    return plan;
}

class RevidorMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Db db("tasks.db");
        db.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT)");
        db.exec("INSERT INTO t(name) VALUES ('a'), ('b')");
        db.exec("PRAGMA user_version = 1");
    }
    void TearDown() override {
        RevidorMgr::release();
        RevidorMgr::clearSchemas();
    }
    RevidorMgr* mgr() { return RevidorMgr::getInstance(nullptr); }
};

TEST_F(RevidorMgrTest, OldDatabaseIsUpgradedStepByStepKeepingItsRows) {
    RevidorMgr::addSchema(tasksPlan());
    EXPECT_TRUE(mgr()->check());
    EXPECT_TRUE(mgr()->upgrade());
    EXPECT_FALSE(mgr()->check());

    Db db("tasks.db");
    EXPECT_EQ("3", db.scalar("PRAGMA user_version"));
    EXPECT_EQ("2", db.scalar("SELECT count(*) FROM t"));
    EXPECT_EQ("7", db.scalar("SELECT size FROM t WHERE name = 'b'"));
    EXPECT_EQ("t_name", db.scalar("SELECT name FROM sqlite_master WHERE type = 'index'"));
}

TEST_F(RevidorMgrTest, FailedStepRollsTheWholeUpgradeBack) {
    RevidorMgr::addSchema(tasksPlan("CREATE INDEX broken ON missing_table(x)"));
    EXPECT_FALSE(mgr()->upgrade());
    EXPECT_TRUE(mgr()->check());

    Db db("tasks.db");
    EXPECT_EQ("1", db.scalar("PRAGMA user_version"));
    EXPECT_EQ("2", db.scalar("SELECT count(*) FROM t"));
    EXPECT_EQ("<none>", db.scalar("SELECT size FROM t"));
}

TEST_F(RevidorMgrTest, MissingNewerAndForeignFilesAreLeftAlone) {
    SchemaPlan missing = tasksPlan();
    missing.databasePath = L"C:\\absent.db";
    writeFile(hostPath("notes.db"), "this is not a database file, only text that is long enough");
    SchemaPlan foreign = tasksPlan();
    foreign.databasePath = L"C:\\notes.db";
    SchemaPlan older = tasksPlan();
    older.steps.resize(1);  // the file is already at the last version this plan knows
    for (const SchemaPlan& plan : {missing, foreign, older}) {
        RevidorMgr::clearSchemas();
        RevidorMgr::addSchema(plan);
        EXPECT_FALSE(mgr()->check());
        EXPECT_TRUE(mgr()->upgrade());
    }
    EXPECT_EQ("1", Db("tasks.db").scalar("PRAGMA user_version"));
    EXPECT_FALSE(orvane::testing::fileExists(hostPath("absent.db")));
}

TEST_F(RevidorMgrTest, NothingRegisteredNeedsNothingAndReleaseMakesAFreshManager) {
    EXPECT_FALSE(mgr()->check());
    EXPECT_TRUE(mgr()->upgrade());
    RevidorMgr::addSchema(tasksPlan());
    RevidorMgr::addSchema(tasksPlan());  // same path: replaced, not doubled
    RevidorMgr::release();
    EXPECT_TRUE(mgr()->check());
    EXPECT_TRUE(mgr()->upgrade());
}

}  // namespace
