#pragma once
// User groups. Thread-safe.
#include <cstdint>
#include <list>
#include <string>

#include "foundation/PageRecords.h"
#include "foundation/UserRecords.h"

class GroupResMgr {
public:
    virtual ~GroupResMgr() = default;

    virtual int listGroupMembers(const GroupNode& group, const std::string& keyword,
                                 const std::string& role, PageParam& page, int64_t& total,
                                 std::list<ShareUserInfo>& members) = 0;
};
