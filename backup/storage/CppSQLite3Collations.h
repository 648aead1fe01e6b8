#pragma once
// The collations every connection carries, as sqlite3_create_collation callbacks
// (UTF-8 operands of the given byte lengths, not terminated).
//   "PINYIN": shell logical order (case-insensitive, digit runs by value).
//   "TREE":   unsigned bytes up to the first difference or NUL; a prefix sorts first,
//             so a folder's rows follow it ordered by path.
// Both return -1, 0 or 1 and are safe from any thread.
#include "backup/storage/VaultineExport.h"

struct sqlite3;

namespace Vaultine {

VAULTINE_API int pinyinCompare(void* unused, int lengthA, const void* a, int lengthB,
                               const void* b);
VAULTINE_API int treeCompare(void* unused, int lengthA, const void* a, int lengthB,
                             const void* b);

// Registers both on a connection; results are not checked.
void registerCollations(sqlite3* db);

}  // namespace Vaultine
