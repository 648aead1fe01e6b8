/*
 * Walks the rows of a statement whose first step was already taken by CppSQLite3DB or
 * CppSQLite3Statement. A caller reads columns while eof is false and calls nextRow after each row.
 * ownsStmt_ decides how it ends: an owned statement is finalized, a borrowed one reset. A null
 * stmt_ marks a query that is empty, copied from, failed or finalized, and the accessors check for
 * it first. Access by name finds the index and goes on through the indexed form.
 */
#include "backup/storage/CppSQLite3Query.h"

#include <cstring>
#include <sqlite3.h>

#include "backup/storage/CppSQLite3Exception.h"

CppSQLite3Query::CppSQLite3Query()
    : db_(nullptr), stmt_(nullptr), eof_(true), columnCount_(0), ownsStmt_(false) {}

// eof must carry the result of the step already taken, since nothing is stepped here.
CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStmt)
    : db_(db), stmt_(stmt), eof_(eof), columnCount_(stmt ? sqlite3_column_count(stmt) : 0),
      ownsStmt_(ownsStmt) {}

CppSQLite3Query::CppSQLite3Query(const CppSQLite3Query& other)
    : db_(nullptr), stmt_(nullptr), eof_(true), columnCount_(0), ownsStmt_(false) {
    takeFrom(other);
}

CppSQLite3Query& CppSQLite3Query::operator=(const CppSQLite3Query& other) {
    if (this != &other) {
        try {
            // finalize clears stmt_ before it throws, so the old statement is gone either way and
            // only its late error is dropped.
            finalize();
        } catch (const CppSQLite3Exception&) {
        }
        takeFrom(other);
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query() {
    try {
        finalize();
    } catch (const CppSQLite3Exception&) {
    }
}

// Copies hand the statement on: the source keeps nothing to finalize.
void CppSQLite3Query::takeFrom(const CppSQLite3Query& other) {
    // The cast lets a copy empty its source even through a const reference or a temporary. Were
    // stmt_ left set there, both queries would release the same statement.
    CppSQLite3Query& source = const_cast<CppSQLite3Query&>(other);
    db_ = source.db_;
    stmt_ = source.stmt_;
    eof_ = source.eof_;
    columnCount_ = source.columnCount_;
    ownsStmt_ = source.ownsStmt_;
    source.stmt_ = nullptr;
}

void CppSQLite3Query::checkStmt() const {
    if (!stmt_) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
    }
}

// Checks the column only, so callers must test eof() before reading values. With 3 columns, 0 to 2
// pass.
void CppSQLite3Query::checkField(int col) const {
    checkStmt();
    if (col < 0 || col > columnCount_ - 1) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field index requested");
    }
}

int CppSQLite3Query::numFields() const {
    checkStmt();
    return columnCount_;
}

// Case counts, and the leftmost of two equal names is found. The search runs again on every access
// by name, so a long loop does better to keep the index.
int CppSQLite3Query::fieldIndex(const char* name) const {
    checkStmt();
    if (name) {
        for (int col = 0; col < columnCount_; ++col) {
            const char* columnName = sqlite3_column_name(stmt_, col);
            if (columnName && std::strcmp(name, columnName) == 0) {
                return col;
            }
        }
    }
    throw CppSQLite3Exception(CPPSQLITE_ERROR, "Invalid field name requested");
}

const char* CppSQLite3Query::fieldName(int col) const {
    checkField(col);
    return sqlite3_column_name(stmt_, col);
}

// Null for a column that is an expression, such as count(*).
const char* CppSQLite3Query::fieldDeclType(int col) const {
    checkField(col);
    return sqlite3_column_decltype(stmt_, col);
}

int CppSQLite3Query::fieldDataType(int col) const {
    checkField(col);
    return sqlite3_column_type(stmt_, col);
}

const char* CppSQLite3Query::fieldValue(int col) const {
    checkField(col);
    return reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
}

const char* CppSQLite3Query::fieldValue(const char* name) const {
    return fieldValue(fieldIndex(name));
}

bool CppSQLite3Query::fieldIsNull(int col) const {
    return fieldDataType(col) == SQLITE_NULL;
}

bool CppSQLite3Query::fieldIsNull(const char* name) const {
    return fieldIsNull(fieldIndex(name));
}

// SQLite itself reads NULL as 0, so the test comes first: with nullValue -1, NULL gives -1 and a
// stored 0 gives 0. Only the low 32 bits of a larger value are kept, so 4294967301 reads as 5;
// getInt64Field returns it whole.
int CppSQLite3Query::getIntField(int col, int nullValue) const {
    return fieldIsNull(col) ? nullValue : sqlite3_column_int(stmt_, col);
}

int CppSQLite3Query::getIntField(const char* name, int nullValue) const {
    return getIntField(fieldIndex(name), nullValue);
}

int64_t CppSQLite3Query::getInt64Field(int col, int64_t nullValue) const {
    return fieldIsNull(col) ? nullValue : sqlite3_column_int64(stmt_, col);
}

int64_t CppSQLite3Query::getInt64Field(const char* name, int64_t nullValue) const {
    return getInt64Field(fieldIndex(name), nullValue);
}

double CppSQLite3Query::getFloatField(int col, double nullValue) const {
    return fieldIsNull(col) ? nullValue : sqlite3_column_double(stmt_, col);
}

double CppSQLite3Query::getFloatField(const char* name, double nullValue) const {
    return getFloatField(fieldIndex(name), nullValue);
}

const char* CppSQLite3Query::getStringField(int col, const char* nullValue) const {
    if (fieldIsNull(col)) {
        return nullValue;
    }
    return reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
}

const char* CppSQLite3Query::getStringField(const char* name, const char* nullValue) const {
    return getStringField(fieldIndex(name), nullValue);
}

const unsigned char* CppSQLite3Query::getBlobField(int col, int& length) const {
    checkField(col);
    // The pointer is fetched before the length, because the fetch may convert the value and the
    // length must match the converted form. NULL and an empty blob both give a null pointer and
    // length 0.
    const unsigned char* blob = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, col));
    length = sqlite3_column_bytes(stmt_, col);
    return blob;
}

const unsigned char* CppSQLite3Query::getBlobField(const char* name, int& length) const {
    return getBlobField(fieldIndex(name), length);
}

// Throws for a default-constructed query, although its eof_ is true.
bool CppSQLite3Query::eof() const {
    checkStmt();
    return eof_;
}

void CppSQLite3Query::nextRow() {
    checkStmt();
    if (eof_) {
        // Stepping a finished statement would start it over from the first row.
        return;
    }
    const int result = sqlite3_step(stmt_);
    if (result == SQLITE_DONE) {
        eof_ = true;
    } else if (result != SQLITE_ROW) {
        // A borrowed statement stays with its CppSQLite3Statement, which finalizes it.
        const int code = ownsStmt_ ? sqlite3_finalize(stmt_) : sqlite3_reset(stmt_);
        // The call above returned the step's error. With stmt_ cleared, the destructor does not
        // release the statement again and later calls throw.
        stmt_ = nullptr;
        throw CppSQLite3Exception(code, sqlite3_errmsg(db_));
    }
}

void CppSQLite3Query::finalize() {
    if (stmt_ && !ownsStmt_) {
        // A borrowed statement is only reset, so that it holds no read open and can run
        // again.
        sqlite3_reset(stmt_);
        stmt_ = nullptr;
    }
    if (stmt_ && ownsStmt_) {
        const int result = sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        if (result != SQLITE_OK) {
            throw CppSQLite3Exception(result, sqlite3_errmsg(db_));
        }
    }
}
