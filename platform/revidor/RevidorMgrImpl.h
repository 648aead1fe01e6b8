#pragma once
#include <mutex>

#include "platform/revidor/RevidorMgr.h"

class RevidorMgrImpl final : public RevidorMgr {
public:
    RevidorMgrImpl() = default;

    bool check() override;
    bool upgrade() override;

private:
    std::mutex upgradeMutex_;  // one upgrade at a time
};
