#pragma once
// What a team-space folder's rights word and the user's roles allow on the page: the
// toolbar's buttons, the menu items and whether the lists take drops. Pure functions.
#include <cstddef>
#include <set>

#include "foundation/TeamSpaceRecords.h"

namespace Orvane {

struct TeamSpaceToolbar {
    bool upload = false;      // the button, and "droptarget" of the visible list
    bool create = false;
    bool download = false;
    bool more = false;
    bool searchCount = false;  // the count line of a search with nothing selected
};

TeamSpaceToolbar teamSpaceToolbar(int rights, bool anySelected, bool search);

// A member who may only view cannot drop files or rows; every other pair of roles can.
bool acceptsDrops(const UserTeamSpaceNodeInfo& space);

bool hasRight(int rights, int right);

// The items of a folder's menu, by id.
enum TeamSpaceMenuItem : int {
    kMenuOpen = 0,
    kMenuShareLink = 1,
    kMenuDownload = 2,
    kMenuCopyMove = 3,
    kMenuDelete = 4,
    kMenuRename = 5,
    kMenuSaveToMyFiles = 6,
    kMenuVersions = 7,
};

// The items the context menu (or the More menu) hides for a selection of count nodes, in a
// folder with those rights; singleType is the type of the only selected node (0 folder,
// 1 file). A click on a hidden item does nothing either.
std::set<int> teamSpaceHiddenMenuItems(int rights, size_t count, int singleType, bool moreMenu);

}  // namespace Orvane
