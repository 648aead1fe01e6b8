/*
 * Sets or clears the kSyncFlag bit of a node in one UPDATE inside a store transaction, leaving the
 * other bits alone: flags 9 become 1 when cleared and 9 again when set.
 */
#include "platform/tomrel/cloud/SyncFlag.h"

#include <sqlite3.h>

#include "platform/tomrel/cloud/NodeTable.h"

namespace tomrel::cloud {

int setSyncFlag(CloudStore& store, int64_t nodeId, bool set) {
    return store.transaction([&](sqlite3* db) -> int {
        SqlStatement statement(db,
                               "UPDATE nodes SET flags = CASE WHEN ?2 THEN flags | ?3 ELSE"
                               " flags & ~?3 END WHERE id=?1");
        statement.bind(1, nodeId).bind(2, set ? 1 : 0).bind(3, kSyncFlag);
        int result = statement.exec();
        // SQLite counts a matched row as changed even if its flags keep their value, so zero means
        // that no row has this id.
        if (result == kOk && sqlite3_changes(db) == 0) {
            return kNodeMissing;
        }
        return result;
    });
}

}  // namespace tomrel::cloud
