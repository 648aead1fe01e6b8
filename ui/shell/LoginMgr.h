#pragma once
// The sign-in of a run of the program: the start-up decision (silent, with the stored
// credentials, or through the login window), and the three ways a run ends: exit, log out,
// and a restart that signs in again. One instance per process (the login window).
// Interface thread only.
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class LoginMgr {
public:
    // The first call makes the instance; the main window's handle is not needed.
    static LoginMgr* getInstance(HWND mainWindow);
    virtual ~LoginMgr() = default;

    // True once the user is signed in (and has accepted a declaration the cloud asks for).
    // The paint manager is not used.
    virtual bool login(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) = 0;
    // Ends the run without a restart ([USERINFO] "IsLogOut" 0).
    virtual void exit() = 0;
    // Ends the session and the run; the restart shows the login window ("IsLogOut" 1).
    virtual void logout() = 0;
    // The login window; null before it was made, stale after it closed (test with IsWindow).
    virtual HWND getHWND() = 0;
};

}  // namespace Orvane
