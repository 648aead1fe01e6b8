#pragma once
// The engine's guarded live record as the transfer receiver sees it: each change is made
// under the record's lock. Holds the record, so a receiver still busy while the engine goes
// writes into a record that is alive.
#include <cstdint>
#include <memory>
#include <string>

#include "backup/engine/VaultineLiveTask.h"
#include "backup/engine/VaultineLiveTaskInfo.h"

class VaultineLiveTaskRecord : public VaultineLiveTask {
public:
    explicit VaultineLiveTaskRecord(std::shared_ptr<VaultineLiveTaskInfo> record);

    void addTransferringSize(int64_t bytes) override;
    void setCurPath(const std::wstring& path) override;

private:
    std::shared_ptr<VaultineLiveTaskInfo> record_;
};
