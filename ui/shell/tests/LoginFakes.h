#pragma once
// Fakes for the login, declaration, toast and about tests: a user manager whose answers
// are scripted and whose calls are noted (login runs on the login thread, so it is
// guarded), a REST client that signs and describes the declaration, and a context holding
// both. Plus a private copy of the install folder as the current directory, so the key
// store's files stay in this test's own folder.
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/duilib/UIManager.h"
#include "platform/tomrel/NetworkMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/tests/NullUserContext.h"
#include "platform/wirenta/RestClient.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Locale.h"
#include "testing/InstallFolder.h"
#include "testing/TestEnvironment.h"

namespace Orvane::testing {

class ScriptedUsers : public UserInfoMgr {
public:
    int autoLoginResult = -1;
    int storedLoginResult = -1;  // the answer of login() outside the window's thread
    int windowLoginResult = 0;
    int64_t userId = 42;
    DeclarationInfo declaration;
    LastLoginInfo lastLogin;
    // While set, a window login waits until release() is called.
    bool holdWindowLogin = false;

    int login(const std::wstring& name, const std::wstring& password) override {
        std::unique_lock<std::mutex> lock(mutex_);
        calls_.push_back("login " + narrow(name) + "/" + narrow(password));
        bool onWindowThread = std::this_thread::get_id() != interfaceThread_;
        if (!onWindowThread) return storedLoginResult;
        released_.wait(lock, [this] { return !holdWindowLogin; });
        return windowLoginResult;
    }
    int autoLogin() override { return note("autoLogin"), autoLoginResult; }
    int logout() override { return note("logout"), 0; }
    int changePassword(const std::wstring&, const std::wstring&) override { return -1; }
    int64_t getUserId() override { return userId; }
    int getUserInfo(LoginUserInfo&) override { return -1; }
    std::wstring getUserName() override { return L"ada"; }
    int getUserName(std::wstring& name) override { return name = L"ada", 0; }
    std::wstring getDeviceName() override { return L"desk"; }
    int getLastLoginInfo(LastLoginInfo& info) override { return info = lastLogin, 0; }
    int getDeclarationInfo(DeclarationInfo& info) override {
        note("getDeclarationInfo");
        info = declaration;
        return 0;
    }
    int signDeclaration(const std::string&) override { return -1; }

    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            holdWindowLogin = false;
        }
        released_.notify_all();
    }
    std::vector<std::string> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    int count(const std::string& call) {
        int n = 0;
        for (const std::string& c : calls()) n += c == call ? 1 : 0;
        return n;
    }

private:
    static std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
    void note(const std::string& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }

    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<std::string> calls_;
    std::thread::id interfaceThread_ = std::this_thread::get_id();
};

class ScriptedRest : public RestClient, public NetworkMgr {
public:
    int signResult = 0;
    std::string content = "We keep your files safe.";
    std::vector<std::string> signedIds;
    int declarationCalls = 0;

    bool reachable = true;

    RestClient* acquireRestClient(int* result) override {
        if (reachable) return this;
        if (result != nullptr) *result = kRestNoConnection;
        return nullptr;
    }
    void releaseRestClient(RestClient*) override { ++released; }
    int released = 0;

    int getUpdateInfo(UpdateInfo&) override { return kRestNoConnection; }
    int downloadClient(const std::string&, const std::string&) override { return kRestNoConnection; }
    int getDeclaration(const std::string& clientType, DeclarationInfo& info) override {
        ++declarationCalls;
        if (clientType != "pc") return kRestBadArgument;
        info.content = content;
        return 0;
    }
    int signDeclaration(const std::string& id, std::string) override {
        signedIds.push_back(id);
        return signResult;
    }
    int setSyncStatus(int64_t, int64_t, int32_t, bool) override { return kRestNoConnection; }
};

class LoginContext : public tomrel::testing::NullUserContext {
public:
    ScriptedUsers users;
    ScriptedRest rest;
    UserInfoMgr* getUserInfoMgr() override { return &users; }
    NetworkMgr* getNetworkMgr() override { return &rest; }
};

// A copy of the build's install folder as install folder, current directory and the kit's
// instance path, with the English interface.
class PrivateInstall {
public:
    PrivateInstall() : copy_("install") {
        std::filesystem::copy(orvane::testing::InstallFolder::mirroredFolder(), copy_.path(),
                              std::filesystem::copy_options::recursive);
        install_ = std::make_unique<orvane::testing::InstallFolder>(copy_.path());
        win32::setUserDefaultUILanguage(2057);
        DuiLib::CPaintManagerUI::SetInstancePath(install_->windowsPath().c_str());
        SetCurrentDirectoryW(install_->windowsPath().c_str());
    }
    ~PrivateInstall() { win32::resetCurrentDirectory(); }

    std::string hostFile(const std::string& relative) const { return copy_.file(relative); }

private:
    orvane::testing::TempDir copy_;
    std::unique_ptr<orvane::testing::InstallFolder> install_;
};

}  // namespace Orvane::testing
