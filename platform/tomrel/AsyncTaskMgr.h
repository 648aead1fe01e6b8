#pragma once
// Uploads and downloads between local files and the cloud, on worker threads, kept in the
// cloud database so they survive a restart. Progress and status reach the desktop program
// as NotifyCommand 202-208 and registered ITransmitNotify receivers by task type.
// Thread-safe. A missing task answers kNoSuchTask.
//
// Direction masks: 1 uploads, 2 downloads, 3 both. Task types: 1 upload, 16, 32, 64 backup.
// Statuses: 1 waiting, 2 running, 4 done, 8 paused, 16 failed.
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/PageRecords.h"
#include "foundation/TransferRecords.h"
#include "platform/tomrel/TomrelRecords.h"

class TransTask;

enum TRANSMIT_STATUS : int32_t {
    TRANSMIT_STATUS_NONE = 0,
    TRANSMIT_STATUS_RUNNING = 1,
    TRANSMIT_STATUS_FAILED = 2,
    TRANSMIT_STATUS_DONE = 3,
    TRANSMIT_STATUS_INIT = 4,
};

// One running or queued transfer.
struct st_AsyncTransTaskNode {
    std::wstring group;   // task id
    std::wstring source;  // upload: local path; download: node id
    std::wstring parent;  // upload: cloud folder id; download: local folder
    std::wstring name;
    int32_t type = 0;      // direction: 1 upload, 2 download
    int32_t fileType = 1;  // 1 file, 0 folder
    int64_t userId = -1;
    int32_t userType = 0;
    std::wstring userName;
    int64_t size = 0;
    int32_t status = 1;
    int32_t statusEx = 0;
    int32_t priority = 0;
    int64_t transedSize = 0;
    int32_t errorCode = 0;
};

// One failed item of a folder task.
struct st_AsyncTransErrorNode {
    std::wstring path;  // upload: local path; download: node id
    std::wstring parent;
    std::wstring name;
    int32_t fileType = 1;
    int64_t size = 0;
    int32_t errorCode = 0;
    std::shared_ptr<st_AsyncTransTaskNode> task;
};

// One upload queued into a group (the backup's "vaultine_group").
struct st_AsyncUploadTaskParam {
    std::wstring localPath;
    int32_t kind = 1;  // 1 file
    int64_t size = 0;
    int64_t remoteParentId = 0;
};

// One upload started from the transfer page.
struct st_AsyncUploadTaskParamEx {
    std::wstring localPath;
    int32_t isFile = 1;
    int64_t size = 0;
    int64_t parentId = 0;
    std::wstring group;
};

// One download started from the transfer page.
struct st_AsyncDownloadTaskParamEx {
    int64_t fileId = 0;
    std::wstring name;
    int32_t fileType = 1;
    int64_t size = 0;
    std::wstring localDir;
    std::wstring group;
};

// One item (a file) of a transfer: what TransTask::getTaskNode gives the receivers. The
// first two texts also describe a pre-upload batch: a local path inside the batch's folder
// and the remote parent id as decimal text.
struct st_AsyncTransDetailNode {
    std::wstring localPath;       // upload: the source file; download: the target file
    std::wstring remoteParentId;  // the cloud folder of the item, decimal text
    std::wstring name;
    int64_t size = 0;
    int32_t fileType = 1;
    int64_t nodeId = -1;                          // the cloud file (download source, upload result)
    int64_t itemId = -1;                          // the queue item (see confirmGroupResults)
    std::shared_ptr<st_AsyncTransTaskNode> root;  // the task the item belongs to (its type)
};

struct UploadUrl {
    std::string url;
};

// A file whose content the cloud already had.
struct FileItem {
    std::string name;
    int64_t id = 0;
    int64_t parentId = 0;
    int64_t size = 0;
};

struct FailedInfo {
    std::string name;
    std::wstring localPath;
    int64_t size = 0;
    int32_t errorCode = 0;
};

class ITransmitNotify;
class TransDataTable;

// One transfer item as its receivers see it: the task and the transmit's status
// (TRANSMIT_STATUS_DONE when the item has ended, see the task's error for the outcome).
class ITransmit {
public:
    explicit ITransmit(TransTask* task) : task_(task) {}
    ITransmit(const ITransmit&) = default;
    ITransmit& operator=(const ITransmit&) = default;
    virtual ~ITransmit() = default;

    void addNotify(ITransmitNotify* notify) { notifies_.push_back(notify); }
    const std::list<ITransmitNotify*>& getNotifies() const { return notifies_; }
    void setSerializer(TransDataTable* serializer) { serializer_ = serializer; }
    void setStatus(TRANSMIT_STATUS status) { status_ = status; }
    virtual TRANSMIT_STATUS getStatus() { return status_; }
    virtual TransTask* getTransTask() { return task_; }

private:
    TransTask* task_ = nullptr;
    std::list<ITransmitNotify*> notifies_;
    TransDataTable* serializer_ = nullptr;
    TRANSMIT_STATUS status_ = TRANSMIT_STATUS_INIT;
};

// Receiver of transfer results; registered per task type, not owned (it must outlive the
// manager). Called on the transfer workers. notifyProgress gives, at an item's first report,
// the bytes copied so far, then the bytes added since the last report, and the item's size.
class ITransmitNotify {
public:
    virtual ~ITransmitNotify() = default;
    virtual int notify(ITransmit* transmit, const FILE_DIR_INFO& local,
                       const FILE_DIR_INFO& remote) {
        (void)transmit;
        (void)local;
        (void)remote;
        return 0;
    }
    virtual int batchPreuploadNotify(const std::shared_ptr<st_AsyncTransDetailNode>& detail,
                                     const std::list<UploadUrl>& toUpload,
                                     const std::vector<FileItem>& flashed,
                                     const std::list<FailedInfo>& failed) {
        (void)detail;
        (void)toUpload;
        (void)flashed;
        (void)failed;
        return 0;
    }
    virtual void notifyProgress(ITransmit* transmit, int64_t first, int64_t added, int64_t size) {
        (void)transmit;
        (void)first;
        (void)added;
        (void)size;
    }
};

class AsyncTaskMgr {
public:
    enum : int { kNoSuchTask = -9301 };

    using TaskList = std::list<std::shared_ptr<st_AsyncTransTaskNode>>;
    using CompleteList = std::list<std::shared_ptr<st_AsyncTransCompleteNode>>;
    using ErrorList = std::list<std::shared_ptr<st_AsyncTransErrorNode>>;

    virtual ~AsyncTaskMgr() = default;

    // Starts the workers (their number is [TRANSTASK] MaxAsyncTransThread, 1-5, default 3);
    // tasks queued before, in this run or an earlier one, then go on. 0 when they run;
    // -1000 while nobody is signed in.
    virtual int init() = 0;
    // The receiver hears of every item of the tasks of that type (several per type).
    virtual int registerNotify(int taskType, ITransmitNotify* receiver) = 0;
    // One upload task (a file or a folder) of `taskType` under the id `group` into the folder
    // remote.id of the space remote.ownerId (-1: the user's own).
    virtual int addUploadTask(const std::wstring& group, const PathRecord& local,
                              const PathRecord& remote, int taskType) = 0;
    // Adds files to a long-lived group (made when missing, type 64); a path already in the
    // group starts over. A finished file leaves the group once its receiver confirms the
    // result (confirmGroupResults); failed ones stay until removed.
    virtual int addGroupUploads(
        const std::wstring& group,
        const std::list<std::shared_ptr<st_AsyncUploadTaskParam>>& params) = 0;
    // One task per record under its group (a new UUID when empty), into the space contextId.
    // direction must be 1 (uploads) or 2 (downloads) to match the call.
    virtual int startUploads(const std::list<std::shared_ptr<st_AsyncUploadTaskParamEx>>& params,
                             int direction, int64_t contextId) = 0;
    virtual int startDownloads(
        const std::list<std::shared_ptr<st_AsyncDownloadTaskParamEx>>& params, int direction,
        int64_t contextId) = 0;
    // Makes the group when missing; 0 when it exists afterwards.
    virtual int initGroup(const std::wstring& group, int64_t userId, int taskType) = 0;
    // The group's items in the status (1 waiting, 16 failed, ...).
    virtual int getGroupTaskCount(const std::wstring& group, int status) = 0;
    // The local paths of every file the group holds, whatever its status.
    virtual int getGroupPaths(const std::wstring& group, std::set<std::wstring>& paths) = 0;
    // Drops the group's files with these local paths, running ones included.
    virtual int deleteGroupTasks(const std::wstring& group,
                                 const std::list<std::wstring>& paths) = 0;
    // Unfinished tasks of the directions.
    virtual int getTaskCount(int directionMask = 3) = 0;
    // Unfinished tasks of the directions, oldest first.
    virtual int getTaskList(int directionMask, TaskList& tasks, const PageParam& page) = 0;
    // Any task or group, with its progress now. A finished task has left for the completed
    // list, so it answers kNoSuchTask.
    virtual int getTask(const std::wstring& id, std::shared_ptr<st_AsyncTransTaskNode>& task) = 0;
    // Running items stop at their next chunk and keep their partial content (command 203).
    virtual int pauseTask(const std::wstring& id) = 0;
    // A paused or failed task waits again; its failed items are tried again. For a group,
    // the results of finished items that an earlier process never confirmed are told again.
    virtual int resumeTask(const std::wstring& id) = 0;
    // Forgets the task; running items stop at their next chunk and leave no partial content.
    // Returns without waiting for them.
    virtual int deleteTask(const std::wstring& id) = 0;
    virtual int pauseAllTasks(int directionMask) = 0;
    virtual int resumeAllTasks(int directionMask) = 0;
    virtual int deleteAllTasks(int directionMask) = 0;
    // Completed uploads and downloads, newest first.
    virtual int getCompleteList(CompleteList& tasks, const PageParam& page) = 0;
    virtual int getCompleteTask(const std::wstring& id,
                                std::shared_ptr<st_AsyncTransCompleteNode>& task) = 0;
    virtual int addCompleteTask(const std::shared_ptr<st_AsyncTransCompleteNode>& task) = 0;
    virtual int deleteCompleteTask(const std::wstring& id) = 0;
    virtual int clearCompleteTasks() = 0;
    // The number of failed items of the task.
    virtual int getErrorCount(const std::wstring& id) = 0;
    // page.limit -1 means all.
    virtual int getErrorList(const std::wstring& id, ErrorList& errors, const PageParam& page) = 0;
    // Drops a failed item (path as getErrorList gives it; for a group also a waiting one).
    virtual int removeErrorNode(const std::wstring& id, const std::wstring& path) = 0;
    // The receiver has stored the results of these finished items of the group (the
    // itemId of their records): they leave it. Ids of other items are skipped.
    virtual int confirmGroupResults(const std::wstring& group,
                                    const std::list<int64_t>& itemIds) = 0;
};
