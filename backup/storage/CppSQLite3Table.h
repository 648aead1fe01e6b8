#pragma once
// A whole result held in memory (sqlite3_get_table). Copying moves the result array.
// Accessors address the current row and throw CppSQLite3Exception (1000) without results
// or for an index out of range.
#include "backup/storage/VaultineExport.h"

class VAULTINE_API CppSQLite3Table {
public:
    CppSQLite3Table();
    CppSQLite3Table(char** results, int rows, int cols);
    CppSQLite3Table(const CppSQLite3Table& other);
    CppSQLite3Table& operator=(const CppSQLite3Table& other);
    virtual ~CppSQLite3Table();

    int numFields() const;
    int numRows() const;
    const char* fieldName(int col) const;
    const char* fieldValue(int col) const;
    const char* fieldValue(const char* name) const;
    int getIntField(int col, int nullValue = 0) const;
    int getIntField(const char* name, int nullValue = 0) const;
    double getFloatField(int col, double nullValue = 0.0) const;
    double getFloatField(const char* name, double nullValue = 0.0) const;
    const char* getStringField(int col, const char* nullValue = "") const;
    const char* getStringField(const char* name, const char* nullValue = "") const;
    bool fieldIsNull(int col) const;
    bool fieldIsNull(const char* name) const;
    void setRow(int row);
    void finalize();

private:
    void checkResults() const;
    int columnOf(const char* name) const;

    int columnCount_;
    int rowCount_;
    int currentRow_;
    char** results_;
};
