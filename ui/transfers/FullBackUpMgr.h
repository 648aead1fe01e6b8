#pragma once
// The backup page of the main window: whether a whole-machine backup task exists, its
// state on a progress ring, the amounts, times and failures, and the clicks that start,
// change, pause, resume, restart or close the task. One per process: getInstance creates it
// with the context and the main window's paint manager (later calls ignore their
// arguments); the main window deletes it after stopBackup, once the local service has
// stopped, since the deletion releases the backup engine. Interface thread only.
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class FullBackUpMgr {
public:
    static FullBackUpMgr* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    virtual ~FullBackUpMgr();

    // Shows the no-task page or the task page by the engine's state.
    virtual void init() = 0;
    // A failure of the engine (a code of setBackupTask) in the main window's notice strip.
    virtual void showErrorNotice(int errorCode) = 0;
    // key: the control name without "fullBackup_", "_" and the notification type; unknown
    // keys are ignored (0).
    virtual int executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    // Re-reads the engine's state (command 242).
    virtual void refresh() = 0;
    virtual void setFailedCount(int count) = 0;
    // Stops the engine's threads and waits for them; the engine's result.
    virtual int stopBackup() = 0;
};

}  // namespace Orvane
