#pragma once
// A prepared SQLite statement with bound parameters: the only way the cloud runs SQL, so no
// outside text ever becomes part of a statement. Used by one thread at a time, under the
// CloudStore's lock (see CloudStore::Lock). On a connection of the StatementCache the
// compiled statement is taken from and given back to the cache.
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tomrel::cloud {

class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // False when the text did not compile (a programming error; logged once).
    bool valid() const { return stmt_ != nullptr; }

    // Parameters count from 1. Wide texts are bound as UTF-8.
    SqlStatement& bind(int index, int64_t value);
    SqlStatement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    SqlStatement& bind(int index, const std::string& value);
    SqlStatement& bind(int index, const std::wstring& value);
    SqlStatement& bindBlob(int index, const std::vector<unsigned char>& value);
    SqlStatement& bindNull(int index);

    // True while a row is available; false at the end or on error (see result()).
    bool step();
    // Runs a statement that returns no rows; 0 on success, -9300 on failure.
    int exec();
    void reset();

    // SQLITE_OK, SQLITE_DONE or the error of the last step.
    int result() const { return result_; }
    // After the last row: 0 when the rows ran out, -9300 when a step failed.
    int endResult() const;

    int64_t int64At(int column) const;
    int intAt(int column) const { return static_cast<int>(int64At(column)); }
    std::string textAt(int column) const;
    std::wstring wideAt(int column) const;
    std::vector<unsigned char> blobAt(int column) const;
    bool isNullAt(int column) const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    int result_ = 0;
};

// Appends every remaining row to a vector or list, each filled by read(statement, row);
// endResult().
template <typename Rows, typename Read>
int readRows(SqlStatement& statement, Rows& rows, Read read) {
    while (statement.step()) {
        rows.emplace_back();
        read(statement, rows.back());
    }
    return statement.endResult();
}

}  // namespace tomrel::cloud
