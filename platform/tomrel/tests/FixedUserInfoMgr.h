/*
 * Gives code that needs a UserInfoMgr one constant user without a cloud or an account: calls that
 * would sign in or out, change the password, or ask for login history or declarations fail with
 * -1, and the rest answer from literals.
 */
#pragma once
// A signed-in user who cannot sign in again: user 5, "ada" ("Ada" to show) on device "desk".
#include <string>

#include "platform/tomrel/UserInfoMgr.h"

namespace tomrel::testing {

class FixedUserInfoMgr : public UserInfoMgr {
public:
    int login(const std::wstring&, const std::wstring&) override { return -1; }
    int autoLogin() override { return -1; }
    int logout() override { return -1; }
    int changePassword(const std::wstring&, const std::wstring&) override { return -1; }
    int64_t getUserId() override { return 5; }
    // Sets only these two fields; the others stay as the caller left them.
    int getUserInfo(LoginUserInfo& info) override {
        info.userId = 5;
        info.displayName = "Ada";
        return 0;
    }
    std::wstring getUserName() override { return L"ada"; }
    // The comma operator assigns the name first, then returns 0 for success.
    int getUserName(std::wstring& name) override { return name = L"ada", 0; }
    std::wstring getDeviceName() override { return L"desk"; }
    int getLastLoginInfo(LastLoginInfo&) override { return -1; }
    int getDeclarationInfo(DeclarationInfo&) override { return -1; }
    int signDeclaration(const std::string&) override { return -1; }
};

}  // namespace tomrel::testing
