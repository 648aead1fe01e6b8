#pragma once
// The login's decisions as plain functions: what the start-up does for the "IsLogOut" and
// "LoginType" the last run left, when the login window starts a login by itself, and what
// each login result shows and does. Thread-safe (no state).
#include <cstdint>
#include <string>

namespace Orvane {

// [USERINFO] values the login reads and writes.
enum IsLogOutValue : int { kEndedNormally = 0, kLoggedOut = 1, kEndedNormallyToo = 2, kSignInAgain = 3 };
constexpr int kLoginTypeSilent = 1;

enum class StartupLogin {
    Silent,             // UserInfoMgr::autoLogin
    StoredCredentials,  // UserInfoMgr::login with "UserName" and the decrypted "PassWord"
    NotLoggedIn,        // straight to the login window
};

// "IsLogOut" counts on its low 32 bits.
StartupLogin startupLogin(int64_t isLogOut, int loginType);
// The login window starts a login 500 ms after it shows when auto-login is selected and
// the last run did not log out.
bool startsLoginByItself(int64_t isLogOut, bool autoLoginSelected);

// What a result code of UserInfoMgr::login leads to in the login window.
struct LoginResultAction {
    enum After { Succeed, LogOut, ControlsBack, ClearPasswordAndControlsBack };
    bool notice = false;
    int iconKind = 0;  // NoticeParam::Kind
    bool modal = false;
    bool changePasswordButton = false;
    std::wstring titleKey;
    std::wstring textKey;
    After after = ControlsBack;
};
LoginResultAction loginResultAction(int code);

}  // namespace Orvane
