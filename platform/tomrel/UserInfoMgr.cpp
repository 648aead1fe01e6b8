/*
 * Signs the user in and out against the cloud store and answers questions about the current
 * session. Both login and autoLogin connect to the store, check the password or the kept token,
 * and finish in startSession, which records the login and switches the session and work mode over.
 * Managers of child contexts forward these state-changing calls to the root's manager, so one
 * mutex and one pending account serve them all. The getters read the shared session directly and
 * work from any context.
 */
#include "platform/tomrel/UserInfoMgr.h"

#include <unistd.h>

#include <mutex>

#include "foundation/StrUtil.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/WorkModeMgr.h"
#include "platform/tomrel/internal/ManagerEnv.h"
#include "platform/tomrel/internal/TokenFile.h"

namespace tomrel {
namespace {

// Client type and address written into the login record by startSession.
const char kClientType[] = "pc";
const char kLocalAddress[] = "127.0.0.1";
// Names of the cloud settings that getDeclarationInfo reads.
const char kDeclarationIdKey[] = "declaration.id";
const char kDeclarationTextKey[] = "declaration.content";

std::string hostName() {
    char name[256] = {};
    // The buffer is zeroed and one byte is held back, so a name cut at 255 characters still ends
    // in a null. A failed call or an empty name falls back to a fixed one.
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') {
        return "localhost";
    }
    return name;
}

// The cloud's answers as the login callers know them; an unknown name and a wrong password
// give the same code, so names cannot be probed.
int loginCode(int cloudResult) {
    switch (cloudResult) {
        case cloud::kOk:
            return 0;
        case cloud::kLocked:
            return UserInfoMgr::kAccountLocked;
        case cloud::kNoSuchRow:
        case cloud::kWrongPassword:
            return UserInfoMgr::kWrongCredentials;
        // Any other store result becomes the generic failure, so callers of login see only the
        // codes of UserInfoMgr.
        default:
            return -1;
    }
}

class UserInfoMgrImpl : public UserInfoMgr {
public:
    explicit UserInfoMgrImpl(const ManagerEnv& env) : env_(env) {}

    int login(const std::wstring& name, const std::wstring& password) override {
        // Forwarding matters because each manager has its own mutex_ and pendingAccount_; handled
        // here, a child's sign-in would not be serialized with the root's. The root's manager
        // passes the same test, so the call goes one step at most.
        if (!isRoot()) {
            return rootManager()->login(name, password);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        std::shared_ptr<cloud::CloudStore> store;
        int result = connect(store);
        if (result != 0) {
            return result;
        }
        // The failure limit and lock time are read afresh for each attempt, so a changed
        // configuration applies to the next one.
        Configure config = env_.root->getConfigureMgr()->getConfigure();
        cloud::AccountRecord account;
        result =
            loginCode(store->checkPassword(wideToUtf8(name), wideToUtf8(password),
                                           config.maxLoginFailures, config.lockSeconds, account));
        if (result != 0) {
            return result;
        }
        // The password was right, but no session starts and no token is issued. Only the account
        // id is remembered, which lets changePassword work while nobody is signed in.
        if (account.mustChange) {
            pendingAccount_ = account.id;
            return kMustChangePassword;
        }
        return startSession(*store, account, true);
    }

    int autoLogin() override {
        if (!isRoot()) {
            return rootManager()->autoLogin();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        std::string token = readTokenFile();
        // Checked before connecting, so a start without a kept token leaves the work mode
        // untouched.
        if (token.empty()) {
            return -1;
        }
        std::shared_ptr<cloud::CloudStore> store;
        int result = connect(store);
        if (result != 0) {
            return result;
        }
        cloud::AccountRecord account;
        result = store->redeemToken(token, account);
        if (result != cloud::kOk) {
            // Only a token the store does not know is thrown away. After a locked account or a
            // database error the file stays, and a later autoLogin can try it again.
            if (result == cloud::kNoSuchRow) {
                removeTokenFile();
            }
            return result == cloud::kLocked ? kAccountLocked : -1;
        }
        if (account.mustChange) {
            return kMustChangePassword;
        }
        // Passing false keeps the existing token file instead of issuing another token at every
        // start.
        return startSession(*store, account, false);
    }

    int logout() override {
        if (!isRoot()) {
            return rootManager()->logout();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // Read before the file is removed, since the store needs the token itself to revoke it.
        // With no store or no token the local sign-out still goes ahead and returns 0.
        std::string token = readTokenFile();
        std::shared_ptr<cloud::CloudStore> store = env_.session->cloud();
        if (store && !token.empty()) {
            store->revokeToken(token);
        }
        removeTokenFile();
        env_.session->signOut();
        return 0;
    }

    int changePassword(const std::wstring& oldPassword, const std::wstring& newPassword) override {
        if (!isRoot()) {
            return rootManager()->changePassword(oldPassword, newPassword);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        std::shared_ptr<cloud::CloudStore> store = env_.session->cloud();
        // A signed-in user takes precedence; otherwise the account that login left pending is
        // used. With neither, the id is -1 and the call is refused below.
        int64_t accountId = env_.session->signedIn() ? env_.session->userId() : pendingAccount_;
        if (!store || accountId < 0 || newPassword.empty()) {
            return kNotSignedIn;
        }
        cloud::AccountRecord account;
        // Fetched for its login name, because checkPassword looks accounts up by name while only
        // the id is known here.
        if (store->getAccount(accountId, account) != cloud::kOk) {
            return -1;
        }
        Configure config = env_.root->getConfigureMgr()->getConfigure();
        // The old password goes through the same check and limits as a login, so this call can
        // also return kAccountLocked.
        int result =
            loginCode(store->checkPassword(account.login, wideToUtf8(oldPassword),
                                           config.maxLoginFailures, config.lockSeconds, account));
        if (result != 0) {
            return result;
        }
        result = store->setPassword(accountId, wideToUtf8(newPassword));
        // On failure the pending account is kept and the change can be tried again. Success does
        // not start a session, so a user who came from kMustChangePassword still has to log in.
        if (result == cloud::kOk) {
            pendingAccount_ = -1;
        }
        return result == cloud::kOk ? 0 : -1;
    }

    int64_t getUserId() override { return spaceOwnerId(env_); }

    int getUserInfo(LoginUserInfo& info) override {
        if (!env_.session->signedIn()) {
            return kNotSignedIn;
        }
        // One local copy fills all the fields, so they describe the same account even if the
        // session changes meanwhile.
        cloud::AccountRecord account = env_.session->account();
        info.userId = account.id;
        info.loginName = account.login;
        info.displayName = account.displayName;
        info.email = account.email;
        info.department = account.department;
        return 0;
    }

    std::wstring getUserName() override {
        return env_.session->signedIn() ? utf8ToWide(env_.session->account().login)
                                        : std::wstring();
    }

    int getUserName(std::wstring& name) override {
        name = getUserName();
        return env_.session->signedIn() ? 0 : kNotSignedIn;
    }

    std::wstring getDeviceName() override { return utf8ToWide(hostName()); }

    int getLastLoginInfo(LastLoginInfo& info) override {
        std::shared_ptr<cloud::CloudStore> store = env_.session->cloud();
        if (!store || !env_.session->signedIn()) {
            return kNotSignedIn;
        }
        int result = store->previousLogin(env_.session->userId(), info.loginTime, info.clientType,
                                          info.ipAddress);
        // A first sign-in has no earlier one to report; the missing row counts as success, not as
        // an error.
        return result == cloud::kOk || result == cloud::kNoSuchRow ? 0 : -1;
    }

    int getDeclarationInfo(DeclarationInfo& info) override {
        std::shared_ptr<cloud::CloudStore> store = env_.session->cloud();
        if (!store || !env_.session->signedIn()) {
            return kNotSignedIn;
        }
        // Clears what the caller passed in, so the early return below does not hand back an old
        // declaration.
        info = DeclarationInfo();
        if (store->getSetting(kDeclarationIdKey, info.declarationId) != cloud::kOk ||
            info.declarationId.empty()) {
            return 0;  // the cloud asks for no declaration
        }
        store->getSetting(kDeclarationTextKey, info.content);
        bool isSigned = false;
        if (store->isDeclarationSigned(env_.session->userId(), info.declarationId, isSigned) !=
            cloud::kOk) {
            return -1;
        }
        // Set only from a successful lookup: an unsigned declaration gives 1, a signed one 0, and
        // a failed lookup returns -1 before reaching this.
        info.mustSign = isSigned ? 0 : 1;
        return 0;
    }

    int signDeclaration(const std::string& declarationId) override {
        std::shared_ptr<cloud::CloudStore> store = env_.session->cloud();
        if (!store || !env_.session->signedIn() || declarationId.empty()) {
            return kNotSignedIn;
        }
        return store->signDeclaration(env_.session->userId(), declarationId) == cloud::kOk ? 0 : -1;
    }

private:
    bool isRoot() const { return env_.context == env_.root; }
    UserInfoMgr* rootManager() const { return env_.root->getUserInfoMgr(); }

    // Opens the configured cloud folder for login and autoLogin, which call it with mutex_ held.
    // The store is set only for use after a 0 result.
    int connect(std::shared_ptr<cloud::CloudStore>& store) {
        Configure config = env_.root->getConfigureMgr()->getConfigure();
        int result = env_.session->connect(config.cloudFolder);
        store = env_.session->cloud();
        WorkModeMgr* workMode = env_.root->getWorkmodeMgr();
        if (result != 0 || !store) {
            // Failure switches to offline at once, while success changes nothing yet: the mode
            // goes online only when startSession completes.
            workMode->setWorkMode(WorkModeMgr::kOffline);
            // Only kCannotOpen means a database that would not open. Every other failure,
            // including a 0 result with no store, is reported as kNoConnection.
            return result == cloud::kCannotOpen ? kConnectionFailed : kNoConnection;
        }
        return 0;
    }

    // Common end of both sign-in paths, called with mutex_ held and an account already checked.
    int startSession(cloud::CloudStore& store, const cloud::AccountRecord& account,
                     bool keepToken) {
        std::string device = hostName();
        store.recordLogin(account.id, kClientType, kLocalAddress, device, cloud::CloudStore::now());
        if (keepToken) {
            std::string token;
            // A token that cannot be issued does not fail the login; the user is signed in, and
            // the token file is left as it was.
            if (store.issueToken(account.id, device, token) == cloud::kOk) {
                writeTokenFile(token);
            }
        }
        pendingAccount_ = -1;
        // The session takes the account before the mode turns online, so whoever sees the online
        // mode set here finds the user already signed in.
        env_.session->signIn(account);
        env_.root->getWorkmodeMgr()->setWorkMode(WorkModeMgr::kOnline);
        return 0;
    }

    ManagerEnv env_;
    // Serializes login, autoLogin, logout and changePassword and guards pendingAccount_. The
    // getters do not take it.
    std::mutex mutex_;
    // Account that passed the password check but must change its password first; -1 when there is
    // none. A started session or a successful change resets it.
    int64_t pendingAccount_ = -1;
};

}  // namespace

std::unique_ptr<UserInfoMgr> makeUserInfoMgr(const ManagerEnv& env) {
    return std::make_unique<UserInfoMgrImpl>(env);
}

}  // namespace tomrel
