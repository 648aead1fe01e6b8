#pragma once
// Team-space records exchanged with the team-space manager (TeamSpaceResMgr). Plain
// values: copied member-wise (nested records through their own copy), no thread
// affinity. Texts are UTF-8.
// Members named reservedN are the library's own: callers leave them at their defaults and
// copies carry them unchanged.
#include <array>
#include <cstdint>
#include <string>

// The properties of one team space.
struct TeamSpacesNode {
    int64_t id = 0;
    std::string name;
    std::string description;
    int32_t memberCount = 0;
    std::array<int64_t, 2> reserved1{};
    std::string ownerName;
    int32_t reserved2 = 0;
    int64_t reserved3 = -1;
    std::array<int64_t, 2> reserved4{};
    std::string reserved5;
    int64_t reserved6 = -1;
};

// The signed-in user's membership in a team space; carried along, read by nobody.
struct TeamSpaceMemberNodeInfo {
    int64_t id = 0;
    std::array<std::string, 4> reserved1;
};

// A team space as the signed-in user sees it.
struct UserTeamSpaceNodeInfo {
    int64_t id = 0;
    int64_t teamId = 0;                // owner id of the space's files; its context's id
    std::string teamRole;              // e.g. "member"
    std::string role;                  // access role, e.g. "viewer"
    TeamSpacesNode teamSpace;
    TeamSpaceMemberNodeInfo member;
};
