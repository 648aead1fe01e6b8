#pragma once
// The cloud's directory of users and groups as the signed-in user may see it: the user and
// group lookups of ShareResMgr (searchGroups, listDomainUsers), GroupResMgr and the user
// search of the message proxy. Every call checks the session first. Thread-safe.
//
// Result codes: 0; -1000 nobody signed in or a bad argument (negative offset, unknown kind
// or role, empty login); -2007 no cloud; -9300 database error; -9301 no such group; -9402
// a private group that the user is no member of.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/PageRecords.h"
#include "foundation/UserRecords.h"
#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/internal/Session.h"

namespace tomrel::cloud {

// Most users one user lookup returns; a limit of 0 or below asks for this many.
constexpr int32_t kMaxDirectoryUsers = 1000;

// The directory record of an account.
ShareUserInfo toShareUserInfo(const AccountRecord& account);

// Longest e-mail address and department text kept for an account.
constexpr size_t kMaxEmailLength = 254;
constexpr size_t kMaxDepartmentLength = 255;
// Sets the account's e-mail address (empty, or one "@" between non-empty parts, no blanks
// or controls) and department (levels separated by ","), what mails and the directory show.
// kInvalidArgument for a malformed address or an overlong text, kNoSuchRow for an unknown
// login.
int setAccountContact(CloudStore& store, const std::string& login, const std::string& email,
                      const std::string& department);

class Directory {
public:
    explicit Directory(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    // Groups whose name contains the keyword literally, by kind ("private": the groups the
    // user is a member of; "public"; "" or "all": both), one page of them.
    int searchGroups(const std::string& keyword, const std::string& kind, const PageParam& page,
                     int64_t& total, std::vector<GroupNode>& groups);
    // The account of that login first (any case), then accounts whose login, display name
    // or e-mail address contains the text literally; at most `limit`.
    int listDomainUsers(const std::string& loginName, std::list<ShareUserInfo>& users,
                        int32_t limit);
    // As listDomainUsers; an empty keyword lists every account.
    int searchUsers(const std::string& keyword, std::list<ShareUserInfo>& users, int32_t limit);
    // One page of the group's members (keyword "" for all, role "all" for every role); each
    // record's role is the member's group role.
    int listGroupMembers(const GroupNode& group, const std::string& keyword,
                         const std::string& role, const PageParam& page, int64_t& total,
                         std::list<ShareUserInfo>& members);

private:
    int open(std::shared_ptr<CloudStore>& store, int64_t& userId) const;

    std::shared_ptr<Session> session_;
};

}  // namespace tomrel::cloud
