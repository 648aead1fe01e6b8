#pragma once
// Server tasks (copy, move, save, delete of node lists) run one at a time on a worker;
// their outcome reaches the desktop program as NotifyCommand 230 (started), 231 (done) and
// 232 (failed). Thread-safe.
#include <cstdint>
#include <list>
#include <string>

#include "foundation/FileRecords.h"

class RestTaskMgr {
public:
    enum : int { kTaskRunning = -9450 };

    virtual ~RestTaskMgr() = default;

    // operation: "copy", "move", "save" or "delete". 0 when accepted; kTaskRunning while
    // another server task runs.
    virtual int addRestTask(int64_t sourceOwnerId, int64_t sourceFolderId,
                            std::list<UIFileNode>* nodes, int64_t targetOwnerId,
                            int64_t targetFolderId, const std::string& operation,
                            int flag) = 0;
    // The error key of the last refused or failed task.
    virtual int getLastError(std::string& errorKey) = 0;
};
