#pragma once
// What the benchmarks of the whole backup engine share.
#include <chrono>
#include <cstdint>
#include <thread>

#include "backup/engine/VaultineMgrImpl.h"

namespace bench {

// Waits until a run that began after startedAfter (seconds) has finished.
inline VaultineTaskInfo waitForFinishedRun(VaultineMgrImpl& engine, int64_t startedAfter) {
    for (;;) {
        VaultineTaskInfo info = engine.getTaskInfoSnapshot();
        if (info.curStartTime > startedAfter && info.leftCount == 0 &&
            (info.state == VAULTINE_TASK_FINISHED ||
             info.state == VAULTINE_TASK_FINISHED_WITH_FAILURES)) {
            return info;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace bench
