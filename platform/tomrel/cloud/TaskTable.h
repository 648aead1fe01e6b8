#pragma once
// The transfer manager's tables in the cloud database. Every call runs under the caller's
// CloudStore::Lock (the db handle comes from it) and only ever binds values. Rows belong to
// one account; no call reaches another account's rows.
//
// Schema (created with the cloud database, IF NOT EXISTS):
//   trans_tasks   (seq INTEGER PRIMARY KEY AUTOINCREMENT, account_id INTEGER NOT NULL,
//                  task_group TEXT NOT NULL, source TEXT, parent TEXT, name TEXT,
//                  type INTEGER, file_type INTEGER, user_id INTEGER, user_type INTEGER,
//                  user_name TEXT, size INTEGER, status INTEGER, status_ex INTEGER,
//                  priority INTEGER, transed_size INTEGER, error_code INTEGER,
//                  context_id INTEGER,       -- the cloud space of the transfer
//                  expanded INTEGER,         -- 1 once the task's items are listed
//                  UNIQUE(account_id, task_group))
//   trans_items   (id INTEGER PRIMARY KEY AUTOINCREMENT, account_id INTEGER NOT NULL,
//                  task_group TEXT NOT NULL,
//                  local_path TEXT,          -- upload: the source file; download: the target
//                  node_id INTEGER,          -- download: the source node; upload: the result
//                  remote_parent INTEGER,    -- upload: the target folder; download: -1
//                  name TEXT, file_type INTEGER, size INTEGER, transed INTEGER,
//                  status INTEGER, error_code INTEGER,
//                  temp_path TEXT,           -- partial content kept across pause and restart
//                  blob_id INTEGER,          -- upload: the content-store id being written
//                  source_size INTEGER,      -- upload: the source's size and modification
//                  source_time INTEGER)      --   time (FILETIME) when its partial content
//                                            --   began; -1 when unknown. Added to older
//                                            --   tables on open.
//   trans_complete(seq INTEGER PRIMARY KEY AUTOINCREMENT, account_id INTEGER NOT NULL,
//                  task_group TEXT NOT NULL, source TEXT, parent TEXT, name TEXT,
//                  type INTEGER, file_type INTEGER, user_id INTEGER, user_type INTEGER,
//                  user_name TEXT, size INTEGER, complete_time INTEGER,
//                  UNIQUE(account_id, task_group))
// Statuses: 1 waiting, 2 running, 4 done, 8 paused, 16 failed. A group's finished item stays
// done until its receiver confirms that it stored the result.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/TransferRecords.h"
#include "platform/tomrel/AsyncTaskMgr.h"

struct sqlite3;

namespace tomrel::cloud {

enum TransferStatus : int32_t {
    kStatusWaiting = 1,
    kStatusRunning = 2,
    kStatusDone = 4,
    kStatusPaused = 8,
    kStatusFailed = 16,
};

struct TaskRow {
    st_AsyncTransTaskNode node;
    int64_t contextId = -1;
    bool expanded = false;
    int64_t seq = 0;
};

struct ItemRow {
    int64_t id = -1;
    std::wstring group;
    std::wstring localPath;
    int64_t nodeId = -1;
    int64_t remoteParent = -1;
    std::wstring name;
    int32_t fileType = 1;
    int64_t size = 0;
    int64_t transed = 0;
    int32_t status = kStatusWaiting;
    int32_t errorCode = 0;
    std::string tempPath;
    int64_t blobId = -1;
    int64_t sourceSize = -1;
    int64_t sourceTime = -1;
};

class TaskTable {
public:
    TaskTable(sqlite3* db, int64_t accountId) : db_(db), account_(accountId) {}

    // Tasks. insertTask: kExists when the group is taken.
    int insertTask(TaskRow& row);
    int getTask(const std::wstring& group, TaskRow& row);
    // Unfinished tasks whose type shares a bit with typeMask, oldest first.
    int listTasks(int32_t typeMask, int64_t offset, int64_t limit, std::vector<TaskRow>& rows);
    int countTasks(int32_t typeMask, int64_t& count);
    // Every task in `from` becomes `to`.
    int resetAllTasks(int32_t from, int32_t to);
    int setTaskStatus(const std::wstring& group, int32_t status, int32_t errorCode);
    int setTaskProgress(const std::wstring& group, int64_t transed, int64_t size);
    int setTaskExpanded(const std::wstring& group, int64_t size);
    // Tasks waiting for their items to be listed, oldest first.
    int unexpandedTasks(int64_t limit, std::vector<TaskRow>& rows);
    // Removes the task with its items; kNoSuchRow when it was not there.
    int deleteTask(const std::wstring& group);

    // Items.
    int insertItem(ItemRow& row);
    int getItem(int64_t id, ItemRow& row);
    int findItem(const std::wstring& group, const std::wstring& localPath, ItemRow& row);
    int updateItem(const ItemRow& row);
    int deleteItem(int64_t id);
    // Removes the item when it is in the group and done; kNoSuchRow otherwise.
    int deleteDoneItem(const std::wstring& group, int64_t id);
    // Up to `limit` of the oldest waiting items of tasks that are waiting or running and
    // either expanded or in `listing` (tasks whose items are being listed: those listed so
    // far may run), oldest task first, then by id; marked running and appended to rows;
    // kNoSuchRow when there is none. Each row passes `prepare` (when given) before it is
    // stored, in the same write; a non-zero answer of it is returned. Run it inside a
    // transaction.
    int claimItems(int64_t limit, const std::set<std::wstring>& listing, std::vector<ItemRow>& rows,
                   const std::function<int(ItemRow&)>& prepare = nullptr);
    int countItems(const std::wstring& group, int32_t status, int64_t& count);
    int listItems(const std::wstring& group, int32_t status, int64_t offset, int64_t limit,
                  std::vector<ItemRow>& rows);
    int setItemsStatus(const std::wstring& group, int32_t from, int32_t to);
    // Every item (all tasks) in `from` becomes `to`.
    int resetAllItems(int32_t from, int32_t to);
    int sumItems(const std::wstring& group, int64_t& size, int64_t& transed);

    // Completed tasks, newest first.
    int putComplete(const st_AsyncTransCompleteNode& node);
    int getComplete(const std::wstring& group, st_AsyncTransCompleteNode& node);
    int listComplete(int64_t offset, int64_t limit, std::vector<st_AsyncTransCompleteNode>& rows);
    int deleteComplete(const std::wstring& group);
    int clearComplete();

private:
    sqlite3* db_;
    int64_t account_;
};

// Registers the tables with the cloud's schema; called before the cloud is first opened.
void registerTaskSchema();

}  // namespace tomrel::cloud
