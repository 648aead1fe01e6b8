#pragma once
// Receives the results of the backup's uploads (task type 64) from the transfer manager,
// keeps the live transferringSize and curPath up to date, and queues every outcome for
// the writer thread, which stores them in the node databases in passes, volume by volume,
// each volume's run of a pass in one transaction.
//
// notify, batchPreuploadNotify and notifyProgress may run on several transfer threads at
// once; they only append to the queue. The writer takes everything queued at each pass and,
// once a pass is stored, confirms its uploads to the transfer manager, which keeps each
// finished upload until then and tells it again after a restart.
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/StepHook.h"
#include "platform/tomrel/AsyncTaskMgr.h"

class UserContext;
class VaultineLocalDb;

// One upload outcome as queued for the writer.
struct UploadResult {
    std::wstring localPath;
    std::wstring name;  // the node's path column
    int64_t size = 0;
    bool success = false;
    int32_t errorCode = 0;  // 0 for a flash upload
    int64_t remoteParentId = -1;
    int64_t remoteId = -1;  // read only for a success
    int64_t itemId = -1;    // the transfer manager's item, confirmed once stored
};

class BackupTransNotify : public ITransmitNotify {
public:
    // Starts the writer thread.
    explicit BackupTransNotify(UserContext* ctx);
    // Without the writer thread: results wait for writePendingResults. idleWaitMs: the
    // writer's idle step.
    BackupTransNotify(UserContext* ctx, bool startWriter, int idleWaitMs = kIdleWaitMs);
    // Stops the writer (see stopWriter).
    ~BackupTransNotify() override;
    BackupTransNotify(const BackupTransNotify&) = delete;
    BackupTransNotify& operator=(const BackupTransNotify&) = delete;

    int notify(ITransmit* transmit, const FILE_DIR_INFO& local,
               const FILE_DIR_INFO& remote) override;
    int batchPreuploadNotify(const std::shared_ptr<st_AsyncTransDetailNode>& detail,
                             const std::list<UploadUrl>& toUpload,
                             const std::vector<FileItem>& flashed,
                             const std::list<FailedInfo>& failed) override;
    void notifyProgress(ITransmit* transmit, int64_t first, int64_t second, int64_t third) override;

    // One pass of the writer: stores every result queued so far. Returns their number.
    size_t writePendingResults();
    // Ends the writer thread after it has stored what is queued; later results wait for
    // writePendingResults. Safe to call more than once.
    void stopWriter();

    // Queued results that start a pass before the writer's idle step ends; while a feeder
    // waits for upload slots, the first queued result does.
    static constexpr size_t kWakeBatch = 50;
    // The longest the writer waits with results queued that no one needs yet.
    static constexpr int kIdleWaitMs = 1000;

    // Test seam: "result queued" after a result joins the queue, "results stored" after a
    // pass is in the node databases and before it is confirmed.
    static StepHook& steps();

private:
    // What a volume's run of results changes, gathered before it is written.
    struct RunTotals {
        std::map<int64_t, int64_t> successes;  // row id -> remote id
        std::map<int64_t, int> failures;       // row id -> error code
        int64_t successBytes = 0;
        int64_t failedBytes = 0;
    };

    void writeDbAsync();
    void queueResult(UploadResult result);
    void appendLocked(UploadResult result);
    bool passWantedLocked() const;
    void wakeForHeldFeeder();
    bool takeQueue(std::list<UploadResult>& pass);
    void writePass(std::list<UploadResult>& pass, std::list<int64_t>& stored);
    // True when the run is stored.
    bool writeRun(wchar_t drive, std::list<UploadResult>::const_iterator first,
                  std::list<UploadResult>::const_iterator last, std::list<std::wstring>& unknown);
    void forgetUnknown(const std::list<std::wstring>& unknown);
    void confirm(const std::list<int64_t>& stored);
    void writeResult(VaultineLocalDb* db, const UploadResult& result, RunTotals& totals,
                     std::list<std::wstring>& unknown);
    // True when both writes succeeded.
    bool flush(VaultineLocalDb* db, const RunTotals& totals);
    void queueFlashed(const std::wstring& folder, const std::vector<FileItem>& flashed);
    void queueFailed(int64_t remoteParentId, const std::list<FailedInfo>& failed);
    void forgetInFlight(const std::wstring& localPath);

    UserContext* userContext_;
    int idleWaitMs_;
    std::mutex queueLock_;
    std::condition_variable queueSignal_;  // wakes the writer for a batch or a stop
    std::list<UploadResult> resultQueue_;
    bool stopping_ = false;
    std::map<std::wstring, int64_t> inFlight_;
    std::mutex progressLock_;
    std::mutex writerLock_;  // one pass at a time
    int signalWriter_ = -1;  // the writer thread's wake in UploadResultSignal
    std::thread writerThread_;
};
