#include "backup/engine/BackupTransNotify.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "backup/engine/PrintObj.h"
#include "backup/engine/UploadResultSignal.h"
#include "backup/engine/VaultineLiveTask.h"
#include "backup/engine/VaultineTransTask.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineUtility.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/TransTask.h"
#include "platform/tomrel/UserContext.h"

namespace {

const char kModule[] = "VaultineTransTask";

// The item's record when it belongs to a backup upload; null otherwise.
std::shared_ptr<st_AsyncTransDetailNode> backupNode(ITransmit* transmit) {
    TransTask* task = transmit ? transmit->getTransTask() : nullptr;
    std::shared_ptr<st_AsyncTransDetailNode> node = task ? task->getTaskNode() : nullptr;
    if (!node || !node->root || node->root->type != Vaultine::kBackupTaskType) {
        return nullptr;
    }
    return node;
}

// A failed upload has no remote file, so its folder comes from the item itself.
int64_t remoteParentOf(const st_AsyncTransDetailNode& node, const FILE_DIR_INFO& remote) {
    if (remote.parentId != -1 || node.remoteParentId.empty()) {
        return remote.parentId;
    }
    return Vaultine::parseInt64(node.remoteParentId);
}

bool isMailStore(const std::wstring& path) {
    const std::wstring extension = getFileExtension(path);
    return extension == L"pst" || extension == L"ost" || extension == L"nsf";
}

wchar_t driveOf(const std::wstring& path) { return path[0]; }

}  // namespace

StepHook& BackupTransNotify::steps() {
    static StepHook hook;
    return hook;
}

BackupTransNotify::BackupTransNotify(UserContext* ctx) : BackupTransNotify(ctx, true) {}

BackupTransNotify::BackupTransNotify(UserContext* ctx, bool startWriter, int idleWaitMs)
    : userContext_(ctx), idleWaitMs_(idleWaitMs) {
    if (startWriter) {
        signalWriter_ = UploadResultSignal::instance().addWriter([this] { wakeForHeldFeeder(); });
        writerThread_ = std::thread(&BackupTransNotify::writeDbAsync, this);
    }
}

BackupTransNotify::~BackupTransNotify() { stopWriter(); }

void BackupTransNotify::stopWriter() {
    // Once removed, no feeder's wait calls into this receiver any more.
    if (signalWriter_ >= 0) {
        UploadResultSignal::instance().removeWriter(signalWriter_);
        signalWriter_ = -1;
    }
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        stopping_ = true;
    }
    queueSignal_.notify_all();
    if (writerThread_.joinable() && writerThread_.get_id() != std::this_thread::get_id()) {
        writerThread_.join();
    }
}

int BackupTransNotify::notify(ITransmit* transmit, const FILE_DIR_INFO& local,
                              const FILE_DIR_INFO& remote) {
    (void)local;
    if (!transmit || transmit->getStatus() != TRANSMIT_STATUS_DONE) {
        return 0;
    }
    std::shared_ptr<st_AsyncTransDetailNode> node = backupNode(transmit);
    if (!node) {
        return 0;
    }
    TransTask* task = transmit->getTransTask();
    UploadResult result;
    result.localPath = node->localPath;
    result.name = node->name;
    result.size = node->size;
    result.success = !task->IsError() && !task->IsCancel();
    result.errorCode = task->GetErrorCode();
    result.remoteParentId = remoteParentOf(*node, remote);
    result.remoteId = remote.id;
    result.itemId = node->itemId;
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        appendLocked(result);
        const std::string path = wideToAnsi(result.localPath);
        if (result.success) {
            CLogAssist::WriteLog("BackupTransNotify::notify", __LINE__, kModule, LOG_EVENT, 0,
                                 "upload path: %s.", path.c_str());
        } else {
            CLogAssist::WriteLog("BackupTransNotify::notify", __LINE__, kModule, LOG_ERROR,
                                 result.errorCode, "failed upload path: %s.", path.c_str());
        }
    }
    steps().reach("result queued");
    forgetInFlight(result.localPath);
    return 0;
}

void BackupTransNotify::forgetInFlight(const std::wstring& localPath) {
    std::shared_ptr<VaultineLiveTask> info = Vaultine::currentLiveTask();
    if (!info) {
        return;
    }
    std::lock_guard<std::mutex> lock(progressLock_);
    auto entry = inFlight_.find(localPath);
    if (entry != inFlight_.end()) {
        info->addTransferringSize(-entry->second);
        inFlight_.erase(entry);
    }
}

void BackupTransNotify::notifyProgress(ITransmit* transmit, int64_t first, int64_t second,
                                       int64_t third) {
    (void)third;
    std::shared_ptr<st_AsyncTransDetailNode> node = backupNode(transmit);
    if (!node) {
        return;
    }
    std::shared_ptr<VaultineLiveTask> info = Vaultine::currentLiveTask();
    if (!info) {
        return;
    }
    std::lock_guard<std::mutex> lock(progressLock_);
    auto entry = inFlight_.find(node->localPath);
    if (entry == inFlight_.end()) {
        inFlight_.emplace(node->localPath, first);
        info->addTransferringSize(first);
        info->setCurPath(node->localPath);
    } else {
        entry->second += second;
        info->addTransferringSize(second);
    }
}

int BackupTransNotify::batchPreuploadNotify(const std::shared_ptr<st_AsyncTransDetailNode>& detail,
                                            const std::list<UploadUrl>& toUpload,
                                            const std::vector<FileItem>& flashed,
                                            const std::list<FailedInfo>& failed) {
    CLogAssist::WriteLog("BackupTransNotify::batchPreuploadNotify", __LINE__, kModule, LOG_EVENT, 0,
                         "Backup batch prepare upload notify. Upload size: %d, Flash upload "
                         "size: %d, failed size: %d ",
                         static_cast<int>(toUpload.size()), static_cast<int>(flashed.size()),
                         static_cast<int>(failed.size()));
    if (!detail) {
        return 0;
    }
    const std::wstring folder = getParentPath(detail->localPath);
    queueFlashed(folder, flashed);
    if (!flashed.empty()) {
        std::shared_ptr<VaultineLiveTask> info = Vaultine::currentLiveTask();
        const std::wstring lastName = utf8ToWide(flashed.back().name);
        if (info && !lastName.empty()) {
            std::lock_guard<std::mutex> lock(progressLock_);
            info->setCurPath(folder + L"\\" + lastName);
        }
    }
    queueFailed(Vaultine::parseInt64(detail->remoteParentId), failed);
    return 0;
}

void BackupTransNotify::queueFlashed(const std::wstring& folder,
                                     const std::vector<FileItem>& flashed) {
    if (flashed.empty()) {
        return;
    }
    PrintObj paths;
    for (const FileItem& item : flashed) {
        UploadResult result;
        result.name = utf8ToWide(item.name);
        result.localPath = folder + L"\\" + result.name;
        result.size = item.size;
        result.success = true;
        result.errorCode = 0;
        result.remoteParentId = item.parentId;
        result.remoteId = item.id;
        paths.append(wideToAnsi(result.localPath));
        queueResult(std::move(result));
    }
    CLogAssist::WriteLog("BackupTransNotify::batchPreuploadNotify", __LINE__, kModule, LOG_TRACE, 0,
                         "flash upload path: [%s]", paths.str().c_str());
}

void BackupTransNotify::queueFailed(int64_t remoteParentId, const std::list<FailedInfo>& failed) {
    if (failed.empty()) {
        return;
    }
    PrintObj paths;
    for (const FailedInfo& item : failed) {
        UploadResult result;
        result.localPath = item.localPath;
        result.name = utf8ToWide(item.name);
        result.size = item.size;
        result.success = false;
        result.errorCode = item.errorCode;
        result.remoteParentId = remoteParentId;
        paths.append(wideToAnsi(result.localPath));
        queueResult(std::move(result));
    }
    CLogAssist::WriteLog("BackupTransNotify::batchPreuploadNotify", __LINE__, kModule, LOG_TRACE, 0,
                         "failed upload path: [%s]", paths.str().c_str());
}

void BackupTransNotify::queueResult(UploadResult result) {
    std::lock_guard<std::mutex> lock(queueLock_);
    appendLocked(std::move(result));
}

void BackupTransNotify::appendLocked(UploadResult result) {
    resultQueue_.push_back(std::move(result));
    if (passWantedLocked()) queueSignal_.notify_one();
}

// A batch worth a commit, or the results a held feeder waits for.
bool BackupTransNotify::passWantedLocked() const {
    const size_t wanted = UploadResultSignal::instance().resultsWanted();
    return resultQueue_.size() >= kWakeBatch || (wanted > 0 && resultQueue_.size() >= wanted);
}

void BackupTransNotify::wakeForHeldFeeder() {
    { std::lock_guard<std::mutex> lock(queueLock_); }
    queueSignal_.notify_one();
}

void BackupTransNotify::writeDbAsync() {
    for (;;) {
        bool lastPass = false;
        {
            std::unique_lock<std::mutex> lock(queueLock_);
            // A batch worth a commit, the results a held feeder needs, a stop or the idle
            // step end the wait: a pass per result would commit the node database once per
            // file, and a pass that frees no feeder only takes the database from it.
            if (!stopping_ && !passWantedLocked()) {
                queueSignal_.wait_for(lock, std::chrono::milliseconds(idleWaitMs_),
                                      [this] { return stopping_ || passWantedLocked(); });
            }
            // Seen before the pass takes the queue, so a stop asked during a pass still
            // gets one more pass for what was queued meanwhile.
            lastPass = stopping_;
        }
        writePendingResults();
        if (lastPass) {
            return;
        }
    }
}

bool BackupTransNotify::takeQueue(std::list<UploadResult>& pass) {
    std::lock_guard<std::mutex> lock(queueLock_);
    pass.swap(resultQueue_);
    return !pass.empty();
}

size_t BackupTransNotify::writePendingResults() {
    std::lock_guard<std::mutex> passLock(writerLock_);
    std::list<UploadResult> pass;
    if (!takeQueue(pass)) {
        return 0;
    }
    const size_t taken = pass.size();
    std::list<int64_t> stored;
    writePass(pass, stored);
    steps().reach("results stored");
    confirm(stored);
    return taken;
}

// Only what is stored is confirmed: an upload whose result a database refused is told again
// after a restart instead of being lost.
void BackupTransNotify::confirm(const std::list<int64_t>& stored) {
    AsyncTaskMgr* transfers = userContext_ ? userContext_->getAsyncTaskMgr() : nullptr;
    if (stored.empty() || !transfers) {
        return;
    }
    const int result = transfers->confirmGroupResults(Vaultine::kUploadGroup, stored);
    if (result != 0) {
        CLogAssist::WriteLog("BackupTransNotify::confirm", __LINE__, kModule, LOG_ERROR, result,
                             "confirming %d stored results failed.", static_cast<int>(stored.size()));
    }
}

void BackupTransNotify::writePass(std::list<UploadResult>& pass, std::list<int64_t>& stored) {
    // A result without a path names no volume and no row.
    pass.remove_if([](const UploadResult& result) { return result.localPath.empty(); });
    std::list<std::wstring> unknown;
    for (auto run = pass.begin(); run != pass.end();) {
        const wchar_t drive = driveOf(run->localPath);
        const auto end = std::find_if(run, pass.end(), [drive](const UploadResult& result) {
            return driveOf(result.localPath) != drive;
        });
        if (writeRun(drive, run, end, unknown)) {
            for (auto result = run; result != end; ++result) {
                if (result->itemId >= 0) stored.push_back(result->itemId);
            }
        }
        run = end;
    }
    forgetUnknown(unknown);
    if (!pass.empty()) UploadResultSignal::instance().notifyStored();
}

// One transaction, so one sync, for a volume's run of results: a kill keeps all of it or
// none, and a run that fails is stored not at all and told again after a restart.
bool BackupTransNotify::writeRun(wchar_t drive, std::list<UploadResult>::const_iterator first,
                                 std::list<UploadResult>::const_iterator last,
                                 std::list<std::wstring>& unknown) {
    VaultineLocalDb* db =
        VaultineDbMgr::getInstance(userContext_)->getLocalDb(std::wstring(1, drive));
    RunTotals totals;
    db->beginBatch();
    for (auto result = first; result != last; ++result) writeResult(db, *result, totals, unknown);
    const bool updated = flush(db, totals);
    return db->endBatch(updated) == 0 && updated;
}

// Called after the run's commit: the transfer manager is never called under a database's lock.
void BackupTransNotify::forgetUnknown(const std::list<std::wstring>& unknown) {
    AsyncTaskMgr* transfers = userContext_ ? userContext_->getAsyncTaskMgr() : nullptr;
    if (!transfers) return;
    for (const std::wstring& path : unknown) {
        transfers->removeErrorNode(Vaultine::kUploadGroup, path);
    }
}

void BackupTransNotify::writeResult(VaultineLocalDb* db, const UploadResult& result,
                                    RunTotals& totals, std::list<std::wstring>& unknown) {
    int64_t localId = -1;
    const int64_t rowId = db->getRowId(result.remoteParentId, result.name, result.success, localId);
    if (rowId == -1) {
        CLogAssist::WriteLog("BackupTransNotify::writeDbAsync", __LINE__, kModule, LOG_EVENT, 0,
                             "delete path: %s.", wideToAnsi(result.localPath).c_str());
        unknown.push_back(result.localPath);
        return;
    }
    if (!result.success) {
        totals.failures.emplace(rowId, result.errorCode);
        totals.failedBytes += result.size;
        return;
    }
    if (isMailStore(result.localPath)) {
        db->updatePstTime(localId);
    }
    totals.successes.emplace(rowId, result.remoteId);
    totals.successBytes += result.size;
}

bool BackupTransNotify::flush(VaultineLocalDb* db, const RunTotals& totals) {
    const bool succeeded = db->updateUploadInfo(totals.successes, totals.successBytes) == 0;
    return db->updateUploadFailed(totals.failures, totals.failedBytes) == 0 && succeeded;
}
