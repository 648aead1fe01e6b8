/*
 * Signs the user in without a window and ends the run through posted messages. LoginMgrImpl::login
 * keeps the context and hands it to signInSilently, which tries the kept token, then two lines of
 * the stream, and on success has rememberUser write the settings of the new session. exit and
 * logout share endRun; they differ in the IsLogOut value and in logout also closing the user's
 * session.
 */
#include "ui/shell/standins/LoginMgr.h"

#include <iostream>
#include <string>

#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/UserConfig.h"
#include "foundation/RegistryValues.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/win32/Unicode.h"

namespace Orvane {
namespace {

// The setting is written before anything is posted, so it is in place when the message loop gets
// to WM_CLOSE.
void endRun(HWND window, int isLogOut) {
    setUserConfigInt(L"USERINFO", L"IsLogOut", isLogOut);
    PostMessageW(window, WM_CLOSE, 0, 0);
    PostQuitMessage(0);
}

class LoginMgrImpl : public LoginMgr {
public:
    explicit LoginMgrImpl(HWND window) : window_(window) {}

    bool login(UserContext* ctx, DuiLib::CPaintManagerUI*) override {
        ctx_ = ctx;
        return signInSilently(ctx, std::cin);
    }
    void exit() override { endRun(window_, 0); }
    void logout() override {
        // Without an earlier login there is no session to close, but the run still ends with
        // IsLogOut 1.
        if (ctx_ != nullptr) ctx_->getUserInfoMgr()->logout();
        endRun(window_, 1);
    }

private:
    HWND window_;
    UserContext* ctx_ = nullptr;
};

// The id of the signed-in user becomes the setting "UserID", which names the per-user
// settings folder; the folder is made, and a new session starts with IsLogOut 0 so that
// its end restarts nothing unless asked again.
void rememberUser(UserContext* ctx) {
    int64_t user = ctx->getUserInfoMgr()->getUserId();
    if (user <= 0) return;
    writeRegNumber(SettingKey, L"UserID", static_cast<DWORD>(user));
    // The path is asked for after UserID is written, because that value names the folder.
    std::wstring config = getUserConfigPath();
    size_t slash = config.find_last_of(L'\\');
    if (slash != std::wstring::npos) createDirectories(config.substr(0, slash));
    setUserConfigInt(L"USERINFO", L"IsLogOut", 0);
}

}  // namespace

LoginMgr* LoginMgr::getInstance(HWND mainWindow) {
    // Built on the first call, so the window of that call is kept and later arguments have no
    // effect.
    static LoginMgrImpl instance(mainWindow);
    return &instance;
}

bool signInSilently(UserContext* ctx, std::istream& credentials) {
    if (ctx == nullptr) return false;
    UserInfoMgr* users = ctx->getUserInfoMgr();
    int result = users->autoLogin();
    if (result != 0) {
        std::string name;
        std::string password;
        if (std::getline(credentials, name) && std::getline(credentials, password) && !name.empty()) {
            // If a line is missing or the name is empty, result keeps autoLogin's code, which is
            // then logged.
            result = users->login(win32::fromUtf8(name), win32::fromUtf8(password));
        }
        password.assign(password.size(), '\0');
    }
    CLogAssist::WriteLog(__FUNCTION__, __LINE__, "Login", result == 0 ? LOG_EVENT : LOG_ERROR, result,
                         "silent sign-in %s", result == 0 ? "succeeded" : "failed");
    if (result != 0) return false;
    rememberUser(ctx);
    return true;
}

}  // namespace Orvane
