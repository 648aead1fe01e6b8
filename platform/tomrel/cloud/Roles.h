#pragma once
// The access roles of the embedded cloud: what a share member, a link or a team-space
// member may do with the nodes it reaches, as a rights word of SyncFileSystemMgr::kRight*
// bits. Also the team-space and group roles of people (admin, manager, member).
// Plain constant tables; thread-safe.
#include <string>
#include <vector>

namespace tomrel::cloud {

struct AccessRole {
    const char* name;
    const char* description;
    int rights;
    bool forFiles;  // may be given on a single file (no upload role there)
};

// Every access role, in the order listSystemRoles offers them.
const std::vector<AccessRole>& accessRoles();
// The rights word of an access role; -1 for a name that is no role.
int accessRoleRights(const std::string& name);
bool isAccessRole(const std::string& name);
// True when the role may be given on a file (viewer, previewer, lister).
bool isFileAccessRole(const std::string& name);

// Roles of people in a team space or a group. An admin or manager of a team space has
// every right on its nodes; a member has the rights of the membership's access role.
extern const char kPersonRoleAdmin[];    // "admin": the team space's or group's owner
extern const char kPersonRoleManager[];  // "manager"
extern const char kPersonRoleMember[];   // "member"
bool isPersonRole(const std::string& name);

}  // namespace tomrel::cloud
