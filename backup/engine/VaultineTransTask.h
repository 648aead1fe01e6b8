#pragma once
// Hands the backup's files to the transfer manager as uploads of the group
// "vaultine_group" (task type 64) and registers the receiver of their results.
// One per process, never freed. Thread-safe.
#include <cstdint>
#include <map>
#include <string>

#include "backup/storage/VaultineNodeRecords.h"

class UserContext;

namespace Vaultine {
// The transfer group of every backup upload, and the task type of its items.
inline constexpr wchar_t kUploadGroup[] = L"vaultine_group";
inline constexpr int kBackupTaskType = 64;
}  // namespace Vaultine

class VaultineTransTask {
public:
    enum : int { kNoTransferManager = -1 };

    // The process's instance, made from ctx on the first call; later calls ignore ctx.
    static VaultineTransTask* getInstance(UserContext* ctx);

    virtual ~VaultineTransTask() = default;
    // Registers the result receiver with the transfer manager for task type 64: once per
    // process, so an engine made again registers no second receiver. The manager's result.
    virtual int init() = 0;
    // Queues one upload into the folder remoteParentId; the manager's result.
    virtual int uploadFile(const std::wstring& localPath, const int64_t& remoteParentId,
                           const int64_t& size) = 0;
    // Queues the files (name -> size) of folder, in name order, in one call; 0 means queued.
    virtual int uploadSubFiles(const VaultineLocalNode& folder,
                               const std::map<std::wstring, int64_t>& files) = 0;
    // Stores the results already received and ends the receiver's writer thread, so that
    // nothing writes to the node databases afterwards. The receiver stays registered.
    virtual void stop() = 0;
};
