#pragma once
// Roles that the service offers for share members. Thread-safe.
#include <vector>

#include "platform/tomrel/TomrelRecords.h"

class NodeControlResMgr {
public:
    virtual ~NodeControlResMgr() = default;

    virtual int listSystemRoles(std::vector<SystemRoleNode>& roles) = 0;
};
