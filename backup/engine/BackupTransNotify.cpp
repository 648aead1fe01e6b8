#include "backup/engine/BackupTransNotify.h"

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

BackupTransNotify::BackupTransNotify(UserContext* ctx, bool startWriter) : userContext_(ctx) {
    if (startWriter) {
        writerThread_ = std::thread(&BackupTransNotify::writeDbAsync, this);
    }
}

BackupTransNotify::~BackupTransNotify() { stopWriter(); }

void BackupTransNotify::stopWriter() {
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
        resultQueue_.push_back(result);
        if (resultQueue_.size() >= kWakeBatch) queueSignal_.notify_one();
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
    resultQueue_.push_back(std::move(result));
    if (resultQueue_.size() >= kWakeBatch) queueSignal_.notify_one();
}

void BackupTransNotify::writeDbAsync() {
    for (;;) {
        bool lastPass = false;
        {
            std::unique_lock<std::mutex> lock(queueLock_);
            // A batch worth a commit, a stop or the idle step ends the wait: a pass per
            // result would commit the node database once per file.
            if (resultQueue_.size() < kWakeBatch && !stopping_) {
                queueSignal_.wait_for(lock, std::chrono::milliseconds(kIdleWaitMs), [this] {
                    return stopping_ || resultQueue_.size() >= kWakeBatch;
                });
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
    if (pass.empty()) {
        return;
    }
    std::list<int64_t> ofDrive;  // the items of the volume being written
    wchar_t drive = driveOf(pass.front().localPath);
    std::map<int64_t, int64_t> successes;
    std::map<int64_t, int> failures;
    int64_t successBytes = 0;
    int64_t failedBytes = 0;
    auto flushDrive = [&] {
        if (flush(drive, successes, successBytes, failures, failedBytes)) {
            stored.splice(stored.end(), ofDrive);
        }
        ofDrive.clear();
        successes.clear();
        failures.clear();
        successBytes = failedBytes = 0;
    };
    for (const UploadResult& result : pass) {
        if (driveOf(result.localPath) != drive) {
            flushDrive();
            drive = driveOf(result.localPath);
        }
        writeResult(result, successes, failures, successBytes, failedBytes);
        if (result.itemId >= 0) {
            ofDrive.push_back(result.itemId);
        }
    }
    flushDrive();
    UploadResultSignal::instance().notifyStored();
}

void BackupTransNotify::writeResult(const UploadResult& result,
                                    std::map<int64_t, int64_t>& successes,
                                    std::map<int64_t, int>& failures, int64_t& successBytes,
                                    int64_t& failedBytes) {
    VaultineLocalDb* db = VaultineDbMgr::getInstance(userContext_)->getLocalDb(result.localPath);
    int64_t localId = -1;
    const int64_t rowId = db->getRowId(result.remoteParentId, result.name, result.success, localId);
    if (rowId == -1) {
        CLogAssist::WriteLog("BackupTransNotify::writeDbAsync", __LINE__, kModule, LOG_EVENT, 0,
                             "delete path: %s.", wideToAnsi(result.localPath).c_str());
        AsyncTaskMgr* transfers = userContext_ ? userContext_->getAsyncTaskMgr() : nullptr;
        if (transfers) {
            transfers->removeErrorNode(Vaultine::kUploadGroup, result.localPath);
        }
        return;
    }
    if (!result.success) {
        failures.emplace(rowId, result.errorCode);
        failedBytes += result.size;
        return;
    }
    if (isMailStore(result.localPath)) {
        db->updatePstTime(localId);
    }
    successes.emplace(rowId, result.remoteId);
    successBytes += result.size;
}

bool BackupTransNotify::flush(wchar_t drive, const std::map<int64_t, int64_t>& successes,
                              int64_t successBytes, const std::map<int64_t, int>& failures,
                              int64_t failedBytes) {
    VaultineLocalDb* db =
        VaultineDbMgr::getInstance(userContext_)->getLocalDb(std::wstring(1, drive));
    const bool succeeded = db->updateUploadInfo(successes, successBytes) == 0;
    return db->updateUploadFailed(failures, failedBytes) == 0 && succeeded;
}
