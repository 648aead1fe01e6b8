#include "backup/engine/VaultineLiveTask.h"

#include <mutex>

namespace Vaultine {
namespace {

std::mutex& liveTaskLock() {
    static std::mutex lock;
    return lock;
}

std::shared_ptr<VaultineLiveTask>& liveTask() {
    static std::shared_ptr<VaultineLiveTask> task;
    return task;
}

}  // namespace

void publishLiveTask(const std::shared_ptr<VaultineLiveTask>& task) {
    std::lock_guard<std::mutex> lock(liveTaskLock());
    liveTask() = task;
}

std::shared_ptr<VaultineLiveTask> currentLiveTask() {
    std::lock_guard<std::mutex> lock(liveTaskLock());
    return liveTask();
}

}  // namespace Vaultine
