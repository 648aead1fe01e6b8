/*
 * Builds the error text when the exception is made and keeps it in memory from SQLite's allocator;
 * each copy duplicates the text and frees its own.
 */
#include "backup/storage/CppSQLite3Exception.h"

#include <sqlite3.h>

namespace {

// Indexed by result code, so the order must follow SQLite's numbers from 0 to 25.
const char* const kPrimaryCodeNames[] = {
    "SQLITE_OK",       "SQLITE_ERROR",    "SQLITE_INTERNAL", "SQLITE_PERM",
    "SQLITE_ABORT",    "SQLITE_BUSY",     "SQLITE_LOCKED",   "SQLITE_NOMEM",
    "SQLITE_READONLY", "SQLITE_INTERRUPT", "SQLITE_IOERR",    "SQLITE_CORRUPT",
    "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN", "SQLITE_PROTOCOL",
    "SQLITE_EMPTY",    "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
    "SQLITE_MISMATCH", "SQLITE_MISUSE",   "SQLITE_NOLFS",    "SQLITE_AUTH",
    "SQLITE_FORMAT",   "SQLITE_RANGE",
};

char* duplicate(const char* text) {
    return text ? sqlite3_mprintf("%s", text) : nullptr;
}

}  // namespace

// Code 5 with "database is locked" becomes "SQLITE_BUSY[5]: database is locked". The text is
// formatted before the body frees the given message.
CppSQLite3Exception::CppSQLite3Exception(int errorCode, const char* errorMessage,
                                         bool deleteMessage)
    : code_(errorCode),
      message_(sqlite3_mprintf("%s[%d]: %s", errorCodeAsString(errorCode), errorCode,
                               errorMessage ? errorMessage : "")) {
    if (deleteMessage && errorMessage) {
        sqlite3_free(const_cast<char*>(errorMessage));
    }
}

CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& other)
    : code_(other.code_), message_(duplicate(other.message_)) {}

CppSQLite3Exception& CppSQLite3Exception::operator=(const CppSQLite3Exception& other) {
    if (this != &other) {
        // Copied before the old text is freed; if the copy fails, message_ is null and
        // errorMessage() gives "".
        char* copy = duplicate(other.message_);
        sqlite3_free(message_);
        message_ = copy;
        code_ = other.code_;
    }
    return *this;
}

CppSQLite3Exception::~CppSQLite3Exception() {
    sqlite3_free(message_);
}

const char* CppSQLite3Exception::errorCodeAsString(int code) {
    // Extended codes are not reduced to their primary code: 2067 gives "UNKNOWN_ERROR", not the
    // name of 19.
    const int primaryCount = static_cast<int>(sizeof kPrimaryCodeNames / sizeof *kPrimaryCodeNames);
    if (code >= 0 && code < primaryCount) {
        return kPrimaryCodeNames[code];
    }
    switch (code) {
    case SQLITE_ROW: return "SQLITE_ROW";
    case SQLITE_DONE: return "SQLITE_DONE";
    case CPPSQLITE_ERROR: return "CPPSQLITE_ERROR";
    default: return "UNKNOWN_ERROR";
    }
}
