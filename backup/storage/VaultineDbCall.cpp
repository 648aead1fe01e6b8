/*
 * Writes the log entries of the database guards and undoes a transaction that a failed call left
 * open.
 */
#include "backup/storage/VaultineDbCall.h"

#include "backup/storage/VaultineLocalDb.h"
#include "foundation/LogAssist.h"

namespace Vaultine {

void logDbError(const char* module, const char* function, const CppSQLite3Exception& e) {
    CLogAssist::WriteLog(function, __LINE__, module, LOG_ERROR, VAULTINE_DB_FAILED,
                         "SQLite DML ErrorCode: %d ErrorMessage: %s ", e.errorCode(),
                         e.errorMessage());
}

void logUnknownDbError(const char* module, const char* function) {
    CLogAssist::WriteLog(function, __LINE__, module, LOG_ERROR, VAULTINE_DB_FAILED,
                         "the InsertSingle function occur unknown exception");
}

// A null statement is logged as empty text, since "%s" must not get a null pointer.
void logDbTrace(const char* module, const char* function, int changed, const char* sql) {
    CLogAssist::WriteLog(function, __LINE__, module, LOG_TRACE, 0, "iModify:%d, sqlStr:%s", changed,
                         sql ? sql : "");
}

void rollbackOpenTransaction(CppSQLite3DB& db) {
    try {
        // With autocommit on no transaction is open, and SQLite answers a rollback with an error.
        // Whatever fails here is swallowed, because the caller is already returning its failure
        // value.
        if (!db.IsAutoCommitOn()) db.rollbackTransaction();
    } catch (...) {
    }
}

}  // namespace Vaultine
