#pragma once
#include <atomic>
#include <boost/thread/thread.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "backup/engine/VaultineLocalFile.h"
#include "backup/engine/VaultineProcess.h"
#include "backup/engine/VaultineWorkerThread.h"

class AsyncTaskMgr;
class VaultineTaskDb;

class VaultineProcessImpl : public VaultineProcess {
public:
    VaultineProcessImpl(UserContext* ctx, VaultineNodeExecutor executor,
                        VaultineTaskStateReader taskState, VaultineFeederWait wait);
    ~VaultineProcessImpl() override;

    int stop(bool noWait) override;
    int start(bool restart) override;
    bool isRunning() override;

private:
    // How often each node came back from the executor unchanged, by volume and local id.
    using Attempts = std::map<std::pair<std::wstring, int64_t>, int>;

    void processDiff(bool restart);
    // False when the task row cannot be read.
    bool waitForSelection();
    void prepareGroup(bool& restart, bool& hasFailed);
    void resumeLostUploads(AsyncTaskMgr& transfers);
    struct Pass {
        bool moved = false;    // some node moved on
        bool stalled = false;  // some node came back from the executor unchanged
    };

    Pass feedVolumes(bool restart, bool hasFailed, Attempts& attempts);
    void feedVolume(const std::wstring& volume, VaultineLocalDb* db, Attempts& attempts,
                    Pass& pass);
    // A node left as it was: true when it is now stored as failed.
    bool countUnchanged(const std::wstring& volume, VaultineLocalDb* db, VaultineLocalNode node,
                        Attempts& attempts);
    bool taskRunning();

    UserContext* userContext_;
    std::unique_ptr<VaultineLocalFile> ownExecutor_;  // when the caller gives none
    VaultineNodeExecutor executor_;
    VaultineTaskDb* taskDb_;
    VaultineTaskStateReader taskState_;
    VaultineFeederWait wait_;
    std::atomic<bool> firstRun_{true};
    VaultineWorkerThread feederThread_;  // last: it ends before the members its thread uses
};
