#pragma once
// The client upgrade offered at start-up: one per process. show checks the offer again and
// shows the upgrade notice when a newer client is offered. Interface thread only.
#include "platform/win32/Types.h"

class UserContext;

namespace Orvane {

class UpgradeMgr {
public:
    // Made on the first call (which asks the server for the offer); later calls ignore
    // their arguments.
    static UpgradeMgr* getInstance(UserContext* context, HWND mainWindow);
    virtual ~UpgradeMgr() = default;
    virtual void show() = 0;
};

}  // namespace Orvane
