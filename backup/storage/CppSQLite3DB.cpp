/*
 * Opens a SQLite connection and runs SQL on it, turning failed result codes into exceptions.
 * execDML and getTable hand their text over whole; queries and statements go through compile,
 * which prepares the first statement of the text and passes it on to the returned object. The busy
 * timeout and the log hook are members that outlive a connection, so open applies them to each new
 * handle. Cached statements belong to one handle and are dropped before it closes.
 */
#include "backup/storage/CppSQLite3DB.h"

#include <sqlite3.h>

#include "backup/storage/CppSQLite3Collations.h"
#include "backup/storage/CppSQLite3Exception.h"
#include "platform/win32/Files.h"

CppSQLite3DB::CppSQLite3DB() : db_(nullptr), busyTimeoutMs_(kDefaultBusyTimeoutMs) {}

CppSQLite3DB::~CppSQLite3DB() {
    try {
        // An exception leaving a destructor would end the process.
        close();
    } catch (const CppSQLite3Exception&) {
    }
}

void CppSQLite3DB::open(const char* file) {
    // Opening again must not leak the connection held so far.
    close();
    const int result = sqlite3_open(file, &db_);
    // SQLite usually gives a handle even on failure. It stays in db_ until the next close, from
    // open or the destructor, releases it.
    if (result != SQLITE_OK) {
        const char* message = db_ ? sqlite3_errmsg(db_) : nullptr;
        throw CppSQLite3Exception(result, message ? message : "");
    }
    // The backup databases list the user's paths and file names; the journal files SQLite
    // makes beside them take this mode.
    win32::makeHostPathOwnerOnly(file);
    // Collations, timeout and hook belong to the connection, not to the file, so each open sets
    // them again. SQL that names an unregistered collation does not compile.
    Vaultine::registerCollations(db_);
    setBusyTimeout(busyTimeoutMs_);
    applyLogHook();
}

void CppSQLite3DB::close() {
    if (db_) {
        // A connection with statements left does not close.
        cached_.clear();
        // On failure, for instance while a query still holds its own statement, db_ stays set, but
        // the cache is already empty.
        if (sqlite3_close(db_) != SQLITE_OK) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, "Unable to close database");
        }
        db_ = nullptr;
    }
}

void CppSQLite3DB::checkDB() const {
    if (!db_) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Database not open");
    }
}

bool CppSQLite3DB::tableExists(const char* table) {
    char sql[256];
    // %Q adds the quotes and doubles those inside, so it's becomes 'it''s'.
    sqlite3_snprintf(sizeof sql, sql,
                     "select count(*) from sqlite_master where type='table' and name=%Q",
                     table ? table : "");
    return execScalar(sql) > 0;
}

int CppSQLite3DB::execDML(const char* sql) {
    checkDB();
    char* error = nullptr;
    // Runs every statement in the text; the count returned is that of the last insert, update or
    // delete.
    const int result = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        throw CppSQLite3Exception(result, error, true);
    }
    return sqlite3_changes(db_);
}

CppSQLite3Query CppSQLite3DB::execQuery(const char* sql) {
    checkDB();
    sqlite3_stmt* stmt = compile(sql);
    // The first step is taken here, so the query starts on its first row or at eof.
    const int result = sqlite3_step(stmt);
    if (result == SQLITE_DONE || result == SQLITE_ROW) {
        return CppSQLite3Query(db_, stmt, result == SQLITE_DONE, true);
    }
    // sqlite3_finalize returns the error of the failed step and frees the statement, which no
    // query owns yet.
    const int code = sqlite3_finalize(stmt);
    throw CppSQLite3Exception(code, sqlite3_errmsg(db_));
}

int CppSQLite3DB::execScalar(const char* sql, int nullValue) {
    CppSQLite3Query query = execQuery(sql);
    if (query.eof() || query.numFields() < 1) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid scalar query");
    }
    return query.getIntField(0, nullValue);
}

CppSQLite3Table CppSQLite3DB::getTable(const char* sql) {
    checkDB();
    char** results = nullptr;
    int rows = 0;
    int cols = 0;
    char* error = nullptr;
    const int result = sqlite3_get_table(db_, sql, &results, &rows, &cols, &error);
    if (result != SQLITE_OK) {
        throw CppSQLite3Exception(result, error, true);
    }
    return CppSQLite3Table(results, rows, cols);
}

CppSQLite3Statement& CppSQLite3DB::cachedStatement(const char* sql) {
    auto found = cached_.find(sql);
    if (found == cached_.end()) {
        // The key is the exact text, so one more space makes a second statement. A compile error
        // throws before anything is stored. The map keeps its elements in place as it grows, so
        // references handed out stay valid until close.
        found = cached_.emplace(sql, compileStatement(sql)).first;
    }
    try {
        found->second.reset();
    } catch (const CppSQLite3Exception&) {
        // The error of its last run, already reported to that caller.
    }
    return found->second;
}

CppSQLite3Statement CppSQLite3DB::compileStatement(const char* sql) {
    checkDB();
    return CppSQLite3Statement(db_, compile(sql));
}

sqlite3_stmt* CppSQLite3DB::compile(const char* sql) {
    checkDB();
    sqlite3_stmt* stmt = nullptr;
    const int result = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (result != SQLITE_OK) {
        throw CppSQLite3Exception(result, sqlite3_errmsg(db_));
    }
    if (!stmt) {
        // Only white space or a comment: nothing to run.
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Empty SQL statement");
    }
    return stmt;
}

int64_t CppSQLite3DB::lastRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

void CppSQLite3DB::interrupt() {
    sqlite3_interrupt(db_);
}

void CppSQLite3DB::setBusyTimeout(int ms) {
    busyTimeoutMs_ = ms;
    // Before open the value is only kept; open applies it.
    if (db_) {
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
    }
}

int CppSQLite3DB::beginTransaction() {
    return execDML("begin transaction;");
}

int CppSQLite3DB::commitTransaction() {
    return execDML("commit transaction;");
}

int CppSQLite3DB::rollbackTransaction() {
    // SQLite may already have rolled back by itself, on a full disk for example; this statement
    // then fails.
    try {
        return execDML("rollback transaction;");
    } catch (const CppSQLite3Exception&) {
        return 1;
    }
}

namespace {

// SQLite's own default.
const int kAutoCheckpointPages = 1000;

// The hook must not throw, as the exception would have to cross SQLite's C frames.
int callLogHook(void* hook, sqlite3*, const char*, int pages) {
    (*static_cast<std::function<void(int)>*>(hook))(pages);
    return SQLITE_OK;
}

}  // namespace

void CppSQLite3DB::setLogHook(std::function<void(int pages)> hook) {
    logHook_ = std::move(hook);
    applyLogHook();
}

// SQLite has one slot for both calls, so each replaces the other. The slot holds the address of
// logHook_, which therefore must not move while the connection is open.
void CppSQLite3DB::applyLogHook() {
    if (!db_) return;
    if (logHook_) {
        sqlite3_wal_hook(db_, callLogHook, &logHook_);
    } else {
        sqlite3_wal_autocheckpoint(db_, kAutoCheckpointPages);
    }
}

void CppSQLite3DB::checkpointPassive() {
    checkDB();
    const int result =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // Busy: another connection copies the log just now.
    if (result != SQLITE_OK && result != SQLITE_BUSY) {
        throw CppSQLite3Exception(result, sqlite3_errmsg(db_));
    }
}

bool CppSQLite3DB::IsAutoCommitOn() const {
    checkDB();
    return sqlite3_get_autocommit(db_) != 0;
}

const char* CppSQLite3DB::SQLiteVersion() {
    return SQLITE_VERSION;
}

const char* CppSQLite3DB::SQLiteHeaderVersion() {
    return SQLITE_VERSION;
}

// The version linked at run time, which can differ from the SQLITE_VERSION this code was compiled
// with.
const char* CppSQLite3DB::SQLiteLibraryVersion() {
    return sqlite3_libversion();
}

int CppSQLite3DB::SQLiteLibraryVersionNumber() {
    return sqlite3_libversion_number();
}
