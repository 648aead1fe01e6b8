/*
 * Turns directory requests into SQL on the accounts table or into GroupTable calls, then copies
 * the rows into the records that callers use. The lookups get the store and the user's id from
 * open(), whose failure code ends up as their own result. Output lists are appended to and not
 * cleared, so a caller that reuses one keeps its old entries. setAccountContact stands apart: it
 * takes a store without a session and writes the email and department that toShareUserInfo later
 * hands out.
 */
#include "platform/tomrel/cloud/Directory.h"

#include <sqlite3.h>

#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/cloud/GroupTable.h"
#include "platform/tomrel/cloud/QueryParts.h"

namespace tomrel::cloud {
namespace {

constexpr int kNoCloud = -2007;

GroupNode toGroupNode(const GroupRow& row) {
    GroupNode node;
    node.id = row.id;
    node.name = row.name;
    node.description = row.description;
    return node;
}

// Works from the position of the first "@": "a@b" passes, "@b" fails because at is 0, "a@" fails
// because at + 1 equals the size, and "a@b@c" fails on the second find.
bool isMailAddress(const std::string& email) {
    size_t at = email.find('@');
    if (at == 0 || at == std::string::npos || at + 1 >= email.size() ||
        email.find('@', at + 1) != std::string::npos) {
        return false;
    }
    // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // be refused as controls.
    for (unsigned char c : email) {
        if (c <= ' ' || c == 0x7F) {
            return false;
        }
    }
    return true;
}

bool isPlainText(const std::string& text) {
    for (unsigned char c : text) {
        if (c < ' ' || c == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace

int setAccountContact(CloudStore& store, const std::string& login, const std::string& email,
                      const std::string& department) {
    // The limits count bytes, not characters. An empty address skips the format check, so it can
    // clear the stored one.
    if (email.size() > kMaxEmailLength || department.size() > kMaxDepartmentLength ||
        (!email.empty() && !isMailAddress(email)) || !isPlainText(department)) {
        return kInvalidArgument;
    }
    CloudStore::Lock lock(store);
    SqlStatement update(lock.db(),
                        "UPDATE accounts SET email=?2, department=?3 WHERE login=?1 COLLATE"
                        " NOCASE");
    if (update.bind(1, login).bind(2, email).bind(3, department).exec() != kOk) {
        return kDatabaseError;
    }
    // SQLite counts the rows that matched even if their values stay the same, so 0 means an
    // unknown login. The count belongs to the connection and must be read while the lock is held.
    return sqlite3_changes(lock.db()) > 0 ? kOk : kNoSuchRow;
}

// Leaves role alone, since an account record carries none; listGroupMembers fills it in
// afterwards.
ShareUserInfo toShareUserInfo(const AccountRecord& account) {
    ShareUserInfo user;
    user.id = account.id;
    user.loginName = account.login;
    user.name = account.displayName;
    user.email = account.email;
    user.departmentPath = account.department;
    return user;
}

// userId is written only with kOk; with kNoCloud, store comes back null.
int Directory::open(std::shared_ptr<CloudStore>& store, int64_t& userId) const {
    if (!session_ || !session_->signedIn()) {
        return kInvalidArgument;
    }
    store = session_->cloud();
    if (!store) {
        return kNoCloud;
    }
    userId = session_->userId();
    return kOk;
}

int Directory::searchGroups(const std::string& keyword, const std::string& kind,
                            const PageParam& page, int64_t& total, std::vector<GroupNode>& groups) {
    std::shared_ptr<CloudStore> store;
    int64_t userId = -1;
    int result = open(store, userId);
    std::vector<GroupRow> rows;
    if (result == kOk) {
        result = GroupTable(store).search(userId, keyword, kind, page, rows, total);
    }
    // Also reached after a failure. If open() failed, rows is empty and total keeps the caller's
    // value.
    for (const GroupRow& row : rows) {
        groups.push_back(toGroupNode(row));
    }
    return result;
}

int Directory::listDomainUsers(const std::string& loginName, std::list<ShareUserInfo>& users,
                               int32_t limit) {
    if (loginName.empty()) {
        return kInvalidArgument;
    }
    return searchUsers(loginName, users, limit);
}

int Directory::searchUsers(const std::string& keyword, std::list<ShareUserInfo>& users,
                           int32_t limit) {
    std::shared_ptr<CloudStore> store;
    int64_t userId = -1;
    int result = open(store, userId);
    if (result != kOk) {
        return result;
    }
    const std::string pattern = containsPattern(keyword);
    CloudStore::Lock lock(*store);
    // The comparison in ORDER BY is 1 for the login that equals the keyword and 0 for others, so
    // DESC puts it first: "ann" lists Ann before adrianna, and LIMIT cuts from the other end.
    SqlStatement select(lock.db(),
                        "SELECT id, login, display_name, COALESCE(email, ''),"
                        " COALESCE(department, '') FROM accounts WHERE login LIKE ?1 ESCAPE '\\'"
                        " OR display_name LIKE ?1 ESCAPE '\\' OR email LIKE ?1 ESCAPE '\\'"
                        " ORDER BY login = ?2 COLLATE NOCASE DESC, login COLLATE NOCASE, id"
                        " LIMIT ?3");
    select.bind(1, pattern).bind(2, keyword).bind(3, boundedLimit(limit, kMaxDirectoryUsers));
    // step() returns false both at the end and on an error, so result() has to tell them apart.
    // Users read before an error stay in the list.
    while (select.step()) {
        AccountRecord account;
        account.id = select.int64At(0);
        account.login = select.textAt(1);
        account.displayName = select.textAt(2);
        account.email = select.textAt(3);
        account.department = select.textAt(4);
        users.push_back(toShareUserInfo(account));
    }
    return select.result() == SQLITE_DONE ? kOk : kDatabaseError;
}

int Directory::listGroupMembers(const GroupNode& group, const std::string& keyword,
                                const std::string& role, const PageParam& page, int64_t& total,
                                std::list<ShareUserInfo>& members) {
    std::shared_ptr<CloudStore> store;
    int64_t userId = -1;
    int result = open(store, userId);
    if (result != kOk) {
        return result;
    }
    GroupTable table(store);
    bool visible = false;
    // An unknown group comes back through result, a hidden one through visible. This check must
    // precede listMembers, which does not look at who is asking.
    result = table.isVisibleTo(group.id, userId, visible);
    if (result != kOk) {
        return result;
    }
    if (!visible) {
        return SyncFileSystemMgr::kNoRight;
    }
    std::vector<GroupMemberRow> rows;
    result = table.listMembers(group.id, keyword, role, page, rows, total);
    for (const GroupMemberRow& row : rows) {
        members.push_back(toShareUserInfo(row.account));
        members.back().role = row.role;
    }
    return result;
}

}  // namespace tomrel::cloud
