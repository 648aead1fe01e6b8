#pragma once
// Hostlens: the system-information object. The host is read once, when the object is
// made; the caller owns the object and deletes it. Reading is thread-safe.
#include <memory>

#include "platform/hostlens/HostInfo.h"
#include "platform/hostlens/HostProbe.h"

class CCHostlensMgr {
public:
    // Reads the running system; never null.
    static CCHostlensMgr* Create();
    // Reads through the given probe (tests); never null.
    static CCHostlensMgr* Create(std::unique_ptr<HostProbe> probe);

    virtual ~CCHostlensMgr() = default;
    virtual const HostInfo& getHostInfo() const = 0;
};
