/*
 * Keeps a volume's folders and files as rows of one SQLite table and tracks scan and upload
 * through their op_type bits and error_code. A full scan marks the old rows, merges what it finds
 * in batches and deletes what is still marked. Uploading takes pending rows, flags them as
 * uploading and later stores a remote id or a failure. Counters live in memory beside the table
 * and are counted again once a change makes them unknown. Operations hold one recursive mutex and
 * run their SQL through a logging guard; methods ending in Locked expect the mutex to be held.
 */
#include "backup/storage/VaultineLocalDbImpl.h"

#include <boost/thread/thread.hpp>

#include <cinttypes>
#include <cstdio>
#include <exception>

#include "backup/storage/CppSQLite3Buffer.h"
#include "backup/storage/CppSQLite3Exception.h"
#include "backup/storage/CppSQLiteUtility.h"
#include "backup/storage/VaultineDbCall.h"
#include "backup/storage/VaultineLogCheckpointer.h"
#include "backup/storage/VaultineUtility.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"

namespace {

// The guard logs failures under this fixed name; traces use moduleName_, which also carries the
// volume.
const char* const kModule = "VaultineLocalDb";
// createMissingTable tells the tables apart by the address of these constants, so it has to be
// given these pointers and not equal text from elsewhere.
const char* const kLocalInfo = "tb_LocalInfo";
const char* const kScanningInfo = "tb_ScanningInfo";
const char* const kPstUploadInfo = "tb_PstUploadInfo";
const char* const kIncInfo = "tb_IncInfo";
const char* const kCheckExistInfo = "tb_CheckExistInfo";
// White space between the column definitions of the CREATE statements. It ends up in the schema
// text that SQLite stores and has no effect on the columns.
const char* const kTabs = "\t\t\t\t\t\t\t\t\t";

// Every index of tb_LocalInfo. idx5 lets getNextNode reach the next pending row without
// stepping over every finished one (rowid order inside the equal keys keeps folders before
// their files); idx6 finds a file by folder and name (every upload result, every queued
// folder) without walking all files of that name.
const char* const kLocalIndexes[] = {
    "CREATE INDEX IF NOT EXISTS tb_local_idx1 ON tb_LocalInfo(local_id);",
    "CREATE INDEX IF NOT EXISTS tb_local_idx2 ON tb_LocalInfo(local_parent);",
    "CREATE INDEX IF NOT EXISTS tb_local_idx3 ON tb_LocalInfo(remote_id);",
    "CREATE INDEX IF NOT EXISTS tb_local_idx4 ON tb_LocalInfo(path);",
    "CREATE INDEX IF NOT EXISTS tb_local_idx5 ON tb_LocalInfo(error_code) "
    "WHERE error_code=0 AND op_type>=8;",
    "CREATE INDEX IF NOT EXISTS tb_local_idx6 ON tb_LocalInfo(local_parent, path);"};
// What no reader needs while a volume's first scan loads its rows: lookups by folder alone
// take idx6, and nothing looks a row up by its name alone then. The scan builds them
// after its load, in one pass, instead of row by row.
const char* const kIndexesAfterFirstLoad[] = {"tb_local_idx2", "tb_local_idx4"};

// The scan status in which addNodes also counts the items it finds unchanged.
const int kScanCountsEverything = 3;
// The scan status whose start makes updateScanStatus set the run counters to what is pending at
// that moment.
const int kScanIncremental = 1;

// For text between single quotes. The LIKE form below also escapes the pattern characters and
// needs ESCAPE '/' in the statement.
std::string quoted(const std::wstring& text) { return CppSQLiteUtility::formatSqlStr(text); }
std::string pattern(const std::wstring& text) { return CppSQLiteUtility::formaSqlLikeStr(text); }
std::wstring textField(const CppSQLite3Query& q, int col) {
    return utf8ToWide(q.getStringField(col, ""));
}

// Every operation's statements run through the library's one guard.
template <class T, class Body>
T guarded(CppSQLite3DB& db, const char* function, T failure, Body body) {
    // The body may throw freely. On an exception the guard also rolls back the open transaction,
    // including one that belongs to a surrounding batch.
    return Vaultine::guardedDbCall(db, kModule, function, failure, body);
}

// The row counts of one query with COUNT(1) in column 0 and optionally SUM(size) in 1.
struct CountAndSize {
    int count = 0;
    int64_t size = 0;
};

// Does not catch anything, so callers run it inside guarded.
CountAndSize readCount(CppSQLite3DB& db, const char* sql, bool withSize) {
    CppSQLite3Query q = db.execQuery(sql);
    CountAndSize result;
    if (!q.eof()) {
        result.count = q.getIntField(0, 0);
        // SUM over no rows is NULL in SQL, which is read as 0 here.
        if (withSize) result.size = q.getInt64Field(1, 0);
    }
    return result;
}

}  // namespace

// One stored row as addNodes compares it with a scanned item.
struct VaultineLocalDbImpl::StoredRow {
    // addNodes reads rowId 0 as "no row found", so findStoredRow must leave this struct alone when
    // it finds nothing.
    VaultineLocalNode node;
    int64_t rowId = 0;
};

VaultineLocalDb::~VaultineLocalDb() = default;

// ---------------------------------------------------------------- lifecycle

VaultineLocalDbImpl::VaultineLocalDbImpl(const std::wstring& dbPath, int mailStoreIntervalMinutes)
    : pstInterval_(mailStoreIntervalMinutes * 60),
      uploadingCnt_(COUNTER_UNKNOWN),
      totalSize_(COUNTER_UNKNOWN),
      totalCnt_(COUNTER_UNKNOWN),
      leftSize_(COUNTER_UNKNOWN),
      leftCnt_(COUNTER_UNKNOWN),
      failedCnt_(COUNTER_UNKNOWN),
      incSize_(0),
      incCnt_(0),
      scanStatus_(0) {
    // The order matters: the tables must exist before the saved counters and the scan status are
    // read from them. If the open failed, the two reads log their own failures and the starting
    // values stay.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    createTable(dbPath);
    loadIncInfoLocked();
    scanStatus_ = getScanStatusLocked();
}

VaultineLocalDbImpl::~VaultineLocalDbImpl() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // The run counters live in memory between saves, so they are written while the connection is
    // still open.
    updateIncInfoLocked();
    try {
        // The last connection to close copies the rest of the log and removes it.
        db_.setLogHook(nullptr);
        // The hook holds a plain pointer to the checkpointer. It is therefore removed first, then
        // the checkpointer goes with its own connection, and db_ closes last.
        checkpointer_.reset();
        db_.close();
    } catch (...) {
    }
}

void VaultineLocalDbImpl::createTable(const std::wstring& dbPath) {
    moduleName_ = kModule;
    // Takes the two characters in front of ".db": "local_C.db" gives "_C", so the traces of this
    // volume appear under "VaultineLocalDb_C".
    if (dbPath.size() > 5) moduleName_ += wideToAnsi(dbPath.substr(dbPath.size() - 5, 2));
    // A failure is logged and its result dropped, so the constructor still completes. The object
    // then exists without a usable database and its operations report failures one by one.
    guarded(db_, "VaultineLocalDbImpl::createTable", 0, [&] {
        // SQLite opens an empty name as a private temporary database, whose rows would be
        // lost on close; no folder means every operation fails instead.
        if (dbPath.empty()) throw CppSQLite3Exception(CPPSQLITE_ERROR, "Empty database path");
        // The name is passed on as UTF-8, the encoding SQLite expects for file names.
        db_.open(wideToUtf8(dbPath).c_str());
        // A journal answer or a scan batch changes pages all over the file; with SQLite's
        // default cache of 2 MB they spill before the commit, each spill syncing the journal
        // and reading pages back. Only the cache grows: journal and sync settings stay.
        db_.execDML("PRAGMA cache_size=-16384;");
        useWriteAheadLog(wideToUtf8(dbPath));
        for (const char* table :
             {kLocalInfo, kScanningInfo, kPstUploadInfo, kIncInfo, kCheckExistInfo}) {
            createMissingTable(table);
        }
        // Also the indexes a first scan left to build (it was stopped before its end).
        for (const char* index : kLocalIndexes) db_.execDML(index);
        return 0;
    });
}

void VaultineLocalDbImpl::useWriteAheadLog(const std::string& file) {
    // A commit appends its pages to the log and syncs that one file, where the rollback
    // journal wrote and synced the journal and then the database. With FULL every commit
    // is on disk before it returns, as before.
    CppSQLite3Query mode = db_.execQuery("PRAGMA journal_mode=WAL;");
    const bool logged = !mode.eof() && std::string(mode.getStringField(0, "")) == "wal";
    mode.finalize();
    db_.execDML("PRAGMA synchronous=FULL;");
    if (!logged) return;
    // A large transaction's log is cut back once it has been copied.
    db_.execDML("PRAGMA journal_size_limit=67108864;");
    try {
        // The copying uses a connection of its own, opened on the same file. If that cannot be
        // had, no hook is installed and the database works on without it.
        checkpointer_.reset(new VaultineLogCheckpointer(file));
    } catch (const CppSQLite3Exception& e) {
        // SQLite's own copy at commit time stays.
        CLogAssist::WriteLog("VaultineLocalDbImpl::useWriteAheadLog", __LINE__, kModule, LOG_ERROR,
                             e.errorCode(), "no checkpoint connection: %s", e.errorMessage());
        return;
    }
    // The hook captures the raw pointer by value; checkpointer_ keeps the ownership and has to
    // outlive the hook.
    VaultineLogCheckpointer* copies = checkpointer_.get();
    db_.setLogHook([copies](int pages) { copies->logGrew(pages); });
}

// Creates the table if sqlite_master has no entry for it, so a database from an earlier run keeps
// its rows. Existing tables are not compared with the definitions here, so a changed column list
// would not reach them.
void VaultineLocalDbImpl::createMissingTable(const char* table) {
    char sql[256];
    snprintf(sql, sizeof sql, "select count(*) from sqlite_master where type='table' and name='%s'",
             table);
    if (db_.execScalar(sql, 0) > 0) return;
    CppSQLite3Buffer buf;
    const std::string t = kTabs;
    // Type 0 is a folder and 1 a file; a folder row holds its full path and a file row in the tree
    // just its name. local_id carries no unique constraint: error rows share -1, and a scan may
    // briefly store a second row for one id. The SQLite row id is what identifies a single row.
    if (table == kLocalInfo) {
        // Formatted in two steps: the tabs are joined into the format text first, then the names
        // and defaults are filled in. An insert that leaves out remote_id or error_code gets -1 or
        // 0.
        const std::string format = "CREATE TABLE %s (" + t + "%s INTEGER NOT NULL," + t +
                                   "%s INTEGER NOT NULL," + t + "%s INTEGER NOT NULL," + t +
                                   "%s INTEGER NOT NULL," + t + "%s VARCHAR NOT NULL," + t +
                                   "%s INTEGER NOT NULL," + t + "%s INTEGER NOT NULL," + t +
                                   "%s INTEGER DEFAULT %d," + t + "%s INTEGER DEFAULT %d);";
        db_.execDML(buf.format(format.c_str(), kLocalInfo, "local_id", "local_parent", "size",
                               "type", "path", "mtime", "op_type", "remote_id", -1, "error_code",
                               0));
    } else if (table == kScanningInfo) {
        db_.execDML(buf.format("CREATE TABLE %s (%s INTEGER NOT NULL);", kScanningInfo, "local_id"));
    } else if (table == kPstUploadInfo) {
        // The primary key makes REPLACE INTO in updatePstTime overwrite the old time instead of
        // adding a second row for the file.
        const std::string format = "CREATE TABLE %s (" + t + "%s INTEGER PRIMARY KEY NOT NULL," +
                                   t + "%s INTEGER NOT NULL);";
        db_.execDML(buf.format(format.c_str(), kPstUploadInfo, "local_id", "upload_time"));
        db_.execDML(buf.format("CREATE INDEX %s ON %s(%s);", "tb_upload_idx1", kPstUploadInfo,
                               "local_id"));
    } else if (table == kIncInfo) {
        const std::string format = "CREATE TABLE %s (" + t + "%s INTEGER NOT NULL," + t +
                                   "%s INTEGER NOT NULL," + t + "%s INTEGER NOT NULL);";
        db_.execDML(buf.format(format.c_str(), kIncInfo, "cnt", "size", "status"));
        // The table gets its one row here. The later updates have no WHERE clause and the reads
        // take the first row, so there must be exactly one.
        db_.execDML(buf.format("INSERT INTO %s(%s,%s,%s) VALUES(0,0,%d)", kIncInfo, "cnt", "size",
                               "status", 0));
    } else {
        db_.execDML(buf.format("CREATE TABLE %s (%s VARCHAR NOT NULL);", kCheckExistInfo, "path"));
    }
}

// ---------------------------------------------------------------- shared helpers

void VaultineLocalDbImpl::beginLocked() {
    // Inside a batch the transaction is already open, and SQLite refuses a second begin. The
    // operation then simply joins the batch.
    if (batchDepth_ == 0) db_.execDML("begin transaction;");
}

void VaultineLocalDbImpl::commitLocked() {
    // Inside a batch the commit is left to the outermost endBatch.
    if (batchDepth_ == 0) db_.execDML("commit transaction;");
}

// Takes the mutex and keeps it on return; endBatch releases it. Both must therefore run on the
// same thread, once each, also when this call reports a failure. The recursive mutex lets that
// thread go on calling the other operations meanwhile.
int VaultineLocalDbImpl::beginBatch() {
    lock_.lock();
    // A nested batch only raises the depth: after two begins the depth is 2, and the transaction
    // started by the first one carries on.
    if (batchDepth_++ > 0) return 0;
    const int result = guarded(db_, "VaultineLocalDbImpl::beginBatch", int(VAULTINE_DB_FAILED), [&] {
        db_.execDML("begin transaction;");
        return 0;
    });
    // Still a batch (calls run in autocommit), so that endBatch stays paired.
    return result;
}

int VaultineLocalDbImpl::endBatch(bool commit) {
    int result = 0;
    // Only the call that brings the depth back to 0 ends the transaction. An inner one lowers the
    // depth, releases its own hold on the mutex and returns 0.
    if (--batchDepth_ == 0) {
        // A failed call inside has rolled the transaction back already.
        const bool open = !db_.IsAutoCommitOn();
        // The result is 0 for a completed commit alone. A requested rollback and a transaction
        // that was already gone both answer VAULTINE_DB_FAILED and go on to reset the counters.
        result = guarded(db_, "VaultineLocalDbImpl::endBatch", int(VAULTINE_DB_FAILED), [&] {
            if (open && commit) {
                db_.execDML("commit transaction;");
                return 0;
            }
            if (open) db_.rollbackTransaction();
            return int(VAULTINE_DB_FAILED);
        });
        if (result != 0) {
            // The counters counted what was rolled back.
            totalCnt_ = COUNTER_UNKNOWN;
            uploadingCnt_ = COUNTER_UNKNOWN;
            // The run counters go back to the values last saved in the table, since the in-memory
            // ones may include items of the lost transaction.
            loadIncInfoLocked();
        }
    }
    // Released after the counters are reset, so other threads do not see the values of a batch
    // that was rolled back.
    lock_.unlock();
    return result;
}

void VaultineLocalDbImpl::trace(int changed, const char* sql) {
    Vaultine::logDbTrace(moduleName_.c_str(), "VaultineLocalDbImpl::trace", changed, sql);
}

int VaultineLocalDbImpl::initUploadingCntLocked() {
    return guarded(db_, "VaultineLocalDbImpl::initUploadingCnt", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // The test compares with the full mask, the same condition resumeUpload uses to pick its
        // rows. If the query fails, the counter keeps its old value.
        uploadingCnt_ = readCount(db_,
                                  buf.format("SELECT COUNT(1) FROM %s WHERE (%s&%d)=%d", kLocalInfo,
                                             "op_type", OP_UPLOADING, OP_UPLOADING),
                                  false)
                            .count;
        return 0;
    });
}

void VaultineLocalDbImpl::initTotalInfoLocked() {
    guarded(db_, "VaultineLocalDbImpl::initTotalInfo", 0, [&] {
        CppSQLite3Buffer buf;
        // What is left: rows without an error whose op_type reaches OP_UPLOADING and has its two
        // lowest bits clear.
        CountAndSize left = readCount(
            db_,
            buf.format("SELECT COUNT(1), SUM(%s) FROM %s WHERE %s=0 AND %s>=%d AND (%s&%d)=0",
                       "size", kLocalInfo, "error_code", "op_type", OP_UPLOADING, "op_type", 3),
            true);
        leftCnt_ = left.count;
        leftSize_ = left.size;
        // The three codes left out here are the ones countsAsFailure rejects. Both must agree, or
        // the counter kept in memory drifts from a recount.
        failedCnt_ = readCount(db_,
                               buf.format("SELECT COUNT(1) FROM %s WHERE %s NOT IN(%d,%d,%d) AND "
                                          "(%s&%d)=0",
                                          kLocalInfo, "error_code", 0, NODE_ERROR_INHERITED,
                                          NODE_ERROR_NO_REMOTE_PARENT, "op_type", 3),
                               false)
                         .count;
        // Rows whose error was inherited from a folder do not count towards the total; rows with
        // other errors do.
        CountAndSize total = readCount(
            db_,
            buf.format("SELECT COUNT(1), SUM(%s) FROM %s WHERE (%s&%d)=0 AND %s<>%d", "size",
                       kLocalInfo, "op_type", 3, "error_code", NODE_ERROR_INHERITED),
            true);
        totalCnt_ = total.count;
        totalSize_ = total.size;
        return 0;
    });
}

int VaultineLocalDbImpl::loadIncInfoLocked() {
    return guarded(db_, "VaultineLocalDbImpl::loadIncInfo", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        CppSQLite3Query q = db_.execQuery(buf.format("SELECT %s, %s FROM %s", "cnt", "size", kIncInfo));
        // Without a row the counters keep their present values.
        if (!q.eof()) {
            incCnt_ = q.getIntField(0, 0);
            incSize_ = q.getInt64Field(1, 0);
        }
        return 0;
    });
}

// Goes down one level: folderIds is replaced by the child folders found, and every child id, file
// or folder, is appended to idText with a comma in front. With folder 5 holding folder 6 and file
// 7, {5} becomes {6} and the text grows by ",6,7". Callers repeat this until folderIds is empty,
// so the parent links must not form a ring.
void VaultineLocalDbImpl::getChildren(std::list<int64_t>& folderIds, std::string& idText) {
    if (folderIds.empty()) return;
    // The ids are joined before the list is cleared. Clearing it outside the guard means that a
    // query which fails at once leaves an empty list, and the caller's loop ends.
    const std::string joined = Vaultine::joinIds(folderIds);
    folderIds.clear();
    guarded(db_, "VaultineLocalDbImpl::getChildren", 0, [&] {
        CppSQLite3Buffer buf;
        CppSQLite3Query q = db_.execQuery(buf.format("SELECT %s, %s FROM %s WHERE %s IN(%s)",
                                                     "local_id", "type", kLocalInfo, "local_parent",
                                                     joined.c_str()));
        for (; !q.eof(); q.nextRow()) {
            const int64_t id = q.getInt64Field(0, 0);
            idText += "," + std::to_string(id);
            if (q.getIntField(1, 0) == 0) folderIds.push_back(id);
        }
        return 0;
    });
}

// Compares a scanned item with its stored row and sets the item's op_type. True means that the row
// must be written anew; false means that the stored row stays and just loses its mark.
bool VaultineLocalDbImpl::setOpType(const VaultineLocalNode& stored, VaultineTaskBaseNode& scanned) {
    // Work still pending from earlier carries over. The filter and mark bits belong to the stored
    // row and are not handed to the scanned item.
    const int keptBits = stored.op_type & ~(OP_FILTERED | OP_MARKED);
    const bool sameParent = scanned.local_parent == stored.local_parent;
    const bool sameName = scanned.path == stored.path;
    if (sameParent && sameName && scanned.mtime == stored.mtime) {
        scanned.op_type = keptBits;
        return false;
    }
    // The remote side has no such item yet, so a move or rename needs no operation of its own: a
    // file is uploaded and a folder created under its present name.
    if (stored.remote_id == -1) {
        scanned.op_type = scanned.type != 0 ? OP_UPLOAD : OP_CREATE;
        return true;
    }
    scanned.op_type = keptBits | (sameParent ? 0 : OP_MOVE);
    if (scanned.type == 0) {
        // A folder row holds a full path, which also changes when a parent does. Comparing the
        // last name alone keeps "C:\a\x" to "C:\b\x" a plain move, while "C:\a\x" to "C:\a\y" is a
        // rename.
        if (getFileName(scanned.path) != getFileName(stored.path)) scanned.op_type |= OP_RENAME;
        return true;
    }
    // A file's path column is its name, so any difference is a rename.
    if (!sameName) scanned.op_type |= OP_RENAME;
    if (scanned.mtime != stored.mtime) {
        const std::wstring ext = getFileExtension(scanned.path);
        const bool mailStore = ext == L"pst" || ext == L"ost" || ext == L"nsf";
        // Mail stores change very often, so a new write time alone does not queue them while their
        // last upload is more recent than the interval.
        if (mailStore && isNeedSkipLocked(scanned)) {
            CLogAssist::WriteLog("VaultineLocalDbImpl::setOpType", __LINE__, kModule, LOG_ERROR, 0,
                                 "%s skip upload.", wideToAnsi(scanned.path).c_str());
            // Nothing but the time differs. The stored row keeps its old mtime, so the next scan
            // sees the difference again and can upload the file once the interval is over.
            if (sameParent && sameName) return false;
            // The row is rewritten for the move or rename, but with the old mtime, so that the
            // content change put off now is still noticed by a later scan.
            scanned.mtime = stored.mtime;
            return true;
        }
        scanned.op_type |= OP_UPLOAD;
    }
    return true;
}

// Called for newly stored items and for rows written anew after a change. Both are work of this
// run, so the total, the run and the remaining counters grow together.
void VaultineLocalDbImpl::countNewItem(const VaultineTaskBaseNode& node) {
    ++totalCnt_;
    ++incCnt_;
    ++leftCnt_;
    // A size of zero or below adds to the counts but leaves the byte sums alone.
    if (node.size > 0) {
        totalSize_ += node.size;
        incSize_ += node.size;
        leftSize_ += node.size;
    }
}

// ---------------------------------------------------------------- node storage

int VaultineLocalDbImpl::addRootNode(const VaultineLocalNode& node) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::addRootNode", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // The removed error row, the new row and the break point entry form one unit, so a failure
        // does not leave just some of them.
        beginLocked();
        // An item that failed again in the same scan (a resumed one) keeps one error row.
        const int replaced =
            node.local_id != -1
                ? 0
                : db_.execDML(buf.format("DELETE FROM %s WHERE %s=-1 AND %s='%s' AND (%s&%d)=0",
                                         kLocalInfo, "local_id", "path", quoted(node.path).c_str(),
                                         "op_type", OP_FILTERED | OP_MARKED));
        // Unlike addNodeLocked this writes all nine columns, including error_code, because the row
        // may describe an item that has already failed.
        db_.execDML(buf.format("INSERT INTO %s(%s,%s,%s,%s,%s,%s,%s,%s,%s) "
                               "VALUES(%lld,%lld,%d,%lld,%lld,'%s',%d,%lld,%d)",
                               kLocalInfo, "local_id", "local_parent", "type", "mtime", "size",
                               "path", "op_type", "remote_id", "error_code",
                               (long long)node.local_id, (long long)node.local_parent, node.type,
                               (long long)node.mtime, (long long)node.size,
                               quoted(node.path).c_str(), node.op_type, (long long)node.remote_id,
                               node.error_code));
        // Error rows share the id -1, which names no folder that a resumed scan could continue
        // with.
        if (node.local_id != -1) {
            db_.execDML(buf.format("INSERT INTO %s(%s) VALUES(%lld)", kScanningInfo, "local_id",
                                   (long long)node.local_id));
        }
        commitLocked();
        // A row that took the place of an older error row was counted when that one was added.
        // Filtered rows are not counted at all.
        if ((node.op_type & OP_FILTERED) == 0 && replaced == 0) {
            ++totalCnt_;
            ++incCnt_;
            ++leftCnt_;
        }
        return 0;
    });
}

void VaultineLocalDbImpl::addNodeLocked(VaultineTaskBaseNode& node, const std::string& path,
                                        int64_t remoteId) {
    CppSQLite3Statement& insert = db_.cachedStatement(
        "INSERT INTO tb_LocalInfo(local_id,local_parent,type,mtime,size,path,op_type,remote_id)"
        " VALUES(?1,?2,?3,?4,?5,?6,?7,?8)");
    // The column error_code is not in the statement, so a row added here starts with the table's
    // default 0, that is, without a failure.
    insert.bind(1, static_cast<int64_t>(node.local_id));
    insert.bind(2, static_cast<int64_t>(node.local_parent));
    insert.bind(3, static_cast<int>(node.type));
    insert.bind(4, static_cast<int64_t>(node.mtime));
    insert.bind(5, static_cast<int64_t>(node.size));
    insert.bind(6, path.c_str());
    insert.bind(7, static_cast<int>(node.op_type));
    insert.bind(8, remoteId);
    insert.execDML();
}

int VaultineLocalDbImpl::addNode(const VaultineTaskBaseNode& node) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::addNode", int(VAULTINE_DB_FAILED), [&] {
        // A copy is needed because addNodeLocked takes a non-const reference and the argument here
        // is const.
        VaultineTaskBaseNode copy = node;
        addNodeLocked(copy, wideToUtf8(node.path));
        if ((node.op_type & OP_FILTERED) == 0) countNewItem(node);
        return 0;
    });
}

// A marked row is looked up by id alone, because a moved or renamed item has to be found under its
// old parent and name. An unmarked row must match parent and name as well, so another row with the
// same id is not taken for it. Without a match, row is left as it was.
bool VaultineLocalDbImpl::findStoredRow(const VaultineTaskBaseNode& node, const std::string& path,
                                        bool marked, StoredRow& row) {
    CppSQLite3Statement& find =
        marked ? db_.cachedStatement(
                     "SELECT local_id, local_parent, type, mtime, path, remote_id, op_type, rowid"
                     " FROM tb_LocalInfo WHERE local_id=?1 AND (op_type&?2)=?2 LIMIT 0,1")
               // The same item already written by this scan before it was interrupted. The
               // unary "+" keeps the lookup on the local_id index: the parent and path
               // indexes would walk every sibling or every file of that name.
               : db_.cachedStatement(
                     "SELECT local_id, local_parent, type, mtime, path, remote_id, op_type, rowid"
                     " FROM tb_LocalInfo WHERE local_id=?1 AND (op_type&?2)=0"
                     " AND +local_parent=?3 AND +path=?4 LIMIT 0,1");
    find.bind(1, static_cast<int64_t>(node.local_id));
    find.bind(2, static_cast<int>(OP_MARKED));
    // ?3 and ?4 occur in the second statement alone, so they are bound just for that one.
    if (!marked) {
        find.bind(3, static_cast<int64_t>(node.local_parent));
        find.bind(4, path.c_str());
    }
    CppSQLite3Query q = find.execQuery();
    if (q.eof()) return false;
    row.node.local_id = q.getInt64Field(0, 0);
    row.node.local_parent = q.getInt64Field(1, 0);
    row.node.type = q.getIntField(2, 0);
    row.node.mtime = q.getInt64Field(3, 0);
    row.node.path = textField(q, 4);
    row.node.remote_id = q.getInt64Field(5, 0);
    row.node.op_type = q.getIntField(6, 0);
    row.rowId = q.getInt64Field(7, 0);
    return true;
}

// The statement must have ?1 as its single parameter. Exceptions pass through, so callers run this
// inside guarded.
CppSQLite3Query VaultineLocalDbImpl::byLocalId(const char* sql, int64_t localId) {
    CppSQLite3Statement& find = db_.cachedStatement(sql);
    find.bind(1, localId);
    return find.execQuery();
}

// Addresses one row by its SQLite row id. local_id would not do, since old and new rows of an item
// can share it for a moment.
void VaultineLocalDbImpl::execByRowId(const char* sql, int64_t rowId) {
    CppSQLite3Statement& change = db_.cachedStatement(sql);
    change.bind(1, rowId);
    change.execDML();
}

// Each entry takes one of four ways: a changed item gets a new row, an unchanged one loses its
// mark, one already written by this scan is refreshed if needed, and anything else is added as
// new. The entries leave with the op_type chosen for them.
int VaultineLocalDbImpl::addNodes(std::list<VaultineTaskBaseNode>& nodes,
                                  const std::set<int64_t>& listedFolders) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::addNodes", int(VAULTINE_DB_FAILED), [&] {
        // The complement prints as a negative decimal, which SQLite reads as a mask with all other
        // bits set: for a bit of value 4 the text would be "&-5".
        static const std::string clearMark =
            "UPDATE tb_LocalInfo SET op_type=op_type&" + std::to_string(~OP_MARKED) +
            " WHERE rowid=?1";
        beginLocked();
        for (VaultineTaskBaseNode& node : nodes) {
            const std::string path = wideToUtf8(node.path);
            StoredRow stored;
            // noneMarked_ is set when the scan found nothing to mark. The lookup could not find
            // anything then, and a first scan saves one query per item.
            const bool marked = !noneMarked_ && findStoredRow(node, path, true, stored);
            if (marked && stored.node.type != node.type) {
                // A file where a folder was, or the other way round: another item that
                // took a freed id. The old one is gone (its children stay marked and go
                // at the end of the scan) and this one is new.
                execByRowId("DELETE FROM tb_LocalInfo WHERE rowid=?1", stored.rowId);
            } else if (stored.rowId != 0) {
                // On false the scanned entry still got its op_type, which the counting below
                // relies on.
                if (setOpType(stored.node, node)) {
                    // The new row is inserted before the old one goes, so it gets a higher row id.
                    // getNextNode works in row id order, so the change queues behind folders
                    // stored earlier. The remote id moves along and error_code starts at 0 again.
                    addNodeLocked(node, path, stored.node.remote_id);
                    execByRowId("DELETE FROM tb_LocalInfo WHERE rowid=?1", stored.rowId);
                    countNewItem(node);
                    continue;
                }
                // Only the mark bit is cleared. The filter bit and pending operations of the
                // stored row stay as they are.
                execByRowId(clearMark.c_str(), stored.rowId);
                // An unchanged item counts only when the scan counts everything or the row is to
                // be compared with the remote side.
                if (scanStatus_ == kScanCountsEverything ||
                    (stored.node.op_type & OP_CHECK_REMOTE) != 0) {
                    ++totalCnt_;
                    ++incCnt_;
                    totalSize_ += node.size;
                    incSize_ += node.size;
                    // It also counts as remaining work if operations from an earlier run are still
                    // pending on it.
                    if (node.op_type >= OP_UPLOADING) {
                        ++leftCnt_;
                        leftSize_ += node.size;
                    }
                }
                continue;
            }
            // In a first scan that was not resumed no row of an earlier attempt can exist, so this
            // lookup is skipped too.
            if (!unresumedFirstScan_ && findStoredRow(node, path, false, stored)) {
                // Written and counted before an interruption: refresh it, never add it again.
                if (setOpType(stored.node, node)) {
                    // Updated in place and not counted again, since the item was counted when its
                    // row was first written. The size may differ now, so the totals are marked for
                    // a recount.
                    CppSQLite3Statement& refresh = db_.cachedStatement(
                        "UPDATE tb_LocalInfo SET mtime=?1, size=?2, op_type=?3, error_code=0"
                        " WHERE rowid=?4");
                    refresh.bind(1, static_cast<int64_t>(node.mtime));
                    refresh.bind(2, static_cast<int64_t>(node.size));
                    refresh.bind(3, static_cast<int>(node.op_type));
                    refresh.bind(4, static_cast<int64_t>(stored.rowId));
                    refresh.execDML();
                    totalCnt_ = COUNTER_UNKNOWN;
                }
                continue;
            }
            // No row is known for this item, so it starts as a full upload or, for a folder, a
            // creation.
            node.op_type = node.type != 0 ? OP_UPLOAD : OP_CREATE;
            addNodeLocked(node, path);
            countNewItem(node);
        }
        CLogAssist::WriteLog("VaultineLocalDbImpl::addNodes", __LINE__, moduleName_.c_str(),
                             LOG_TRACE, 0, "replaceNodes. size:%d", static_cast<int>(nodes.size()));
        // The break point is replaced in the same transaction as the rows. After a crash the two
        // therefore always match: a folder is not taken as listed while its rows are missing.
        db_.cachedStatement("DELETE FROM tb_ScanningInfo").execDML();
        CppSQLite3Statement& listed =
            db_.cachedStatement("INSERT INTO tb_ScanningInfo(local_id) VALUES(?1)");
        for (int64_t id : listedFolders) {
            listed.bind(1, id);
            listed.execDML();
        }
        commitLocked();
        return 0;
    });
}

int VaultineLocalDbImpl::deleteNodes(std::list<int64_t>& ids,
                                     std::list<std::wstring>& uploadingPaths) {
    if (ids.empty()) return 0;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // The text starts with the given ids, and getChildren appends each lower level until no
    // folders are left. Ids 5 with children 6 and 7 end up as "5,6,7".
    std::string idText = Vaultine::joinIds(ids);
    while (!ids.empty()) getChildren(ids, idText);
    return guarded(db_, "VaultineLocalDbImpl::deleteNodes", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // Read before the delete, because afterwards nothing tells which uploads have to be
        // stopped.
        CppSQLite3Query q = db_.execQuery(buf.format("SELECT %s FROM %s WHERE %s IN(%s) AND (%s&%d)=%d",
                                                     "path", kLocalInfo, "local_id",
                                                     idText.c_str(), "op_type", OP_UPLOADING,
                                                     OP_UPLOADING));
        for (; !q.eof(); q.nextRow()) uploadingPaths.push_back(textField(q, 0));
        // The read is closed before rows are deleted from the same table.
        q.finalize();
        const int deleted = db_.execDML(
            buf.format("DELETE FROM %s WHERE %s IN(%s)", kLocalInfo, "local_id", idText.c_str()));
        // The deleted rows could be in any state, so the totals are counted again instead of being
        // adjusted.
        totalCnt_ = COUNTER_UNKNOWN;
        CLogAssist::WriteLog("VaultineLocalDbImpl::deleteNodes", __LINE__, moduleName_.c_str(),
                             LOG_TRACE, 0, "iModify:%d, delete size:%d", deleted,
                             static_cast<int>(ids.size()));
        return 0;
    });
}

// Flags the given folders with everything below them in two steps. Folders are matched by path;
// files hold just a name and are then reached through the ids of their folders.
int VaultineLocalDbImpl::setCheckNodes(const std::list<std::wstring>& folderPaths) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::setCheckNodes", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        beginLocked();
        for (const std::wstring& path : folderPaths) {
            // The "\" added on both sides makes the match stop at a folder name: for "C:\a" it
            // takes "C:\a" and "C:\a\b" but not "C:\ab". "%%" becomes a single "%" in the
            // statement.
            const char* sql = buf.format(
                "UPDATE %s SET %s=%s|%d WHERE %s=%d AND %s||'\\' LIKE '%s\\%%' ESCAPE '/'",
                kLocalInfo, "op_type", "op_type", OP_CHECK_REMOTE, "type", 0, "path",
                pattern(path).c_str());
            trace(db_.execDML(sql), sql);
        }
        // Collects all folders that carry the flag now, including those flagged by earlier calls,
        // so their files are flagged again too, which changes nothing for them.
        std::list<int64_t> flagged;
        CppSQLite3Query q = db_.execQuery(buf.format("SELECT %s FROM %s WHERE %s=%d AND (%s&%d)=%d",
                                                     "local_id", kLocalInfo, "type", 0, "op_type",
                                                     OP_CHECK_REMOTE, OP_CHECK_REMOTE));
        for (; !q.eof(); q.nextRow()) flagged.push_back(q.getInt64Field(0, 0));
        q.finalize();
        // Without folders the list would be an empty "IN()", for which there is nothing to do.
        if (!flagged.empty()) {
            const char* sql = buf.format("UPDATE %s SET %s=%s|%d WHERE %s=%d AND %s IN(%s)",
                                         kLocalInfo, "op_type", "op_type", OP_CHECK_REMOTE, "type",
                                         1, "local_parent", Vaultine::joinIds(flagged).c_str());
            trace(db_.execDML(sql), sql);
        }
        commitLocked();
        totalCnt_ = COUNTER_UNKNOWN;
        return 0;
    });
}

int VaultineLocalDbImpl::setAllCheck() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::setAllCheck", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // There is no WHERE clause: folders, files, filtered rows and error rows all get the flag,
        // and their other bits stay.
        const int changed = db_.execDML(buf.format("UPDATE %s SET %s=%s|%d", kLocalInfo, "op_type",
                                                   "op_type", OP_CHECK_REMOTE));
        CLogAssist::WriteLog("VaultineLocalDbImpl::setAllCheck", __LINE__, moduleName_.c_str(),
                             LOG_TRACE, 0, "iModify:%d", changed);
        return 0;
    });
}

int VaultineLocalDbImpl::updateNode(const VaultineTaskBaseNode& node) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::updateNode", int(VAULTINE_DB_FAILED), [&] {
        const std::string path = wideToUtf8(node.path);
        // A row that keeps its folder and name (a write) is changed by a statement that
        // sets neither, so SQLite leaves the folder and name indexes alone; the "+" keeps
        // both lookups on the local_id index. Only the other rows get the full update.
        beginLocked();
        int changed = updateNodeRows("UPDATE tb_LocalInfo SET mtime=?2, size=?3, op_type=?5"
                                     " WHERE local_id=?6 AND +local_parent=?1 AND +path=?4",
                                     node, path);
        // The two conditions exclude each other, and this one has to come second. In the other
        // order a row just given its new parent and name would match the first statement too and
        // be counted twice.
        changed += updateNodeRows("UPDATE tb_LocalInfo SET local_parent=?1, mtime=?2, size=?3,"
                                  " path=?4, op_type=?5"
                                  " WHERE local_id=?6 AND (+local_parent<>?1 OR +path<>?4)",
                                  node, path);
        commitLocked();
        // An id without a row is no error: nothing is counted and the result is still 0. A change
        // may also alter the size or the state, hence the recount of the totals.
        if (changed > 0) {
            ++incCnt_;
            incSize_ += node.size;
            totalCnt_ = COUNTER_UNKNOWN;
            CppSQLite3Buffer buf;
            // This text is built for the log alone; the change itself was made by the bound
            // statements.
            trace(changed, buf.format("UPDATE %s SET %s=%lld, %s=%lld, %s=%lld, %s='%s', %s=%d "
                                      "WHERE %s=%lld",
                                      kLocalInfo, "local_parent", (long long)node.local_parent,
                                      "mtime", (long long)node.mtime, "size", (long long)node.size,
                                      "path", quoted(node.path).c_str(), "op_type", node.op_type,
                                      "local_id", (long long)node.local_id));
        }
        return 0;
    });
}

// Both statements of updateNode number their parameters alike, so one set of bindings serves them.
// A new statement passed here must keep that numbering.
int VaultineLocalDbImpl::updateNodeRows(const char* sql, const VaultineTaskBaseNode& node,
                                        const std::string& path) {
    CppSQLite3Statement& update = db_.cachedStatement(sql);
    update.bind(1, static_cast<int64_t>(node.local_parent));
    update.bind(2, static_cast<int64_t>(node.mtime));
    update.bind(3, static_cast<int64_t>(node.size));
    update.bind(4, path.c_str());
    update.bind(5, static_cast<int>(node.op_type));
    update.bind(6, static_cast<int64_t>(node.local_id));
    return update.execDML();
}

// The condition selects the folder itself and what lies below it, as in setCheckNodes. The number
// of changed rows goes back to the repair loop of updatePath(), which reads 0 as no progress.
int VaultineLocalDbImpl::updatePathLocked(const std::wstring& oldPath, const std::wstring& newPath) {
    CppSQLite3Buffer buf;
    const char* sql = buf.format(
        "UPDATE %s SET %s=REPLACE(%s, '%s', '%s') WHERE %s||'\\' LIKE '%s\\%%' ESCAPE '/'",
        kLocalInfo, "path", "path", quoted(oldPath).c_str(), quoted(newPath).c_str(), "path",
        pattern(oldPath).c_str());
    const int changed = db_.execDML(sql);
    trace(changed, sql);
    return changed;
}

int VaultineLocalDbImpl::updatePath(const std::wstring& oldPath, const std::wstring& newPath) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::updatePath", int(VAULTINE_DB_FAILED), [&] {
        updatePathLocked(oldPath, newPath);
        return 0;
    });
}

// Repairs one mismatch per round: it looks for a folder whose path does not start with its
// parent's path, rewrites that outdated prefix wherever it occurs and searches again. The normal
// end is therefore VAULTINE_DB_NOT_FOUND, not 0.
int VaultineLocalDbImpl::updatePath() {
    TraceObject traceObject(moduleName_.c_str(), "updatePath");
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::updatePath", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // Error rows (local_id -1) are not folders of the tree and never take part.
        const std::string search = buf.format(
            "SELECT a.%s, b.%s FROM %s a, %s b WHERE a.%s=0 AND b.%s=0 AND a.%s = b.%s AND "
            "a.%s<>-1 AND b.%s<>-1 AND a.%s||'\\' NOT LIKE b.%s||'\\%%' LIMIT 0,1",
            "path", "path", kLocalInfo, kLocalInfo, "type", "type", "local_parent", "local_id",
            "local_id", "local_id", "path", "path");
        // Each pair of old and new prefix may be tried once. Rows that contradict each other could
        // otherwise swap the same two paths back and forth.
        std::set<std::pair<std::wstring, std::wstring>> done;
        for (;;) {
            CppSQLite3Query q = db_.execQuery(search.c_str());
            if (q.eof()) return int(VAULTINE_DB_NOT_FOUND);
            // For a child "C:\old\x" whose parent row says "C:\new", stale is "C:\old" and fresh
            // is "C:\new". One round thus also repairs the siblings stored under the old prefix.
            const std::wstring stale = getParentPath(textField(q, 0));
            const std::wstring fresh = textField(q, 1);
            // Closed before the update changes the table it reads from.
            q.finalize();
            // A repair that changes nothing, or comes round again, would loop for ever.
            if (!done.insert({stale, fresh}).second || updatePathLocked(stale, fresh) == 0) {
                CLogAssist::WriteLog("VaultineLocalDbImpl::updatePath", __LINE__, kModule,
                                     LOG_ERROR, VAULTINE_DB_FAILED,
                                     "path repair made no progress: %s -> %s",
                                     wideToAnsi(stale).c_str(), wideToAnsi(fresh).c_str());
                return int(VAULTINE_DB_FAILED);
            }
        }
    });
}

// ---------------------------------------------------------------- tree queries

int VaultineLocalDbImpl::getBrokenPoint(std::set<int64_t>& listed, std::set<int64_t>& pending) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // A resumed scan meets the rows it stored before it stopped.
    unresumedFirstScan_ = false;
    listed.clear();
    pending.clear();
    return guarded(db_, "VaultineLocalDbImpl::getBrokenPoint", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        CppSQLite3Query q = db_.execQuery(buf.format("SELECT %s FROM %s", "local_id", kScanningInfo));
        for (; !q.eof(); q.nextRow()) listed.insert(q.getInt64Field(0, 0));
        q.finalize();
        // Without a break point there is no folder to ask about, and both sets stay empty.
        if (listed.empty()) return 0;
        // The same ids serve twice: the parent must be in the list, the child must not. With 5 and
        // 6 listed and 6 and 7 lying in 5, folder 7 is finished, while 6 was still being listed
        // itself.
        const std::string ids = Vaultine::joinIds(listed);
        // Only child folders this scan has written already count as finished; a marked row
        // is a folder of the previous scan not visited yet, and must be listed again.
        q = db_.execQuery(buf.format("SELECT %s FROM %s WHERE %s=%d AND %s IN (%s) AND %s NOT IN "
                                     "(%s) AND (%s&%d)=0",
                                     "local_id", kLocalInfo, "type", 0, "local_parent", ids.c_str(),
                                     "local_id", ids.c_str(), "op_type", OP_MARKED));
        for (; !q.eof(); q.nextRow()) pending.insert(q.getInt64Field(0, 0));
        return 0;
    });
}

namespace {

// Reads the eight columns local_id, local_parent, type, mtime, size, path, remote_id,
// op_type of getNextNode.
void readPendingRow(const CppSQLite3Query& q, VaultineLocalNode& out) {
    out.local_id = q.getInt64Field(0, 0);
    out.local_parent = q.getInt64Field(1, 0);
    out.type = q.getIntField(2, 0);
    out.mtime = q.getInt64Field(3, 0);
    out.size = q.getInt64Field(4, 0);
    out.path = textField(q, 5);
    out.remote_id = q.getInt64Field(6, 0);
    out.op_type = q.getIntField(7, 0);
    // Not among the columns read: the query admits only rows whose error_code is 0.
    out.error_code = 0;
}

// Reads error_code, local_parent, type, mtime, size, <text or id>, remote_id, op_type.
void readLookupRow(const CppSQLite3Query& q, VaultineLocalNode& out) {
    out.error_code = q.getIntField(0, 0);
    out.local_parent = q.getInt64Field(1, 0);
    out.type = q.getIntField(2, 0);
    out.mtime = q.getInt64Field(3, 0);
    out.size = q.getInt64Field(4, 0);
    // Column 5 is skipped on purpose. Depending on the query it holds the path or the local_id,
    // and the caller reads it.
    out.remote_id = q.getInt64Field(6, 0);
    out.op_type = q.getIntField(7, 0);
}

}  // namespace

// Picks a row without an error whose operations are pending and which is not being uploaded yet.
// Nothing is changed here, so the same row comes back until the caller updates it.
int VaultineLocalDbImpl::getNextNode(VaultineLocalNode& out) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::getNextNode", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // Moves wait until nothing else is pending on the volume.
        for (int skipped : {OP_FILTERED | OP_MARKED | OP_MOVE, OP_FILTERED | OP_MARKED}) {
            // Row id order hands out a folder before the items stored after it, so a parent is
            // normally created before its children. The first round leaves out moves; the second
            // differs only in admitting them.
            CppSQLite3Query q = db_.execQuery(buf.format(
                "SELECT %s, %s, %s, %s, %s, %s, %s, %s FROM %s WHERE %s=0 AND %s>=%d AND "
                "(%s&%d)=0 AND (%s&%d)=0 ORDER BY rowid LIMIT 0,1",
                "local_id", "local_parent", "type", "mtime", "size", "path", "remote_id",
                "op_type", kLocalInfo, "error_code", "op_type", OP_UPLOAD, "op_type", skipped,
                "op_type", OP_UPLOADING));
            if (!q.eof()) {
                readPendingRow(q, out);
                return 0;
            }
        }
        return int(VAULTINE_DB_NOT_FOUND);
    });
}

int VaultineLocalDbImpl::getNodeById(const int64_t& localId, VaultineLocalNode& out) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::getNodeById", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Query q = byLocalId("SELECT error_code, local_parent, type, mtime, size, path,"
                                      " remote_id, op_type FROM tb_LocalInfo WHERE local_id=?1"
                                      " LIMIT 0,1",
                                      localId);
        // Returns before out is touched, so on "not found" the caller's record keeps its old
        // content.
        if (q.eof()) return int(VAULTINE_DB_NOT_FOUND);
        out.local_id = localId;
        readLookupRow(q, out);
        out.path = textField(q, 5);
        return 0;
    });
}

// Matches the path column exactly. Folder rows hold the full path, whereas a file row in the tree
// holds just a name, so a file's full path does not lead to that row.
int VaultineLocalDbImpl::getNodeByPath(const std::wstring& path, VaultineLocalNode& out) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::getNodeByPath", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        CppSQLite3Query q = db_.execQuery(buf.format(
            "SELECT %s, %s, %s, %s, %s, %s, %s, %s FROM %s WHERE %s='%s' LIMIT 0,1", "error_code",
            "local_parent", "type", "mtime", "size", "local_id", "remote_id", "op_type",
            kLocalInfo, "path", quoted(path).c_str()));
        if (q.eof()) return int(VAULTINE_DB_NOT_FOUND);
        readLookupRow(q, out);
        out.local_id = q.getInt64Field(5, 0);
        out.path = path;
        return 0;
    });
}

// An id can have several rows for a while, so all of them are read and ranked against the key
// instead of taking the first.
int VaultineLocalDbImpl::getNodeByNode(const VaultineTaskBaseNode& key, VaultineLocalNode& out) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::getNodeByNode", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Query q = byLocalId("SELECT error_code, local_parent, type, mtime, size, path,"
                                      " remote_id, op_type FROM tb_LocalInfo WHERE local_id=?1",
                                      key.local_id);
        if (q.eof()) return int(VAULTINE_DB_NOT_FOUND);
        // Best match first: same parent and path, then same parent, then any row.
        int bestRank = 0;
        for (; !q.eof(); q.nextRow()) {
            VaultineLocalNode row;
            readLookupRow(q, row);
            row.path = textField(q, 5);
            const bool sameParent = row.local_parent == key.local_parent;
            // For a key with parent 5 and name "a", a row (5, "a") ranks 3, (5, "b") ranks 2 and
            // (6, "a") ranks 1: the parent weighs more than the name.
            const int rank = sameParent && row.path == key.path ? 3 : sameParent ? 2 : 1;
            // The strict comparison keeps the first of several equal rows, and any row beats the
            // starting rank 0.
            if (rank > bestRank) {
                bestRank = rank;
                out = row;
                if (rank == 3) break;
            }
        }
        // readLookupRow does not set local_id, so it is filled in from the key that all these rows
        // share.
        out.local_id = key.local_id;
        return 0;
    });
}

int VaultineLocalDbImpl::getExistNodes(std::map<int64_t, VaultineExistFile>& files,
                                       std::map<int64_t, VaultineExistFolder>& folders) {
    TraceObject traceObject(moduleName_.c_str(), "getExistNodes");
    std::lock_guard<std::recursive_mutex> guard(lock_);
    files.clear();
    folders.clear();
    return guarded(db_, "VaultineLocalDbImpl::getExistNodes", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        CppSQLite3Query q = db_.execQuery(buf.format(
            "SELECT %s, %s, %s, %s, %s, %s FROM %s WHERE %s = %d AND (%s&%d)=%d", "local_id",
            "remote_id", "op_type", "local_parent", "mtime", "path", kLocalInfo, "type", 1,
            "op_type", OP_MARKED, OP_MARKED));
        for (; !q.eof(); q.nextRow()) {
            // If an interruption was requested for this thread, Boost throws here. The guard
            // catches that like any other exception, so the call returns VAULTINE_DB_FAILED with
            // the maps partly filled.
            boost::this_thread::interruption_point();
            // Keyed by local_id: if two marked rows share an id, the later one overwrites the
            // earlier.
            VaultineExistFile& file = files[q.getInt64Field(0, 0)];
            file.op = q.getInt64Field(1, 0) == -1 ? int(OP_CREATE) : q.getIntField(2, 0);
            file.local_parent = q.getInt64Field(3, 0);
            file.mtime = q.getInt64Field(4, 0);
            file.name = textField(q, 5);
        }
        q = db_.execQuery(buf.format("SELECT %s, %s, %s, %s FROM %s WHERE %s = %d AND (%s&%d)=%d",
                                     "local_id", "op_type", "local_parent", "path", kLocalInfo,
                                     "type", 0, "op_type", OP_MARKED, OP_MARKED));
        for (; !q.eof(); q.nextRow()) {
            boost::this_thread::interruption_point();
            VaultineExistFolder& folder = folders[q.getInt64Field(0, 0)];
            folder.op_type = q.getIntField(1, 0);
            folder.local_parent = q.getInt64Field(2, 0);
            folder.path = textField(q, 3);
        }
        return 0;
    });
}

std::wstring VaultineLocalDbImpl::getPathById(const int64_t& localId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::getPathById", std::wstring(), [&] {
        CppSQLite3Query q =
            byLocalId("SELECT path FROM tb_LocalInfo WHERE local_id=?1 LIMIT 0,1", localId);
        return q.eof() ? std::wstring() : textField(q, 0);
    });
}

// -1 is also the stored default of remote_id, so this answer does not tell a missing row from an
// item that was never uploaded.
int64_t VaultineLocalDbImpl::getRemoteIdById(const int64_t& localId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::getRemoteIdById", int64_t(-1), [&] {
        CppSQLite3Query q =
            byLocalId("SELECT remote_id FROM tb_LocalInfo WHERE local_id=?1 LIMIT 0,1", localId);
        return q.eof() ? int64_t(-1) : int64_t(q.getInt64Field(0, 0));
    });
}

int VaultineLocalDbImpl::getSubNodes(const int64_t& parentId,
                                     std::list<VaultineTaskBaseNode>& children,
                                     bool& noSubFolders) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Set before the query, so it stays true for an empty folder and after a failure.
    noSubFolders = true;
    return guarded(db_, "VaultineLocalDbImpl::getSubNodes", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // Files have type 1 and folders 0, so the descending order puts files first. TREE is not
        // one of SQLite's built-in collations; it must be registered on the connection, or the
        // statement fails.
        CppSQLite3Query q = db_.execQuery(buf.format(
            "SELECT %s, %s, %s FROM %s WHERE %s=%lld ORDER BY %s DESC, %s collate TREE ASC",
            "local_id", "path", "type", kLocalInfo, "local_parent", (long long)parentId, "type",
            "path"));
        for (; !q.eof(); q.nextRow()) {
            VaultineTaskBaseNode child;
            child.local_id = q.getInt64Field(0, 0);
            child.path = textField(q, 1);
            child.type = q.getIntField(2, 0);
            if (child.type == 0) noSubFolders = false;
            children.push_back(child);
        }
        return 0;
    });
}

int VaultineLocalDbImpl::getSubFiles(const int64_t& parentId,
                                     std::map<std::wstring, int64_t>& files) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::getSubFiles", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // op_type must equal OP_UPLOAD exactly. A file that is also filtered, marked, renamed or
        // moved does not match and is left to the other paths.
        CppSQLite3Query q = db_.execQuery(
            buf.format("SELECT %s, %s FROM %s WHERE %s=0 AND %s=%lld AND %s=%d", "path", "size",
                       kLocalInfo, "error_code", "local_parent", (long long)parentId, "op_type",
                       OP_UPLOAD));
        for (; !q.eof(); q.nextRow()) files[textField(q, 0)] = q.getInt64Field(1, 0);
        return 0;
    });
}

int VaultineLocalDbImpl::changeSubFilesOp(const int64_t& parentId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::changeSubFilesOp", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // Replaces the whole op_type and not just one bit, so a flagged file becomes a plain
        // upload. Files without the flag and subfolders are not touched.
        db_.execDML(buf.format("UPDATE %s SET %s=%d WHERE %s=%lld AND %s=%d AND (%s&%d)=%d",
                               kLocalInfo, "op_type", OP_UPLOAD, "local_parent",
                               (long long)parentId, "type", 1, "op_type", OP_CHECK_REMOTE,
                               OP_CHECK_REMOTE));
        return 0;
    });
}

// ---------------------------------------------------------------- failures

namespace {

// The two codes besides 0 describe trouble with a folder further up and not a failure of the item
// itself. The SQL of initTotalInfoLocked and getFailedNodes lists the same codes.
bool countsAsFailure(int code) {
    return code != 0 && code != NODE_ERROR_INHERITED && code != NODE_ERROR_NO_REMOTE_PARENT;
}

}  // namespace

int VaultineLocalDbImpl::getFailedNodes(std::list<VaultineLocalNode>& out, int offset, int limit) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::getFailedNodes", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // Page 3 with 20 rows per page is offset 40 and limit 20, which gives "LIMIT 40, 20": in
        // SQLite the offset comes first in this form.
        const std::string suffix =
            limit == -1 ? "" : "LIMIT " + std::to_string(offset) + ", " + std::to_string(limit);
        // ROWID is read too, the key of ignoreError.
        CppSQLite3Query q = db_.execQuery(buf.format(
            "SELECT %s, %s, %s, %s, %s, %s, %s, ROWID FROM %s WHERE %s NOT IN(%d,%d,%d) AND "
            "(%s&%d)=0 %s",
            "local_id", "path", "type", "size", "local_parent", "op_type", "error_code", kLocalInfo,
            "error_code", 0, NODE_ERROR_INHERITED, NODE_ERROR_NO_REMOTE_PARENT, "op_type",
            OP_FILTERED, suffix.c_str()));
        // Rows are gathered here first and joined to out at the very end, so a failure halfway
        // leaves the caller's list unchanged.
        std::list<VaultineLocalNode> added;
        std::set<int64_t> folderIds;
        for (; !q.eof(); q.nextRow()) {
            VaultineLocalNode node;
            node.local_id = q.getInt64Field(0, 0);
            node.path = textField(q, 1);
            node.type = q.getIntField(2, 0);
            node.size = q.getInt64Field(3, 0);
            node.local_parent = q.getInt64Field(4, 0);
            node.op_type = q.getIntField(5, 0);
            node.error_code = q.getIntField(6, 0);
            node.row_id = q.getInt64Field(7, 0);
            // The parents are collected in a set and fetched with one query later, so many failed
            // files in one folder cost a single lookup.
            if (node.type != 0) folderIds.insert(node.local_parent);
            added.push_back(node);
        }
        q.finalize();
        std::map<int64_t, std::wstring> folderPaths;
        if (!folderIds.empty()) {
            q = db_.execQuery(buf.format("SELECT %s, %s FROM %s WHERE %s IN(%s)", "local_id", "path",
                                         kLocalInfo, "local_id",
                                         Vaultine::joinIds(folderIds).c_str()));
            for (; !q.eof(); q.nextRow()) folderPaths.emplace(q.getInt64Field(0, 0), textField(q, 1));
        }
        for (VaultineLocalNode& node : added) {
            // Folder rows hold their full path already.
            if (node.type == 0) continue;
            auto folder = folderPaths.find(node.local_parent);
            // Folder "C:\a" and file "b.txt" give "C:\a\b.txt". If the folder has no row, the file
            // keeps what its own row says.
            if (folder != folderPaths.end()) node.path = folder->second + L"\\" + node.path;
        }
        out.splice(out.end(), added);
        return 0;
    });
}

int VaultineLocalDbImpl::updateParentError(const int64_t& folderLocalId, int errorCode) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::updateParentError", int(VAULTINE_DB_FAILED), [&] {
        // The list starts with the folder, but the text collects only what getChildren finds below
        // it. The folder's own row therefore keeps its code.
        std::list<int64_t> folders{folderLocalId};
        std::string members;
        while (!folders.empty()) getChildren(folders, members);
        // An empty folder has nothing to update and would produce an empty "IN()".
        if (members.empty()) return 0;
        CppSQLite3Buffer buf;
        // The collected text starts with a comma, as in ",6,7"; the "+ 1" skips it.
        const char* sql = buf.format("UPDATE %s SET %s=%d WHERE %s IN(%s)", kLocalInfo,
                                     "error_code", errorCode, "local_id", members.c_str() + 1);
        trace(db_.execDML(sql), sql);
        totalCnt_ = COUNTER_UNKNOWN;
        return 0;
    });
}

// The optional first statement turns failed uploads into running ones; the second then clears the
// error of rows that still have work pending. Their order matters, since the first one recognises
// failed rows by an error code that the second resets.
int VaultineLocalDbImpl::resumeError(bool requeueFailed, bool clearAll) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::resumeError", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        if (requeueFailed) {
            // In SQLite "|" and "&" have equal rank and group from the left, so this means
            // (op_type | OP_UPLOADING) & ~OP_UPLOAD. Unlike in C++, the "&" does not bind first.
            const char* sql = buf.format(
                "UPDATE %s SET %s=%s|%d&(~%d), %s=0 WHERE %s NOT IN(%d, %d) AND (%s&%d)=%d",
                kLocalInfo, "op_type", "op_type", OP_UPLOADING, OP_UPLOAD, "error_code",
                "error_code", 0, NODE_ERROR_NO_REMOTE_PARENT, "op_type", OP_UPLOAD, OP_UPLOAD);
            const int changed = db_.execDML(sql);
            // A negative value makes the next getUploadingCnt count the rows.
            uploadingCnt_ = -1;
            CLogAssist::WriteLog("VaultineLocalDbImpl::resumeError", __LINE__, moduleName_.c_str(),
                                 LOG_TRACE, 0, "iModify:%d, sqlStr:%s, uploadingCnt:%d", changed,
                                 sql, uploadingCnt_);
        }
        // clearAll also frees rows that inherited their error from a folder; otherwise those keep
        // it. Rows without pending operations are left alone, since there is nothing to try again.
        const char* sql =
            clearAll ? buf.format("UPDATE %s SET %s=0 WHERE %s<>0 AND %s>=%d", kLocalInfo,
                                  "error_code", "error_code", "op_type", OP_UPLOAD)
                     : buf.format("UPDATE %s SET %s=0 WHERE %s NOT IN(%d,%d) AND %s>=%d",
                                  kLocalInfo, "error_code", "error_code", 0, NODE_ERROR_INHERITED,
                                  "op_type", OP_UPLOAD);
        const int changed = db_.execDML(sql);
        totalCnt_ = COUNTER_UNKNOWN;
        trace(changed, sql);
        return 0;
    });
}

int VaultineLocalDbImpl::reUploadErrorPath() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::reUploadErrorPath", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // op_type is not changed, so a row that still has an operation pending is offered by
        // getNextNode again once its code is 0.
        const char* sql =
            buf.format("UPDATE %s SET %s=0 WHERE %s IN(2,3)", kLocalInfo, "error_code", "error_code");
        const int changed = db_.execDML(sql);
        if (changed > 0) {
            totalCnt_ = COUNTER_UNKNOWN;
            trace(changed, sql);
        }
        return 0;
    });
}

int VaultineLocalDbImpl::ignoreError(const int64_t& rowId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::ignoreError", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // Clearing the error alone would put the row back in line; the filter bit keeps
        // getNextNode and getFailedNodes from returning it.
        const char* sql = buf.format("UPDATE %s SET %s=%d, %s=%s|%d WHERE ROWID=%lld", kLocalInfo,
                                     "error_code", 0, "op_type", "op_type", OP_FILTERED,
                                     (long long)rowId);
        const int changed = db_.execDML(sql);
        // changed is 1 or 0, because a row id names at most one row. For an unknown row id the
        // counter stays as it is.
        failedCnt_ -= changed;
        trace(changed, sql);
        return 0;
    });
}

// ---------------------------------------------------------------- upload state

int VaultineLocalDbImpl::getUploadingCnt() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Counted on demand after the value became unknown. If that query fails, the negative value is
    // returned and the next call tries again.
    if (uploadingCnt_ < 0) initUploadingCntLocked();
    return uploadingCnt_;
}

// The whole op_type becomes OP_UPLOADING, so these files must have no other operation pending.
// getSubFiles offers exactly such files.
int VaultineLocalDbImpl::updateSubFilesOp(const int64_t& folderLocalId,
                                          const std::map<std::wstring, int64_t>& files) {
    return setSubFilesOp("VaultineLocalDbImpl::updateSubFilesOp",
                         "UPDATE tb_LocalInfo SET op_type=?1 WHERE local_parent=?2 AND path=?3",
                         OP_UPLOADING, 1, folderLocalId, files);
}

// The extra condition touches only rows still in the state that updateSubFilesOp left. A file
// whose upload has since ended or failed keeps its result and is not taken off the counter.
int VaultineLocalDbImpl::undoSubFilesOp(const int64_t& folderLocalId,
                                        const std::map<std::wstring, int64_t>& files) {
    return setSubFilesOp("VaultineLocalDbImpl::undoSubFilesOp",
                         "UPDATE tb_LocalInfo SET op_type=?1 WHERE local_parent=?2 AND path=?3"
                         " AND op_type=" + std::to_string(OP_UPLOADING),
                         OP_UPLOAD, -1, folderLocalId, files);
}

// uploadingDelta: +1 when the files become uploading, -1 when they stop.
int VaultineLocalDbImpl::setSubFilesOp(const char* function, const std::string& sql, int opType,
                                       int uploadingDelta, int64_t folderLocalId,
                                       const std::map<std::wstring, int64_t>& files) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, function, int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Statement& change = db_.cachedStatement(sql.c_str());
        int changed = 0;
        beginLocked();
        // Only the names are used; the sizes in the map play no part here.
        for (const auto& file : files) {
            change.bind(1, opType);
            change.bind(2, folderLocalId);
            change.bind(3, wideToUtf8(file.first).c_str());
            // Counts the rows really changed, as a name may have no row or, in the undo, no longer
            // match.
            changed += change.execDML();
        }
        commitLocked();
        // Adjusted after the commit, so a failed change leaves the counter alone. Three changed
        // rows with a delta of -1 lower it by 3.
        uploadingCnt_ += uploadingDelta * changed;
        return 0;
    });
}

int VaultineLocalDbImpl::updateExInfo(const VaultineLocalNode& node) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::updateExInfo", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // All three columns are overwritten with the node's values, so the caller must pass the
        // complete new op_type.
        const int changed = db_.execDML(buf.format(
            "UPDATE %s SET %s=%lld, %s=%d, %s=%d WHERE %s=%lld", kLocalInfo, "remote_id",
            (long long)node.remote_id, "error_code", node.error_code, "op_type", node.op_type,
            "local_id", (long long)node.local_id));
        // If no row has this id, the counters must not move.
        if (changed > 0) {
            if (node.op_type & OP_UPLOADING) ++uploadingCnt_;
            // Either nothing is left to do or the item has failed; in both cases it no longer
            // waits. An item with further operations and no error still counts as remaining.
            if (node.op_type == 0 || node.error_code != 0) {
                --leftCnt_;
                if (node.size > 0) leftSize_ -= node.size;
            }
            if (countsAsFailure(node.error_code)) ++failedCnt_;
        }
        return 0;
    });
}

int VaultineLocalDbImpl::resumeUpload() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::resumeUpload", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // The bit operators group from the left here as in resumeError: (op_type | OP_UPLOAD) &
        // ~OP_UPLOADING. Other bits, such as the filter, survive.
        const char* sql = buf.format("UPDATE %s SET %s=%s|%d&(~%d) WHERE (%s&%d)=%d", kLocalInfo,
                                     "op_type", "op_type", OP_UPLOAD, OP_UPLOADING, "op_type",
                                     OP_UPLOADING, OP_UPLOADING);
        const int changed = db_.execDML(sql);
        // No counting is needed, since after this statement no row carries the uploading bit any
        // more.
        uploadingCnt_ = 0;
        CLogAssist::WriteLog("VaultineLocalDbImpl::resumeUpload", __LINE__, moduleName_.c_str(),
                             LOG_TRACE, 0, "iModify:%d, sqlStr:%s, uploadingCnt:%d", changed, sql,
                             uploadingCnt_);
        return 0;
    });
}

int VaultineLocalDbImpl::resumeLostUploads(const std::set<std::wstring>& queued) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::resumeLostUploads", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // Lost rows are collected first and changed after the query has ended, so the table is not
        // modified while it is being read.
        std::list<int64_t> lost;
        CppSQLite3Query q = db_.execQuery(buf.format(
            "SELECT a.ROWID, b.%s, a.%s FROM %s a, %s b WHERE a.%s=%d AND (a.%s&%d)=%d AND "
            "a.%s=b.%s",
            "path", "path", kLocalInfo, kLocalInfo, "type", 1, "op_type", OP_UPLOADING,
            OP_UPLOADING, "local_parent", "local_id"));
        for (; !q.eof(); q.nextRow()) {
            // The key is built as the queue names files: folder "C:\a" and name "b.txt" are looked
            // up as "C:\a\b.txt". The spelling must match exactly. A file whose folder has no row
            // drops out of the join and is not treated as lost.
            if (queued.count(textField(q, 1) + L"\\" + textField(q, 2)) == 0) {
                lost.push_back(q.getInt64Field(0, 0));
            }
        }
        q.finalize();
        if (lost.empty()) return 0;
        // The state is tested again in the update itself, so a row without the uploading bit is
        // left as it is.
        CppSQLite3Statement& resume = db_.cachedStatement(
            "UPDATE tb_LocalInfo SET op_type=op_type|?1&(~?2) WHERE ROWID=?3 AND (op_type&?2)=?2");
        beginLocked();
        for (int64_t rowId : lost) {
            resume.bind(1, static_cast<int>(OP_UPLOAD));
            resume.bind(2, static_cast<int>(OP_UPLOADING));
            resume.bind(3, rowId);
            resume.execDML();
        }
        commitLocked();
        uploadingCnt_ = COUNTER_UNKNOWN;
        CLogAssist::WriteLog("VaultineLocalDbImpl::resumeLostUploads", __LINE__,
                             moduleName_.c_str(), LOG_EVENT, 0,
                             "%d uploading files had no queued upload.", static_cast<int>(lost.size()));
        return 0;
    });
}

// Returns the files whose uploads should stop because the user's selection now excludes them, and
// puts their rows back to waiting. They keep the filter bit, so getNextNode does not offer them.
// The paths are appended to out.
int VaultineLocalDbImpl::getFilterUploading(std::list<std::wstring>& out) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::getFilterUploading", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // Column 0 is the file's name and column 1 its folder's path, hence the swapped order when
        // they are joined.
        auto appendPaths = [&](const char* sql) {
            CppSQLite3Query q = db_.execQuery(sql);
            for (; !q.eof(); q.nextRow()) out.push_back(textField(q, 1) + L"\\" + textField(q, 0));
        };
        const int uploadingFiltered = OP_UPLOADING | OP_FILTERED;
        appendPaths(buf.format("SELECT a.%s, b.%s FROM %s a, %s b WHERE a.%s=%d AND (a.%s&%d)=%d "
                               "AND a.%s=b.%s",
                               "path", "path", kLocalInfo, kLocalInfo, "type", 1, "op_type",
                               uploadingFiltered, uploadingFiltered, "local_parent", "local_id"));
        // Must follow the query above, because it clears the very bit that query looks for.
        const char* sql = buf.format("UPDATE %s SET %s=%s|%d&(~%d) WHERE (%s&%d)=%d", kLocalInfo,
                                     "op_type", "op_type", OP_UPLOAD, OP_UPLOADING, "op_type",
                                     uploadingFiltered, uploadingFiltered);
        const int changed = db_.execDML(sql);
        // Lowered by the rows that left the uploading state; other uploads continue.
        uploadingCnt_ -= changed;
        CLogAssist::WriteLog("VaultineLocalDbImpl::getFilterUploading", __LINE__,
                             moduleName_.c_str(), LOG_TRACE, 0,
                             "iModify:%d, sqlStr:%s, uploadingCnt:%d", changed, sql, uploadingCnt_);
        // The second group are filtered files that still want an upload but carry an error. They
        // are reported too, but their rows are not changed.
        const int uploadFiltered = OP_UPLOAD | OP_FILTERED;
        appendPaths(buf.format("SELECT a.%s, b.%s FROM %s a, %s b WHERE a.%s=%d AND a.%s<>0 AND "
                               "(a.%s&%d)=%d AND a.%s=b.%s",
                               "path", "path", kLocalInfo, kLocalInfo, "type", 1, "error_code",
                               "op_type", uploadFiltered, uploadFiltered, "local_parent",
                               "local_id"));
        return 0;
    });
}

// Finds the folder by its remote id first and then the file by its name in it, the way upload
// results name a file. localId is written only when a row is found.
int64_t VaultineLocalDbImpl::getRowId(const int64_t& parentRemoteId, const std::wstring& name,
                                      bool success, int64_t& localId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    int64_t taken = -1;
    // The return type is spelled out because the body returns both the int -1 and an int64_t,
    // which a lambda cannot deduce.
    const int64_t result = guarded(db_, "VaultineLocalDbImpl::getRowId", int64_t(-1), [&]() -> int64_t {
        CppSQLite3Statement& folder = db_.cachedStatement(
            "SELECT local_id FROM tb_LocalInfo WHERE remote_id=?1 LIMIT 0,1");
        folder.bind(1, static_cast<int64_t>(parentRemoteId));
        CppSQLite3Query q = folder.execQuery();
        if (q.eof()) return -1;
        const int64_t folderId = q.getInt64Field(0, 0);
        q.finalize();
        // A successful upload is recorded even if the file has been filtered meanwhile; a failure
        // ignores filtered rows. Parameter ?2 is missing in the first statement, so it is bound
        // only for the second.
        CppSQLite3Statement& find =
            success ? db_.cachedStatement("SELECT ROWID, local_id FROM tb_LocalInfo"
                                          " WHERE local_parent=?1 AND path=?3")
                    : db_.cachedStatement("SELECT ROWID, local_id FROM tb_LocalInfo"
                                          " WHERE local_parent=?1 AND (op_type&?2)=0 AND path=?3");
        find.bind(1, folderId);
        if (!success) find.bind(2, static_cast<int>(OP_FILTERED));
        find.bind(3, wideToUtf8(name).c_str());
        // The rows are copied out before any is deleted, as the deletes act on the same table.
        std::list<std::pair<int64_t, int64_t>> rows;
        for (q = find.execQuery(); !q.eof(); q.nextRow()) {
            rows.emplace_back(q.getInt64Field(0, 0), q.getInt64Field(1, 0));
        }
        q.finalize();
        // Duplicates of one file are reduced to the last one.
        for (const auto& row : rows) {
            // Each further row removes the one taken before: for row ids 10, 14 and 20, the rows
            // 10 and 14 are deleted and 20 is returned with its local_id.
            if (taken != -1) {
                CppSQLite3Buffer buf;
                const char* del = buf.format("DELETE FROM %s WHERE ROWID=%lld", kLocalInfo,
                                             (long long)taken);
                trace(db_.execDML(del), del);
            }
            taken = row.first;
            localId = row.second;
        }
        return taken;
    });
    // If a delete failed, the guard answers -1 although a row was found; the row reached by then
    // is returned in that case.
    return result == -1 ? taken : result;
}

int VaultineLocalDbImpl::updateUploadInfo(const std::map<int64_t, int64_t>& successes,
                                          int64_t bytes) {
    // Nothing to record, so neither the mutex nor a transaction is needed.
    if (successes.empty()) return 0;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    leftCnt_ -= static_cast<int>(successes.size());
    leftSize_ -= bytes;
    return guarded(db_, "VaultineLocalDbImpl::updateUploadInfo", int(VAULTINE_DB_FAILED), [&] {
        // Only the uploading bit is cleared. Other pending bits stay, so a file that must also be
        // renamed or moved is offered again by getNextNode. The error code of an earlier attempt
        // goes at the same time.
        CppSQLite3Statement& uploaded = db_.cachedStatement(
            "UPDATE tb_LocalInfo SET remote_id=?1, error_code=0, op_type=op_type&(~?2)"
            " WHERE ROWID=?3");
        beginLocked();
        // All results of one answer share a transaction, so they cost one commit instead of one
        // per file.
        for (const auto& success : successes) {
            uploaded.bind(1, static_cast<int64_t>(success.second));
            uploaded.bind(2, static_cast<int>(OP_UPLOADING));
            uploaded.bind(3, static_cast<int64_t>(success.first));
            uploaded.execDML();
            --uploadingCnt_;
        }
        commitLocked();
        return 0;
    });
}

int VaultineLocalDbImpl::updateUploadFailed(const std::map<int64_t, int>& failures, int64_t bytes) {
    if (failures.empty()) return 0;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (const auto& failure : failures) {
        // Codes that stem from a parent folder are stored like the others but do not raise the
        // failure counter.
        if (countsAsFailure(failure.second)) ++failedCnt_;
    }
    // Failed files no longer wait, so they leave the remaining count just like successful ones.
    leftCnt_ -= static_cast<int>(failures.size());
    leftSize_ -= bytes;
    return guarded(db_, "VaultineLocalDbImpl::updateUploadFailed", int(VAULTINE_DB_FAILED), [&] {
        // Grouped from the left, this sets the upload bit and clears the uploading bit. The
        // nonzero code keeps getNextNode away from the row until the error is reset, and the
        // upload bit is what lets resumeError find it.
        CppSQLite3Statement& failed = db_.cachedStatement(
            "UPDATE tb_LocalInfo SET error_code=?1, op_type=op_type|?2&(~?3) WHERE ROWID=?4");
        beginLocked();
        for (const auto& failure : failures) {
            failed.bind(1, static_cast<int>(failure.second));
            failed.bind(2, static_cast<int>(OP_UPLOAD));
            failed.bind(3, static_cast<int>(OP_UPLOADING));
            failed.bind(4, static_cast<int64_t>(failure.first));
            failed.execDML();
            --uploadingCnt_;
        }
        commitLocked();
        return 0;
    });
}

// ---------------------------------------------------------------- filter flags

int VaultineLocalDbImpl::updateStatus(const std::map<std::wstring, int>& selection) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::updateStatus", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        beginLocked();
        // The map is sorted, so "C:\a" comes before "C:\a\b". An entry for a subfolder is thus
        // applied after that of its parent and wins: with "C:\a" excluded and "C:\a\b" included,
        // only the subtree "C:\a\b" is admitted.
        for (const auto& entry : selection) {
            const bool excluded = entry.second == 1;
            // The two statements differ only in the operator: "|" with the bit sets the filter,
            // "&" with its complement clears it.
            const char* sql = buf.format(
                excluded ? "UPDATE %s SET %s=%s|%d WHERE %s=%d AND %s||'\\' LIKE '%s\\%%' ESCAPE '/'"
                         : "UPDATE %s SET %s=%s&%d WHERE %s=%d AND %s||'\\' LIKE '%s\\%%' ESCAPE '/'",
                kLocalInfo, "op_type", "op_type", excluded ? int(OP_FILTERED) : ~int(OP_FILTERED),
                "type", 0, "path", pattern(entry.first).c_str());
            trace(db_.execDML(sql), sql);
        }
        // Files follow their folder. All are filtered first, and then those in admitted folders
        // are freed, so a file whose folder has no row stays filtered.
        db_.execDML(buf.format("UPDATE %s SET %s=%s|%d WHERE %s=%d", kLocalInfo, "op_type",
                               "op_type", OP_FILTERED, "type", 1));
        std::list<int64_t> admitted;
        CppSQLite3Query q = db_.execQuery(buf.format("SELECT %s FROM %s WHERE %s=%d AND (%s&%d)=0",
                                                     "local_id", kLocalInfo, "type", 0, "op_type",
                                                     OP_FILTERED));
        for (; !q.eof(); q.nextRow()) admitted.push_back(q.getInt64Field(0, 0));
        q.finalize();
        // If every folder is excluded there is nothing to free, and the list would be an empty
        // "IN()".
        if (!admitted.empty()) {
            db_.execDML(buf.format("UPDATE %s SET %s=%s&%d WHERE %s=%d AND %s IN(%s)", kLocalInfo,
                                   "op_type", "op_type", ~int(OP_FILTERED), "type", 1,
                                   "local_parent", Vaultine::joinIds(admitted).c_str()));
        }
        commitLocked();
        totalCnt_ = COUNTER_UNKNOWN;
        return 0;
    });
}

bool VaultineLocalDbImpl::isFilter(const int64_t& localId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::isFilter", true, [&] {
        CppSQLite3Buffer buf;
        CppSQLite3Query q = db_.execQuery(buf.format("SELECT %s FROM %s WHERE %s=%lld", "op_type",
                                                     kLocalInfo, "local_id", (long long)localId));
        // A missing row counts as filtered, which keeps callers from working on an item the table
        // does not know.
        return q.eof() || (q.getIntField(0, 0) & OP_FILTERED) != 0;
    });
}

// Called with true it opens a full scan, with false it takes back the marks that are left.
// addNodes removes the mark of each item it meets, so in between a mark means "not seen yet".
int VaultineLocalDbImpl::markExist(bool mark) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::markExist", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // Rows with local_parent 0 are left unmarked, so deleteMarkNodes does not remove them when
        // the scan does not report them.
        const char* sql =
            mark ? buf.format("UPDATE %s SET %s=%s|%d WHERE %s<>0", kLocalInfo, "op_type",
                              "op_type", OP_MARKED, "local_parent")
                 : buf.format("UPDATE %s SET %s=%s&%d WHERE (%s&%d)=%d", kLocalInfo, "op_type",
                              "op_type", ~int(OP_MARKED), "op_type", OP_MARKED, OP_MARKED);
        // One transaction with the index changes, so that they cost one commit.
        beginLocked();
        const int changed = db_.execDML(sql);
        // No row could be marked, so the scan has nothing to compare with. That is what lets
        // addNodes skip its lookups and the two indexes wait.
        const bool firstScan = mark && changed == 0;
        if (firstScan) {
            for (const char* index : kIndexesAfterFirstLoad)
                db_.execDML(("DROP INDEX IF EXISTS " + std::string(index)).c_str());
        } else if (!mark) {
            // Builds what a first scan left out; for indexes that exist, IF NOT EXISTS makes this
            // do nothing.
            for (const char* index : kLocalIndexes) db_.execDML(index);
        }
        commitLocked();
        // Both flags are set after the commit, so a failed call does not switch off lookups that
        // are still needed.
        noneMarked_ = firstScan;
        unresumedFirstScan_ = firstScan;
        totalCnt_ = COUNTER_UNKNOWN;
        trace(changed, sql);
        return 0;
    });
}

// The last step of a full scan: what is still marked was not found on the volume. It must run only
// after a complete scan, or items not reached yet would be lost. Filtered rows stay even if they
// are marked.
int VaultineLocalDbImpl::deleteMarkNodes() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::deleteMarkNodes", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        const char* sql = buf.format("DELETE FROM %s WHERE (%s&%d)=%d AND (%s&%d)=0", kLocalInfo,
                                     "op_type", OP_MARKED, OP_MARKED, "op_type", OP_FILTERED);
        const int changed = db_.execDML(sql);
        totalCnt_ = COUNTER_UNKNOWN;
        trace(changed, sql);
        return 0;
    });
}

// ---------------------------------------------------------------- run counters

int VaultineLocalDbImpl::getTaskInfo(VaultineTaskInfo& info, bool recount) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Zero totals or nothing left also fail this test, so a finished volume is counted again on
    // every call.
    const bool consistent = totalCnt_ > 0 && totalSize_ >= 0 && leftCnt_ > 0 && leftSize_ >= 0 &&
                            failedCnt_ >= 0 && totalCnt_ >= leftCnt_ && totalCnt_ >= failedCnt_ &&
                            leftSize_ <= totalSize_;
    if (recount || !consistent) initTotalInfoLocked();
    // The run cannot be smaller than what is still waiting: with 2 counted for the run and 4 left,
    // it is raised to 4 together with its size.
    if (incCnt_ < leftCnt_) {
        incCnt_ = leftCnt_;
        incSize_ = leftSize_;
    }
    info.totalSize = totalSize_;
    info.totalCount = totalCnt_;
    info.leftSize = leftSize_;
    info.leftCount = leftCnt_;
    info.failedCount = failedCnt_;
    // Files changed repeatedly are counted once per change, so the run may exceed the total: 12 of
    // 10 is reported as 10. The stored counter itself is not cut.
    info.runCount = totalCnt_ >= 0 && incCnt_ > totalCnt_ ? totalCnt_ : incCnt_;
    info.runSize = incSize_ > totalSize_ ? totalSize_ : incSize_;
    return 0;
}

// Makes the run cover the whole volume. The values stay in memory until updateIncInfo or the
// destructor saves them.
int VaultineLocalDbImpl::resetTotalInfo() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    initTotalInfoLocked();
    incCnt_ = totalCnt_;
    incSize_ = totalSize_;
    return 0;
}

// Expects the mutex to be held. The destructor and updateScanStatus call it as well.
int VaultineLocalDbImpl::updateIncInfoLocked() {
    return guarded(db_, "VaultineLocalDbImpl::updateIncInfo", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        const char* sql = buf.format("UPDATE %s SET %s=%d, %s=%lld", kIncInfo, "cnt", incCnt_,
                                     "size", (long long)incSize_);
        trace(db_.execDML(sql), sql);
        return 0;
    });
}

int VaultineLocalDbImpl::updateIncInfo() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return updateIncInfoLocked();
}

int VaultineLocalDbImpl::initIncInfo() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::initIncInfo", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        const char* sql = buf.format("UPDATE %s SET %s=0, %s=0", kIncInfo, "cnt", "size");
        // The table is changed first; if that fails, the counters in memory keep their values too.
        const int changed = db_.execDML(sql);
        incCnt_ = 0;
        incSize_ = 0;
        trace(changed, sql);
        return 0;
    });
}

// ---------------------------------------------------------------- scan state

int VaultineLocalDbImpl::updateScanStatus(int status) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const int result = guarded(db_, "VaultineLocalDbImpl::updateScanStatus", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        const char* sql = buf.format("UPDATE %s SET %s=%d", kIncInfo, "status", status);
        trace(db_.execDML(sql), sql);
        scanStatus_ = status;
        // An incremental run starts with what is pending now: rows with operations that are
        // neither filtered nor held up by a folder's error.
        if (status == kScanIncremental) {
            CountAndSize pending = readCount(
                db_,
                buf.format("SELECT COUNT(1), SUM(%s) FROM %s WHERE %s>=%d AND (%s&%d)=0 AND %s<>%d",
                           "size", kLocalInfo, "op_type", OP_UPLOADING, "op_type", OP_FILTERED,
                           "error_code", NODE_ERROR_INHERITED),
                true);
            incCnt_ = pending.count;
            incSize_ = pending.size;
        }
        return 0;
    });
    if (result != 0) return result;
    // Status 0 leaves the saved counters as they are; other states store the current ones with it.
    return status != 0 ? updateIncInfoLocked() : 0;
}

int VaultineLocalDbImpl::getScanStatusLocked() {
    return guarded(db_, "VaultineLocalDbImpl::getScanStatus", 0, [&] {
        CppSQLite3Buffer buf;
        CppSQLite3Query q = db_.execQuery(buf.format("SELECT %s FROM %s", "status", kIncInfo));
        // 0 also stands for a missing row, and the guard gives the same value on failure.
        return q.eof() ? 0 : q.getIntField(0, 0);
    });
}

int VaultineLocalDbImpl::getScanStatus() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return getScanStatusLocked();
}

// ---------------------------------------------------------------- mail-store times

namespace {
}  // namespace

int VaultineLocalDbImpl::updatePstTime(const int64_t& localId) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::updatePstTime", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // REPLACE overwrites the previous time, so a file has at most one entry and the interval
        // runs from its latest upload.
        const char* sql = buf.format("REPLACE INTO %s(%s,%s) VALUES(%lld,%lld)", kPstUploadInfo,
                                     "local_id", "upload_time", (long long)localId,
                                     (long long)Vaultine::currentTimeSeconds());
        trace(db_.execDML(sql), sql);
        return 0;
    });
}

bool VaultineLocalDbImpl::isNeedSkipLocked(const VaultineTaskBaseNode& node) {
    // Also asked inside addNodes' transaction, which a failed lookup must leave whole.
    return Vaultine::guardedDbRead(db_, kModule, "VaultineLocalDbImpl::isNeedSkip", false, [&] {
        CppSQLite3Buffer buf;
        CppSQLite3Query q = db_.execQuery(buf.format("SELECT %s FROM %s WHERE %s=%lld",
                                                     "upload_time", kPstUploadInfo, "local_id",
                                                     (long long)node.local_id));
        // With an interval of 30 minutes, pstInterval_ is 1800: a file uploaded at second 1000 is
        // skipped up to 2799 and allowed from 2800 on. A file without an entry is not skipped, and
        // neither is one whose lookup fails.
        return !q.eof() && Vaultine::currentTimeSeconds() < q.getInt64Field(0, 0) + pstInterval_;
    });
}

bool VaultineLocalDbImpl::isNeedSkip(const VaultineTaskBaseNode& node) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return isNeedSkipLocked(node);
}

// ---------------------------------------------------------------- check paths

int VaultineLocalDbImpl::addCheckPath(const std::list<std::wstring>& paths) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::addCheckPath", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        // One unit, so a failed insert cannot leave the list emptied.
        beginLocked();
        // The new list replaces the old one, so an empty argument just clears it.
        db_.execDML(buf.format("DELETE FROM %s", kCheckExistInfo));
        for (const std::wstring& path : paths) {
            db_.execDML(buf.format("INSERT INTO %s(%s) VALUES('%s')", kCheckExistInfo, "path",
                                   quoted(path).c_str()));
        }
        commitLocked();
        return 0;
    });
}

int VaultineLocalDbImpl::getCheckPath(std::list<std::wstring>& out) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return guarded(db_, "VaultineLocalDbImpl::getCheckPath", int(VAULTINE_DB_FAILED), [&] {
        CppSQLite3Buffer buf;
        CppSQLite3Query q = db_.execQuery(buf.format("SELECT %s FROM %s", "path", kCheckExistInfo));
        // Paths are appended, so the caller passes an empty list if it wants only the stored ones.
        for (; !q.eof(); q.nextRow()) out.push_back(textField(q, 0));
        return 0;
    });
}
