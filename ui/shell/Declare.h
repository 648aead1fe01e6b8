#pragma once
// The declaration the cloud may ask a user to accept after signing in. The caller holds
// only this interface: the window deletes itself when it ends. Interface thread only.
#include "platform/win32/Window.h"

class UserContext;

namespace Orvane {

class Declare {
public:
    // Shows the declaration modally. True when the user accepted it and the service signed
    // it; otherwise the user has been logged out (LoginMgr::logout) and the run ends.
    virtual bool show() = 0;

protected:
    virtual ~Declare() = default;
};

// A new declaration window owned by parent (may be null); null when it cannot be made.
Declare* createDeclareFrame(HWND parent, UserContext* context);

}  // namespace Orvane
