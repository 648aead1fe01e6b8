/*
 * Reads a whole result set held in memory as the flat string array of sqlite3_get_table. The first
 * columnCount_ entries are the column names, followed by the rows one after another, each value as
 * text or as a null pointer for SQL NULL. Field getters read the current row, which is row 0 at
 * first and is chosen in any order with setRow.
 */
#include "backup/storage/CppSQLite3Table.h"

#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

#include "backup/storage/CppSQLite3Exception.h"

CppSQLite3Table::CppSQLite3Table()
    : columnCount_(0), rowCount_(0), currentRow_(0), results_(nullptr) {}

// Takes over results, which must come from sqlite3_get_table, since finalize gives it to
// sqlite3_free_table.
CppSQLite3Table::CppSQLite3Table(char** results, int rows, int cols)
    : columnCount_(cols), rowCount_(rows), currentRow_(0), results_(results) {}

CppSQLite3Table::CppSQLite3Table(const CppSQLite3Table& other)
    : columnCount_(other.columnCount_), rowCount_(other.rowCount_),
      currentRow_(other.currentRow_), results_(other.results_) {
    // Only one table may free the array; from now on the source's accessors throw.
    const_cast<CppSQLite3Table&>(other).results_ = nullptr;
}

CppSQLite3Table& CppSQLite3Table::operator=(const CppSQLite3Table& other) {
    if (this != &other) {
        // The old array is freed before results_ is overwritten, or it would leak.
        finalize();
        results_ = other.results_;
        const_cast<CppSQLite3Table&>(other).results_ = nullptr;
        columnCount_ = other.columnCount_;
        rowCount_ = other.rowCount_;
        currentRow_ = other.currentRow_;
    }
    return *this;
}

CppSQLite3Table::~CppSQLite3Table() {
    finalize();
}

void CppSQLite3Table::finalize() {
    if (results_) {
        sqlite3_free_table(results_);
        results_ = nullptr;
    }
}

void CppSQLite3Table::checkResults() const {
    if (!results_) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Results pointer");
    }
}

int CppSQLite3Table::columnOf(const char* name) const {
    checkResults();
    if (name) {
        for (int col = 0; col < columnCount_; ++col) {
            // Case counts, and the leftmost of equal names is found.
            if (results_[col] && std::strcmp(name, results_[col]) == 0) {
                return col;
            }
        }
    }
    throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field name requested");
}

int CppSQLite3Table::numFields() const {
    checkResults();
    return columnCount_;
}

int CppSQLite3Table::numRows() const {
    checkResults();
    return rowCount_;
}

const char* CppSQLite3Table::fieldName(int col) const {
    checkResults();
    if (col < 0 || col > columnCount_ - 1) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
    }
    return results_[col];
}

const char* CppSQLite3Table::fieldValue(int col) const {
    checkResults();
    // The row test matters for an empty table, where currentRow_ is 0 but no row 0 exists.
    if (col < 0 || col > columnCount_ - 1 || currentRow_ >= rowCount_) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
    }
    // The + 1 skips the names. With 3 columns, row 1 holds entries 6 to 8, and its column 2 is (1
    // + 1) * 3 + 2 = 8.
    return results_[(currentRow_ + 1) * columnCount_ + col];
}

const char* CppSQLite3Table::fieldValue(const char* name) const {
    return fieldValue(columnOf(name));
}

int CppSQLite3Table::getIntField(int col, int nullValue) const {
    const char* value = fieldValue(col);
    // atoi takes the leading digits: "12abc" gives 12 and "abc" gives 0. Only SQL NULL gives
    // nullValue.
    return value ? std::atoi(value) : nullValue;
}

int CppSQLite3Table::getIntField(const char* name, int nullValue) const {
    return getIntField(columnOf(name), nullValue);
}

double CppSQLite3Table::getFloatField(int col, double nullValue) const {
    const char* value = fieldValue(col);
    return value ? std::atof(value) : nullValue;
}

double CppSQLite3Table::getFloatField(const char* name, double nullValue) const {
    return getFloatField(columnOf(name), nullValue);
}

const char* CppSQLite3Table::getStringField(int col, const char* nullValue) const {
    const char* value = fieldValue(col);
    return value ? value : nullValue;
}

const char* CppSQLite3Table::getStringField(const char* name, const char* nullValue) const {
    return getStringField(columnOf(name), nullValue);
}

// An empty string is a value, not NULL.
bool CppSQLite3Table::fieldIsNull(int col) const {
    return fieldValue(col) == nullptr;
}

bool CppSQLite3Table::fieldIsNull(const char* name) const {
    return fieldIsNull(columnOf(name));
}

void CppSQLite3Table::setRow(int row) {
    checkResults();
    // The names are not counted in rowCount_, so 3 rows allow 0 to 2. A refused index leaves the
    // current row unchanged.
    if (row < 0 || row > rowCount_ - 1) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid row index requested");
    }
    currentRow_ = row;
}
