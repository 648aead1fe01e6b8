/*
 * Formats text with SQLite's allocator, so it is released with sqlite3_free().
 */
#include "backup/storage/CppSQLite3Buffer.h"

#include <cstdarg>
#include <sqlite3.h>

CppSQLite3Buffer::CppSQLite3Buffer() : text_(nullptr) {}

CppSQLite3Buffer::~CppSQLite3Buffer() {
    clear();
}

const char* CppSQLite3Buffer::format(const char* fmt, ...) {
    // The old text goes first, so no argument may point into it.
    clear();
    va_list args;
    va_start(args, fmt);
    text_ = sqlite3_vmprintf(fmt, args);
    va_end(args);
    return text_;
}

void CppSQLite3Buffer::clear() {
    sqlite3_free(text_);
    text_ = nullptr;
}
