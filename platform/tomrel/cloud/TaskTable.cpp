/*
 * Keeps the transfer queue of one account in three tables: tasks, the items (files) of each task,
 * and completed tasks. A task is inserted first, gets its items and is marked expanded;
 * claimItems() then hands out items and marks them running, and the counting and summing methods
 * report on them. Rows are tied together by the task_group text alone, and each TaskTable query is
 * limited to account_. The methods open no transaction of their own, so a caller that needs
 * several writes to stand or fall together has to provide one.
 */
#include "platform/tomrel/cloud/TaskTable.h"

#include <sqlite3.h>

#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/SqlStatement.h"

namespace tomrel::cloud {
namespace {

// IF NOT EXISTS lets this run on a database that already has the tables, but it leaves an existing
// table as it is, so a column added here must also be listed in kAddedItemColumns.
// UNIQUE(account_id, task_group) allows one task and one completed entry per group; putComplete()
// relies on it to replace the older entry. No foreign key links items to their task.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS trans_tasks (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account_id INTEGER NOT NULL, task_group TEXT NOT NULL, source TEXT, parent TEXT,"
    " name TEXT, type INTEGER, file_type INTEGER, user_id INTEGER, user_type INTEGER,"
    " user_name TEXT, size INTEGER, status INTEGER, status_ex INTEGER, priority INTEGER,"
    " transed_size INTEGER, error_code INTEGER, context_id INTEGER, expanded INTEGER,"
    " UNIQUE(account_id, task_group));"
    "CREATE TABLE IF NOT EXISTS trans_items (id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account_id INTEGER NOT NULL, task_group TEXT NOT NULL, local_path TEXT,"
    " node_id INTEGER, remote_parent INTEGER, name TEXT, file_type INTEGER, size INTEGER,"
    " transed INTEGER, status INTEGER, error_code INTEGER, temp_path TEXT, blob_id INTEGER,"
    " source_size INTEGER DEFAULT -1, source_time INTEGER DEFAULT -1);"
    "CREATE INDEX IF NOT EXISTS trans_items_group ON trans_items(account_id, task_group,"
    " status);"
    "CREATE INDEX IF NOT EXISTS trans_items_path ON trans_items(account_id, task_group,"
    " local_path);"
    "CREATE TABLE IF NOT EXISTS trans_complete (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " account_id INTEGER NOT NULL, task_group TEXT NOT NULL, source TEXT, parent TEXT,"
    " name TEXT, type INTEGER, file_type INTEGER, user_id INTEGER, user_type INTEGER,"
    " user_name TEXT, size INTEGER, complete_time INTEGER,"
    " UNIQUE(account_id, task_group));";

// The order is a contract with readTask(), which reads by position: the first ten go through
// readTaskHead(), status is column 10 and seq is column 17. Add new columns at the end and read
// them there.
const char* const kTaskColumns =
    "task_group, source, parent, name, type, file_type, user_id, user_type, user_name, size,"
    " status, status_ex, priority, transed_size, error_code, context_id, expanded, seq";

// readItem() reads these by position, from id at 0 to source_time at 14, so both must change
// together.
const char* const kItemColumns =
    "id, task_group, local_path, node_id, remote_parent, name, file_type, size, transed,"
    " status, error_code, temp_path, blob_id, source_size, source_time";

// Columns added after the first release, each with its declaration.
const char* const kAddedItemColumns[][2] = {
    {"source_size", "INTEGER DEFAULT -1"},
    {"source_time", "INTEGER DEFAULT -1"},
};

// SQLite has no "add column if missing", so each column is looked up first and added only when the
// count is 0. Running this again therefore changes nothing. Rows that exist when a column is added
// read as its default, -1.
int addMissingItemColumns(sqlite3* db) {
    for (const auto& column : kAddedItemColumns) {
        SqlStatement probe(db, "SELECT COUNT(*) FROM pragma_table_info('trans_items') WHERE name = ?");
        probe.bind(1, std::string(column[0]));
        if (!probe.step()) {
            return kDatabaseError;
        }
        if (probe.int64At(0) > 0) {
            continue;
        }
        // Names and declarations are the constants above, never outside text.
        const std::string alter =
            std::string("ALTER TABLE trans_items ADD COLUMN ") + column[0] + " " + column[1];
        // Column names and types cannot be bound as parameters, which is why this text is put
        // together and run directly.
        if (sqlite3_exec(db, alter.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            return kDatabaseError;
        }
    }
    return kOk;
}

// Starts with the same ten columns as kTaskColumns, so that readTaskHead() fits both;
// complete_time follows at position 10.
const char* const kCompleteColumns =
    "task_group, source, parent, name, type, file_type, user_id, user_type, user_name, size,"
    " complete_time";

// Gives the same text on every call with the same parts, so the statement cache can find the
// compiled statement again.
std::string sql(const char* head, const char* columns, const char* tail) {
    return std::string(head) + columns + tail;
}

// The ten leading columns that a task and a completed task have in common.
template <typename Node>
void readTaskHead(const SqlStatement& s, Node& n) {
    // Relies on both column lists starting with these ten in this order; a column inserted among
    // them would shift every later index.
    n.group = s.wideAt(0);
    n.source = s.wideAt(1);
    n.parent = s.wideAt(2);
    n.name = s.wideAt(3);
    n.type = s.intAt(4);
    n.fileType = s.intAt(5);
    n.userId = s.int64At(6);
    n.userType = s.intAt(7);
    n.userName = s.wideAt(8);
    n.size = s.int64At(9);
}

// Binds the same ten as parameters 2 to 11.
template <typename Node>
void bindTaskHead(SqlStatement& s, const Node& n) {
    // Parameter 1 is left to the caller for the account id, and the caller's own values go on from
    // 12: the status in insertTask(), the completion time in putComplete().
    s.bind(2, n.group).bind(3, n.source).bind(4, n.parent).bind(5, n.name);
    s.bind(6, n.type).bind(7, n.fileType).bind(8, n.userId).bind(9, n.userType);
    s.bind(10, n.userName).bind(11, n.size);
}

void readTask(const SqlStatement& s, TaskRow& row) {
    st_AsyncTransTaskNode& n = row.node;
    readTaskHead(s, n);
    n.status = s.intAt(10);
    n.statusEx = s.intAt(11);
    n.priority = s.intAt(12);
    n.transedSize = s.int64At(13);
    n.errorCode = s.intAt(14);
    row.contextId = s.int64At(15);
    row.expanded = s.intAt(16) != 0;
    row.seq = s.int64At(17);
}

void readItem(const SqlStatement& s, ItemRow& row) {
    row.id = s.int64At(0);
    row.group = s.wideAt(1);
    row.localPath = s.wideAt(2);
    row.nodeId = s.int64At(3);
    row.remoteParent = s.int64At(4);
    row.name = s.wideAt(5);
    row.fileType = s.intAt(6);
    row.size = s.int64At(7);
    row.transed = s.int64At(8);
    row.status = s.intAt(9);
    row.errorCode = s.intAt(10);
    row.tempPath = s.textAt(11);
    row.blobId = s.int64At(12);
    // A NULL would read as 0, which could pass for a real size or time, so it is turned into -1,
    // the same value as the column default.
    row.sourceSize = s.isNullAt(13) ? -1 : s.int64At(13);
    row.sourceTime = s.isNullAt(14) ? -1 : s.int64At(14);
}

void readComplete(const SqlStatement& s, st_AsyncTransCompleteNode& n) {
    readTaskHead(s, n);
    n.completeTime = s.int64At(10);
}

// SQLite takes a negative LIMIT as "no limit".
int64_t sqlLimit(int64_t limit) { return limit < 0 ? -1 : limit; }

// Binds the five status bits of `mask` from `first` on; an absent bit binds -1.
void bindStatuses(SqlStatement& s, int first, int32_t mask) {
    // The list has a fixed length so that the SQL text, with its five placeholders, is the same
    // for every mask and its compiled form can be reused.
    const int32_t bits[] = {kStatusWaiting, kStatusRunning, kStatusDone, kStatusPaused,
                            kStatusFailed};
    for (int i = 0; i < 5; ++i) {
        // For the mask kStatusWaiting | kStatusDone this binds those two values and -1 three
        // times, so the IN list matches just the two.
        s.bind(first + i, (mask & bits[i]) != 0 ? bits[i] : -1);
    }
}

int stepDone(SqlStatement& s) { return s.exec(); }

// Must directly follow the write, because sqlite3_changes() speaks of the latest finished INSERT,
// UPDATE or DELETE on the connection. A failed write is returned first, since the count would then
// belong to an earlier statement. Rows count as changed when the WHERE matches them, even if the
// new values equal the old ones.
int changedOrMissing(sqlite3* db, int result) {
    if (result != kOk) {
        return result;
    }
    return sqlite3_changes(db) > 0 ? kOk : kNoSuchRow;
}

}  // namespace

void registerTaskSchema() {
    // A static local is initialised once, even with several threads calling, so the schema is
    // registered a single time however often this function runs.
    static const bool registered = [] {
        CloudStore::registerSchema("transfers", [](sqlite3* db) {
            // Tables come first: the column check that follows looks into trans_items and may
            // alter it.
            if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
                return kDatabaseError;
            }
            return addMissingItemColumns(db);
        });
        return true;
    }();
    (void)registered;
}

// The tables exist in every cloud this library opens.
static const bool kSchemaRegistered = (registerTaskSchema(), true);

// Looks the group up first so that a duplicate is reported as kExists and not as a database error
// from the UNIQUE constraint. The caller's row.seq is not used as input; it is filled in after the
// insert.
int TaskTable::insertTask(TaskRow& row) {
    TaskRow existing;
    if (getTask(row.node.group, existing) == kOk) {
        return kExists;
    }
    const st_AsyncTransTaskNode& n = row.node;
    SqlStatement s(db_,
                   "INSERT INTO trans_tasks (account_id, task_group, source, parent, name, type,"
                   " file_type, user_id, user_type, user_name, size, status, status_ex, priority,"
                   " transed_size, error_code, context_id, expanded)"
                   " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    s.bind(1, account_);
    bindTaskHead(s, n);
    s.bind(12, n.status).bind(13, n.statusEx);
    s.bind(14, n.priority).bind(15, n.transedSize).bind(16, n.errorCode);
    s.bind(17, row.contextId).bind(18, row.expanded ? 1 : 0);
    int result = stepDone(s);
    if (result == kOk) {
        // seq is the INTEGER PRIMARY KEY and thus the rowid. It is read right away, before another
        // insert on this connection can replace the value.
        row.seq = sqlite3_last_insert_rowid(db_);
    }
    return result;
}

int TaskTable::getTask(const std::wstring& group, TaskRow& row) {
    std::string text =
        sql("SELECT ", kTaskColumns, " FROM trans_tasks WHERE account_id = ? AND task_group = ?");
    SqlStatement s(db_, text.c_str());
    s.bind(1, account_).bind(2, group);
    if (!s.step()) {
        // step() is false both when nothing matched and when reading failed; only SQLITE_DONE
        // means that there is no such task. In both cases row is left untouched.
        return s.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
    }
    readTask(s, row);
    return kOk;
}

// Appends the tasks whose type shares a bit with typeMask, oldest first, leaving out those with
// status 4. With types 1 and 2 stored, mask 3 lists both, mask 2 only the second, and mask 0
// nothing. A negative limit lists all from offset on.
int TaskTable::listTasks(int32_t typeMask, int64_t offset, int64_t limit,
                         std::vector<TaskRow>& rows) {
    std::string text = sql("SELECT ", kTaskColumns,
                           " FROM trans_tasks WHERE account_id = ? AND (type & ?) != 0"
                           " AND status != 4 ORDER BY seq LIMIT ? OFFSET ?");
    SqlStatement s(db_, text.c_str());
    s.bind(1, account_).bind(2, typeMask).bind(3, sqlLimit(limit)).bind(4, offset);
    return readRows(s, rows, readTask);
}

// Uses the same filter as listTasks(), so the count is the length of that list without limit and
// offset. Keep the two conditions alike.
int TaskTable::countTasks(int32_t typeMask, int64_t& count) {
    SqlStatement s(db_,
                   "SELECT COUNT(*) FROM trans_tasks WHERE account_id = ? AND (type & ?) != 0"
                   " AND status != 4");
    s.bind(1, account_).bind(2, typeMask);
    // COUNT gives a row even when nothing matches, so a missing row can only be a failure.
    if (!s.step()) {
        return kDatabaseError;
    }
    count = s.int64At(0);
    return kOk;
}

// Moves every task of the account from one status to another and keeps the error codes. Having no
// task in that status is still a success.
int TaskTable::resetAllTasks(int32_t from, int32_t to) {
    SqlStatement s(db_, "UPDATE trans_tasks SET status = ? WHERE account_id = ? AND status = ?");
    s.bind(1, to).bind(2, account_).bind(3, from);
    return stepDone(s);
}

// The error code is overwritten along with the status, so pass the old code again if it should be
// kept.
int TaskTable::setTaskStatus(const std::wstring& group, int32_t status, int32_t errorCode) {
    SqlStatement s(db_,
                   "UPDATE trans_tasks SET status = ?, error_code = ?"
                   " WHERE account_id = ? AND task_group = ?");
    s.bind(1, status).bind(2, errorCode).bind(3, account_).bind(4, group);
    return changedOrMissing(db_, stepDone(s));
}

int TaskTable::setTaskProgress(const std::wstring& group, int64_t transed, int64_t size) {
    SqlStatement s(db_,
                   "UPDATE trans_tasks SET transed_size = ?, size = ?"
                   " WHERE account_id = ? AND task_group = ?");
    s.bind(1, transed).bind(2, size).bind(3, account_).bind(4, group);
    return changedOrMissing(db_, stepDone(s));
}

// The flag and the total size are written in one UPDATE, so a task never appears as expanded with
// its earlier size. From then on claimItems() takes items of this task without needing it in its
// listing set.
int TaskTable::setTaskExpanded(const std::wstring& group, int64_t size) {
    SqlStatement s(db_,
                   "UPDATE trans_tasks SET expanded = 1, size = ?"
                   " WHERE account_id = ? AND task_group = ?");
    s.bind(1, size).bind(2, account_).bind(3, group);
    return changedOrMissing(db_, stepDone(s));
}

// Finds the tasks with status 1 or 2 that setTaskExpanded() has not marked yet, oldest first.
int TaskTable::unexpandedTasks(int64_t limit, std::vector<TaskRow>& rows) {
    std::string text = sql("SELECT ", kTaskColumns,
                           " FROM trans_tasks WHERE account_id = ? AND expanded = 0"
                           " AND status IN (1, 2) ORDER BY seq LIMIT ?");
    SqlStatement s(db_, text.c_str());
    s.bind(1, account_).bind(2, sqlLimit(limit));
    return readRows(s, rows, readTask);
}

// The items are deleted explicitly because nothing in the schema removes them with their task. The
// result speaks of the task row alone: with items but no task, the items are gone and the answer
// is kNoSuchRow.
int TaskTable::deleteTask(const std::wstring& group) {
    SqlStatement items(db_, "DELETE FROM trans_items WHERE account_id = ? AND task_group = ?");
    items.bind(1, account_).bind(2, group);
    if (items.exec() != kOk) {
        return kDatabaseError;
    }
    SqlStatement s(db_, "DELETE FROM trans_tasks WHERE account_id = ? AND task_group = ?");
    s.bind(1, account_).bind(2, group);
    return changedOrMissing(db_, stepDone(s));
}

// The database assigns the id and row.id receives it; an id already set in the row is ignored.
int TaskTable::insertItem(ItemRow& row) {
    SqlStatement s(db_,
                   "INSERT INTO trans_items (account_id, task_group, local_path, node_id,"
                   " remote_parent, name, file_type, size, transed, status, error_code, temp_path,"
                   " blob_id, source_size, source_time) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    s.bind(1, account_).bind(2, row.group).bind(3, row.localPath).bind(4, row.nodeId);
    s.bind(5, row.remoteParent).bind(6, row.name).bind(7, row.fileType).bind(8, row.size);
    s.bind(9, row.transed).bind(10, row.status).bind(11, row.errorCode).bind(12, row.tempPath);
    s.bind(13, row.blobId).bind(14, row.sourceSize).bind(15, row.sourceTime);
    int result = stepDone(s);
    if (result == kOk) {
        row.id = sqlite3_last_insert_rowid(db_);
    }
    return result;
}

// The account is part of the condition, so an id that belongs to another account gives kNoSuchRow.
int TaskTable::getItem(int64_t id, ItemRow& row) {
    std::string text =
        sql("SELECT ", kItemColumns, " FROM trans_items WHERE account_id = ? AND id = ?");
    SqlStatement s(db_, text.c_str());
    s.bind(1, account_).bind(2, id);
    if (!s.step()) {
        return s.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
    }
    readItem(s, row);
    return kOk;
}

// Nothing in the schema keeps a path unique within a group, so the item with the lowest id, the
// one inserted first, is chosen.
int TaskTable::findItem(const std::wstring& group, const std::wstring& localPath, ItemRow& row) {
    std::string text = sql("SELECT ", kItemColumns,
                           " FROM trans_items WHERE account_id = ? AND task_group = ?"
                           " AND local_path = ? ORDER BY id LIMIT 1");
    SqlStatement s(db_, text.c_str());
    s.bind(1, account_).bind(2, group).bind(3, localPath);
    if (!s.step()) {
        return s.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
    }
    readItem(s, row);
    return kOk;
}

// Writes the row back by its id. The group, local path and file type are not part of the UPDATE,
// so changes to them in the row are not stored.
int TaskTable::updateItem(const ItemRow& row) {
    SqlStatement s(db_,
                   "UPDATE trans_items SET node_id = ?, remote_parent = ?, name = ?, size = ?,"
                   " transed = ?, status = ?, error_code = ?, temp_path = ?, blob_id = ?,"
                   " source_size = ?, source_time = ? WHERE account_id = ? AND id = ?");
    s.bind(1, row.nodeId).bind(2, row.remoteParent).bind(3, row.name).bind(4, row.size);
    s.bind(5, row.transed).bind(6, row.status).bind(7, row.errorCode).bind(8, row.tempPath);
    s.bind(9, row.blobId).bind(10, row.sourceSize).bind(11, row.sourceTime);
    s.bind(12, account_).bind(13, row.id);
    return changedOrMissing(db_, stepDone(s));
}

int TaskTable::deleteItem(int64_t id) {
    SqlStatement s(db_, "DELETE FROM trans_items WHERE account_id = ? AND id = ?");
    s.bind(1, account_).bind(2, id);
    return changedOrMissing(db_, stepDone(s));
}

// Testing the status inside the DELETE makes check and removal one step. An item that exists with
// a status other than 4 stays and is reported as kNoSuchRow, just like a missing one.
int TaskTable::deleteDoneItem(const std::wstring& group, int64_t id) {
    SqlStatement s(db_,
                   "DELETE FROM trans_items WHERE account_id = ? AND task_group = ? AND id = ?"
                   " AND status = 4");
    s.bind(1, account_).bind(2, group).bind(3, id);
    return changedOrMissing(db_, stepDone(s));
}

// Works in three passes: collect the eligible groups, read their waiting items up to the limit,
// then mark each one running. Claimed items are appended to rows, older tasks first. A limit of 0
// or less claims nothing and gives kNoSuchRow; here it does not mean "no limit" as in the list
// methods.
int TaskTable::claimItems(int64_t limit, const std::set<std::wstring>& listing,
                          std::vector<ItemRow>& rows, const std::function<int(ItemRow&)>& prepare) {
    // Task by task, so each lookup is a range of the (group, status) index in id order,
    // never a sort of every item of the account.
    std::vector<std::wstring> groups;
    {
        SqlStatement tasks(db_,
                           "SELECT task_group, expanded FROM trans_tasks WHERE account_id = ?"
                           " AND status IN (1, 2) ORDER BY seq");
        tasks.bind(1, account_);
        while (tasks.step()) {
            std::wstring group = tasks.wideAt(0);
            // A task that is not yet expanded is passed over unless the caller names its group in
            // listing.
            if (tasks.intAt(1) != 0 || listing.count(group) != 0) {
                groups.push_back(std::move(group));
            }
        }
        if (tasks.result() != SQLITE_DONE) {
            return kDatabaseError;
        }
    }
    // The vector may already hold rows; only those from this index on belong to this claim and are
    // counted and updated.
    const size_t first = rows.size();
    std::string text = sql("SELECT ", kItemColumns,
                           " FROM trans_items WHERE account_id = ? AND task_group = ?"
                           " AND status = 1 ORDER BY id LIMIT ?");
    for (const std::wstring& group : groups) {
        // The limit is shared by all groups: with a limit of 5 and 3 items found in the first
        // group, the second is asked for 2 at most.
        const int64_t wanted = limit - static_cast<int64_t>(rows.size() - first);
        if (wanted <= 0) {
            break;
        }
        SqlStatement items(db_, text.c_str());
        items.bind(1, account_).bind(2, group).bind(3, wanted);
        if (readRows(items, rows, readItem) != kOk) {
            return kDatabaseError;
        }
    }
    if (rows.size() == first) {
        return kNoSuchRow;
    }
    // Updating starts after all reads have ended, so changing a status cannot disturb the index
    // range that a query is still walking through.
    for (size_t i = first; i < rows.size(); ++i) {
        rows[i].status = kStatusRunning;
        // prepare() gets the row before it is saved and may change it; updateItem() then stores
        // those changes too. An empty function counts as success.
        const int prepared = prepare ? prepare(rows[i]) : kOk;
        if (prepared != kOk) {
            // Items handled earlier in the loop are already written as running, and rows keeps all
            // that were read. Undoing the writes is left to the transaction of the caller.
            return prepared;
        }
        if (updateItem(rows[i]) != kOk) {
            return kDatabaseError;
        }
    }
    return kOk;
}

// status is a mask here, so several states can be counted together.
int TaskTable::countItems(const std::wstring& group, int32_t status, int64_t& count) {
    // Spelled as IN so that the (group, status) index serves it.
    SqlStatement s(db_,
                   "SELECT COUNT(*) FROM trans_items WHERE account_id = ? AND task_group = ?"
                   " AND status IN (?, ?, ?, ?, ?)");
    s.bind(1, account_).bind(2, group);
    // The five statuses fill parameters 3 to 7; in listItems() the limit and offset therefore
    // follow as 8 and 9.
    bindStatuses(s, 3, status);
    if (!s.step()) {
        return kDatabaseError;
    }
    count = s.int64At(0);
    return kOk;
}

// Takes a status mask like countItems() and pages in id order, which is the order of insertion.
// Rows are appended, and those read before a failure remain in the vector.
int TaskTable::listItems(const std::wstring& group, int32_t status, int64_t offset, int64_t limit,
                         std::vector<ItemRow>& rows) {
    std::string text = sql("SELECT ", kItemColumns,
                           " FROM trans_items WHERE account_id = ? AND task_group = ?"
                           " AND status IN (?, ?, ?, ?, ?) ORDER BY id LIMIT ? OFFSET ?");
    SqlStatement s(db_, text.c_str());
    s.bind(1, account_).bind(2, group);
    bindStatuses(s, 3, status);
    s.bind(8, sqlLimit(limit)).bind(9, offset);
    return readRows(s, rows, readItem);
}

// Here from is compared for equality, so it must be one status and not a mask. The error code is
// cleared too, unlike in resetAllItems(), which keeps it.
int TaskTable::setItemsStatus(const std::wstring& group, int32_t from, int32_t to) {
    SqlStatement s(db_,
                   "UPDATE trans_items SET status = ?, error_code = 0"
                   " WHERE account_id = ? AND task_group = ? AND status = ?");
    s.bind(1, to).bind(2, account_).bind(3, group).bind(4, from);
    return stepDone(s);
}

int TaskTable::resetAllItems(int32_t from, int32_t to) {
    SqlStatement s(db_, "UPDATE trans_items SET status = ? WHERE account_id = ? AND status = ?");
    s.bind(1, to).bind(2, account_).bind(3, from);
    return stepDone(s);
}

// An item with status 4 counts with its full size whatever its transed column says. A done item of
// size 100 with transed 40 and another of size 50 with transed 20 give size 150 and transed 120.
// COALESCE turns the NULL that SUM gives for a group without items into 0.
int TaskTable::sumItems(const std::wstring& group, int64_t& size, int64_t& transed) {
    SqlStatement s(
        db_,
        "SELECT COALESCE(SUM(size), 0), COALESCE(SUM(CASE WHEN status = 4 THEN size"
        " ELSE transed END), 0) FROM trans_items WHERE account_id = ? AND task_group = ?");
    s.bind(1, account_).bind(2, group);
    if (!s.step()) {
        return kDatabaseError;
    }
    size = s.int64At(0);
    transed = s.int64At(1);
    return kOk;
}

// REPLACE deletes an older entry of the same group and inserts a new row with a new, higher seq,
// so a task completed again moves to the front of listComplete().
int TaskTable::putComplete(const st_AsyncTransCompleteNode& n) {
    SqlStatement s(db_,
                   "INSERT OR REPLACE INTO trans_complete (account_id, task_group, source, parent,"
                   " name, type, file_type, user_id, user_type, user_name, size, complete_time)"
                   " VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    s.bind(1, account_);
    bindTaskHead(s, n);
    s.bind(12, n.completeTime);
    return stepDone(s);
}

int TaskTable::getComplete(const std::wstring& group, st_AsyncTransCompleteNode& node) {
    std::string text = sql("SELECT ", kCompleteColumns,
                           " FROM trans_complete WHERE account_id = ? AND task_group = ?");
    SqlStatement s(db_, text.c_str());
    s.bind(1, account_).bind(2, group);
    if (!s.step()) {
        return s.result() == SQLITE_DONE ? kNoSuchRow : kDatabaseError;
    }
    readComplete(s, node);
    return kOk;
}

// Newest first by seq, not by complete_time. An entry added between two calls shifts the later
// pages by one.
int TaskTable::listComplete(int64_t offset, int64_t limit,
                            std::vector<st_AsyncTransCompleteNode>& rows) {
    std::string text = sql("SELECT ", kCompleteColumns,
                           " FROM trans_complete WHERE account_id = ?"
                           " ORDER BY seq DESC LIMIT ? OFFSET ?");
    SqlStatement s(db_, text.c_str());
    s.bind(1, account_).bind(2, sqlLimit(limit)).bind(3, offset);
    return readRows(s, rows, readComplete);
}

int TaskTable::deleteComplete(const std::wstring& group) {
    SqlStatement s(db_, "DELETE FROM trans_complete WHERE account_id = ? AND task_group = ?");
    s.bind(1, account_).bind(2, group);
    return changedOrMissing(db_, stepDone(s));
}

// Empties the history of this account only; an already empty history is a success, whereas
// deleteComplete() reports a missing entry.
int TaskTable::clearComplete() {
    SqlStatement s(db_, "DELETE FROM trans_complete WHERE account_id = ?");
    s.bind(1, account_);
    return stepDone(s);
}

}  // namespace tomrel::cloud
