#pragma once
// The transfer-task page of the main window: running and completed transfers, the task
// badge of the left navigation, the speeds, and the error list of a failed task. Created
// once per process by getInstance (later calls ignore their arguments) and deleted by the
// main window. Interface thread only; other threads hand their work to it.
#include <cstdint>
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class TransTaskMgr {
public:
    static TransTaskMgr* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    // The page when it exists, without creating it.
    static TransTaskMgr* existing();
    virtual ~TransTaskMgr();

    virtual void init() = 0;
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    virtual void updateStatus(const std::wstring& taskId, int status) = 0;
    virtual void updateProgress(const std::wstring& taskId, int64_t transferred, int64_t total) = 0;
    virtual void updateSpeed(int64_t upload, int64_t download) = 0;
    virtual void updateSize(const std::wstring& taskId, int64_t size) = 0;
    virtual void setTaskCount(int64_t count) = 0;
    virtual int64_t getTaskCount() = 0;
    virtual void addTaskCount(int64_t count) = 0;
    // The error list of a failed row (the main window's WM_USER+102): wParam is the clicked
    // status control; lParam is not used.
    virtual void showErrorDialog(LPARAM lParam, WPARAM wParam) = 0;

protected:
    // The instance getInstance and existing answer, set by the page's constructor.
    static void adopt(TransTaskMgr* page);
};

}  // namespace Orvane
