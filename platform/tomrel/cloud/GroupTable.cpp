/*
 * Keeps groups and their members in two tables and answers lookups on them. The static helpers
 * take an open connection and do not lock, so the public methods call them either under a
 * CloudStore::Lock or inside a store transaction. Reads share one column list and one reader
 * function per record type. Changes to an existing group's membership also post a message to the
 * user concerned, within the same transaction. The admin role is given only by create, to the
 * owner; setMember and removeMember refuse to touch it.
 */
#include "platform/tomrel/cloud/GroupTable.h"

#include <sqlite3.h>

#include <functional>

#include "platform/tomrel/cloud/MessageTable.h"
#include "platform/tomrel/cloud/QueryParts.h"
#include "platform/tomrel/cloud/Roles.h"

namespace tomrel::cloud {
namespace {

// The initializer runs during static initialization and registers the schema as a side effect;
// nothing reads the bool itself.
[[maybe_unused]] const bool kSchemaRegistered = [] {
    // NOCASE on the name column governs both the UNIQUE rule and every "g.name=?1" below, so
    // "Sales" and "sales" are one name. The primary key leads with group_id, so finding rows by
    // user alone needs the extra index.
    CloudStore::registerTables(
        "user_groups",
        {
            "CREATE TABLE IF NOT EXISTS user_groups (id INTEGER PRIMARY KEY, name TEXT NOT NULL"
            " UNIQUE COLLATE NOCASE, description TEXT NOT NULL DEFAULT '', kind TEXT NOT NULL,"
            " owner_id INTEGER NOT NULL, created INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE IF NOT EXISTS group_members (group_id INTEGER NOT NULL, user_id INTEGER"
            " NOT NULL, role TEXT NOT NULL, joined INTEGER NOT NULL DEFAULT 0,"
            " PRIMARY KEY(group_id, user_id))",
            "CREATE INDEX IF NOT EXISTS group_members_by_user ON group_members (user_id)",
        });
    return true;
}();

// The order must match the indexes in readGroup. The text already includes FROM, so callers append
// only WHERE or ORDER BY. The LEFT JOIN keeps a group whose owner has no account row, with an
// empty owner name.
const char kGroupColumns[] =
    "g.id, g.name, g.description, g.kind, g.owner_id, COALESCE(o.display_name, ''),"
    " (SELECT COUNT(*) FROM group_members c WHERE c.group_id=g.id)"
    " FROM user_groups g LEFT JOIN accounts o ON o.id=g.owner_id";

void readGroup(const SqlStatement& statement, GroupRow& row) {
    row.id = statement.int64At(0);
    row.name = statement.textAt(1);
    row.description = statement.textAt(2);
    row.kind = statement.textAt(3);
    row.ownerId = statement.int64At(4);
    row.ownerName = statement.textAt(5);
    row.memberCount = statement.intAt(6);
}

// The order must match readMember. The inner JOIN drops memberships without an account row, and
// listMembers counts with the same join so that its total agrees with its pages.
const char kMemberColumns[] =
    "m.group_id, m.role, u.id, u.login, u.display_name, COALESCE(u.email, ''),"
    " COALESCE(u.department, '') FROM group_members m JOIN accounts u ON u.id=m.user_id";

void readMember(const SqlStatement& statement, GroupMemberRow& row) {
    row.groupId = statement.int64At(0);
    row.role = statement.textAt(1);
    row.account.id = statement.int64At(2);
    row.account.login = statement.textAt(3);
    row.account.displayName = statement.textAt(4);
    row.account.email = statement.textAt(5);
    row.account.department = statement.textAt(6);
}

// No row and a failed step look alike to step(); SQLITE_DONE marks the first, which becomes
// kNoSuchRow.
int stepOne(SqlStatement& statement) {
    if (statement.step()) {
        return kOk;
    }
    return statement.result() == SQLITE_DONE ? kNoSuchRow : int(kDatabaseError);
}

// The where text goes into the SQL as it is, so it must be a fixed fragment with placeholders;
// values belong in bind. The row is filled only on kOk.
int selectGroup(sqlite3* db, const char* where, const std::function<void(SqlStatement&)>& bind,
                GroupRow& row) {
    std::string sql = std::string("SELECT ") + kGroupColumns + " WHERE " + where;
    SqlStatement select(db, sql.c_str());
    bind(select);
    int result = stepOne(select);
    if (result == kOk) {
        readGroup(select, row);
    }
    return result;
}

int selectGroupById(sqlite3* db, int64_t id, GroupRow& row) {
    return selectGroup(
        db, "g.id=?1", [&](SqlStatement& s) { s.bind(1, id); }, row);
}

int selectRole(sqlite3* db, int64_t groupId, int64_t userId, std::string& role) {
    SqlStatement select(db, "SELECT role FROM group_members WHERE group_id=?1 AND user_id=?2");
    select.bind(1, groupId).bind(2, userId);
    int result = stepOne(select);
    if (result == kOk) {
        role = select.textAt(0);
    }
    return result;
}

// The message names the group's owner as sender, whoever made the change. Callers return its
// result from their transaction callback, so a failed post is reported as a failure of the change.
int tellMember(CloudStore& store, const GroupRow& group, int64_t userId, int32_t kind,
               const std::string& roleName) {
    MessageRow message;
    message.receiverId = userId;
    message.senderId = group.ownerId;
    message.senderName = group.ownerName;
    message.kind = kind;
    message.spaceId = group.id;
    message.spaceName = group.name;
    message.roleName = roleName;
    return postMessage(store, message);
}

// Runs a COUNT(*) and then the page of the same FROM/WHERE.
int countRows(sqlite3* db, const std::string& sql, const std::function<void(SqlStatement&)>& bind,
              int64_t& total) {
    SqlStatement count(db, sql.c_str());
    bind(count);
    // COUNT(*) yields one row even when nothing matches, so a missing row can only be an error.
    if (!count.step()) {
        return kDatabaseError;
    }
    total = count.int64At(0);
    return kOk;
}

}  // namespace

// These values are stored in the kind column, and the SQL in isVisibleTo and search spells out
// 'public' literally, so a change here must be made there too.
const char kGroupPrivate[] = "private";
const char kGroupPublic[] = "public";

int GroupTable::create(const std::string& name, const std::string& description,
                       const std::string& kind, int64_t ownerId, GroupRow& row) {
    if (name.empty() || name.size() > kMaxGroupName || description.size() > kMaxGroupDescription ||
        (kind != kGroupPrivate && kind != kGroupPublic)) {
        return kInvalidArgument;
    }
    // The lambda declares no return type, so each return must have the same type; hence the
    // int(...) conversions.
    return store_->transaction([&](sqlite3* db) {
        if (!CloudStore::accountExists(db, ownerId)) {
            return int(kNoSuchRow);
        }
        GroupRow existing;
        // Here kNoSuchRow is the good outcome. Looking first lets a taken name be reported as
        // kExists, where the UNIQUE rule would only make the insert fail as kDatabaseError, and it
        // happens before a space is made.
        int found = selectGroup(
            db, "g.name=?1", [&](SqlStatement& s) { s.bind(1, name); }, existing);
        if (found != kNoSuchRow) {
            return found == kOk ? int(kExists) : found;
        }
        // The new space's id becomes the group's id, which is why tellMember can send group.id as
        // the space id.
        int64_t id = store_->newSpace(db, kGroupSpaceKind, name);
        if (id < 0) {
            return int(kDatabaseError);
        }
        // One clock reading serves both inserts, so the group's created time equals the owner's
        // joined time.
        int64_t now = CloudStore::now();
        SqlStatement group(db,
                           "INSERT INTO user_groups(id, name, description, kind, owner_id,"
                           " created) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        group.bind(1, id).bind(2, name).bind(3, description).bind(4, kind).bind(5, ownerId);
        SqlStatement owner(db,
                           "INSERT INTO group_members(group_id, user_id, role, joined)"
                           " VALUES(?1, ?2, ?3, ?4)");
        owner.bind(1, id).bind(2, ownerId).bind(3, std::string(kPersonRoleAdmin)).bind(4, now);
        // The || chain inserts the owner's membership only after the group row went in.
        if (group.bind(6, now).exec() != kOk || owner.exec() != kOk) {
            return int(kDatabaseError);
        }
        // Reading the row back fills the joined owner name and the member count, which is 1 for a
        // new group.
        return selectGroupById(db, id, row);
    });
}

int GroupTable::get(int64_t id, GroupRow& row) {
    CloudStore::Lock lock(*store_);
    return selectGroupById(lock.db(), id, row);
}

// Matches in any ASCII case through the column's collation.
int GroupTable::findByName(const std::string& name, GroupRow& row) {
    CloudStore::Lock lock(*store_);
    return selectGroup(
        lock.db(), "g.name=?1", [&](SqlStatement& s) { s.bind(1, name); }, row);
}

// Applies no visibility filter and no limit, unlike search.
int GroupTable::listAll(std::vector<GroupRow>& rows) {
    CloudStore::Lock lock(*store_);
    std::string sql = std::string("SELECT ") + kGroupColumns + " ORDER BY g.id";
    SqlStatement select(lock.db(), sql.c_str());
    return readRows(select, rows, readGroup);
}

// Adds the user or changes the role of an existing member. The value of added means something only
// with kOk: it is not written on the early failures, and it is already set when a write or message
// fails.
int GroupTable::setMember(int64_t groupId, int64_t userId, const std::string& role, bool& added) {
    if (role != kPersonRoleManager && role != kPersonRoleMember) {
        return kInvalidArgument;
    }
    return store_->transaction([&](sqlite3* db) {
        GroupRow group;
        int result = selectGroupById(db, groupId, group);
        if (result != kOk) {
            return result;
        }
        if (!CloudStore::accountExists(db, userId)) {
            return int(kNoSuchRow);
        }
        std::string current;
        result = selectRole(db, groupId, userId, current);
        // A missing membership is no failure here; it selects the insert path.
        if (result != kOk && result != kNoSuchRow) {
            return result;
        }
        added = result == kNoSuchRow;
        // The admin keeps that role: asking to make them a manager or member is refused.
        if (!added && current == kPersonRoleAdmin) {
            return int(kInvalidArgument);
        }
        // An unchanged role writes nothing and sends no message, so repeating a call is harmless
        // to the member's inbox.
        if (!added && current == role) {
            return int(kOk);
        }
        // Both statements number their placeholders alike, so the first three binds are shared.
        // Only the INSERT has ?4, so an update keeps the original joined time.
        SqlStatement write(db, added ? "INSERT INTO group_members(group_id, user_id, role,"
                                       " joined) VALUES(?1, ?2, ?3, ?4)"
                                     : "UPDATE group_members SET role=?3 WHERE group_id=?1 AND"
                                       " user_id=?2");
        write.bind(1, groupId).bind(2, userId).bind(3, role);
        if (added) {
            write.bind(4, CloudStore::now());
        }
        if (write.exec() != kOk) {
            return int(kDatabaseError);
        }
        return added ? tellMember(*store_, group, userId, kMessageJoinGroup, std::string())
                     : tellMember(*store_, group, userId, kMessageGroupRole, role);
    });
}

int GroupTable::removeMember(int64_t groupId, int64_t userId) {
    return store_->transaction([&](sqlite3* db) {
        GroupRow group;
        std::string current;
        // The group is read first because the message after the delete needs its name and owner.
        // kNoSuchRow stands for an unknown group as well as for a user who is no member.
        int result = selectGroupById(db, groupId, group);
        if (result == kOk) {
            result = selectRole(db, groupId, userId, current);
        }
        if (result != kOk) {
            return result;
        }
        if (current == kPersonRoleAdmin) {
            return int(kInvalidArgument);
        }
        SqlStatement remove(db, "DELETE FROM group_members WHERE group_id=?1 AND user_id=?2");
        if (remove.bind(1, groupId).bind(2, userId).exec() != kOk) {
            return int(kDatabaseError);
        }
        return tellMember(*store_, group, userId, kMessageRemovedFromGroup, std::string());
    });
}

// Leaves role untouched when the user is no member, which is reported as kNoSuchRow.
int GroupTable::memberRole(int64_t groupId, int64_t userId, std::string& role) {
    CloudStore::Lock lock(*store_);
    return selectRole(lock.db(), groupId, userId, role);
}

int GroupTable::isVisibleTo(int64_t groupId, int64_t userId, bool& visible) {
    CloudStore::Lock lock(*store_);
    // A group that exists gives one row holding 1 or 0. An unknown id gives no row, so the result
    // is kNoSuchRow and visible stays unchanged.
    SqlStatement select(lock.db(),
                        "SELECT g.kind='public' OR EXISTS(SELECT 1 FROM group_members m WHERE"
                        " m.group_id=g.id AND m.user_id=?2) FROM user_groups g WHERE g.id=?1");
    select.bind(1, groupId).bind(2, userId);
    int result = stepOne(select);
    if (result == kOk) {
        visible = select.intAt(0) != 0;
    }
    return result;
}

int GroupTable::search(int64_t userId, const std::string& keyword, const std::string& kind,
                       const PageParam& page, std::vector<GroupRow>& rows, int64_t& total) {
    bool anyKind = kind.empty() || kind == "all";
    if (page.offset < 0 || (!anyKind && kind != kGroupPrivate && kind != kGroupPublic)) {
        return kInvalidArgument;
    }
    // Maps the sort names a page may ask for to SQL fragments. The text goes into the statement
    // itself, so entries must be fixed SQL, with %s as the place for the direction.
    static const std::vector<SortField> kOrders = {
        {"name", "g.name COLLATE NOCASE %s"},
        {"id", "g.id %s"},
    };
    // An empty ?2 switches the kind test off. The last condition applies to every kind, so asking
    // for "private" gives only private groups that the user belongs to.
    const std::string where =
        " WHERE g.name LIKE ?1 ESCAPE '\\' AND (?2 = '' OR g.kind = ?2) AND (g.kind='public' OR"
        " EXISTS(SELECT 1 FROM group_members v WHERE v.group_id=g.id AND v.user_id=?3))";
    const std::string pattern = containsPattern(keyword);
    // "all" has to become an empty string, or the query would look for groups whose kind is
    // literally "all" and find none.
    const std::string kindFilter = anyKind ? std::string() : kind;
    auto bind = [&](SqlStatement& s) { s.bind(1, pattern).bind(2, kindFilter).bind(3, userId); };
    // One lock covers the count and the page, so no other holder of the lock can change the groups
    // between them. The total counts all matches: with 45 matches, offset 40 and limit 20, it is
    // 45 while 5 rows come back.
    CloudStore::Lock lock(*store_);
    int result = countRows(lock.db(), "SELECT COUNT(*) FROM user_groups g" + where, bind, total);
    if (result != kOk) {
        return result;
    }
    std::string sql = std::string("SELECT ") + kGroupColumns + where +
                      orderClause(page, kOrders, "g.name COLLATE NOCASE ASC", "g.id") +
                      " LIMIT ?4 OFFSET ?5";
    SqlStatement select(lock.db(), sql.c_str());
    bind(select);
    // ?4 and ?5 exist only in the page query, so they are bound here and not in the shared lambda,
    // which the count uses too.
    select.bind(4, boundedLimit(page.limit, kMaxGroupPage)).bind(5, page.offset);
    return readRows(select, rows, readGroup);
}

// Does not check that the group exists or that the caller may see it: an unknown id gives kOk with
// a total of 0. The keyword is matched against login and display name, not the email address.
int GroupTable::listMembers(int64_t groupId, const std::string& keyword, const std::string& role,
                            const PageParam& page, std::vector<GroupMemberRow>& members,
                            int64_t& total) {
    bool anyRole = role.empty() || role == "all";
    if (page.offset < 0 || (!anyRole && !isPersonRole(role))) {
        return kInvalidArgument;
    }
    static const std::vector<SortField> kOrders = {
        {"name", "u.display_name COLLATE NOCASE %s"},
        {"loginName", "u.login COLLATE NOCASE %s"},
        {"role", "m.role %s"},
    };
    const std::string where =
        " WHERE m.group_id=?1 AND (?2 = '' OR m.role = ?2) AND (u.login LIKE ?3 ESCAPE '\\' OR"
        " u.display_name LIKE ?3 ESCAPE '\\')";
    const std::string pattern = containsPattern(keyword);
    // As with the kind in search, "all" turns into an empty string to disable the role test.
    const std::string roleFilter = anyRole ? std::string() : role;
    auto bind = [&](SqlStatement& s) { s.bind(1, groupId).bind(2, roleFilter).bind(3, pattern); };
    CloudStore::Lock lock(*store_);
    int result = countRows(lock.db(),
                           "SELECT COUNT(*) FROM group_members m JOIN accounts u ON"
                           " u.id=m.user_id" +
                               where,
                           bind, total);
    if (result != kOk) {
        return result;
    }
    // The same where text and lambda as in the count keep the page and the total on one set of
    // rows.
    std::string sql = std::string("SELECT ") + kMemberColumns + where +
                      orderClause(page, kOrders, "u.display_name COLLATE NOCASE ASC", "u.id") +
                      " LIMIT ?4 OFFSET ?5";
    SqlStatement select(lock.db(), sql.c_str());
    bind(select);
    select.bind(4, boundedLimit(page.limit, kMaxGroupPage)).bind(5, page.offset);
    return readRows(select, members, readMember);
}

}  // namespace tomrel::cloud
