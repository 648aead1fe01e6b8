#pragma once
// The live state and progress of the one backup task, as the engine shows it. The node
// databases fill the count and size fields of their volume (VaultineLocalDb::getTaskInfo).
// No lock of its own: its owner guards it.
#include <cstdint>
#include <string>

#include "backup/storage/VaultineExport.h"

// Value of VaultineTaskInfo::state and of the task row's status.
enum VaultineTaskStatus {
    VAULTINE_TASK_CLOSED = 0,
    VAULTINE_TASK_RUNNING = 1,
    VAULTINE_TASK_PAUSED = 2,
    VAULTINE_TASK_FINISHED = 3,
    VAULTINE_TASK_FINISHED_WITH_FAILURES = 4,
    VAULTINE_TASK_OFFLINE = 5,
};

struct VAULTINE_API VaultineTaskInfo {
    int32_t state = VAULTINE_TASK_CLOSED;
    std::wstring rootPath;  // name of the remote backup root folder
    std::wstring curPath;   // item being transferred
    int64_t remoteId = -1;
    int32_t totalCount = 0;
    int32_t runCount = 0;
    int32_t leftCount = 0;
    int32_t failedCount = 0;
    int64_t totalSize = 0;
    int64_t runSize = 0;
    int64_t leftSize = 0;
    int64_t transferringSize = 0;
    int64_t curRunTime = 0;
    int64_t leftTime = 0;   // -1 unknown
    int64_t curStartTime = 0;
    int32_t dayNumber = 0;
};
