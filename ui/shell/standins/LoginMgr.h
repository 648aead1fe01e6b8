#pragma once
// Stand-in of the login until the login window is built: it signs in without a window.
// First with the token the last successful sign-in kept (UserInfoMgr::autoLogin); failing
// that with a user name and a password read as two lines from standard input (what the run
// script hands over on first use). Nothing is echoed or logged of the password.
// Interface thread only.
#include <istream>

#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class LoginMgr {
public:
    static LoginMgr* getInstance(HWND mainWindow);
    virtual ~LoginMgr() = default;

    // True once the user is signed in.
    virtual bool login(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) = 0;
    // Ends the run without a restart ([USERINFO] "IsLogOut" 0).
    virtual void exit() = 0;
    // Ends the session and the run; the restart signs in anew ("IsLogOut" 1).
    virtual void logout() = 0;
};

// The sign-in itself, for any source of the two lines; true once signed in.
bool signInSilently(UserContext* ctx, std::istream& credentials);

}  // namespace Orvane
