#pragma once
// What the benchmarks of the whole backup engine share.
#include <benchmark/benchmark.h>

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

// The main of a backup benchmark: runs the benchmarks, then ends the scratch engine before
// the process-wide statics its end still uses are destroyed.
template <typename Scratch>
int runThenEnd(int argc, char** argv, Scratch& scratch) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    scratch.reset();
    return 0;
}

}  // namespace bench
