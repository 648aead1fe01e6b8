// The transfer tables over a cloud database written by an earlier release, and which
// waiting items a claim takes, in which order.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/TaskTable.h"
#include "testing/TestEnvironment.h"

namespace tomrel::cloud {
namespace {

// Writes the older table with plain SQLite, then lets CloudStore::open bring it up to date. The
// row must survive with its progress and temp path, and the added source columns must be usable
// for reading and writing.
TEST(TaskTableTest, AnItemTableOfAnEarlierReleaseGainsTheSourceColumnsAndKeepsItsRows) {
    orvane::testing::TempDir dir("cloud");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open((dir.path() + "/cloud.db").c_str(), &db));
        // The table has no columns for the source's size and time. The row belongs to account 7,
        // the account the TaskTable below is made for.
        const char* earlier =
            "CREATE TABLE trans_items (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " account_id INTEGER NOT NULL, task_group TEXT NOT NULL, local_path TEXT,"
            " node_id INTEGER, remote_parent INTEGER, name TEXT, file_type INTEGER, size INTEGER,"
            " transed INTEGER, status INTEGER, error_code INTEGER, temp_path TEXT, blob_id INTEGER);"
            "INSERT INTO trans_items (account_id, task_group, local_path, size, transed, status,"
            " temp_path, blob_id) VALUES (7, 'g', 'C:\\a.bin', 100, 40, 2, '/tmp/part', 9);";
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, earlier, nullptr, nullptr, nullptr));
        // The plain connection is closed before the store opens the same file.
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
    // Read into a fresh row, so the values come from the database and not from the item just
    // written.
    ItemRow again;
    ASSERT_EQ(kOk, table.getItem(item.id, again));
    EXPECT_EQ(100, again.sourceSize);
    EXPECT_EQ(1234, again.sourceTime);
}

// addTask stores one task with items in given states, and claim takes waiting items for account 1.
class TaskClaimTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTaskSchema();
        int result = -1;
        store_ = CloudStore::open(dir_.path(), result);
        ASSERT_EQ(kOk, result);
    }

    // Items are named after their group and position, "first\0", "first\1" and so on, so a claimed
    // path tells which item was taken. The lock ends with the function, before claim starts its
    // transaction.
    void addTask(const std::wstring& group, int32_t status, bool expanded,
                 const std::vector<int32_t>& itemStatuses, int64_t account = 1) {
        CloudStore::Lock lock(*store_);
        TaskTable table(lock.db(), account);
        TaskRow task;
        task.node.group = group;
        task.node.status = status;
        task.expanded = expanded;
        ASSERT_EQ(kOk, table.insertTask(task));
        for (size_t i = 0; i < itemStatuses.size(); ++i) {
            ItemRow item;
            item.group = group;
            item.localPath = group + L"\\" + std::to_wstring(i);
            item.status = itemStatuses[i];
            ASSERT_EQ(kOk, table.insertItem(item));
        }
    }

    // Choosing the items and marking them as running happen in one transaction. Paths are
    // appended, so the caller clears the vector between batches. Groups in listing may be claimed
    // although their task isn't marked as expanded yet.
    int claim(int64_t limit, std::vector<std::wstring>& paths,
              const std::set<std::wstring>& listing = {}) {
        std::vector<ItemRow> rows;
        int result = store_->transaction(
            [&](sqlite3* db) { return TaskTable(db, 1).claimItems(limit, listing, rows); });
        for (const ItemRow& row : rows) {
            EXPECT_EQ(kStatusRunning, row.status);
            paths.push_back(row.localPath);
        }
        return result;
    }

    orvane::testing::TempDir dir_{"tasks"};
    std::shared_ptr<CloudStore> store_;
};

// The first claim of three takes items 0 and 2 of "first" (1 is done), then goes on to "running",
// where item 0 has failed and item 1 is next. Passed over are the task not yet expanded, the
// paused one and the one of account 2.
TEST_F(TaskClaimTest, ClaimsTakeTheOldestRunnableTasksItemsInOrder) {
    addTask(L"first", kStatusWaiting, true, {kStatusWaiting, kStatusDone, kStatusWaiting});
    addTask(L"unlisted", kStatusWaiting, false, {kStatusWaiting});
    addTask(L"paused", kStatusPaused, true, {kStatusWaiting});
    addTask(L"other-account", kStatusWaiting, true, {kStatusWaiting}, 2);
    addTask(L"running", kStatusRunning, true, {kStatusFailed, kStatusWaiting, kStatusWaiting});

    std::vector<std::wstring> paths;
    ASSERT_EQ(kOk, claim(3, paths));
    EXPECT_EQ((std::vector<std::wstring>{L"first\\0", L"first\\2", L"running\\1"}), paths);
    paths.clear();
    // Claimed items are running now: the next batch goes on after them.
    ASSERT_EQ(kOk, claim(3, paths));
    EXPECT_EQ(std::vector<std::wstring>{L"running\\2"}, paths);
    paths.clear();
    EXPECT_EQ(kNoSuchRow, claim(3, paths));
    EXPECT_TRUE(paths.empty());
    // A task whose items are still being listed gives those listed so far.
    ASSERT_EQ(kOk, claim(3, paths, {L"unlisted", L"paused"}));
    EXPECT_EQ(std::vector<std::wstring>{L"unlisted\\0"}, paths);

    CloudStore::Lock lock(*store_);
    int64_t running = 0;
    TaskTable(lock.db(), 1).countItems(L"first", kStatusRunning, running);
    // Items 0 and 2 are stored as running; item 1 is still done and isn't counted.
    EXPECT_EQ(2, running);
}

}  // namespace
}  // namespace tomrel::cloud
