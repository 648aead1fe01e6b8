#pragma once
// Makes path records for the context's calls. Thread-safe.
#include "platform/tomrel/TomrelRecords.h"

class PathMgr {
public:
    virtual ~PathMgr() = default;

    // A fresh record: ids -1, empty texts, owner = the context's space owner.
    virtual PathRecord makePath() = 0;
};
