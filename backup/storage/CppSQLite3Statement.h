#pragma once
// A prepared statement with bound parameters. Copying moves the statement. Queries it
// returns do not own the statement; this object finalizes it. Failures throw
// CppSQLite3Exception.
#include <cstdint>

#include "backup/storage/CppSQLite3Query.h"
#include "backup/storage/VaultineExport.h"

class VAULTINE_API CppSQLite3Statement {
public:
    CppSQLite3Statement();
    CppSQLite3Statement(sqlite3* db, sqlite3_stmt* stmt);
    CppSQLite3Statement(const CppSQLite3Statement& other);
    CppSQLite3Statement& operator=(const CppSQLite3Statement& other);
    virtual ~CppSQLite3Statement();

    // Runs the statement once and resets it; the count of changed rows.
    int execDML();
    CppSQLite3Query execQuery();

    // Parameters count from 1; text and blobs are copied.
    void bind(int param, const char* value);
    void bind(int param, int value);
    void bind(int param, int64_t value);
    void bind(int param, double value);
    void bind(int param, const unsigned char* blob, int length);
    void bindNull(int param);
    int bindParameterIndex(const char* name);
    void bind(const char* name, const char* value);
    void bind(const char* name, int value);
    void bind(const char* name, int64_t value);
    void bind(const char* name, double value);
    void bind(const char* name, const unsigned char* blob, int length);
    void bindNull(const char* name);

    void reset();
    void finalize();

private:
    void checkDB() const;
    void checkVM() const;
    void throwOnBind(int result, const char* what) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_;
};
