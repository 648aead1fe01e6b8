/*
 * Keeps team spaces and their members in SQL tables and turns a membership into rights on the
 * space's nodes. Before main runs, a static initializer registers the tables and the function that
 * answers rights questions for them. Calls that only read take the store's lock, while calls that
 * write do their checks, changes and member messages inside one store transaction. The private
 * select helpers expect a database handle from one of these two and share column lists whose order
 * the row readers depend on. An upload notice first checks the kind of space and opens a
 * transaction only if that check does not rule out a team space.
 */
#include "platform/tomrel/cloud/TeamSpaceTable.h"

#include <sqlite3.h>

#include "foundation/StrUtil.h"
#include "platform/tomrel/cloud/MessageTable.h"
#include "platform/tomrel/cloud/QueryParts.h"
#include "platform/tomrel/cloud/RightsProvider.h"
#include "platform/tomrel/cloud/Roles.h"

namespace tomrel::cloud {
namespace {

// The rights word of admins and managers: the seven low bits set.
constexpr int kAllRights = 0x7F;

// The node's ownerId is the team id here, because a team space's id owns its nodes. A user without
// a membership row gets 0, no rights; a failed query gives the error code instead, so the two stay
// distinguishable.
int teamRightsOf(sqlite3* db, int64_t userId, const NodeRow& node) {
    SqlStatement select(db,
                        "SELECT team_role, role FROM team_members WHERE team_id=?1 AND"
                        " user_id=?2");
    select.bind(1, node.ownerId).bind(2, userId);
    if (!select.step()) {
        return select.result() == SQLITE_DONE ? 0 : int(kDatabaseError);
    }
    return teamMemberRights(select.textAt(0), select.textAt(1));
}

// Nothing reads this constant; it exists so that its initializer runs the two registrations at
// program start. The index on user_id serves the lookups by user alone, which the UNIQUE(team_id,
// user_id) index cannot, as it leads with the team.
[[maybe_unused]] const bool kRegistered = [] {
    CloudStore::registerTables(
        "team_spaces",
        {
            "CREATE TABLE IF NOT EXISTS team_spaces (id INTEGER PRIMARY KEY, description TEXT NOT"
            " NULL DEFAULT '', owner_id INTEGER NOT NULL, created INTEGER NOT NULL DEFAULT 0)",
            "CREATE TABLE IF NOT EXISTS team_members (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " team_id INTEGER NOT NULL, user_id INTEGER NOT NULL, team_role TEXT NOT NULL,"
            " role TEXT NOT NULL, UNIQUE(team_id, user_id))",
            "CREATE INDEX IF NOT EXISTS team_members_by_user ON team_members (user_id)",
        });
    registerRightsSource("team_spaces", teamRightsOf);
    return true;
}();

// Seven columns, read by position in readSpace: a change here needs the same change there and in
// the offset listForUser passes to readMember. The count uses its own alias c, so it counts the
// whole team even when the outer query joins a single member as m.
const char kSpaceColumns[] =
    "t.id, s.name, t.description, t.owner_id, COALESCE(a.display_name, ''),"
    " (SELECT COUNT(*) FROM team_members c WHERE c.team_id=t.id), t.created";
// The name lives in the spaces row, so that join is required. The owner's account is a LEFT JOIN:
// a space whose owner has no account row is still found, with an empty owner name.
const char kSpaceTables[] =
    " FROM team_spaces t JOIN spaces s ON s.id=t.id LEFT JOIN accounts a ON a.id=t.owner_id";

// `first` is the position of the first space column, for selects that put other columns ahead of
// them.
void readSpace(const SqlStatement& statement, TeamSpaceRow& row, int first = 0) {
    row.id = statement.int64At(first);
    row.name = statement.textAt(first + 1);
    row.description = statement.textAt(first + 2);
    row.ownerId = statement.int64At(first + 3);
    row.ownerName = statement.textAt(first + 4);
    row.memberCount = statement.intAt(first + 5);
    row.created = statement.int64At(first + 6);
}

const char kMemberColumns[] =
    "m.id, m.team_id, m.user_id, COALESCE(u.login, ''), COALESCE(u.display_name, ''),"
    " m.team_role, m.role";

void readMember(const SqlStatement& statement, TeamMemberRow& row, int first = 0) {
    row.id = statement.int64At(first);
    row.teamId = statement.int64At(first + 1);
    row.userId = statement.int64At(first + 2);
    row.login = statement.textAt(first + 3);
    row.displayName = statement.textAt(first + 4);
    row.teamRole = statement.textAt(first + 5);
    row.role = statement.textAt(first + 6);
}

// For selects that expect one row. A step without a row means either the end of the results or a
// failure, and only result() tells them apart.
int stepOne(SqlStatement& statement) {
    if (statement.step()) {
        return kOk;
    }
    return statement.result() == SQLITE_DONE ? kNoSuchRow : int(kDatabaseError);
}

// `where` becomes part of the SQL text, so pass fixed conditions only and hand values over through
// `bind`. `row` is written only on kOk.
int selectSpace(sqlite3* db, const char* where, const std::function<void(SqlStatement&)>& bind,
                TeamSpaceRow& row) {
    std::string sql = std::string("SELECT ") + kSpaceColumns + kSpaceTables + " WHERE " + where;
    SqlStatement select(db, sql.c_str());
    bind(select);
    int result = stepOne(select);
    if (result == kOk) {
        readSpace(select, row);
    }
    return result;
}

int selectMember(sqlite3* db, int64_t teamId, int64_t userId, TeamMemberRow& member) {
    std::string sql = std::string("SELECT ") + kMemberColumns +
                      " FROM team_members m LEFT JOIN accounts u ON u.id=m.user_id"
                      " WHERE m.team_id=?1 AND m.user_id=?2";
    SqlStatement select(db, sql.c_str());
    select.bind(1, teamId).bind(2, userId);
    int result = stepOne(select);
    if (result == kOk) {
        readMember(select, member);
    }
    return result;
}

// The role a role-change message names: the person role for admins and managers, the
// access role for members.
const std::string& shownRole(const std::string& teamRole, const std::string& role) {
    // Returns a reference to one of the arguments, so both must outlive its use. With access role
    // editor, a manager is shown as manager and a plain member as editor.
    return teamRole == kPersonRoleMember ? role : teamRole;
}

int tellMember(CloudStore& store, const TeamSpaceRow& space, int64_t userId, int32_t kind,
               const std::string& roleName) {
    // The sender is the space's owner, whoever made the change. `space` must therefore have been
    // read in full, with its owner name, before this call.
    MessageRow message;
    message.receiverId = userId;
    message.senderId = space.ownerId;
    message.senderName = space.ownerName;
    message.kind = kind;
    message.spaceId = space.id;
    message.spaceName = space.name;
    message.roleName = roleName;
    return postMessage(store, message);
}

}  // namespace

int teamMemberRights(const std::string& teamRole, const std::string& role) {
    if (teamRole == kPersonRoleAdmin || teamRole == kPersonRoleManager) {
        return kAllRights;
    }
    // Only a plain member's rights depend on the access role. An unknown person role, or a zero or
    // negative answer for the access role, ends as 0, so a caller never receives a negative rights
    // word from here.
    int rights = teamRole == kPersonRoleMember ? accessRoleRights(role) : 0;
    return rights > 0 ? rights : 0;
}

int TeamSpaceTable::create(const std::string& name, const std::string& description, int64_t ownerId,
                           TeamSpaceRow& row) {
    // Sizes are bytes, not characters: a 255-byte name passes and a 256-byte one does not. An
    // empty description is allowed.
    if (name.empty() || name.size() > kMaxTeamSpaceName ||
        description.size() > kMaxTeamSpaceDescription) {
        return kInvalidArgument;
    }
    return store_->transaction([&](sqlite3* db) {
        if (!CloudStore::accountExists(db, ownerId)) {
            return int(kNoSuchRow);
        }
        TeamSpaceRow existing;
        // Only kNoSuchRow lets creation go on; a hit becomes kExists and a database error is
        // passed through. NOCASE folds ASCII letters, so Team and TEAM collide. The check shares
        // the transaction with the inserts, so the answer still holds when they run.
        int found = selectSpace(
            db, "s.name=?1 COLLATE NOCASE", [&](SqlStatement& s) { s.bind(1, name); }, existing);
        if (found != kNoSuchRow) {
            return found == kOk ? int(kExists) : found;
        }
        // The spaces row comes first because its id becomes the team_spaces key that the selects
        // join on.
        int64_t id = store_->newSpace(db, kTeamSpaceKind, name);
        if (id < 0) {
            return int(kDatabaseError);
        }
        SqlStatement space(db,
                           "INSERT INTO team_spaces(id, description, owner_id, created)"
                           " VALUES(?1, ?2, ?3, ?4)");
        if (space.bind(1, id)
                .bind(2, description)
                .bind(3, ownerId)
                .bind(4, CloudStore::now())
                .exec() != kOk) {
            return int(kDatabaseError);
        }
        // The creator's admin membership has to be written here, since setMember refuses that
        // role. The editor access role adds nothing to an admin's rights.
        SqlStatement member(db,
                            "INSERT INTO team_members(team_id, user_id, team_role, role)"
                            " VALUES(?1, ?2, ?3, 'editor')");
        if (member.bind(1, id).bind(2, ownerId).bind(3, std::string(kPersonRoleAdmin)).exec() !=
            kOk) {
            return int(kDatabaseError);
        }
        // Reading the space back fills in what the inserts did not have at hand, such as the
        // owner's display name and a member count that includes the creator.
        return selectSpace(
            db, "t.id=?1", [&](SqlStatement& s) { s.bind(1, id); }, row);
    });
}

int TeamSpaceTable::get(int64_t id, TeamSpaceRow& row) {
    CloudStore::Lock lock(*store_);
    return selectSpace(
        lock.db(), "t.id=?1", [&](SqlStatement& s) { s.bind(1, id); }, row);
}

int TeamSpaceTable::findByName(const std::string& name, TeamSpaceRow& row) {
    CloudStore::Lock lock(*store_);
    return selectSpace(
        lock.db(), "s.name=?1 COLLATE NOCASE", [&](SqlStatement& s) { s.bind(1, name); }, row);
}

int TeamSpaceTable::listAll(std::vector<TeamSpaceRow>& rows) {
    CloudStore::Lock lock(*store_);
    std::string sql = std::string("SELECT ") + kSpaceColumns + kSpaceTables + " ORDER BY t.id";
    SqlStatement select(lock.db(), sql.c_str());
    return readRows(select, rows, [](const SqlStatement& row, auto& out) { readSpace(row, out); });
}

int TeamSpaceTable::setMember(int64_t teamId, int64_t userId, const std::string& teamRole,
                              const std::string& role, bool& added) {
    // Admin is refused here like an unknown role. The access role must be valid even for a
    // manager, whose rights do not depend on it, because it is stored as well.
    if ((teamRole != kPersonRoleManager && teamRole != kPersonRoleMember) || !isAccessRole(role)) {
        return kInvalidArgument;
    }
    return store_->transaction([&](sqlite3* db) {
        TeamSpaceRow space;
        int result = selectSpace(
            db, "t.id=?1", [&](SqlStatement& s) { s.bind(1, teamId); }, space);
        if (result != kOk) {
            return result;
        }
        if (!CloudStore::accountExists(db, userId)) {
            return int(kNoSuchRow);
        }
        TeamMemberRow current;
        result = selectMember(db, teamId, userId, current);
        if (result != kOk && result != kNoSuchRow) {
            return result;
        }
        // Set before the write, so `added` means something only when the call returns kOk; the
        // earlier returns leave it untouched.
        added = result == kNoSuchRow;
        if (!added && current.teamRole == kPersonRoleAdmin) {
            return int(kInvalidArgument);
        }
        // Setting the roles a member already has succeeds without a write, and so without a
        // message.
        if (!added && current.teamRole == teamRole && current.role == role) {
            return int(kOk);
        }
        // Both statements number their parameters alike, which lets one chain of binds serve
        // either.
        SqlStatement write(db, added ? "INSERT INTO team_members(team_id, user_id, team_role,"
                                       " role) VALUES(?1, ?2, ?3, ?4)"
                                     : "UPDATE team_members SET team_role=?3, role=?4 WHERE"
                                       " team_id=?1 AND user_id=?2");
        if (write.bind(1, teamId).bind(2, userId).bind(3, teamRole).bind(4, role).exec() != kOk) {
            return int(kDatabaseError);
        }
        // A joining message carries no role. A change that gives a manager a different access role
        // is still announced, naming the manager role.
        return added ? tellMember(*store_, space, userId, kMessageJoinTeamSpace, std::string())
                     : tellMember(*store_, space, userId, kMessageTeamSpaceRole,
                                  shownRole(teamRole, role));
    });
}

int TeamSpaceTable::removeMember(int64_t teamId, int64_t userId) {
    return store_->transaction([&](sqlite3* db) {
        TeamSpaceRow space;
        int result = selectSpace(
            db, "t.id=?1", [&](SqlStatement& s) { s.bind(1, teamId); }, space);
        TeamMemberRow current;
        // An unknown space and a user who is no member both end as kNoSuchRow. The space is also
        // needed later, for the message.
        if (result == kOk) {
            result = selectMember(db, teamId, userId, current);
        }
        if (result != kOk) {
            return result;
        }
        if (current.teamRole == kPersonRoleAdmin) {
            return int(kInvalidArgument);
        }
        SqlStatement remove(db, "DELETE FROM team_members WHERE team_id=?1 AND user_id=?2");
        if (remove.bind(1, teamId).bind(2, userId).exec() != kOk) {
            return int(kDatabaseError);
        }
        return tellMember(*store_, space, userId, kMessageRemovedFromTeamSpace, std::string());
    });
}

int TeamSpaceTable::membership(int64_t teamId, int64_t userId, TeamMemberRow& member) {
    CloudStore::Lock lock(*store_);
    return selectMember(lock.db(), teamId, userId, member);
}

// The team itself is not looked up, so an unknown id just matches no rows. A role change updates
// the row in place and keeps its id, so the member keeps their position.
int TeamSpaceTable::listMembers(int64_t teamId, std::vector<TeamMemberRow>& members) {
    CloudStore::Lock lock(*store_);
    std::string sql = std::string("SELECT ") + kMemberColumns +
                      " FROM team_members m LEFT JOIN accounts u ON u.id=m.user_id"
                      " WHERE m.team_id=?1 ORDER BY m.id";
    SqlStatement select(lock.db(), sql.c_str());
    select.bind(1, teamId);
    return readRows(select, members,
                    [](const SqlStatement& row, auto& out) { readMember(row, out); });
}

int TeamSpaceTable::listForUser(int64_t userId, const PageParam& page,
                                std::vector<std::pair<TeamSpaceRow, TeamMemberRow>>& spaces,
                                int64_t& total) {
    if (page.offset < 0) {
        return kInvalidArgument;
    }
    static const std::vector<SortField> kOrders = {
        {"name", "s.name COLLATE NOCASE %s"},
        {"createdAt", "t.created %s"},
        {"ctime", "t.created %s"},
        {"id", "t.id %s"},
    };
    CloudStore::Lock lock(*store_);
    // Counts all of the user's memberships, not just this page. COUNT yields a row even for a user
    // with none, so a missing row can only be a failure. The lock is held across both queries, so
    // total and page describe the same state.
    SqlStatement count(lock.db(), "SELECT COUNT(*) FROM team_members WHERE user_id=?1");
    count.bind(1, userId);
    if (!count.step()) {
        return kDatabaseError;
    }
    total = count.int64At(0);
    std::string sql =
        std::string("SELECT ") + kSpaceColumns + ", " + kMemberColumns + kSpaceTables +
        " JOIN team_members m ON m.team_id=t.id LEFT JOIN accounts u ON u.id=m.user_id"
        " WHERE m.user_id=?1" +
        orderClause(page, kOrders, "s.name COLLATE NOCASE ASC", "t.id") + " LIMIT ?2 OFFSET ?3";
    SqlStatement select(lock.db(), sql.c_str());
    select.bind(1, userId)
        .bind(2, boundedLimit(page.limit, kMaxTeamSpacePage))
        .bind(3, page.offset);
    // Rows are appended to `spaces`, and those read before a failure stay there.
    while (select.step()) {
        spaces.emplace_back();
        readSpace(select, spaces.back().first);
        // The space columns take positions 0 to 6, so the membership starts at 7.
        readMember(select, spaces.back().second, 7);
    }
    return select.result() == SQLITE_DONE ? kOk : kDatabaseError;
}

int TeamSpaceTable::tellUpload(int64_t spaceId, int64_t uploaderId, const NodeRow& file) {
    // Most uploads go to a user's own space: told to nobody, found out without a read or the
    // writers' lock that every finishing upload would otherwise queue for.
    if (spaceId == uploaderId) return kOk;
    int kind = 0;
    const int found = store_->spaceKind(spaceId, kind);
    // Any other error from spaceKind falls through to the transaction, which looks the space up
    // itself.
    if (found == kNoSuchRow || (found == kOk && kind != kTeamSpaceKind)) {
        return kOk;
    }
    return store_->transaction([&](sqlite3* db) {
        TeamSpaceRow space;
        int result = selectSpace(
            db, "t.id=?1", [&](SqlStatement& s) { s.bind(1, spaceId); }, space);
        if (result != kOk) {
            // The space may have gone since the check above; then there is nobody to tell, which
            // is no error.
            return result == kNoSuchRow ? int(kOk) : result;
        }
        SqlStatement uploader(db, "SELECT display_name FROM accounts WHERE id=?1");
        uploader.bind(1, uploaderId);
        // A missing account or a failed read leaves the sender name empty and does not stop the
        // notice.
        std::string uploaderName = uploader.step() ? uploader.textAt(0) : std::string();
        SqlStatement members(db,
                             "SELECT user_id FROM team_members WHERE team_id=?1 AND"
                             " user_id<>?2 ORDER BY id");
        members.bind(1, spaceId).bind(2, uploaderId);
        // The ids are collected first so that the select has finished before messages are written.
        // With three members, one of them the uploader, two receivers remain; an uploader who is
        // no member leaves all three.
        std::vector<int64_t> receivers;
        while (members.step()) {
            receivers.push_back(members.int64At(0));
        }
        if (members.result() != SQLITE_DONE) {
            return int(kDatabaseError);
        }
        for (int64_t receiver : receivers) {
            MessageRow message;
            message.receiverId = receiver;
            message.senderId = uploaderId;
            message.senderName = uploaderName;
            message.kind = kMessageTeamSpaceUpload;
            message.nodeId = file.id;
            message.nodeName = wideToUtf8(file.name);
            message.nodeType = file.type;
            message.spaceId = space.id;
            message.spaceName = space.name;
            result = postMessage(*store_, message);
            // The first message that cannot be posted ends the loop, and its error is the answer
            // of the whole call.
            if (result != kOk) {
                return result;
            }
        }
        return int(kOk);
    });
}

}  // namespace tomrel::cloud
