#include "backup/engine/VaultineLiveTaskInfo.h"

VaultineTaskInfo VaultineLiveTaskInfo::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return info_;
}
