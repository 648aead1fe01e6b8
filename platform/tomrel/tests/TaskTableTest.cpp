// The transfer tables over a cloud database written by an earlier release.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/TaskTable.h"
#include "testing/TestEnvironment.h"

namespace tomrel::cloud {
namespace {

TEST(TaskTableTest, AnItemTableOfAnEarlierReleaseGainsTheSourceColumnsAndKeepsItsRows) {
    orvane::testing::TempDir dir("cloud");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open((dir.path() + "/cloud.db").c_str(), &db));
        const char* earlier =
            "CREATE TABLE trans_items (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " account_id INTEGER NOT NULL, task_group TEXT NOT NULL, local_path TEXT,"
            " node_id INTEGER, remote_parent INTEGER, name TEXT, file_type INTEGER, size INTEGER,"
            " transed INTEGER, status INTEGER, error_code INTEGER, temp_path TEXT, blob_id INTEGER);"
            "INSERT INTO trans_items (account_id, task_group, local_path, size, transed, status,"
            " temp_path, blob_id) VALUES (7, 'g', 'C:\\a.bin', 100, 40, 2, '/tmp/part', 9);";
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, earlier, nullptr, nullptr, nullptr));
        sqlite3_close(db);
    }
    int result = 0;
    std::shared_ptr<CloudStore> store = CloudStore::open(dir.path(), result);
    ASSERT_EQ(kOk, result);
    CloudStore::Lock lock(*store);
    TaskTable table(lock.db(), 7);
    ItemRow item;
    ASSERT_EQ(kOk, table.findItem(L"g", L"C:\\a.bin", item));
    EXPECT_EQ(40, item.transed);
    EXPECT_EQ("/tmp/part", item.tempPath);
    // Unknown: a partial copy of an earlier release starts over rather than being trusted.
    EXPECT_EQ(-1, item.sourceSize);
    EXPECT_EQ(-1, item.sourceTime);
    item.sourceSize = 100;
    item.sourceTime = 1234;
    ASSERT_EQ(kOk, table.updateItem(item));
    ItemRow again;
    ASSERT_EQ(kOk, table.getItem(item.id, again));
    EXPECT_EQ(100, again.sourceSize);
    EXPECT_EQ(1234, again.sourceTime);
}

}  // namespace
}  // namespace tomrel::cloud
