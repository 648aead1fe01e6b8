#pragma once
// Stand-in of the backup panel's manager, with the operations the main window calls, until
// the panel's own subsystem replaces it. Its construction takes the process's backup
// engine (VaultineMgr::getInstance), which starts the engine's main loop; its deletion
// releases the engine. Created once per process by getInstance (later calls ignore their
// arguments) and deleted by the main window after stopBackup. Interface thread only.
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class FullBackUpMgr {
public:
    static FullBackUpMgr* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    virtual ~FullBackUpMgr();

    virtual void init() = 0;
    virtual void showErrorNotice() = 0;
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    // Re-reads the engine's state (command 242).
    virtual void refresh() = 0;
    virtual void stopBackup() = 0;
};

}  // namespace Orvane
