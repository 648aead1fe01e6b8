#pragma once
#include "platform/hostlens/CCHostlensMgr.h"

class CCHostlensMgrImpl final : public CCHostlensMgr {
public:
    explicit CCHostlensMgrImpl(HostProbe& probe);

    const HostInfo& getHostInfo() const override { return info_; }

private:
    const HostInfo info_;
};
