#pragma once
// Team spaces of the signed-in user. Thread-safe.
#include <vector>

#include "foundation/PageRecords.h"
#include "foundation/TeamSpaceRecords.h"

class TeamSpaceResMgr {
public:
    virtual ~TeamSpaceResMgr() = default;

    virtual int listTeamSpaces(std::vector<UserTeamSpaceNodeInfo>& spaces, PageParam& request) = 0;
};
