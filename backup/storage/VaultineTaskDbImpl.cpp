/*
 * Keeps the task row, the volumes with their journal positions and the selected paths in one
 * SQLite file. The constructor opens the file and adds missing tables; after that, operations
 * format their SQL inside locked(), which holds the mutex and hands the work to guardedDbCall with
 * the failure result. Single writes end in execWrite, while changes of several rows run between
 * begin and commit. The rows depend on each other: a selection change resets the volumes and
 * raises is_filter_change, and the end of a scan looks at both before it marks a volume as
 * scanned.
 */
#include "backup/storage/VaultineTaskDbImpl.h"

#include <cstdio>

#include "backup/storage/CppSQLite3Buffer.h"
#include "backup/storage/CppSQLite3Exception.h"
#include "backup/storage/CppSQLiteUtility.h"
#include "backup/storage/VaultineDbCall.h"
#include "backup/storage/VaultineDbPath.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineUtility.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"

namespace {

const char* const kModule = "VaultineTaskDb";
const char* const kFileName = "vaultineTaskInfo.db";
// createMissingTable tells the tables apart by the address of these constants, not by their text,
// so a table is named to it by passing the constant itself.
const char* const kTaskInfo = "tb_vaultineTaskInfo";
const char* const kVolume = "tb_vaultineVolume";
const char* const kPath = "tb_vaultinePath";
const char* const kJournal = "tb_vaultineJournal";
// White space inside the CREATE statements. SQLite keeps that text as written in sqlite_master,
// but the tabs have no effect on the columns.
const std::string kFiveTabs = "\t\t\t\t\t";
const std::string kNineTabs = "\t\t\t\t\t\t\t\t\t";

// The nine task columns in table order.
const char* const kRemoteId = "remote_id";
const char* const kType = "type";
const char* const kUserDefine = "user_define";
const char* const kNextStartTime = "next_start_time";
const char* const kStatus = "status";
const char* const kFirstStartTime = "first_start_time";
const char* const kCurStartTime = "cur_start_time";
const char* const kCurRunTime = "cur_run_time";
const char* const kIsFilterChange = "is_filter_change";

const char* const kVolumeName = "volume";
const char* const kUsn = "usn";
const char* const kJournalId = "journal_id";
const char* const kLocalPath = "local_path";
const char* const kLocalId = "local_id";

// Gives the inside of an SQL string; the statements put the single quotes around it themselves.
// The temporary result lives until the end of the full expression, so its c_str() is still valid
// while format reads it.
std::string quoted(const std::wstring& text) { return CppSQLiteUtility::formatSqlStr(text); }

// A NULL column reads as an empty text. This matters for user_define, the one text column declared
// without NOT NULL.
std::wstring textField(const CppSQLite3Query& q, int col) {
    return utf8ToWide(q.getStringField(col, ""));
}

// The buffer's text; SQLite's printf gives null only when out of memory.
const char* sqlText(const CppSQLite3Buffer& sql) {
    // The pointer still belongs to the buffer: run the statement before the buffer is formatted
    // again or goes out of scope.
    const char* text = sql;
    if (!text) throw CppSQLite3Exception(CPPSQLITE_ERROR, "out of memory formatting a statement");
    return text;
}

// Readers take every type but 0 (and NULL) as excluded.
bool isIncluded(const CppSQLite3Query& q, int col) { return q.getIntField(col, 0) == 0; }

// "C:\db" becomes "C:\db\" and "C:\db\" stays as it is, so the file name can be appended directly.
std::wstring withTrailingSeparator(const std::wstring& folder) {
    if (!folder.empty() && folder.back() == L'\\') return folder;
    return folder + L"\\";
}

// "C:\db\" becomes "C:\db", but a text of up to three characters is kept: "C:\" without its
// separator would mean the current folder of drive C: instead of its root.
std::wstring withoutTrailingSeparator(const std::wstring& folder) {
    if (folder.size() > 3 && folder.back() == L'\\') return folder.substr(0, folder.size() - 1);
    return folder;
}

}  // namespace

VaultineTaskDb::~VaultineTaskDb() = default;

std::unique_ptr<VaultineTaskDb> VaultineTaskDb::create(const std::wstring& folder) {
    // The caller gets an object even when the file did not open, as the constructor does not
    // report that failure; it shows in the results of the operations.
    return std::unique_ptr<VaultineTaskDb>(new VaultineTaskDbImpl(folder));
}

// ---------------------------------------------------------------- lifecycle

// The connection keeps the layer's 60000 ms busy timeout.
VaultineTaskDbImpl::VaultineTaskDbImpl(const std::wstring& folder) {
    // Runs without lock_, since no other thread can know the object before its constructor has
    // returned.
    createBackupTaskTable(folder);
}

VaultineTaskDbImpl::~VaultineTaskDbImpl() {
    std::lock_guard<std::mutex> guard(lock_);
    // An exception that leaves a destructor ends the process, so a failing close is dropped here.
    try {
        db_.close();
    } catch (...) {
    }
}

void VaultineTaskDbImpl::createBackupTaskTable(const std::wstring& folder) {
    // Folders are created just for an absolute Windows path. Any other text goes on to the open
    // below, where hostDbPath decides whether it can be used.
    if (Vaultine::isAbsoluteWindowsPath(folder) && !isDirectory(folder)) {
        createDirectories(withoutTrailingSeparator(folder));  // an open failure tells the rest
    }
    // The 0 is the result on failure, and nobody reads it: the constructor has no result to pass
    // on.
    Vaultine::guardedDbCall(db_, kModule, "VaultineTaskDbImpl::createBackupTaskTable", 0, [&] {
        const std::string file =
            Vaultine::hostDbPath(withTrailingSeparator(folder) + utf8ToWide(kFileName));
        // Thrown instead of opening an empty name, for which SQLite would open a temporary
        // database that vanishes on close, and the operations would seem to succeed.
        if (file.empty()) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, "the database folder is not a local path");
        }
        db_.open(file.c_str());
        // Each table is checked by itself. If the process ends after the second one, the next open
        // finds two tables and creates the other two.
        for (const char* table : {kTaskInfo, kVolume, kPath, kJournal}) createMissingTable(table);
        return 0;
    });
}

void VaultineTaskDbImpl::createMissingTable(const char* table) {
    // The fixed text and the longest table name, 19 characters, stay below 90 together, so 256
    // leaves ample room.
    char count[256];
    snprintf(count, sizeof count,
             "select count(*) from sqlite_master where type='table' and name='%s'", table);
    if (db_.execScalar(count, 0) > 0) return;
    CppSQLite3Buffer sql;
    // Compares pointers, which works because the caller passes the constants of this file. A table
    // without a branch of its own would fall to the last one and run the statement for
    // tb_vaultinePath, so a new table needs both an entry in the caller's list and a branch here.
    if (table == kTaskInfo) {
        const std::string& t = kFiveTabs;
        // The tabs become part of the format, so the arguments are just the names: first the
        // table, then the nine columns in the order of their types here. Exchanging two names
        // would silently exchange their types.
        const std::string format = "CREATE TABLE %s (" + t + "%s INTEGER PRIMARY KEY NOT NULL," +
                                   t + "%s INTEGER," + t + "%s VARCHAR," + t +
                                   "%s INTEGER NOT NULL," + t + "%s INTEGER NOT NULL," + t +
                                   "%s INTEGER NOT NULL," + t + "%s INTEGER NOT NULL," + t +
                                   "%s INTEGER NOT NULL," + t + "%s INTEGER NOT NULL);";
        sql.format(format.c_str(), kTaskInfo, kRemoteId, kType, kUserDefine, kNextStartTime,
                   kStatus, kFirstStartTime, kCurStartTime, kCurRunTime, kIsFilterChange);
    } else if (table == kVolume) {
        const std::string& t = kNineTabs;
        const std::string format = "CREATE TABLE %s (" + t + "%s VARCHAR PRIMARY KEY NOT NULL," +
                                   t + "%s INTEGER NOT NULL DEFAULT %d," + t +
                                   "%s INTEGER NOT NULL DEFAULT %d);";
        // The two zeros are the defaults of usn and status. writeVolumeInfo inserts a new volume
        // by name alone and relies on them for a volume that is still to be scanned.
        sql.format(format.c_str(), kVolume, kVolumeName, kUsn, 0, kStatus, 0);
    } else if (table == kJournal) {
        sql.format("CREATE TABLE %s (%s VARCHAR PRIMARY KEY NOT NULL, %s INTEGER NOT NULL);",
                   kJournal, kVolumeName, kJournalId);
    } else {
        const std::string& t = kNineTabs;
        const std::string format = "CREATE TABLE %s (%s VARCHAR PRIMARY KEY NOT NULL," + t +
                                   "%s INTEGER NOT NULL DEFAULT %d," + t + "%s INTEGER NOT NULL);";
        // The default of -1 stands for a path whose id is not known yet; writePathInfo inserts
        // without local_id and updateIdByPath fills it in later.
        sql.format(format.c_str(), kPath, kLocalPath, kLocalId, -1, kType);
    }
    db_.execDML(sqlText(sql));
}

// ---------------------------------------------------------------- shared helpers

template <class Body>
int VaultineTaskDbImpl::locked(const char* function, Body body) {
    // Taken before the guarded call and held until it has returned, so statements of two threads
    // do not mix, even within a transaction. The mutex is not recursive: a body must not call
    // another public operation, which would lock it a second time. Shared work therefore sits in
    // helpers without a lock, such as execWrite, writePathInfo and writeVolumeInfo.
    std::lock_guard<std::mutex> guard(lock_);
    return Vaultine::guardedDbCall(db_, kModule, function, int(VAULTINE_DB_FAILED), body);
}

// To be called with the lock held, from a locked() body. The number of changed rows goes to the
// trace and not to the caller: an UPDATE that matches no row still gives 0. A failing statement
// leaves through the exception instead of the result.
int VaultineTaskDbImpl::execWrite(const char* function, const char* sql, bool traced) {
    const int changed = db_.execDML(sql);
    if (traced) Vaultine::logDbTrace(kModule, function, changed, sql);
    return 0;
}

// ---------------------------------------------------------------- the task row

int VaultineTaskDbImpl::addNode(const VaultineTaskDbNode& node) {
    const char* function = "VaultineTaskDbImpl::addNode";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        // The 64-bit values are cast to long long because format takes variable arguments, where
        // the type must match %lld exactly. The last value is a fixed 0, so node.is_filter_change
        // is ignored.
        sql.format(
            "INSERT INTO %s(%s,%s,%s,%s,%s,%s,%s,%s,%s) "
            "VALUES(%lld,%d,'%s',%lld,%d,%lld,%lld,%lld,%d)",
            kTaskInfo, kRemoteId, kType, kUserDefine, kNextStartTime, kStatus, kFirstStartTime,
            kCurStartTime, kCurRunTime, kIsFilterChange, static_cast<long long>(node.remote_id),
            node.type, quoted(node.user_define).c_str(),
            static_cast<long long>(node.next_start_time), node.status,
            static_cast<long long>(node.first_start_time),
            static_cast<long long>(node.cur_start_time), static_cast<long long>(node.cur_run_time),
            0);
        return execWrite(function, sqlText(sql), false);
    });
}

int VaultineTaskDbImpl::setStartInfo(const VaultineTaskDbNode& node) {
    const char* function = "VaultineTaskDbImpl::setStartInfo";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        // Names and values alternate in the arguments, in step with the format. cur_run_time is
        // overwritten here, whereas addRunTime adds to it. A remote_id that is not stored changes
        // nothing and still gives 0.
        sql.format("UPDATE %s SET %s=%d, %s=%lld, %s=%lld, %s=%lld WHERE %s=%lld", kTaskInfo,
                   kStatus, node.status, kFirstStartTime,
                   static_cast<long long>(node.first_start_time), kCurStartTime,
                   static_cast<long long>(node.cur_start_time), kCurRunTime,
                   static_cast<long long>(node.cur_run_time), kRemoteId,
                   static_cast<long long>(node.remote_id));
        return execWrite(function, sqlText(sql), false);
    });
}

int VaultineTaskDbImpl::setPeriodInfo(const VaultineTaskDbNode& node) {
    const char* function = "VaultineTaskDbImpl::setPeriodInfo";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        sql.format("UPDATE %s SET %s=%d, %s='%s', %s=%lld WHERE %s=%lld", kTaskInfo, kType,
                   node.type, kUserDefine, quoted(node.user_define).c_str(), kNextStartTime,
                   static_cast<long long>(node.next_start_time), kRemoteId,
                   static_cast<long long>(node.remote_id));
        return execWrite(function, sqlText(sql), false);
    });
}

int VaultineTaskDbImpl::updateRemoteId(int64_t remoteId) {
    const char* function = "VaultineTaskDbImpl::updateRemoteId";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        // Without a WHERE this suits a table of one row. With two rows both would get the same
        // primary key, so SQLite would refuse the statement and leave both as they were.
        sql.format("UPDATE %s SET %s=%lld", kTaskInfo, kRemoteId, static_cast<long long>(remoteId));
        return execWrite(function, sqlText(sql), true);
    });
}

int VaultineTaskDbImpl::updateStatus(int status) {
    const char* function = "VaultineTaskDbImpl::updateStatus";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        sql.format("UPDATE %s SET %s=%d", kTaskInfo, kStatus, status);
        return execWrite(function, sqlText(sql), true);
    });
}

int VaultineTaskDbImpl::addRunTime(int64_t seconds) {
    const char* function = "VaultineTaskDbImpl::addRunTime";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        // The sum is made by SQLite within one statement, so the caller need not read the old
        // value first: a stored 100 and seconds 30 give 130.
        sql.format("UPDATE %s SET %s=%s + %lld", kTaskInfo, kCurRunTime, kCurRunTime,
                   static_cast<long long>(seconds));
        return execWrite(function, sqlText(sql), false);
    });
}

int VaultineTaskDbImpl::updateFilterChange(bool changed) {
    const char* function = "VaultineTaskDbImpl::updateFilterChange";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        // Written as exactly 1 or 0, because getNode takes just 1 as true while updateVolumeUsn
        // takes any value but 0 as a pending change.
        sql.format("UPDATE %s SET %s=%d", kTaskInfo, kIsFilterChange, changed ? 1 : 0);
        return execWrite(function, sqlText(sql), true);
    });
}

int VaultineTaskDbImpl::getNode(VaultineTaskDbNode& node) {
    return locked("VaultineTaskDbImpl::getNode", [&] {
        CppSQLite3Buffer sql;
        sql.format("SELECT %s, %s, %s, %s, %s, %s, %s, %s, %s FROM %s LIMIT 0,1", kRemoteId, kType,
                   kUserDefine, kNextStartTime, kStatus, kFirstStartTime, kCurStartTime,
                   kCurRunTime, kIsFilterChange, kTaskInfo);
        CppSQLite3Query q = db_.execQuery(sqlText(sql));
        // Leaves before the first field is assigned, which is what keeps node untouched. The cast
        // makes both returns of the lambda int, as its deduced return type requires.
        if (q.eof()) return int(VAULTINE_DB_NOT_FOUND);
        // The field numbers follow the SELECT list above, so a column added there in the middle
        // shifts the numbers after it. A NULL reads as 0.
        node.remote_id = q.getInt64Field(0, 0);
        node.type = q.getIntField(1, 0);
        node.user_define = textField(q, 2);
        node.next_start_time = q.getInt64Field(3, 0);
        node.status = q.getIntField(4, 0);
        node.first_start_time = q.getInt64Field(5, 0);
        node.cur_start_time = q.getInt64Field(6, 0);
        node.cur_run_time = q.getInt64Field(7, 0);
        node.is_filter_change = q.getIntField(8, 0) == 1;
        return 0;
    });
}

// ---------------------------------------------------------------- volumes

int VaultineTaskDbImpl::getVolumeInfo(std::map<std::wstring, int64_t>& volumes, int status) {
    // Cleared before the database is touched, so a failing call does not leave the entries of an
    // earlier one behind.
    volumes.clear();
    return locked("VaultineTaskDbImpl::getVolumeInfo", [&] {
        CppSQLite3Buffer sql;
        sql.format("SELECT %s,%s FROM %s WHERE %s=%d", kVolumeName, kUsn, kVolume, kStatus, status);
        for (CppSQLite3Query q = db_.execQuery(sqlText(sql)); !q.eof(); q.nextRow()) {
            volumes[textField(q, 0)] = q.getInt64Field(1, 0);
        }
        return 0;
    });
}

int VaultineTaskDbImpl::getVolumeInfo(std::map<std::wstring, int64_t>& volumes) {
    volumes.clear();
    return locked("VaultineTaskDbImpl::getVolumeInfo", [&] {
        CppSQLite3Buffer sql;
        sql.format("SELECT %s,%s FROM %s WHERE %s<>%d", kVolumeName, kUsn, kVolume, kStatus,
                   VAULTINE_VOLUME_REMOVED);
        for (CppSQLite3Query q = db_.execQuery(sqlText(sql)); !q.eof(); q.nextRow()) {
            volumes[textField(q, 0)] = q.getInt64Field(1, 0);
        }
        return 0;
    });
}

int VaultineTaskDbImpl::updateVolumeUsn(const std::wstring& volume) {
    // Ends what the overload with a usn began. A volume at usn -500 becomes 500 with status 1, and
    // a second call changes nothing, since 500 is neither negative nor 0. A new volume at usn 0
    // gets status 1 while is_filter_change is 0 and stays new while it is 1. Without a task row no
    // change counts as pending.
    const char* function = "VaultineTaskDbImpl::updateVolumeUsn";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        // A new volume at usn 0 is also what a selection change leaves behind for a fresh
        // full scan: while that change waits for the scan, a scan that ended since must
        // not count the volume as scanned.
        sql.format("UPDATE %s SET %s=-%s, %s=%d WHERE %s='%s' AND (%s<0 OR (%s=0 AND %s=%d AND "
                   "NOT EXISTS(SELECT 1 FROM %s WHERE %s<>0)))",
                   kVolume, kUsn, kUsn, kStatus, VAULTINE_VOLUME_SCANNED, kVolumeName,
                   quoted(volume).c_str(), kUsn, kUsn, kStatus, VAULTINE_VOLUME_NEW, kTaskInfo,
                   kIsFilterChange);
        return execWrite(function, sqlText(sql), true);
    });
}

int VaultineTaskDbImpl::updateVolumeUsn(const std::wstring& volume, int64_t usn) {
    const char* function = "VaultineTaskDbImpl::updateVolumeUsn";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        // Touches usn alone and leaves status as it is. Storing -500 therefore marks the scan as
        // running, and the overload without a usn later turns both columns to their finished
        // state.
        sql.format("UPDATE %s SET %s=%lld WHERE %s='%s'", kVolume, kUsn,
                   static_cast<long long>(usn), kVolumeName, quoted(volume).c_str());
        return execWrite(function, sqlText(sql), true);
    });
}

int VaultineTaskDbImpl::getVolumeJournal(const std::wstring& volume, int64_t& journalId) {
    return locked("VaultineTaskDbImpl::getVolumeJournal", [&] {
        CppSQLite3Buffer sql;
        sql.format("SELECT %s FROM %s WHERE %s='%s'", kJournalId, kJournal, kVolumeName,
                   quoted(volume).c_str());
        CppSQLite3Query q = db_.execQuery(sqlText(sql));
        // journalId keeps the caller's value when no row exists, so the result has to be checked
        // before it is used.
        if (q.eof()) return int(VAULTINE_DB_NOT_FOUND);
        journalId = q.getInt64Field(0, 0);
        return 0;
    });
}

int VaultineTaskDbImpl::updateVolumeJournal(const std::wstring& volume, int64_t journalId) {
    const char* function = "VaultineTaskDbImpl::updateVolumeJournal";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        // The volume is the primary key: the first call inserts a row, a later one replaces it.
        // The ids have a table of their own, so they outlast writeVolumeInfo, which deletes and
        // rewrites the volume rows.
        sql.format("INSERT OR REPLACE INTO %s(%s,%s) VALUES('%s',%lld)", kJournal, kVolumeName,
                   kJournalId, quoted(volume).c_str(), static_cast<long long>(journalId));
        return execWrite(function, sqlText(sql), true);
    });
}

// ---------------------------------------------------------------- the selection

int VaultineTaskDbImpl::getPathInfo(const std::wstring& path, std::map<std::wstring, int>& paths) {
    return locked("VaultineTaskDbImpl::getPathInfo", [&] {
        // For "C:\a" the pattern is "C:\a\%". The stored "C:\a" is compared as "C:\a\" and matches
        // with nothing left for the %, "C:\a\b" matches as "C:\a\b\", and "C:\ab\" does not. The
        // escape character is "/", which no Windows name can hold, so the backslashes in the paths
        // stay ordinary characters.
        CppSQLite3Buffer sql;
        // The "\" on both sides keeps a sibling such as C:\ab out of the subtree of C:\a.
        sql.format("SELECT %s, %s FROM %s WHERE %s||'\\' LIKE '%s\\%%' ESCAPE '/'", kLocalPath,
                   kType, kPath, kLocalPath, CppSQLiteUtility::formaSqlLikeStr(path).c_str());
        for (CppSQLite3Query q = db_.execQuery(sqlText(sql)); !q.eof(); q.nextRow()) {
            // emplace does not overwrite, so a caller can collect several subtrees in one map and
            // the first type found for a path stays.
            paths.emplace(textField(q, 0), q.getIntField(1, 0));
        }
        return 0;
    });
}

int VaultineTaskDbImpl::getPathInfo(std::map<std::wstring, int>& paths, unsigned& maxLength) {
    // Counts the stored paths alone: entries that were in the map before the call do not raise it,
    // and an empty table gives 0.
    maxLength = 0;
    return locked("VaultineTaskDbImpl::getPathInfo", [&] {
        CppSQLite3Buffer sql;
        sql.format("SELECT %s, %s FROM %s", kLocalPath, kType, kPath);
        for (CppSQLite3Query q = db_.execQuery(sqlText(sql)); !q.eof(); q.nextRow()) {
            std::wstring path = textField(q, 0);
            // Measured before the next statement moves the text out of path.
            if (path.size() > maxLength) maxLength = static_cast<unsigned>(path.size());
            paths.emplace(std::move(path), q.getIntField(1, 0));
        }
        return 0;
    });
}

int VaultineTaskDbImpl::getPathInfo(std::map<std::wstring, int64_t>& included,
                                    std::map<std::wstring, int64_t>& excluded) {
    included.clear();
    excluded.clear();
    return locked("VaultineTaskDbImpl::getPathInfo", [&] {
        CppSQLite3Buffer sql;
        sql.format("SELECT %s, %s, %s FROM %s ORDER BY %s", kLocalPath, kType, kLocalId, kPath,
                   kLocalPath);
        for (CppSQLite3Query q = db_.execQuery(sqlText(sql)); !q.eof(); q.nextRow()) {
            (isIncluded(q, 1) ? included : excluded)[textField(q, 0)] = q.getInt64Field(2, 0);
        }
        return 0;
    });
}

int VaultineTaskDbImpl::getPathInfo(std::set<std::wstring>& included,
                                    std::set<std::wstring>& excluded) {
    // Both sets start empty even when the query then fails. This variant leaves out the ids, for
    // callers that just need the paths by type.
    included.clear();
    excluded.clear();
    return locked("VaultineTaskDbImpl::getPathInfo", [&] {
        CppSQLite3Buffer sql;
        sql.format("SELECT %s, %s FROM %s", kLocalPath, kType, kPath);
        for (CppSQLite3Query q = db_.execQuery(sqlText(sql)); !q.eof(); q.nextRow()) {
            (isIncluded(q, 1) ? included : excluded).insert(textField(q, 0));
        }
        return 0;
    });
}

int VaultineTaskDbImpl::updateIdByPath(const std::wstring& path, const int64_t& id) {
    const char* function = "VaultineTaskDbImpl::updateIdByPath";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        // The comparison with = is exact, also in case, unlike the LIKE in getPathInfo: "c:\a"
        // does not find "C:\a". Such a miss changes no row and still gives 0.
        sql.format("UPDATE %s SET %s=%lld WHERE %s='%s'", kPath, kLocalId,
                   static_cast<long long>(id), kLocalPath, quoted(path).c_str());
        return execWrite(function, sqlText(sql), true);
    });
}

int VaultineTaskDbImpl::updatePathById(const int64_t& id, const std::wstring& path) {
    const char* function = "VaultineTaskDbImpl::updatePathById";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        // The id should belong to one row. -1 is shared by the paths whose id is not known yet,
        // and giving two rows the same path breaks the primary key, which makes the call fail.
        sql.format("UPDATE %s SET %s='%s' WHERE %s=%lld", kPath, kLocalPath, quoted(path).c_str(),
                   kLocalId, static_cast<long long>(id));
        return execWrite(function, sqlText(sql), true);
    });
}

int VaultineTaskDbImpl::getNextSelectPath(const std::set<int64_t>& ids,
                                          VaultineTaskBaseNode& node) {
    // Answered without the lock or the database, as an empty list can match no row.
    if (ids.empty()) return VAULTINE_DB_NOT_FOUND;
    return locked("VaultineTaskDbImpl::getNextSelectPath", [&] {
        CppSQLite3Buffer sql;
        // With ids 7 and 9, and "C:\b" stored under 7 and "C:\a" under 9, the result is "C:\a"
        // with 9: the path decides, not the id. The order is SQLite's plain byte order, in which
        // "Z" comes before "a".
        sql.format("SELECT %s, %s FROM %s WHERE %s=%d AND %s IN(%s) ORDER BY %s LIMIT 0,1",
                   kLocalPath, kLocalId, kPath, kType, VAULTINE_PATH_INCLUDED, kLocalId,
                   Vaultine::joinIds(ids).c_str(), kLocalPath);
        CppSQLite3Query q = db_.execQuery(sqlText(sql));
        if (q.eof()) return int(VAULTINE_DB_NOT_FOUND);
        node.path = textField(q, 0);
        node.local_id = q.getInt64Field(1, -1);
        return 0;
    });
}

bool VaultineTaskDbImpl::checkPathChange(const std::list<std::wstring>& addedIncluded,
                                         const std::list<std::wstring>& addedExcluded) {
    // Needs just the arguments and so runs before the lock is taken. The set spares a walk through
    // the whole list for each excluded path. Paths are compared exactly, and a path given twice in
    // the same list is not noticed here; the primary key refuses it at the second insert.
    const std::set<std::wstring> included(addedIncluded.begin(), addedIncluded.end());
    for (const std::wstring& path : addedExcluded) {
        if (included.count(path) == 0) continue;
        // Say which path it was: the key conflict alone would not tell the caller.
        CLogAssist::WriteLog("VaultineTaskDbImpl::updatePathInfo", __LINE__, kModule, LOG_ERROR,
                             VAULTINE_DB_FAILED, "%s is both included and excluded.",
                             wideToUtf8(path).c_str());
        return false;
    }
    return true;
}

void VaultineTaskDbImpl::writePathInfo(const std::list<std::wstring>& addedIncluded,
                                       const std::list<std::wstring>& addedExcluded,
                                       const std::set<std::wstring>& removedIncluded,
                                       const std::set<std::wstring>& removedExcluded) {
    // One buffer serves all statements, which works because each text is run before the next
    // format replaces it. The caller must hold the lock and have begun a transaction.
    CppSQLite3Buffer sql;
    // Deletes come first so that a path can change sides. With "C:\a" in removedIncluded and
    // addedExcluded, the old row goes and a new one of type 1 is inserted; the other way round,
    // the insert would meet the old row's key. The path alone selects the row, so it does not
    // matter which of the two sets names it.
    for (const std::set<std::wstring>* removed : {&removedIncluded, &removedExcluded}) {
        for (const std::wstring& path : *removed) {
            sql.format("DELETE FROM %s WHERE %s='%s'", kPath, kLocalPath, quoted(path).c_str());
            db_.execDML(sqlText(sql));
        }
    }
    const std::pair<const std::list<std::wstring>*, int> added[] = {
        {&addedIncluded, VAULTINE_PATH_INCLUDED}, {&addedExcluded, VAULTINE_PATH_EXCLUDED}};
    for (const auto& list : added) {
        for (const std::wstring& path : *list.first) {
            // local_id is left to its default of -1, also for a path that was removed and added
            // again: its earlier id is lost and has to be looked up anew.
            sql.format("INSERT INTO %s(%s,%s) VALUES('%s',%d)", kPath, kLocalPath, kType,
                       quoted(path).c_str(), list.second);
            db_.execDML(sqlText(sql));
        }
    }
}

int VaultineTaskDbImpl::updatePathInfo(const std::list<std::wstring>& addedIncluded,
                                       const std::list<std::wstring>& addedExcluded,
                                       const std::set<std::wstring>& removedIncluded,
                                       const std::set<std::wstring>& removedExcluded) {
    if (!checkPathChange(addedIncluded, addedExcluded)) return VAULTINE_DB_FAILED;
    return locked("VaultineTaskDbImpl::updatePathInfo", [&] {
        // A statement that fails in writePathInfo throws past the commit, so a part of the change
        // is not committed by itself.
        db_.execDML("begin transaction;");
        writePathInfo(addedIncluded, addedExcluded, removedIncluded, removedExcluded);
        db_.execDML("commit transaction;");
        return 0;
    });
}

int VaultineTaskDbImpl::deleteAllPathInfo() {
    const char* function = "VaultineTaskDbImpl::deleteAllPathInfo";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        sql.format("DELETE FROM %s", kPath);
        return execWrite(function, sqlText(sql), false);
    });
}

void VaultineTaskDbImpl::writeVolumeInfo(const std::set<std::wstring>& volumes,
                                         const std::map<std::wstring, int64_t>& removed) {
    CppSQLite3Buffer sql;
    // Old positions go with the rows. With volumes "C:" and removed "D:" at 700, the table ends up
    // with "C:" at usn 0, status 0 and "D:" at usn 0, status 2; the 700 is not used, as just the
    // keys of removed are read.
    sql.format("DELETE FROM %s", kVolume);
    db_.execDML(sqlText(sql));
    for (const std::wstring& volume : volumes) {
        sql.format("INSERT INTO %s(%s) VALUES('%s')", kVolume, kVolumeName, quoted(volume).c_str());
        db_.execDML(sqlText(sql));
    }
    for (const auto& entry : removed) {
        // A plain INSERT on purpose of the key: a volume that is also in volumes already has its
        // row, so this one fails and the whole change with it.
        sql.format("INSERT INTO %s(%s,%s) VALUES('%s',%d)", kVolume, kVolumeName, kStatus,
                   quoted(entry.first).c_str(), VAULTINE_VOLUME_REMOVED);
        db_.execDML(sqlText(sql));
    }
}

int VaultineTaskDbImpl::updateVolumeInfo(const std::set<std::wstring>& volumes,
                                         const std::map<std::wstring, int64_t>& removed) {
    return locked("VaultineTaskDbImpl::updateVolumeInfo", [&] {
        db_.execDML("begin transaction;");
        writeVolumeInfo(volumes, removed);
        db_.execDML("commit transaction;");
        return 0;
    });
}

int VaultineTaskDbImpl::updateSelection(const std::list<std::wstring>& addedIncluded,
                                        const std::list<std::wstring>& addedExcluded,
                                        const std::set<std::wstring>& removedIncluded,
                                        const std::set<std::wstring>& removedExcluded,
                                        const std::set<std::wstring>& volumes,
                                        const std::map<std::wstring, int64_t>& removedVolumes) {
    const char* function = "VaultineTaskDbImpl::updateSelection";
    if (!checkPathChange(addedIncluded, addedExcluded)) return VAULTINE_DB_FAILED;
    return locked(function, [&] {
        // One transaction for all three parts. The helpers are called instead of updatePathInfo
        // and updateVolumeInfo, since those would lock the mutex again and SQLite does not allow a
        // transaction to begin within another.
        db_.execDML("begin transaction;");
        writePathInfo(addedIncluded, addedExcluded, removedIncluded, removedExcluded);
        writeVolumeInfo(volumes, removedVolumes);
        CppSQLite3Buffer sql;
        // Belongs to the same commit as the reset volumes: a scan that ends afterwards calls
        // updateVolumeUsn, finds usn 0 together with the raised flag and leaves the volume new.
        // Set later, the flag would leave a gap in which the volume could be marked as scanned.
        sql.format("UPDATE %s SET %s=%d", kTaskInfo, kIsFilterChange, 1);
        // The result can be ignored, as it is 0 whenever the call returns; a failure arrives as an
        // exception and skips the commit.
        execWrite(function, sqlText(sql), true);
        db_.execDML("commit transaction;");
        return 0;
    });
}

int VaultineTaskDbImpl::deleteVolumeInfo() {
    const char* function = "VaultineTaskDbImpl::deleteVolumeInfo";
    return locked(function, [&] {
        CppSQLite3Buffer sql;
        // Volumes with status 0 or 1 keep their rows and positions. The journal ids of the deleted
        // volumes stay in tb_vaultineJournal, which this statement does not touch.
        sql.format("DELETE FROM %s WHERE %s=%d", kVolume, kStatus, VAULTINE_VOLUME_REMOVED);
        return execWrite(function, sqlText(sql), false);
    });
}
