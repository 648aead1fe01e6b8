/*
 * Checks signing in, staying signed in and what the signed-in user can ask, all against a cloud
 * folder on disk. The LoginTest cases start with nobody signed in and go through UserInfoMgr,
 * which answers 0 or one of its codes; UserInfoTest starts with alice signed in. Account state
 * such as locks, a forced password change or a declaration is set straight in the store, as an
 * administrator would. Releasing the UserContextMgr instance plays a restart of the program, after
 * which every context and manager has to be fetched anew.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "foundation/PathUtil.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/WorkModeMgr.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/win32/DriveTable.h"
#include "testing/TestEnvironment.h"

namespace tomrel::testing {
namespace {

using LoginTest = CloudFolderFixture;

// One sign-in attempt with the code login must return; the label names the case when it fails.
struct LoginCase {
    const char* label;
    const wchar_t* name;
    const wchar_t* password;
    int expected;
};

TEST_F(LoginTest, AnswersTheCodesCallersTest) {
    const LoginCase cases[] = {
        {"right password", kUserLoginWide, kUserPasswordWide, 0},
        {"login name in other case", L"ALICE", kUserPasswordWide, 0},
        {"wrong password", kUserLoginWide, L"wrong", UserInfoMgr::kWrongCredentials},
        {"unknown name answers like a wrong password", L"mallory", kUserPasswordWide,
         UserInfoMgr::kWrongCredentials},
        {"empty password", kUserLoginWide, L"", UserInfoMgr::kWrongCredentials},
    };
    UserInfoMgr* users = rootContext()->getUserInfoMgr();
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected, users->login(c.name, c.password));
        // Signs out after every attempt, so that no case starts from the session of the one
        // before.
        users->logout();
    }
}

TEST_F(LoginTest, SignedInOnlyAfterSuccess) {
    UserContextMgr* mgr = UserContextMgr::getInstance();
    UserInfoMgr* users = rootContext()->getUserInfoMgr();
    EXPECT_EQ(nullptr, mgr->getDefaultUserContext());
    // -1 is the user id while nobody is signed in.
    EXPECT_EQ(-1, users->getUserId());
    ASSERT_NE(0, users->login(kUserLoginWide, L"wrong"));
    EXPECT_EQ(nullptr, mgr->getDefaultUserContext());

    ASSERT_EQ(0, users->login(kUserLoginWide, kUserPasswordWide));
    EXPECT_EQ(rootContext(), mgr->getDefaultUserContext());
    EXPECT_EQ(account().id, users->getUserId());
    // The root context takes on the account's id with the sign-in, so it should not be kept from
    // before.
    EXPECT_EQ(account().id, rootContext()->getId());
    EXPECT_EQ(WorkModeMgr::kOnline, rootContext()->getWorkmodeMgr()->getWorkMode());

    ASSERT_EQ(0, users->logout());
    EXPECT_EQ(nullptr, mgr->getDefaultUserContext());
}

TEST_F(LoginTest, LocksAfterRepeatedFailuresEvenForTheRightPassword) {
    UserInfoMgr* users = rootContext()->getUserInfoMgr();
    int maxFailures = rootContext()->getConfigureMgr()->getConfigure().maxLoginFailures;
    // Counting from 1 makes one guess fewer than the limit. With a limit of 5, four guesses answer
    // wrong credentials and the fifth, which reaches the limit, already answers locked.
    for (int i = 1; i < maxFailures; ++i) {
        EXPECT_EQ(UserInfoMgr::kWrongCredentials, users->login(kUserLoginWide, L"guess"));
    }
    EXPECT_EQ(UserInfoMgr::kAccountLocked, users->login(kUserLoginWide, L"guess"));
    EXPECT_EQ(UserInfoMgr::kAccountLocked, users->login(kUserLoginWide, kUserPasswordWide));

    // The administrator's unlock clears the count.
    ASSERT_EQ(0, openStore()->setLocked(kUserLogin, false));
    EXPECT_EQ(0, users->login(kUserLoginWide, kUserPasswordWide));
}

// A clock the test moves by hand, in milliseconds. It sits outside the test because setClock is
// given the address of a plain function, which cannot capture a local variable.
std::atomic<int64_t> fakeNow{1'700'000'000'000};
int64_t fakeClock() { return fakeNow.load(); }

TEST_F(LoginTest, LockOutEndsAfterItsTime) {
    // Set before the first guess, so the failures and the lock are timed by the fake clock.
    cloud::CloudStore::setClock(&fakeClock);
    UserInfoMgr* users = rootContext()->getUserInfoMgr();
    Configure config = rootContext()->getConfigureMgr()->getConfigure();
    for (int i = 0; i < config.maxLoginFailures; ++i) {
        users->login(kUserLoginWide, L"guess");
    }
    ASSERT_EQ(UserInfoMgr::kAccountLocked, users->login(kUserLoginWide, kUserPasswordWide));
    // Stops one millisecond short of the end, and the step of 2 below goes one past it: with 60
    // lock seconds these are 59999 and 60001. The refused attempts on the way must not start the
    // time again, or the last login would fail. The cast keeps the product out of int range
    // trouble.
    fakeNow += int64_t(config.lockSeconds) * 1000 - 1;
    EXPECT_EQ(UserInfoMgr::kAccountLocked, users->login(kUserLoginWide, kUserPasswordWide));
    fakeNow += 2;
    EXPECT_EQ(0, users->login(kUserLoginWide, kUserPasswordWide));
    LastLoginInfo last;
    users->logout();
    // The clock has not moved since the previous login, so the last login reported after this one
    // carries exactly the present fake time.
    ASSERT_EQ(0, users->login(kUserLoginWide, kUserPasswordWide));
    ASSERT_EQ(0, users->getLastLoginInfo(last));
    EXPECT_EQ(fakeNow.load(), last.loginTime);
    // The clock is set for the whole CloudStore class, so the real one is put back for the tests
    // that follow.
    cloud::CloudStore::setClock(nullptr);
}

TEST_F(LoginTest, SuccessStartsTheFailureCountAgain) {
    UserInfoMgr* users = rootContext()->getUserInfoMgr();
    int maxFailures = rootContext()->getConfigureMgr()->getConfigure().maxLoginFailures;
    // Each round stays one failure below the limit. If a success did not clear the count, the
    // first guess of the second round would be the one that locks: with a limit of 5, four
    // failures and then the fifth.
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i < maxFailures; ++i) {
            ASSERT_EQ(UserInfoMgr::kWrongCredentials, users->login(kUserLoginWide, L"guess"));
        }
        ASSERT_EQ(0, users->login(kUserLoginWide, kUserPasswordWide));
        users->logout();
    }
}

TEST_F(LoginTest, LockedByTheAdministrator) {
    // No attempt has failed here, yet the answer is the same code as after too many guesses.
    ASSERT_EQ(0, openStore()->setLocked(kUserLogin, true));
    EXPECT_EQ(UserInfoMgr::kAccountLocked,
              rootContext()->getUserInfoMgr()->login(kUserLoginWide, kUserPasswordWide));
}

TEST_F(LoginTest, MustChangePasswordUntilChanged) {
    ASSERT_EQ(0, openStore()->setMustChange(kUserLogin, true));
    UserInfoMgr* users = rootContext()->getUserInfoMgr();
    // The password is right, but the code is not 0 and nobody becomes signed in until a new one is
    // chosen.
    EXPECT_EQ(UserInfoMgr::kMustChangePassword, users->login(kUserLoginWide, kUserPasswordWide));
    EXPECT_EQ(nullptr, UserContextMgr::getInstance()->getDefaultUserContext());

    // The old password is checked even here, and a failed change leaves it valid for the next
    // call. Both changes work without a session, following the refused login above.
    EXPECT_NE(0, users->changePassword(L"wrong", L"new secret"));
    ASSERT_EQ(0, users->changePassword(kUserPasswordWide, L"new secret"));
    EXPECT_EQ(UserInfoMgr::kWrongCredentials, users->login(kUserLoginWide, kUserPasswordWide));
    EXPECT_EQ(0, users->login(kUserLoginWide, L"new secret"));
}

TEST_F(LoginTest, NoConnectionWhenTheCloudFolderIsMissing) {
    std::string missing = cloudDir() + "/gone";
    // The fixture's folder is replaced after setup, so login has to look at the variable when it
    // is called. The failure also turns the work mode to offline.
    orvane::testing::setEnv("ORVANE_CLOUD_DIR", missing.c_str());
    UserInfoMgr* users = rootContext()->getUserInfoMgr();
    EXPECT_EQ(UserInfoMgr::kNoConnection, users->login(kUserLoginWide, kUserPasswordWide));
    EXPECT_EQ(WorkModeMgr::kOffline, rootContext()->getWorkmodeMgr()->getWorkMode());
}

TEST_F(LoginTest, NoConnectionWhenTheDatabaseCannotBeOpened) {
    orvane::testing::TempDir broken("broken-cloud");
    // A directory in the place of cloud.db lets the folder exist while SQLite cannot open the
    // file, which has a code of its own, apart from the missing folder.
    std::filesystem::create_directory(broken.file("cloud.db"));
    orvane::testing::setEnv("ORVANE_CLOUD_DIR", broken.path().c_str());
    EXPECT_EQ(UserInfoMgr::kConnectionFailed,
              rootContext()->getUserInfoMgr()->login(kUserLoginWide, kUserPasswordWide));
}

TEST_F(LoginTest, AutoLoginWithWhatTheLastLoginKept) {
    // Before the first login there is no kept token, so the automatic one must fail.
    EXPECT_NE(0, rootContext()->getUserInfoMgr()->autoLogin());
    ASSERT_EQ(0, rootContext()->getUserInfoMgr()->login(kUserLoginWide, kUserPasswordWide));

    // A new start of the program.
    UserContextMgr::releaseInstance();
    // The old manager went with the instance, so it is fetched again from a new root.
    UserInfoMgr* users = rootContext()->getUserInfoMgr();
    ASSERT_EQ(0, users->autoLogin());
    EXPECT_EQ(account().id, users->getUserId());
    EXPECT_EQ(L"alice", users->getUserName());

    // Signing out forgets the token on both sides.
    ASSERT_EQ(0, users->logout());
    UserContextMgr::releaseInstance();
    EXPECT_NE(0, rootContext()->getUserInfoMgr()->autoLogin());
}

TEST_F(LoginTest, TheTokenFileFollowsNoPlantedLink) {
    std::string folder;
    // The data folder is named by a Windows path; toHostPath gives the path the filesystem calls
    // below can use.
    ASSERT_EQ(0, win32::toHostPath(getLocalAppDataPath() + L"\\Orvane_Desk", folder));
    std::filesystem::create_directories(folder);
    const std::string outside = orvane::testing::sandboxDir() + "/outside.txt";
    orvane::testing::writeFile(outside, "kept");
    // The link takes the temporary name, ending in this process's id, under which the token is
    // first written. Were it followed, outside.txt would lose the word kept.
    std::filesystem::create_symlink(outside,
                                    folder + "/autologin.token.tmp." + std::to_string(::getpid()));

    ASSERT_EQ(0, rootContext()->getUserInfoMgr()->login(kUserLoginWide, kUserPasswordWide));
    EXPECT_EQ("kept", orvane::testing::readFile(outside));
    EXPECT_FALSE(std::filesystem::is_symlink(folder + "/autologin.token"));
    EXPECT_FALSE(orvane::testing::readFile(folder + "/autologin.token").empty());
    // Only the permission bits are compared: the owner may do everything, group and others
    // nothing.
    EXPECT_EQ(std::filesystem::perms::owner_all,
              std::filesystem::status(folder).permissions() & std::filesystem::perms::all)
        << "the data folder is the user's alone";
    rootContext()->getUserInfoMgr()->logout();
    UserContextMgr::releaseInstance();
}

TEST_F(LoginTest, NoSecretIsKeptInClear) {
    ASSERT_EQ(0, rootContext()->getUserInfoMgr()->login(kUserLoginWide, kUserPasswordWide));
    std::string token;
    // Finds the token file by name anywhere in the sandbox, so the test does not depend on where
    // the data folder lies.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(orvane::testing::sandboxDir())) {
        if (entry.is_regular_file() && entry.path().filename() == "autologin.token") {
            token = orvane::testing::readFile(entry.path().string());
            EXPECT_EQ(std::filesystem::perms::none,
                      entry.status().permissions() &
                          (std::filesystem::perms::group_all | std::filesystem::perms::others_all));
        }
    }
    // Shows that the loop met a token file with content; the searches below need a real token to
    // look for.
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(std::string::npos, token.find(kUserPassword));
    auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    EXPECT_EQ(std::filesystem::perms::none,
              std::filesystem::status(cloudDir() + "/cloud.db").permissions() & others);
    // SQLite may keep recent writes in the write-ahead log before they reach the main file, so
    // both are searched. The log may be absent, in which case it is skipped.
    for (const char* file : {"cloud.db", "cloud.db-wal"}) {
        std::string path = cloudDir() + "/" + file;
        if (!orvane::testing::fileExists(path)) {
            continue;
        }
        std::string content = orvane::testing::readFile(path);
        EXPECT_EQ(std::string::npos, content.find(kUserPassword)) << file;
        EXPECT_EQ(std::string::npos, content.find(token)) << file;
    }
}

using UserInfoTest = CloudFixture;

TEST_F(UserInfoTest, SignedInUsersFacts) {
    UserInfoMgr* users = ctx()->getUserInfoMgr();
    LoginUserInfo info;
    ASSERT_EQ(0, users->getUserInfo(info));
    EXPECT_EQ(account().id, info.userId);
    EXPECT_EQ("alice", info.loginName);
    EXPECT_EQ("Alice Example", info.displayName);
    std::wstring name;
    EXPECT_EQ(0, users->getUserName(name));
    EXPECT_EQ(L"alice", name);
    EXPECT_FALSE(users->getDeviceName().empty());
}

TEST_F(UserInfoTest, LastLoginIsTheOneBeforeTheCurrent) {
    UserInfoMgr* users = ctx()->getUserInfoMgr();
    LastLoginInfo first;
    // With no earlier login the call still succeeds and reports the time 0.
    ASSERT_EQ(0, users->getLastLoginInfo(first));
    EXPECT_EQ(0, first.loginTime);

    users->logout();
    // The fixture's own login now becomes the previous one, which is what the second query
    // reports.
    ASSERT_EQ(0, users->login(kUserLoginWide, kUserPasswordWide));
    LastLoginInfo second;
    ASSERT_EQ(0, users->getLastLoginInfo(second));
    EXPECT_GT(second.loginTime, 0);
    EXPECT_EQ("pc", second.clientType);
    EXPECT_EQ("127.0.0.1", second.ipAddress);
}

TEST_F(UserInfoTest, DeclarationMustBeSignedOnce) {
    UserInfoMgr* users = ctx()->getUserInfoMgr();
    // Without a declaration in the settings the query succeeds and asks for no signature.
    DeclarationInfo none;
    ASSERT_EQ(0, users->getDeclarationInfo(none));
    EXPECT_EQ(0, none.mustSign);

    auto store = openStore();
    ASSERT_EQ(0, store->setSetting("declaration.id", "privacy-2"));
    ASSERT_EQ(0, store->setSetting("declaration.content", "We keep your files."));
    DeclarationInfo pending;
    ASSERT_EQ(0, users->getDeclarationInfo(pending));
    EXPECT_NE(0, pending.mustSign);
    EXPECT_EQ("privacy-2", pending.declarationId);
    EXPECT_EQ("We keep your files.", pending.content);

    // Signing goes by the id that was read, so the answer belongs to the text the user was shown.
    ASSERT_EQ(0, users->signDeclaration(pending.declarationId));
    DeclarationInfo signedInfo;
    ASSERT_EQ(0, users->getDeclarationInfo(signedInfo));
    EXPECT_EQ(0, signedInfo.mustSign);
}

TEST_F(UserInfoTest, ChildContextAnswersForItsSpaceOwner) {
    UserContext* team = UserContextMgr::getInstance()->createUserContext(
        ctx(), 777, UserContextType_TeamSpace, L"Team");
    ASSERT_NE(nullptr, team);
    // The child gives its own space id as the user id, while the name is still that of the
    // signed-in user. Paths made by each context carry that context's id as owner.
    EXPECT_EQ(777, team->getUserInfoMgr()->getUserId());
    EXPECT_EQ(L"alice", team->getUserInfoMgr()->getUserName());
    EXPECT_EQ(777, team->getPathMgr()->makePath().ownerId);
    EXPECT_EQ(account().id, ctx()->getPathMgr()->makePath().ownerId);
}

}  // namespace
}  // namespace tomrel::testing
