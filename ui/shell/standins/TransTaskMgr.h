#pragma once
// Stand-in of the transfers page manager, with the operations the main window calls, until
// the page's own subsystem replaces it. Created once per process by getInstance (later
// calls ignore their arguments) and deleted by the main window. Interface thread only.
#include <cstdint>
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class TransTaskMgr {
public:
    static TransTaskMgr* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    virtual ~TransTaskMgr();

    virtual void init() = 0;
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    virtual void updateStatus(const std::wstring& taskId, int status) = 0;
    virtual void updateProgress(const std::wstring& taskId, int64_t transferred, int64_t total) = 0;
    virtual void updateSpeed(int64_t upload, int64_t download) = 0;
    virtual void updateSize(const std::wstring& taskId, int64_t size) = 0;
    virtual void addTaskCount(int64_t count) = 0;
    // The transfer error dialog (WM_USER+102 of the main window).
    virtual void showErrorDialog(LPARAM lParam, WPARAM wParam) = 0;
};

}  // namespace Orvane
