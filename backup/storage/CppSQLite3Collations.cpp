/*
 * Supplies two text orderings to SQLite, which passes operands as bytes with a length. PINYIN
 * compares them as wide strings with the shell's logical order, TREE byte by byte. Collations
 * belong to one connection, so registerCollations() must run on each before its SQL uses them.
 */
#include "backup/storage/CppSQLite3Collations.h"

#include <cstring>
#include <new>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "platform/win32/Shlwapi.h"
#include "platform/win32/Text.h"

namespace {

// false when the text could not be converted (the operands then compare equal).
bool toWide(const void* bytes, int length, std::wstring& out) {
    out.clear();
    if (length <= 0) {
        return true;
    }
    const char* text = static_cast<const char*>(bytes);
    // The first call only measures. As the length is explicit, no terminator is counted.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text, length, nullptr, 0);
    if (needed <= 0) {
        return false;
    }
    out.resize(static_cast<size_t>(needed));
    return MultiByteToWideChar(CP_UTF8, 0, text, length, &out[0], needed) == needed;
}

}  // namespace

namespace Vaultine {

int pinyinCompare(void*, int lengthA, const void* a, int lengthB, const void* b) {
    try {
        std::wstring wideA;
        std::wstring wideB;
        if (!toWide(a, lengthA, wideA) || !toWide(b, lengthB, wideB)) {
            return 0;
        }
        // Digit runs compare as numbers: "file2" comes before "file10".
        return StrCmpLogicalW(wideA.c_str(), wideB.c_str());
    } catch (const std::bad_alloc&) {
        // No C++ exception may pass through SQLite's C code, which calls this function.
        return 0;
    }
}

int treeCompare(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    // The operands are not terminated: a NUL or the end of either ends the comparison.
    const int common = lengthA < lengthB ? lengthA : lengthB;
    for (int i = 0; i < common; ++i) {
        // Bytes compare unsigned, so non-ASCII text sorts after ASCII.
        if (x[i] != y[i]) {
            return x[i] < y[i] ? -1 : 1;
        }
        if (x[i] == 0) {
            return 0;
        }
    }
    // For "a/b" and "a/b/c" the common length is 3 and only the second goes on, so the result is
    // -1: a folder sorts before its contents.
    const bool moreA = lengthA > common && x[common] != 0;
    const bool moreB = lengthB > common && y[common] != 0;
    if (moreA == moreB) {
        return 0;
    }
    return moreA ? 1 : -1;
}

void registerCollations(sqlite3* db) {
    sqlite3_create_collation(db, "PINYIN", SQLITE_UTF8, nullptr, pinyinCompare);
    sqlite3_create_collation(db, "TREE", SQLITE_UTF8, nullptr, treeCompare);
}

}  // namespace Vaultine
