#pragma once
// The engine object. Its code is split by concern: the lifecycle and the thread control
// (VaultineMgrImpl.cpp), the task operations (VaultineMgrTaskControl.cpp) and the main
// loop (VaultineMgrMainLoop.cpp).
//
// Thread safety: the operations come from callers' threads while the main, scan, feeder
// and result threads run. The live record is guarded (VaultineLiveTaskInfo); the progress
// accounting runs under progressMutex_; the main thread is started and joined under
// threadMutex_, and at most one main loop runs at a time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include <boost/thread/thread.hpp>

#include "backup/engine/VaultineMgr.h"
#include "backup/storage/VaultineTaskDb.h"

class VaultineHostVolumes;
class VaultineLiveTaskInfo;
class VaultineLocalFile;
class VaultineProcess;
class VaultineProgress;
class VaultineScan;

// Waits ms milliseconds on the main thread; an interruption point. Tests hand in one that
// moves an injected clock instead of sleeping.
using VaultineEngineWait = std::function<void(unsigned ms)>;

// What a test may replace in an engine; empty members take the real parts.
struct VaultineEngineParts {
    VaultineEngineWait wait;
    std::function<VaultineScan*()> makeScan;
    std::function<VaultineProcess*()> makeProcess;
    std::function<VaultineLocalFile*()> makeLocalFile;
};

class VaultineMgrImpl : public VaultineMgr {
public:
    enum : int {
        kWaitStepMs = 100,     // before a run and while a quiet scan runs
        kOfflineStepMs = 1000, // work-mode polls while offline
        kRunStepMs = 3000,     // progress flushes during a run
        // Runs that count no item at all may restart at once this often in a row; the
        // next one waits for the next start time, so a broken count cannot loop for ever.
        kEmptyRunRestarts = 3,
    };

    explicit VaultineMgrImpl(UserContext* ctx, VaultineEngineParts parts = {});
    ~VaultineMgrImpl() override;

    int stop(bool noWait) override;
    int setBackupTask(const std::list<std::wstring>& includePaths,
                      const std::list<std::wstring>& excludePaths, int periodType,
                      const std::wstring& schedule, const std::wstring& rootName) override;
    int closeBackupTask() override;
    int pauseBackupTask() override;
    int resumeBackupTask() override;
    int restartBackupTask() override;
    int getFailedList(std::list<VaultineLocalNode>& out, int offset, int limit) override;
    int ignoreFailedNode(const VaultineLocalNode& node) override;
    VaultineTaskInfo* getTaskInfo() override;
    VaultineTaskInfo getTaskInfoSnapshot() override;
    int getPathInfo(std::set<std::wstring>& includePaths,
                    std::set<std::wstring>& excludePaths) override;
    void setRootName(const std::wstring& name) override;
    bool isStartFirstTime() override;

    // Starts the main loop unless one is running (a finished one is joined first).
    void startBackupThread();
    // Whether a main loop is running now.
    bool isMainLoopRunning() const { return mainLoopRunning_.load(); }

    int flushPathInfo(const std::list<std::wstring>& includePaths,
                      const std::list<std::wstring>& excludePaths);
    int startFirstTime(VaultineTaskDbNode& row);

private:
    // Pause and close: the run stopped, the uploads paused and the state stored; a close
    // also forgets the selection.
    int haltTask(int state, bool forgetSelection);

    // Main thread body (VaultineMgrMainLoop.cpp).
    void backupProcess();
    void waitForNextStart(const VaultineTaskDbNode& row);
    // The scan of a finished task: false when it found nothing to upload (the next start
    // is then moved on).
    bool quietScanFindsWork(VaultineTaskDbNode& row);
    void beginRun(VaultineTaskDbNode& row);
    // Feeder and scan started, watched until nothing is left; the run time is stored.
    void runUntilDone(const VaultineTaskDbNode& row);
    void watchRun();
    bool runGoesOn();
    void goOffline();
    void goOnline();
    // The next start into the row and the task database; every volume is to be scanned.
    void scheduleNextStart(VaultineTaskDbNode& row);
    // Past kEmptyRunRestarts runs in a row that counted nothing, waits for the next start.
    void waitAfterEmptyRuns(const VaultineTaskDbNode& row, int& emptyRuns);
    void finishRun(VaultineTaskDbNode& row);
    int workMode();

    // Progress accounting under progressMutex_.
    void loadTaskInfo();
    void flushTaskInfo();
    void flushRunTime(bool force);
    void startRunTime();
    void stopRunTime();
    int64_t runStartTime();

    // The live record's state, read and written under its lock.
    int state() const;
    void setState(int state);

    // Interrupts the main loop and waits for it to end.
    void stopMainThread();
    // Message 242: the backup state changed.
    void notifyStateChanged();
    void wait(unsigned ms);

    VaultineTaskDb* taskDb();

    UserContext* userContext_;
    VaultineEngineWait wait_;
    std::shared_ptr<VaultineLiveTaskInfo> liveInfo_;
    // Declared before the scan and the feeder, so unmounted after them.
    std::unique_ptr<VaultineHostVolumes> hostVolumes_;
    std::unique_ptr<VaultineLocalFile> localFile_;
    std::unique_ptr<VaultineProcess> process_;
    std::unique_ptr<VaultineScan> scan_;

    std::mutex progressMutex_;
    std::unique_ptr<VaultineProgress> progress_;

    // Task operations of callers' threads run one at a time; the main loop never takes it.
    std::mutex controlMutex_;

    std::mutex threadMutex_;
    boost::thread mainThread_;
    std::atomic<bool> mainLoopRunning_{false};

    std::atomic<bool> selectionChanged_{false};
    std::atomic<bool> startedFirstTime_{false};
    mutable std::mutex rootNameMutex_;
    std::wstring defaultRootName_;
    bool logStarted_ = false;
};
