#pragma once
// Sign-in and the signed-in user's facts. One per context; the root context's manager signs
// in and out, a child context's answers for the same session (getUserId gives the child's
// space owner). Thread-safe. No password, key or token is ever logged.
#include <cstdint>
#include <string>

#include "foundation/UserRecords.h"
#include "platform/tomrel/TomrelRecords.h"

class UserInfoMgr {
public:
    // login results besides 0 and the generic failure -1.
    enum : int {
        kMustChangePassword = -1017,
        kAccountLocked = -1403,
        kNoConnection = -2006,      // the cloud folder is missing
        kConnectionFailed = -2007,  // the cloud database cannot be opened
        kWrongCredentials = -1401,
        kNotSignedIn = -1000,
    };

    virtual ~UserInfoMgr() = default;

    // 0 signed in; kMustChangePassword (signed in, the password must be changed first);
    // kAccountLocked; kNoConnection or kConnectionFailed; kWrongCredentials otherwise.
    virtual int login(const std::wstring& name, const std::wstring& password) = 0;
    // Signs in again with what the last successful login kept (a random token, stored
    // only as a hash in the cloud). 0 on success.
    virtual int autoLogin() = 0;
    // Ends the session and forgets the kept token. 0 on success.
    virtual int logout() = 0;
    // Sets a new password for the signed-in user (clears the must-change mark).
    virtual int changePassword(const std::wstring& oldPassword,
                               const std::wstring& newPassword) = 0;

    // The space owner: the signed-in user for the root context, the team space or sharing
    // user for a child; -1 when nobody is signed in.
    virtual int64_t getUserId() = 0;
    // 0 and the record (displayName is the UTF-8 display name) while signed in.
    virtual int getUserInfo(LoginUserInfo& info) = 0;
    // The signed-in user's login name; empty when nobody is signed in.
    virtual std::wstring getUserName() = 0;
    // Same, in the out form some callers use; 0 while signed in.
    virtual int getUserName(std::wstring& name) = 0;
    // The host's name as the cloud knows this device.
    virtual std::wstring getDeviceName() = 0;
    // The sign-in before the current one; loginTime 0 when there was none.
    virtual int getLastLoginInfo(LastLoginInfo& info) = 0;
    // mustSign set when the current declaration has not been accepted by the user.
    virtual int getDeclarationInfo(DeclarationInfo& info) = 0;
    // Records that the user accepted the declaration with this id.
    virtual int signDeclaration(const std::string& declarationId) = 0;
};
