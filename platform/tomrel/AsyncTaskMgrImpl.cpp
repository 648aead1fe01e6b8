// Placeholder until the transfer manager lands: every call fails plainly.
#include "platform/tomrel/AsyncTaskMgr.h"

#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

class AsyncTaskMgrImpl : public AsyncTaskMgr {
public:
    int init() override { return kTomrelNotAvailable; }
    int registerNotify(int, ITransmitNotify*) override { return kTomrelNotAvailable; }
    int addUploadTask(const std::wstring&, const PathRecord&, const PathRecord&, int) override {
        return kTomrelNotAvailable;
    }
    int addGroupUploads(const std::wstring&,
                        const std::list<std::shared_ptr<st_AsyncUploadTaskParam>>&) override {
        return kTomrelNotAvailable;
    }
    int startUploads(const std::list<std::shared_ptr<st_AsyncUploadTaskParamEx>>&, int,
                     int64_t) override {
        return kTomrelNotAvailable;
    }
    int startDownloads(const std::list<std::shared_ptr<st_AsyncDownloadTaskParamEx>>&, int,
                       int64_t) override {
        return kTomrelNotAvailable;
    }
    int initGroup(const std::wstring&, int64_t, int) override { return kTomrelNotAvailable; }
    int getGroupTaskCount(const std::wstring&, int) override { return kTomrelNotAvailable; }
    int deleteGroupTasks(const std::wstring&, const std::list<std::wstring>&) override {
        return kTomrelNotAvailable;
    }
    int getTaskCount(int) override { return kTomrelNotAvailable; }
    int getTaskList(int, TaskList&, const PageParam&) override { return kTomrelNotAvailable; }
    int getTask(const std::wstring&, std::shared_ptr<st_AsyncTransTaskNode>&) override {
        return kNoSuchTask;
    }
    int pauseTask(const std::wstring&) override { return kNoSuchTask; }
    int resumeTask(const std::wstring&) override { return kNoSuchTask; }
    int deleteTask(const std::wstring&) override { return kNoSuchTask; }
    int pauseAllTasks(int) override { return kTomrelNotAvailable; }
    int resumeAllTasks(int) override { return kTomrelNotAvailable; }
    int deleteAllTasks(int) override { return kTomrelNotAvailable; }
    int getCompleteList(CompleteList&, const PageParam&) override { return kTomrelNotAvailable; }
    int getCompleteTask(const std::wstring&, std::shared_ptr<st_AsyncTransCompleteNode>&) override {
        return kNoSuchTask;
    }
    int addCompleteTask(const std::shared_ptr<st_AsyncTransCompleteNode>&) override {
        return kTomrelNotAvailable;
    }
    int deleteCompleteTask(const std::wstring&) override { return kNoSuchTask; }
    int clearCompleteTasks() override { return kTomrelNotAvailable; }
    int getErrorCount(const std::wstring&) override { return 0; }
    int getErrorList(const std::wstring&, ErrorList&, const PageParam&) override {
        return kNoSuchTask;
    }
    int removeErrorNode(const std::wstring&, const std::wstring&) override { return kNoSuchTask; }
};

}  // namespace

std::unique_ptr<AsyncTaskMgr> makeAsyncTaskMgr(const ManagerEnv&) {
    return std::make_unique<AsyncTaskMgrImpl>();
}

}  // namespace tomrel
