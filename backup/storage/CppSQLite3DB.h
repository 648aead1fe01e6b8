#pragma once
// One SQLite connection of the backup library. open() creates the file when missing,
// registers the collations "PINYIN" and "TREE" and sets the busy timeout (60000 ms), so a
// statement that meets another connection's lock retries for a minute before SQLITE_BUSY.
// Every failure throws CppSQLite3Exception; only the destructor and rollbackTransaction()
// never throw. The object holds no lock: SQLite is serialized, and the database owners
// serialise their own statement sequences. One object owns its connection (no copies).
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "backup/storage/CppSQLite3Query.h"
#include "backup/storage/CppSQLite3Statement.h"
#include "backup/storage/CppSQLite3Table.h"
#include "backup/storage/VaultineExport.h"

class VAULTINE_API CppSQLite3DB {
public:
    enum { kDefaultBusyTimeoutMs = 60000 };

    CppSQLite3DB();
    virtual ~CppSQLite3DB();

    // file is UTF-8 (a host path). A failed open keeps SQLite's handle for its errors;
    // an open connection is closed first.
    void open(const char* file);
    void close();

    bool tableExists(const char* table);
    // The count of changed rows.
    int execDML(const char* sql);
    CppSQLite3Query execQuery(const char* sql);
    // Column 0 of the first row; nullValue when it is NULL.
    int execScalar(const char* sql, int nullValue = 0);
    CppSQLite3Table getTable(const char* sql);
    CppSQLite3Statement compileStatement(const char* sql);
    // The statement of this text compiled once for the connection and kept until close():
    // rebind every parameter before running it, and finish its query before asking for the
    // same text again (the one statement serves every caller of the text).
    CppSQLite3Statement& cachedStatement(const char* sql);

    int64_t lastRowId() const;
    void interrupt();
    void setBusyTimeout(int ms);

    int beginTransaction();
    int commitTransaction();
    // 1 when the rollback failed (no transaction open, for one); never throws.
    int rollbackTransaction();
    bool IsAutoCommitOn() const;

    // In WAL mode: hook(pages in the log) runs after every commit, in place of SQLite's own
    // checkpoint at 1,000 pages (an empty hook gives that back). Kept across open().
    void setLogHook(std::function<void(int pages)> hook);
    // Copies into the file what of the log no reader still needs; never waits for a lock.
    void checkpointPassive();

    static const char* SQLiteVersion();
    static const char* SQLiteHeaderVersion();
    static const char* SQLiteLibraryVersion();
    static int SQLiteLibraryVersionNumber();

private:
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;

    sqlite3_stmt* compile(const char* sql);
    void checkDB() const;
    void applyLogHook();

    sqlite3* db_;
    int busyTimeoutMs_;
    std::unordered_map<std::string, CppSQLite3Statement> cached_;
    std::function<void(int)> logHook_;
};
