#pragma once
// The seam to the host: where the system information comes from. Tests hand in their own.
#include <memory>

#include "platform/hostlens/HostInfo.h"

class HostProbe {
public:
    virtual ~HostProbe() = default;
    // Fields the host cannot give stay empty or 0.
    virtual HostInfo probe() = 0;
};

// Reads the running system.
std::unique_ptr<HostProbe> createSystemHostProbe();
