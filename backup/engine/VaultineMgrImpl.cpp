// The engine's lifecycle: the process's instance, construction and destruction, the main
// thread's start and stop, and the accessors.
#include "backup/engine/VaultineMgrImpl.h"

#include <boost/chrono.hpp>
#include <new>

#include "backup/engine/VaultineLiveTask.h"
#include "backup/engine/VaultineLiveTaskInfo.h"
#include "backup/engine/VaultineLiveTaskRecord.h"
#include "backup/engine/VaultineLocalFile.h"
#include "backup/engine/VaultineNotify.h"
#include "backup/engine/VaultineProcess.h"
#include "backup/engine/VaultineProgress.h"
#include "backup/engine/VaultineScan.h"
#include "backup/engine/VaultineTransTask.h"
#include "backup/engine/VaultineVolumeMount.h"
#include "backup/storage/VaultineDbMgr.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"

VaultineMgr* VaultineMgr::instance_ = nullptr;

namespace {

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// The log of the backup library, beside the desktop program's in its data folder.
bool startLog() {
    const std::wstring folder = getDataFolderPath();
    const std::wstring config = folder + L"\\log4cpp.conf";
    const std::wstring logFile = folder + L"\\Vaultine.log";
    return CLogAssist::InitFileLog(wideToAnsi(config), wideToAnsi(logFile)) == 0;
}

}  // namespace

VaultineMgr* VaultineMgr::getInstance(UserContext* ctx) {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (instance_ == nullptr) instance_ = new (std::nothrow) VaultineMgrImpl(ctx);
    return instance_;
}

void VaultineMgr::releaseInstance() {
    VaultineMgr* engine = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        engine = instance_;
        instance_ = nullptr;
    }
    delete engine;
}

VaultineMgr::~VaultineMgr() = default;

VaultineMgrImpl::VaultineMgrImpl(UserContext* ctx, VaultineEngineParts parts)
    : userContext_(ctx),
      wait_(std::move(parts.wait)),
      liveInfo_(std::make_shared<VaultineLiveTaskInfo>()) {
    logStarted_ = startLog();
    hostVolumes_ = std::make_unique<VaultineHostVolumes>();
    VaultineTransTask::getInstance(ctx)->init();
    progress_ = VaultineProgress::create(ctx, liveInfo_.get());
    Vaultine::publishLiveTask(std::make_shared<VaultineLiveTaskRecord>(liveInfo_));

    localFile_.reset(parts.makeLocalFile ? parts.makeLocalFile() : createLocalFile(ctx));
    if (parts.makeProcess) {
        process_.reset(parts.makeProcess());
    } else {
        process_.reset(createProcess(ctx, nullptr, [this] { return state(); }));
    }
    if (parts.makeScan) {
        scan_.reset(parts.makeScan());
    } else {
        VaultineLocalFile* localFile = localFile_.get();
        scan_.reset(createScan(
            ctx,
            [localFile](int64_t& parentRemoteId, VaultineLocalNode& node) {
                return localFile->createRemoteFolder(parentRemoteId, node);
            },
            [localFile](const std::wstring& path, int64_t& parentId) {
                return localFile->buildPathFromRoot(path, parentId);
            }));
    }
    startBackupThread();
}

VaultineMgrImpl::~VaultineMgrImpl() {
    try {
        if (state() == VAULTINE_TASK_RUNNING && runStartTime() != -1) flushRunTime(true);
        stopMainThread();
        scan_->stop(false);
        process_->stop(false);
        // Nothing may write the live record or the node databases once the engine is gone.
        Vaultine::publishLiveTask(nullptr);
        VaultineTransTask::getInstance(userContext_)->stop();
        if (logStarted_) CLogAssist::UnInitFileLog();
    } catch (...) {
    }
}

int VaultineMgrImpl::stop(bool noWait) {
    if (state() == VAULTINE_TASK_RUNNING && runStartTime() != -1) flushRunTime(true);
    stopMainThread();
    scan_->stop(noWait);
    process_->stop(noWait);
    return 0;
}

void VaultineMgrImpl::startBackupThread() {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (mainLoopRunning_.load()) return;
    if (mainThread_.joinable()) mainThread_.join();
    mainLoopRunning_.store(true);
    mainThread_ = boost::thread([this] {
        try {
            backupProcess();
        } catch (const boost::thread_interrupted&) {
            CLogAssist::WriteLog("VaultineMgrImpl::backupProcess", __LINE__, "VaultineMgr",
                                 LOG_EVENT, -100, "vaultine process thread interrupted.");
        } catch (...) {
            CLogAssist::WriteLog("VaultineMgrImpl::backupProcess", __LINE__, "VaultineMgr",
                                 LOG_ERROR, -1, "vaultine process thread failed.");
        }
        mainLoopRunning_.store(false);
    });
}

void VaultineMgrImpl::stopMainThread() {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (!mainThread_.joinable()) return;
    mainThread_.interrupt();
    mainThread_.join();
}

VaultineTaskInfo* VaultineMgrImpl::getTaskInfo() { return liveInfo_->get(); }

VaultineTaskInfo VaultineMgrImpl::getTaskInfoSnapshot() { return liveInfo_->snapshot(); }

void VaultineMgrImpl::setRootName(const std::wstring& name) {
    std::lock_guard<std::mutex> lock(rootNameMutex_);
    defaultRootName_ = name;
}

bool VaultineMgrImpl::isStartFirstTime() { return startedFirstTime_.load(); }

int VaultineMgrImpl::state() const {
    int current = VAULTINE_TASK_CLOSED;
    liveInfo_->update([&current](VaultineTaskInfo& info) { current = info.state; });
    return current;
}

void VaultineMgrImpl::setState(int state) {
    liveInfo_->update([state](VaultineTaskInfo& info) { info.state = state; });
}

void VaultineMgrImpl::notifyStateChanged() { Vaultine::notifyBackupStateChanged(userContext_); }

void VaultineMgrImpl::wait(unsigned ms) {
    if (wait_) {
        wait_(ms);
        boost::this_thread::interruption_point();
        return;
    }
    boost::this_thread::sleep_for(boost::chrono::milliseconds(ms));
}

VaultineTaskDb* VaultineMgrImpl::taskDb() {
    return VaultineDbMgr::getInstance(userContext_)->getTaskDb();
}

void VaultineMgrImpl::loadTaskInfo() {
    std::lock_guard<std::mutex> lock(progressMutex_);
    progress_->loadTaskInfo();
}

void VaultineMgrImpl::flushTaskInfo() {
    std::lock_guard<std::mutex> lock(progressMutex_);
    progress_->flushTaskInfo();
}

void VaultineMgrImpl::flushRunTime(bool force) {
    std::lock_guard<std::mutex> lock(progressMutex_);
    progress_->flushRunTime(force);
}

void VaultineMgrImpl::startRunTime() {
    std::lock_guard<std::mutex> lock(progressMutex_);
    progress_->startRunTime();
}

void VaultineMgrImpl::stopRunTime() {
    std::lock_guard<std::mutex> lock(progressMutex_);
    progress_->stopRunTime();
}

int64_t VaultineMgrImpl::runStartTime() {
    std::lock_guard<std::mutex> lock(progressMutex_);
    return progress_->runStartTime();
}
