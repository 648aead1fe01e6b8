/*
 * Turns the backup's files into upload records and queues them with the transfer manager, whose
 * results go to a single receiver. uploadFile and uploadSubFiles build their records with upload
 * and pass them on through addUploads, while init and stop share the receiver under lock_. The
 * manager is looked up anew for each use, so its absence fails that one call and a later one may
 * succeed.
 */
#include "backup/engine/VaultineTransTaskImpl.h"

#include "backup/engine/VaultineTransTask.h"
#include "foundation/LogAssist.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/UserContext.h"

namespace {

const char kModule[] = "VaultineTransTask";
const int32_t kKindFile = 1;

}  // namespace

VaultineTransTask* VaultineTransTask::getInstance(UserContext* ctx) {
    // Never freed: the transfer manager keeps calling the receiver until the process ends.
    static VaultineTransTask* instance = new VaultineTransTaskImpl(ctx);
    return instance;
}

VaultineTransTaskImpl::VaultineTransTaskImpl(UserContext* ctx) : userContext_(ctx) {}

AsyncTaskMgr* VaultineTransTaskImpl::transfers() const {
    AsyncTaskMgr* manager = userContext_ ? userContext_->getAsyncTaskMgr() : nullptr;
    if (!manager) {
        CLogAssist::WriteLog("VaultineTransTaskImpl::transfers", __LINE__, kModule, LOG_ERROR,
                             kNoTransferManager, "no transfer manager.");
    }
    return manager;
}

// The lock is held across the registration so that two callers cannot both find receiver_ empty
// and register twice.
int VaultineTransTaskImpl::init() {
    std::lock_guard<std::mutex> lock(lock_);
    if (receiver_) {
        return 0;
    }
    AsyncTaskMgr* manager = transfers();
    if (!manager) {
        return kNoTransferManager;
    }
    std::unique_ptr<BackupTransNotify> receiver(new BackupTransNotify(userContext_));
    const int result = manager->registerNotify(Vaultine::kBackupTaskType, receiver.get());
    // receiver_ is set only on success. After a failure the local pointer frees the receiver and
    // the next init tries again.
    if (result == 0) {
        receiver_ = std::move(receiver);
    }
    return result;
}

std::shared_ptr<st_AsyncUploadTaskParam> VaultineTransTaskImpl::upload(
    const std::wstring& localPath, int64_t remoteParentId, int64_t size) {
    std::shared_ptr<st_AsyncUploadTaskParam> param = std::make_shared<st_AsyncUploadTaskParam>();
    param->localPath = localPath;
    param->kind = kKindFile;
    param->size = size;
    param->remoteParentId = remoteParentId;
    return param;
}

int VaultineTransTaskImpl::addUploads(const UploadList& uploads) {
    AsyncTaskMgr* manager = transfers();
    return manager ? manager->addGroupUploads(Vaultine::kUploadGroup, uploads) : kNoTransferManager;
}

int VaultineTransTaskImpl::uploadFile(const std::wstring& localPath, const int64_t& remoteParentId,
                                      const int64_t& size) {
    return addUploads({upload(localPath, remoteParentId, size)});
}

// A file "b.txt" in the folder "C:\a" is queued as "C:\a\b.txt". An empty map still reaches the
// manager, as an empty list.
int VaultineTransTaskImpl::uploadSubFiles(const VaultineLocalNode& folder,
                                          const std::map<std::wstring, int64_t>& files) {
    UploadList uploads;
    for (const auto& file : files) {
        uploads.push_back(upload(folder.path + L"\\" + file.first, folder.remote_id, file.second));
    }
    return addUploads(uploads);
}

// receiver_ is kept, so an init after this returns 0 without registering again. Before a
// successful init there is nothing to stop.
void VaultineTransTaskImpl::stop() {
    std::lock_guard<std::mutex> lock(lock_);
    if (receiver_) {
        receiver_->stopWriter();
    }
}
