#pragma once
// User groups of the embedded cloud's directory. A group is a space of kind 3 in CloudStore's
// spaces table (so its id never names an account or a team space) and owns no nodes. Its
// creator is its "admin"; members are "manager" or "member". A "private" group is seen by its
// members only; a "public" group by every account. Every call takes the store's lock itself.
//
// Schema (created through CloudStore::registerSchema):
//   user_groups   (id INTEGER PRIMARY KEY (a spaces id of kind 3), name TEXT NOT NULL UNIQUE
//                 COLLATE NOCASE, description TEXT NOT NULL, kind TEXT NOT NULL ("private" or
//                 "public"), owner_id INTEGER NOT NULL, created INTEGER NOT NULL (ms))
//   group_members (group_id INTEGER NOT NULL, user_id INTEGER NOT NULL, role TEXT NOT NULL,
//                 joined INTEGER NOT NULL (ms), PRIMARY KEY(group_id, user_id));
//                 index (user_id)
// Changes of membership post the member's message (joined, removed, role changed) in the
// same transaction.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/PageRecords.h"
#include "platform/tomrel/cloud/CloudStore.h"

namespace tomrel::cloud {

extern const char kGroupPrivate[];  // "private"
extern const char kGroupPublic[];   // "public"

struct GroupRow {
    int64_t id = -1;
    std::string name;
    std::string description;
    std::string kind;
    int64_t ownerId = -1;
    std::string ownerName;
    int32_t memberCount = 0;
};

struct GroupMemberRow {
    int64_t groupId = -1;
    AccountRecord account;  // login, names, e-mail and department of the member
    std::string role;       // admin, manager or member
};

constexpr size_t kMaxGroupName = 255;
constexpr size_t kMaxGroupDescription = 1024;
// Most rows one listing returns (a limit of 0 asks for all, up to this).
constexpr int64_t kMaxGroupPage = 1000;

class GroupTable {
public:
    explicit GroupTable(std::shared_ptr<CloudStore> store) : store_(std::move(store)) {}

    // kInvalidArgument for an empty or overlong name or description or another kind,
    // kNoSuchRow when the owner is no account, kExists when a group has the name.
    int create(const std::string& name, const std::string& description, const std::string& kind,
               int64_t ownerId, GroupRow& row);
    int get(int64_t id, GroupRow& row);
    int findByName(const std::string& name, GroupRow& row);
    int listAll(std::vector<GroupRow>& rows);

    // Adds the account or changes its role (manager or member); `added` tells which. The
    // admin's role cannot change (kInvalidArgument); kNoSuchRow for an unknown group or
    // account.
    int setMember(int64_t groupId, int64_t userId, const std::string& role, bool& added);
    // kNoSuchRow when the account is no member; the admin stays (kInvalidArgument).
    int removeMember(int64_t groupId, int64_t userId);
    // The member's role, or kNoSuchRow.
    int memberRole(int64_t groupId, int64_t userId, std::string& role);
    // True when the group is public or the user is a member.
    int isVisibleTo(int64_t groupId, int64_t userId, bool& visible);

    // Groups the user can see whose name contains `keyword` literally; kind "private",
    // "public", or "" / "all" for both. By name; kInvalidArgument for another kind or a
    // negative offset.
    int search(int64_t userId, const std::string& keyword, const std::string& kind,
               const PageParam& page, std::vector<GroupRow>& rows, int64_t& total);
    // Members whose login or display name contains `keyword` literally ("" for all), of the
    // role ("all" or "" for every role). Orders: "name" (display name), "loginName",
    // "role"; by name when none is left. kInvalidArgument for another role or a negative
    // offset.
    int listMembers(int64_t groupId, const std::string& keyword, const std::string& role,
                    const PageParam& page, std::vector<GroupMemberRow>& members, int64_t& total);

private:
    std::shared_ptr<CloudStore> store_;
};

}  // namespace tomrel::cloud
