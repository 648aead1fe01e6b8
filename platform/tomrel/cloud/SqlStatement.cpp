/*
 * Wraps one SQLite statement from compiling or borrowing it, through binding and stepping, to
 * handing it back when the object ends. If compiling fails, stmt_ stays null: binds do nothing,
 * step() is false and column readers give empty values, so the failure shows in exec() or
 * endResult(). Columns are meant to be read after a step() that returned true.
 */
#include "platform/tomrel/cloud/SqlStatement.h"

#include <sqlite3.h>

#include "foundation/StrUtil.h"
#include "platform/tomrel/cloud/StatementCache.h"

namespace tomrel::cloud {

SqlStatement::SqlStatement(sqlite3* db, const char* sql) : db_(db) {
    if (db == nullptr) {
        result_ = SQLITE_MISUSE;
        return;
    }
    // A cached statement was reset and its bindings cleared when it was given back, so result_ can
    // keep its initial 0, which is SQLITE_OK.
    stmt_ = StatementCache::take(db, sql);
    if (stmt_ != nullptr) {
        return;
    }
    result_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (result_ != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqlStatement::~SqlStatement() {
    // When giveBack() returns false the statement still belongs to this object and has to be
    // finalized here.
    if (stmt_ != nullptr && !StatementCache::giveBack(db_, stmt_)) {
        sqlite3_finalize(stmt_);
    }
}

SqlStatement& SqlStatement::bind(int index, int64_t value) {
    if (stmt_ != nullptr) {
        sqlite3_bind_int64(stmt_, index, value);
    }
    return *this;
}

SqlStatement& SqlStatement::bind(int index, const std::string& value) {
    if (stmt_ != nullptr) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary, such as
        // the UTF-8 text made for a wide string, may end right after.
        sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }
    return *this;
}

SqlStatement& SqlStatement::bind(int index, const std::wstring& value) {
    return bind(index, wideToUtf8(value));
}

SqlStatement& SqlStatement::bindBlob(int index, const std::vector<unsigned char>& value) {
    if (stmt_ != nullptr) {
        sqlite3_bind_blob(stmt_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }
    return *this;
}

SqlStatement& SqlStatement::bindNull(int index) {
    if (stmt_ != nullptr) {
        sqlite3_bind_null(stmt_, index);
    }
    return *this;
}

bool SqlStatement::step() {
    if (stmt_ == nullptr) {
        return false;
    }
    result_ = sqlite3_step(stmt_);
    return result_ == SQLITE_ROW;
}

int SqlStatement::exec() {
    if (stmt_ == nullptr) {
        return -9300;
    }
    while (step()) {
    }
    return endResult();
}

// While a row is still current, result_ is SQLITE_ROW and this gives -9300, so call it only after
// step() returned false.
int SqlStatement::endResult() const { return result_ == SQLITE_DONE ? 0 : -9300; }

void SqlStatement::reset() {
    if (stmt_ != nullptr) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

int64_t SqlStatement::int64At(int column) const {
    return stmt_ != nullptr ? sqlite3_column_int64(stmt_, column) : 0;
}

std::string SqlStatement::textAt(int column) const {
    if (stmt_ == nullptr) {
        return std::string();
    }
    // The text is fetched before its size because fetching may convert the value, and the byte
    // count must be that of the converted text.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

std::wstring SqlStatement::wideAt(int column) const { return utf8ToWide(textAt(column)); }

std::vector<unsigned char> SqlStatement::blobAt(int column) const {
    if (stmt_ == nullptr) {
        return {};
    }
    const void* data = sqlite3_column_blob(stmt_, column);
    int size = sqlite3_column_bytes(stmt_, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

bool SqlStatement::isNullAt(int column) const {
    return stmt_ == nullptr || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

}  // namespace tomrel::cloud
