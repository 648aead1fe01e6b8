#pragma once
// A forward-only cursor over the rows of one statement. Copying moves the statement (the
// source is left empty), so exactly one query finalizes it (or, for a statement it
// borrows from a CppSQLite3Statement, resets it). Accessors throw
// CppSQLite3Exception (1000) without a statement or for a column out of range.
#include <cstdint>

#include "backup/storage/VaultineExport.h"

struct sqlite3;
struct sqlite3_stmt;

class VAULTINE_API CppSQLite3Query {
public:
    CppSQLite3Query();
    CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStmt = true);
    CppSQLite3Query(const CppSQLite3Query& other);
    CppSQLite3Query& operator=(const CppSQLite3Query& other);
    virtual ~CppSQLite3Query();

    int numFields() const;
    int fieldIndex(const char* name) const;
    const char* fieldName(int col) const;
    const char* fieldDeclType(int col) const;
    // 1 integer, 2 float, 3 text, 4 blob, 5 null.
    int fieldDataType(int col) const;

    const char* fieldValue(int col) const;
    const char* fieldValue(const char* name) const;
    bool fieldIsNull(int col) const;
    bool fieldIsNull(const char* name) const;

    int getIntField(int col, int nullValue = 0) const;
    int getIntField(const char* name, int nullValue = 0) const;
    int64_t getInt64Field(int col, int64_t nullValue = 0) const;
    int64_t getInt64Field(const char* name, int64_t nullValue = 0) const;
    double getFloatField(int col, double nullValue = 0.0) const;
    double getFloatField(const char* name, double nullValue = 0.0) const;
    // UTF-8 text of the column, valid until the next step.
    const char* getStringField(int col, const char* nullValue = "") const;
    const char* getStringField(const char* name, const char* nullValue = "") const;
    const unsigned char* getBlobField(int col, int& length) const;
    const unsigned char* getBlobField(const char* name, int& length) const;

    bool eof() const;
    // Does nothing once eof is reached.
    void nextRow();
    void finalize();

private:
    void checkStmt() const;
    void checkField(int col) const;
    void takeFrom(const CppSQLite3Query& other);

    sqlite3* db_;
    sqlite3_stmt* stmt_;
    bool eof_;
    int columnCount_;
    bool ownsStmt_;
};
