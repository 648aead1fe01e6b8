#pragma once
// The one way a backup database operation runs its statements: every exception of the
// SQLite layer becomes the logged failure value (-9300 for the operations), so nothing
// leaves the library, and a transaction the body left open is rolled back.
#include <string>

#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/CppSQLite3Exception.h"

namespace Vaultine {

// Logs "SQLite DML ErrorCode: %d ErrorMessage: %s " at level 300 with code -9300.
void logDbError(const char* module, const char* function, const CppSQLite3Exception& e);
// Logs an exception that is not the layer's, with the same level and code.
void logUnknownDbError(const char* module, const char* function);
// Logs "iModify:%d, sqlStr:%s" at level 700 with code 0.
void logDbTrace(const char* module, const char* function, int changed, const char* sql);
// Rolls back when a transaction is open on db; never throws.
void rollbackOpenTransaction(CppSQLite3DB& db);

// Runs body() and returns its value, or failure once an exception has been logged.
template <class T, class Body>
T guardedDbCall(CppSQLite3DB& db, const char* module, const char* function, T failure, Body body) {
    try {
        return body();
    } catch (const CppSQLite3Exception& e) {
        logDbError(module, function, e);
    } catch (...) {
        logUnknownDbError(module, function);
    }
    rollbackOpenTransaction(db);
    return failure;
}

// A read that may run inside the caller's open transaction: a failure is logged and
// answers failure, and the transaction stays the caller's to commit or roll back. Only when the
// failure ended that transaction (SQLite rolls back on some I/O errors) does it throw, so
// that the caller's guard fails the whole unit instead of running the rest uncommitted.
template <class T, class Body>
T guardedDbRead(CppSQLite3DB& db, const char* module, const char* function, T failure,
                Body body) {
    const bool inTransaction = !db.IsAutoCommitOn();
    try {
        return body();
    } catch (const CppSQLite3Exception& e) {
        logDbError(module, function, e);
        if (inTransaction && db.IsAutoCommitOn()) throw;
    }
    return failure;
}

}  // namespace Vaultine
