/*
 * Binds values to a prepared statement and runs it as often as needed. The order is bind, run,
 * bind again: execDML resets the statement itself, while after execQuery SQLite refuses new values
 * until the returned query has ended. Bound values outlast a reset, so a parameter that is not
 * bound again keeps its last value. Binding by name looks up the index and uses the indexed forms.
 */
#include "backup/storage/CppSQLite3Statement.h"

#include <sqlite3.h>

#include "backup/storage/CppSQLite3Buffer.h"
#include "backup/storage/CppSQLite3Exception.h"

CppSQLite3Statement::CppSQLite3Statement() : db_(nullptr), stmt_(nullptr) {}

CppSQLite3Statement::CppSQLite3Statement(sqlite3* db, sqlite3_stmt* stmt)
    : db_(db), stmt_(stmt) {}

CppSQLite3Statement::CppSQLite3Statement(const CppSQLite3Statement& other)
    : db_(other.db_), stmt_(other.stmt_) {
    // The source keeps db_ but no statement, so running or binding it fails in checkVM.
    const_cast<CppSQLite3Statement&>(other).stmt_ = nullptr;
}

CppSQLite3Statement& CppSQLite3Statement::operator=(const CppSQLite3Statement& other) {
    if (this != &other) {
        try {
            finalize();
        } catch (const CppSQLite3Exception&) {
        }
        db_ = other.db_;
        stmt_ = other.stmt_;
        const_cast<CppSQLite3Statement&>(other).stmt_ = nullptr;
    }
    return *this;
}

CppSQLite3Statement::~CppSQLite3Statement() {
    try {
        finalize();
    } catch (const CppSQLite3Exception&) {
    }
}

void CppSQLite3Statement::checkDB() const {
    if (!db_) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Database not open");
    }
}

void CppSQLite3Statement::checkVM() const {
    if (!stmt_) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
    }
}

int CppSQLite3Statement::execDML() {
    checkDB();
    checkVM();
    const int result = sqlite3_step(stmt_);
    if (result == SQLITE_DONE) {
        // An update that matches no row gives 0.
        const int changes = sqlite3_changes(db_);
        const int resetResult = sqlite3_reset(stmt_);
        if (resetResult != SQLITE_OK) {
            throw CppSQLite3Exception(resetResult, sqlite3_errmsg(db_));
        }
        return changes;
    }
    // sqlite3_reset returns the code of the failed step and makes the statement ready for another
    // run.
    const int resetResult = sqlite3_reset(stmt_);
    throw CppSQLite3Exception(resetResult, sqlite3_errmsg(db_));
}

CppSQLite3Query CppSQLite3Statement::execQuery() {
    checkDB();
    checkVM();
    const int result = sqlite3_step(stmt_);
    if (result == SQLITE_DONE || result == SQLITE_ROW) {
        // The query borrows stmt_ and resets it at its end. This object must outlive it, and
        // another run must wait until then, as both would step the same statement.
        return CppSQLite3Query(db_, stmt_, result == SQLITE_DONE, false);
    }
    const int resetResult = sqlite3_reset(stmt_);
    throw CppSQLite3Exception(resetResult, sqlite3_errmsg(db_));
}

// The text is fixed and the code is SQLite's: an int bound past the last parameter gives
// "SQLITE_RANGE[25]: Error binding int param".
void CppSQLite3Statement::throwOnBind(int result, const char* what) const {
    if (result != SQLITE_OK) {
        throw CppSQLite3Exception(result, what);
    }
}

void CppSQLite3Statement::bind(int param, const char* value) {
    checkVM();
    // A null pointer binds NULL, not an empty string. With SQLITE_TRANSIENT the caller's buffer
    // may go as soon as this returns.
    throwOnBind(sqlite3_bind_text(stmt_, param, value, -1, SQLITE_TRANSIENT),
                "Error binding string param");
}

void CppSQLite3Statement::bind(int param, int value) {
    checkVM();
    throwOnBind(sqlite3_bind_int(stmt_, param, value), "Error binding int param");
}

void CppSQLite3Statement::bind(int param, int64_t value) {
    checkVM();
    throwOnBind(sqlite3_bind_int64(stmt_, param, value), "Error binding int param");
}

void CppSQLite3Statement::bind(int param, double value) {
    checkVM();
    throwOnBind(sqlite3_bind_double(stmt_, param, value), "Error binding double param");
}

// A null blob binds NULL, even with length 0.
void CppSQLite3Statement::bind(int param, const unsigned char* blob, int length) {
    checkVM();
    throwOnBind(sqlite3_bind_blob(stmt_, param, blob, length, SQLITE_TRANSIENT),
                "Error binding blob param");
}

void CppSQLite3Statement::bindNull(int param) {
    checkVM();
    throwOnBind(sqlite3_bind_null(stmt_, param), "Error binding NULL param");
}

// The name includes its prefix, as in ":id". Real indexes start at 1, so 0 means not found.
int CppSQLite3Statement::bindParameterIndex(const char* name) {
    checkVM();
    const int param = sqlite3_bind_parameter_index(stmt_, name);
    if (param == 0) {
        CppSQLite3Buffer text;
        text.format("Parameter '%s' is not valid for this statement", name ? name : "");
        throw CppSQLite3Exception(CPPSQLITE_ERROR, text);
    }
    return param;
}

// A name used twice in the SQL has one index, so one bind fills both places.
void CppSQLite3Statement::bind(const char* name, const char* value) {
    bind(bindParameterIndex(name), value);
}

void CppSQLite3Statement::bind(const char* name, int value) {
    bind(bindParameterIndex(name), value);
}

void CppSQLite3Statement::bind(const char* name, int64_t value) {
    bind(bindParameterIndex(name), value);
}

void CppSQLite3Statement::bind(const char* name, double value) {
    bind(bindParameterIndex(name), value);
}

void CppSQLite3Statement::bind(const char* name, const unsigned char* blob, int length) {
    bind(bindParameterIndex(name), blob, length);
}

void CppSQLite3Statement::bindNull(const char* name) {
    bindNull(bindParameterIndex(name));
}

void CppSQLite3Statement::reset() {
    if (stmt_) {
        // An error here is that of the last run; the statement is reset even when this throws.
        const int result = sqlite3_reset(stmt_);
        if (result != SQLITE_OK) {
            throw CppSQLite3Exception(result, sqlite3_errmsg(db_));
        }
    }
}

void CppSQLite3Statement::finalize() {
    if (stmt_) {
        const int result = sqlite3_finalize(stmt_);
        // Cleared before the throw, so the destructor does not finalize it a second time.
        stmt_ = nullptr;
        if (result != SQLITE_OK) {
            throw CppSQLite3Exception(result, sqlite3_errmsg(db_));
        }
    }
}
