#pragma once
// What a team-space folder's rights word and the user's roles allow on the page: the
// toolbar's buttons and whether the lists take drops. Pure functions.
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

}  // namespace Orvane
