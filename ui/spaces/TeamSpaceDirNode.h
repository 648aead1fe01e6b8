#pragma once
// One entry of the team-spaces history and the argument of every load: the tiles
// (folder id -2), or a folder (0 the space's root) or search of one team space, in a view.
// Plain value.
#include <cstdint>
#include <string>

#include "foundation/TeamSpaceRecords.h"

class UserContext;

namespace Orvane {

struct TeamSpaceDirNode {
    static constexpr int64_t kSpaceList = -2;

    bool listView = true;
    int64_t folderId = kSpaceList;
    std::wstring name;     // breadcrumb text; fetched when empty
    std::wstring keyword;  // not empty: search results in the space
    UserTeamSpaceNodeInfo space;  // empty for the tiles and for folders opened by id or name
    UserContext* context = nullptr;  // the space's context; the main one for the tiles
    int rights = 0;  // rights word of resolveNode; 0 until resolved

    bool isSearch() const { return !keyword.empty(); }
    bool isSpaceList() const { return folderId == kSpaceList; }
    // Name, record and rights do not count.
    bool operator==(const TeamSpaceDirNode& other) const {
        return listView == other.listView && keyword == other.keyword && context == other.context &&
               folderId == other.folderId;
    }
    bool operator!=(const TeamSpaceDirNode& other) const { return !(*this == other); }
};

}  // namespace Orvane
