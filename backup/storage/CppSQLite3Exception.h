#pragma once
// The one error type of the SQLite layer. Every failure of the layer is thrown as a
// CppSQLite3Exception by value; the database owners catch it by reference and turn it into
// their result codes (-9300), so none leaves the backup library.
#include "backup/storage/VaultineExport.h"

// Code of a failure found by the layer itself rather than by SQLite.
#define CPPSQLITE_ERROR 1000

class VAULTINE_API CppSQLite3Exception {
public:
    // The text becomes "<code name>[<code>]: <message>". With deleteMessage the given
    // message came from SQLite's allocator and is freed here.
    CppSQLite3Exception(int errorCode, const char* errorMessage, bool deleteMessage = false);
    CppSQLite3Exception(const CppSQLite3Exception& other);
    CppSQLite3Exception& operator=(const CppSQLite3Exception& other);
    virtual ~CppSQLite3Exception();

    int errorCode() const { return code_; }
    // Never null while the text could be allocated; "" otherwise.
    const char* errorMessage() const { return message_ ? message_ : ""; }

    // The name of a primary SQLite result code, "CPPSQLITE_ERROR" for 1000 and
    // "UNKNOWN_ERROR" for everything else.
    static const char* errorCodeAsString(int code);

private:
    int code_;
    char* message_;
};
