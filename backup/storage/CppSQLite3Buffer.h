#pragma once
// SQL text built with SQLite's printf (%q, %Q, %s, %d, %lld ...). Text values still go
// through CppSQLiteUtility::formatSqlStr and are quoted in the format. Not copyable: one
// buffer owns its text.
#include "backup/storage/VaultineExport.h"

class VAULTINE_API CppSQLite3Buffer {
public:
    CppSQLite3Buffer();
    ~CppSQLite3Buffer();
    CppSQLite3Buffer(const CppSQLite3Buffer&) = delete;
    CppSQLite3Buffer& operator=(const CppSQLite3Buffer&) = delete;

    // Replaces the text; returns it (null only when SQLite runs out of memory).
    const char* format(const char* fmt, ...);
    operator const char*() const { return text_; }
    void clear();

private:
    char* text_;
};
