/*
 * Queues uploads and owns the one receiver registered for their results. Only init and stop take
 * lock_, since queuing uses nothing but userContext_, which is set once by the constructor.
 */
#pragma once
#include <list>
#include <memory>
#include <mutex>

#include "backup/engine/BackupTransNotify.h"
#include "backup/engine/VaultineTransTask.h"

class AsyncTaskMgr;

class VaultineTransTaskImpl : public VaultineTransTask {
public:
    explicit VaultineTransTaskImpl(UserContext* ctx);

    int init() override;
    int uploadFile(const std::wstring& localPath, const int64_t& remoteParentId,
                   const int64_t& size) override;
    int uploadSubFiles(const VaultineLocalNode& folder,
                       const std::map<std::wstring, int64_t>& files) override;
    void stop() override;

private:
    using UploadList = std::list<std::shared_ptr<st_AsyncUploadTaskParam>>;

    // Null, after logging an error, when there is no context or it has no manager; callers must
    // check.
    AsyncTaskMgr* transfers() const;
    int addUploads(const UploadList& uploads);
    // Only fills in a record; nothing is queued until addUploads gets it.
    static std::shared_ptr<st_AsyncUploadTaskParam> upload(const std::wstring& localPath,
                                                           int64_t remoteParentId, int64_t size);

    UserContext* userContext_;
    std::mutex lock_;  // guards receiver_
    // Kept by the transfer manager for the life of the process.
    std::unique_ptr<BackupTransNotify> receiver_;
};
