#pragma once
// Team spaces of the embedded cloud and their members. A team space is a space of kind 2
// (CloudStore's spaces table): its id is the owner id of its nodes. Its creator is its
// "admin"; every member has a person role (admin, manager, member) and an access role
// (Roles.h) that gives a member the rights on the space's nodes. Registers the team
// spaces' rights source. Every call takes the store's lock itself.
//
// Schema (created through CloudStore::registerSchema):
//   team_spaces  (id INTEGER PRIMARY KEY (a spaces id of kind 2), description TEXT NOT NULL,
//                owner_id INTEGER NOT NULL (an account), created INTEGER NOT NULL (ms))
//                -- the name is the spaces row's; unique among team spaces, any case
//   team_members (id INTEGER PRIMARY KEY AUTOINCREMENT, team_id INTEGER NOT NULL,
//                user_id INTEGER NOT NULL, team_role TEXT NOT NULL, role TEXT NOT NULL,
//                UNIQUE(team_id, user_id)); index (user_id)
// Changes of membership post the member's message (joined, removed, role changed) in the
// same transaction; a file stored in a team space is announced to its other members.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/PageRecords.h"
#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/NodeTable.h"

namespace tomrel::cloud {

struct TeamSpaceRow {
    int64_t id = -1;
    std::string name;
    std::string description;
    int64_t ownerId = -1;
    std::string ownerName;  // the owner's display name
    int32_t memberCount = 0;
    int64_t created = 0;  // ms since 1970
};

struct TeamMemberRow {
    int64_t id = -1;  // the membership's own id
    int64_t teamId = -1;
    int64_t userId = -1;
    std::string login;
    std::string displayName;
    std::string teamRole;  // admin, manager or member
    std::string role;      // the access role
};

// Longest team-space name and description, in bytes of UTF-8.
constexpr size_t kMaxTeamSpaceName = 255;
constexpr size_t kMaxTeamSpaceDescription = 1024;
// Most team spaces one listing returns (a limit of 0 asks for all, up to this).
constexpr int64_t kMaxTeamSpacePage = 1000;

// The rights word a membership gives on the space's nodes.
int teamMemberRights(const std::string& teamRole, const std::string& role);

class TeamSpaceTable {
public:
    explicit TeamSpaceTable(std::shared_ptr<CloudStore> store) : store_(std::move(store)) {}

    // A new team space owned by `ownerId`, who becomes its admin with the editor role.
    // kInvalidArgument for an empty or overlong name or description, kNoSuchRow when the
    // owner is no account, kExists when a team space has that name.
    int create(const std::string& name, const std::string& description, int64_t ownerId,
               TeamSpaceRow& row);
    // kNoSuchRow when there is no such team space.
    int get(int64_t id, TeamSpaceRow& row);
    int findByName(const std::string& name, TeamSpaceRow& row);
    int listAll(std::vector<TeamSpaceRow>& rows);

    // Adds the account as a member or changes its roles; `added` tells which. The admin's
    // own membership cannot change and nobody else becomes admin (kInvalidArgument), nor
    // do unknown roles; kNoSuchRow for an unknown team space or account.
    int setMember(int64_t teamId, int64_t userId, const std::string& teamRole,
                  const std::string& role, bool& added);
    // kNoSuchRow when the account is no member; the admin cannot be removed
    // (kInvalidArgument).
    int removeMember(int64_t teamId, int64_t userId);
    int membership(int64_t teamId, int64_t userId, TeamMemberRow& member);
    // Members in order of joining.
    int listMembers(int64_t teamId, std::vector<TeamMemberRow>& members);

    // One page of the user's team spaces with the user's membership. Orders: "name",
    // "createdAt" (or "ctime"), "id"; others are skipped; by name when none is left.
    // kInvalidArgument for a negative offset.
    int listForUser(int64_t userId, const PageParam& page,
                    std::vector<std::pair<TeamSpaceRow, TeamMemberRow>>& spaces, int64_t& total);

    // When `spaceId` is a team space: tells each of its members but the uploader that the
    // file was uploaded. 0 (and nothing posted) for any other space.
    int tellUpload(int64_t spaceId, int64_t uploaderId, const NodeRow& file);

private:
    std::shared_ptr<CloudStore> store_;
};

}  // namespace tomrel::cloud
