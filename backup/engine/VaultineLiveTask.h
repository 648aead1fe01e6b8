#pragma once
// The running engine's live progress as the transfer receiver updates it. The engine
// publishes its record while it exists and withdraws it before it goes; the receiver and
// the feeder reach it through currentLiveTask, which never makes an engine.
#include <cstdint>
#include <memory>
#include <string>

class VaultineLiveTask {
public:
    virtual ~VaultineLiveTask() = default;
    // Adds bytes (negative to take them off) to transferringSize. Safe against readers.
    virtual void addTransferringSize(int64_t bytes) = 0;
    virtual void setCurPath(const std::wstring& path) = 0;
};

namespace Vaultine {

// Replaces the published record (null withdraws it). Thread-safe.
void publishLiveTask(const std::shared_ptr<VaultineLiveTask>& task);
// The published record, or null while no engine runs. Holding the result keeps it alive.
std::shared_ptr<VaultineLiveTask> currentLiveTask();

}  // namespace Vaultine
