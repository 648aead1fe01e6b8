/*
 * Stores which users and groups a node is shared with, and derives from those rows the rights a
 * user has on a node. The file-local helpers work on a bare database handle and take no lock; the
 * ShareTable methods wrap them in the store's lock or a transaction. While the program loads, the
 * file registers its tables with CloudStore and shareRights as a rights source, so general rights
 * queries include shares as well.
 */
#include "platform/tomrel/cloud/ShareTable.h"

#include <sqlite3.h>

#include "platform/tomrel/cloud/RightsProvider.h"
#include "platform/tomrel/cloud/Roles.h"

namespace tomrel::cloud {
namespace {

// Folder chains deeper than this are treated as broken rather than walked for ever.
constexpr int kMaxDepth = 4096;

// The order must match the column indexes in readShare. The query in sharesOf spells out the same
// order with a table prefix.
const char* const kShareColumns =
    "node_id, owner_id, sharer_id, member_type, member_id, role, created";

// The primary key allows one row per node and member, so a member holds a single role on a node.
// Its leading node_id also serves lookups by node; the two extra indexes cover lookups by member
// and by owner.
[[maybe_unused]] const bool kSchemaRegistered = [] {
    CloudStore::registerTables(
        "shares",
        {
            "CREATE TABLE IF NOT EXISTS shares (node_id INTEGER NOT NULL, owner_id INTEGER NOT"
            " NULL, sharer_id INTEGER NOT NULL, member_type TEXT NOT NULL, member_id INTEGER NOT"
            " NULL, role TEXT NOT NULL, created INTEGER NOT NULL, PRIMARY KEY (node_id,"
            " member_type, member_id))",
            "CREATE INDEX IF NOT EXISTS shares_by_member ON shares (member_type, member_id)",
            "CREATE INDEX IF NOT EXISTS shares_by_owner ON shares (owner_id)",
        });
    return true;
}();

void readShare(const SqlStatement& statement, ShareRow& row) {
    row.nodeId = statement.int64At(0);
    row.ownerId = statement.int64At(1);
    row.sharerId = statement.int64At(2);
    row.memberType = statement.textAt(3);
    row.memberId = statement.int64At(4);
    row.role = statement.textAt(5);
    row.created = statement.int64At(6);
}

// The rowid settles the order of members added at the same time, which putMembers can easily
// produce.
int selectMembers(sqlite3* db, int64_t nodeId, std::vector<ShareRow>& rows) {
    std::string sql = std::string("SELECT ") + kShareColumns +
                      " FROM shares WHERE node_id=?1 ORDER BY created, rowid";
    SqlStatement statement(db, sql.c_str());
    statement.bind(1, nodeId);
    return readRows(statement, rows, readShare);
}

int selectRole(sqlite3* db, int64_t nodeId, const std::string& memberType, int64_t memberId,
               std::string& role) {
    SqlStatement statement(db,
                           "SELECT role FROM shares WHERE node_id=?1 AND member_type=?2 AND"
                           " member_id=?3");
    statement.bind(1, nodeId).bind(2, memberType).bind(3, memberId);
    if (statement.step()) {
        role = statement.textAt(0);
        return kOk;
    }
    // A step that yields no row means either the end of the result or a failure. Only the
    // statement's result tells them apart, and an error must not pass for a missing member.
    return statement.result() == SQLITE_DONE ? kNotMember : kDatabaseError;
}

// Looks the member up first so that it can report whether the row is new. The lookup and the write
// belong in one transaction, which putMembers provides.
int upsertMember(sqlite3* db, const ShareRow& row, bool& added) {
    std::string existing;
    int code = selectRole(db, row.nodeId, row.memberType, row.memberId, existing);
    if (code == kOk) {
        added = false;
        // Only the role changes. Owner, sharer and creation time keep the values of the first
        // share, so a changed role does not move the entry in lists ordered by time.
        SqlStatement update(db,
                            "UPDATE shares SET role=?4 WHERE node_id=?1 AND member_type=?2 AND"
                            " member_id=?3");
        update.bind(1, row.nodeId).bind(2, row.memberType).bind(3, row.memberId);
        update.bind(4, row.role);
        return update.exec();
    }
    if (code != kNotMember) {
        return code;
    }
    added = true;
    SqlStatement insert(db,
                        "INSERT INTO shares (node_id, owner_id, sharer_id, member_type,"
                        " member_id, role, created) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, row.nodeId).bind(2, row.ownerId).bind(3, row.sharerId);
    insert.bind(4, row.memberType).bind(5, row.memberId).bind(6, row.role);
    insert.bind(7, row.created);
    return insert.exec();
}

// The union of the rights of every share that reaches the user (directly or through a
// group) on the node or a folder above it.
int shareRights(sqlite3* db, int64_t userId, const NodeRow& node) {
    if (node.id <= 0) {
        return 0;  // a space's root is never shared
    }
    // The recursive part starts at the node and adds parents until one is 0. For file 7 in folder
    // 5 in top-level folder 2 it yields 7, 5 and 2, and a share on any of them counts. UNION ALL
    // does not drop repeated ids, so the depth limit is what ends the walk if parents form a loop.
    SqlStatement statement(db,
                           "WITH RECURSIVE up(id, depth) AS (SELECT ?1, 0 UNION ALL SELECT"
                           " n.parent_id, up.depth + 1 FROM nodes n JOIN up ON n.id = up.id"
                           " WHERE n.parent_id > 0 AND up.depth < ?3) SELECT DISTINCT s.role"
                           " FROM shares s JOIN up ON s.node_id = up.id WHERE (s.member_type ="
                           " 'user' AND s.member_id = ?2) OR (s.member_type = 'group' AND"
                           " s.member_id IN (SELECT group_id FROM group_members WHERE"
                           " user_id = ?2))");
    statement.bind(1, node.id).bind(2, userId).bind(3, kMaxDepth);
    int rights = 0;
    while (statement.step()) {
        int granted = accessRoleRights(statement.textAt(0));
        // A stored role name that the table does not know gives -1 and is skipped. Roles add up:
        // "viewer" on a parent folder and "uploader" on the node together give preview, list,
        // download and upload.
        if (granted > 0) {
            rights |= granted;
        }
    }
    // After a failed step the rights gathered so far are discarded, and callers recognise the
    // error by its sign.
    return statement.result() == SQLITE_DONE ? rights : int(kDatabaseError);
}

[[maybe_unused]] const bool kRightsRegistered = [] {
    registerRightsSource("shares", shareRights);
    return true;
}();

}  // namespace

int ShareTable::listMembers(int64_t nodeId, std::vector<ShareRow>& rows) {
    CloudStore::Lock lock(*store_);
    return selectMembers(lock.db(), nodeId, rows);
}

// Rows that were inserted, not merely updated, are collected aside and appended to the caller's
// list only once the transaction has succeeded. After a failure the list is as it was.
int ShareTable::putMembers(const std::vector<ShareRow>& members, std::vector<ShareRow>& added) {
    std::vector<ShareRow> fresh;
    int result = store_->transaction([&](sqlite3* db) -> int {
        for (const ShareRow& row : members) {
            bool isNew = false;
            int code = upsertMember(db, row, isNew);
            if (code != kOk) {
                return code;
            }
            if (isNew) {
                fresh.push_back(row);
            }
        }
        return kOk;
    });
    if (result == kOk) {
        added.insert(added.end(), fresh.begin(), fresh.end());
    }
    return result;
}

int ShareTable::removeMember(int64_t nodeId, const std::string& memberType, int64_t memberId) {
    return store_->transaction([&](sqlite3* db) -> int {
        std::string role;
        // A DELETE that matches nothing still succeeds in SQLite, so this lookup is what lets the
        // caller learn of kNotMember.
        int code = selectRole(db, nodeId, memberType, memberId, role);
        if (code != kOk) {
            return code;
        }
        SqlStatement statement(db,
                               "DELETE FROM shares WHERE node_id=?1 AND member_type=?2 AND"
                               " member_id=?3");
        statement.bind(1, nodeId).bind(2, memberType).bind(3, memberId);
        return statement.exec();
    });
}

int ShareTable::removeAll(int64_t nodeId, std::vector<ShareRow>& removed) {
    std::vector<ShareRow> rows;
    int result = store_->transaction([&](sqlite3* db) -> int {
        // Read before the delete and in the same transaction, so the rows handed back are the ones
        // that get deleted.
        int code = selectMembers(db, nodeId, rows);
        if (code != kOk) {
            return code;
        }
        SqlStatement statement(db, "DELETE FROM shares WHERE node_id=?1");
        statement.bind(1, nodeId);
        return statement.exec();
    });
    if (result == kOk) {
        removed.insert(removed.end(), rows.begin(), rows.end());
    }
    return result;
}

int ShareTable::memberRole(int64_t nodeId, const std::string& memberType, int64_t memberId,
                           std::string& role) {
    CloudStore::Lock lock(*store_);
    return selectRole(lock.db(), nodeId, memberType, memberId, role);
}

// The join leaves out shares whose node no longer exists. Only rows naming this very member are
// found: for a user, shares that arrive through a group need a separate call with that group.
int ShareTable::sharesOf(const std::string& memberType, int64_t memberId,
                         std::vector<ShareRow>& rows) {
    CloudStore::Lock lock(*store_);
    SqlStatement statement(lock.db(),
                           "SELECT s.node_id, s.owner_id, s.sharer_id, s.member_type,"
                           " s.member_id, s.role, s.created FROM shares s JOIN nodes n ON"
                           " n.id = s.node_id WHERE s.member_type=?1 AND s.member_id=?2 ORDER"
                           " BY s.created DESC, s.rowid DESC");
    statement.bind(1, memberType).bind(2, memberId);
    return readRows(statement, rows, readShare);
}

int ShareTable::sharedNodesOf(int64_t ownerId, std::vector<int64_t>& nodeIds) {
    CloudStore::Lock lock(*store_);
    // Grouping gives each node once, placed by its latest share. If node 4 was shared at times 10
    // and 30 and node 9 at time 20, the result is 4, then 9.
    SqlStatement statement(lock.db(),
                           "SELECT s.node_id FROM shares s JOIN nodes n ON n.id = s.node_id"
                           " WHERE s.owner_id=?1 GROUP BY s.node_id ORDER BY MAX(s.created)"
                           " DESC, s.node_id DESC");
    statement.bind(1, ownerId);
    while (statement.step()) {
        nodeIds.push_back(statement.int64At(0));
    }
    return statement.result() == SQLITE_DONE ? kOk : kDatabaseError;
}

// Covers shares alone, not the other registered sources. On an error the output is reset to 0, so
// a caller that overlooks the result code sees no rights instead of a negative word.
int ShareTable::rightsOf(int64_t userId, const NodeRow& node, int& rights) {
    CloudStore::Lock lock(*store_);
    rights = shareRights(lock.db(), userId, node);
    if (rights < 0) {
        int result = rights;
        rights = 0;
        return result;
    }
    return kOk;
}

}  // namespace tomrel::cloud
