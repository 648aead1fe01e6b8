#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "foundation/RegistryValues.h"
#include "foundation/UserConfig.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "testing/TestEnvironment.h"
#include "tools/cloudadmin/CloudAdmin.h"
#include "tools/cloudadmin/tests/AdminFixture.h"

namespace {

using cloudadmin::testing::Outcome;

class CloudAdminTest : public cloudadmin::testing::AdminFixture {
protected:
    int login(const std::wstring& name, const std::wstring& password) {
        UserContext* ctx = UserContextMgr::getInstance()->createUserContext(1);
        int result = ctx->getUserInfoMgr()->login(name, password);
        ctx->getUserInfoMgr()->logout();
        return result;
    }
};

TEST_F(CloudAdminTest, AccountRoundTrip) {
    Outcome created = admin({"create", "bob", "--display-name", "Bob B"}, "s3cret pass\n");
    ASSERT_EQ(cloudadmin::kExitOk, created.code) << created.err;
    EXPECT_NE(std::string::npos, created.out.find("created bob"));
    EXPECT_EQ(std::string::npos, created.out.find("s3cret"));
    EXPECT_EQ(0, login(L"bob", L"s3cret pass"));

    ASSERT_EQ(cloudadmin::kExitOk, admin({"lock", "bob"}).code);
    EXPECT_EQ(UserInfoMgr::kAccountLocked, login(L"bob", L"s3cret pass"));
    Outcome listed = admin({"list"});
    ASSERT_EQ(cloudadmin::kExitOk, listed.code);
    EXPECT_NE(std::string::npos, listed.out.find("\tbob\tBob B\tlocked\n"));

    ASSERT_EQ(cloudadmin::kExitOk, admin({"unlock", "bob"}).code);
    EXPECT_EQ(0, login(L"bob", L"s3cret pass"));
}

TEST_F(CloudAdminTest, MustChangeMarkReachesTheLogin) {
    ASSERT_EQ(cloudadmin::kExitOk, admin({"create", "carol", "--must-change"}, "pw1\r\n").code);
    EXPECT_EQ(UserInfoMgr::kMustChangePassword, login(L"carol", L"pw1"));
    EXPECT_NE(std::string::npos, admin({"list"}).out.find("carol\tactive,must-change"));
}

TEST_F(CloudAdminTest, SetPasswordClearsTheChangeMark) {
    ASSERT_EQ(cloudadmin::kExitOk, admin({"create", "gina", "--must-change"}, "first\n").code);
    ASSERT_EQ(cloudadmin::kExitOk, admin({"set-password", "gina"}, "second\n").code);
    EXPECT_EQ(UserInfoMgr::kWrongCredentials, login(L"gina", L"first"));
    EXPECT_EQ(0, login(L"gina", L"second"));
    EXPECT_EQ(cloudadmin::kExitFailure, admin({"set-password", "nobody"}, "x\n").code);
    EXPECT_EQ(cloudadmin::kExitFailure, admin({"set-password", "gina"}, "").code);
}

TEST_F(CloudAdminTest, DeclarationMustBeAcceptedAtTheNextSignIn) {
    ASSERT_EQ(cloudadmin::kExitOk, admin({"create", "hugo"}, "pw\n").code);
    ASSERT_EQ(cloudadmin::kExitOk, admin({"declare", "terms-3"}, "Line one.\nLine two.\n").code);
    UserContext* ctx = UserContextMgr::getInstance()->createUserContext(1);
    ASSERT_EQ(0, ctx->getUserInfoMgr()->login(L"hugo", L"pw"));
    DeclarationInfo info;
    ASSERT_EQ(0, ctx->getUserInfoMgr()->getDeclarationInfo(info));
    EXPECT_NE(0, info.mustSign);
    EXPECT_EQ("terms-3", info.declarationId);
    EXPECT_EQ("Line one.\nLine two.\n", info.content);

    ASSERT_EQ(cloudadmin::kExitOk, admin({"declare", ""}, "").code);
    DeclarationInfo none;
    ASSERT_EQ(0, ctx->getUserInfoMgr()->getDeclarationInfo(none));
    EXPECT_EQ(0, none.mustSign);
}

TEST_F(CloudAdminTest, SignInKeepsATokenForTheSilentLogin) {
    ASSERT_EQ(cloudadmin::kExitOk, admin({"create", "ida"}, "pw\n").code);
    Outcome wrong = admin({"sign-in", "ida"}, "nope\n");
    EXPECT_EQ(cloudadmin::kExitFailure, wrong.code);
    EXPECT_NE(std::string::npos, wrong.err.find("the name or the password is wrong")) << wrong.err;
    setCurrentUser(99);
    setUserConfigInt64(L"USERINFO", L"IsLogOut", 1);  // the last run logged out
    ASSERT_EQ(cloudadmin::kExitOk, admin({"sign-in", "ida"}, "pw\n").code);
    EXPECT_NE(99u, getUserID());
    EXPECT_EQ(0, getUserConfigInt64(L"USERINFO", L"IsLogOut", -1));
    UserContext* ctx = UserContextMgr::getInstance()->createUserContext(1);
    EXPECT_EQ(0, ctx->getUserInfoMgr()->autoLogin());
    EXPECT_EQ(L"ida", ctx->getUserInfoMgr()->getUserName());
    EXPECT_EQ(static_cast<DWORD>(ctx->getUserInfoMgr()->getUserId()), getUserID());
}

TEST_F(CloudAdminTest, RefusesWhatItCannotDo) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int code;
    };
    ASSERT_EQ(0, admin({"create", "dave"}, "pw\n").code);
    const Case cases[] = {
        {{}, "", cloudadmin::kExitUsage},
        {{"create"}, "pw\n", cloudadmin::kExitUsage},
        {{"create", "erin", "extra"}, "pw\n", cloudadmin::kExitUsage},
        {{"remove", "dave"}, "", cloudadmin::kExitUsage},
        {{"create", "erin", "--bogus"}, "pw\n", cloudadmin::kExitUsage},
        {{"create", "erin"}, "", cloudadmin::kExitFailure},
        {{"create", "dave"}, "other\n", cloudadmin::kExitFailure},
        {{"lock", "nobody"}, "", cloudadmin::kExitFailure},
        {{"declare"}, "text", cloudadmin::kExitUsage},
        {{"list", "extra"}, "", cloudadmin::kExitUsage},
    };
    for (const Case& c : cases) {
        Outcome outcome = admin(c.args, c.input);
        EXPECT_EQ(c.code, outcome.code) << outcome.err;
        EXPECT_FALSE(outcome.err.empty());
    }
    EXPECT_EQ(0, login(L"dave", L"pw"));
}

TEST_F(CloudAdminTest, MissingCloudFolderFails) {
    std::istringstream in("pw\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cloudadmin::kExitFailure,
              cloudadmin::run({"--cloud-dir", dir_.file("missing"), "list"}, in, out, err));
}

TEST_F(CloudAdminTest, ProgramReadsThePasswordFromStandardInput) {
    std::string command = "printf 'piped pw\\n' | '" + std::string(CLOUD_ADMIN_PROGRAM) +
                          "' --cloud-dir '" + dir_.path() + "' create frank";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    char buffer[256] = {};
    size_t size = fread(buffer, 1, sizeof buffer - 1, pipe);
    EXPECT_EQ(0, pclose(pipe));
    EXPECT_NE(std::string::npos, std::string(buffer, size).find("created frank"));
    EXPECT_EQ(0, login(L"frank", L"piped pw"));
}

// The tool as a new user meets it: help, and messages that name what was wrong.
TEST_F(CloudAdminTest, HelpAndMistakesOfTheCommandLine) {
    struct Case {
        std::vector<std::string> args;  // after --cloud-dir DIR
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {{"--help"}, cloudadmin::kExitOk, "usage:", ""},
        {{"help"}, cloudadmin::kExitOk, "team-add TEAM LOGIN", ""},
        {{"create", "x", "-h"}, cloudadmin::kExitOk, "usage:", ""},
        {{}, cloudadmin::kExitUsage, "", "no command given"},
        {{"crate", "bob"}, cloudadmin::kExitUsage, "", "unknown command \"crate\""},
        {{"create", "bob", "--displayname", "B"},
         cloudadmin::kExitUsage,
         "",
         "unknown option --displayname for create (its options: --cloud-dir, --display-name, "
         "--must-change)"},
        {{"lock"}, cloudadmin::kExitUsage, "", "lock takes 1 operand, not 0"},
        {{"list", "extra"}, cloudadmin::kExitUsage, "", "usage: orvane-cloud-admin [--cloud-dir DIR] lock"},
    };
    for (const Case& c : cases) {
        Outcome outcome = admin(c.args);
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(c.code, outcome.code) << outcome.err;
        EXPECT_NE(std::string::npos, outcome.out.find(c.out)) << outcome.out;
        EXPECT_NE(std::string::npos, outcome.err.find(c.err)) << outcome.err;
    }
}

// Options work in any position, the cloud folder's too, for every command.
TEST_F(CloudAdminTest, OptionsMayComeAnywhere) {
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--display-name", "Bob", "create", "bob", "--cloud-dir", dir_.path()},
          {"group-create", "Sales", "--cloud-dir", dir_.path(), "--owner", "bob"},
          {"team-create", "--owner", "bob", "Design", "--cloud-dir", dir_.path()},
          {"team-list", "--cloud-dir", dir_.path()}}) {
        std::istringstream in("pw\n");
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(cloudadmin::kExitOk, cloudadmin::run(args, in, out, err)) << args[0] << ": " << err.str();
    }
}

TEST_F(CloudAdminTest, CodesAreShownWithTheirReason) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cloudadmin::kExitFailure,
              cloudadmin::run({"list", "--cloud-dir", dir_.file("missing")}, in, out, err));
    EXPECT_NE(std::string::npos,
              err.str().find("(-2006: the cloud folder does not exist: create it or drop --cloud-dir)"))
        << err.str();
}

TEST_F(CloudAdminTest, UnreadableOrEmptyInputsAreRefusedWithAMessage) {
    ASSERT_EQ(cloudadmin::kExitOk, admin({"create", "bob"}, "pw\n").code);
    orvane::testing::writeFile(dir_.file("update.ini"), "[VERSION]\nVersion=2.0\n");
    orvane::testing::writeFile(dir_.file("pkg/keep.txt"), "");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        const char* err;
    } cases[] = {
        {{"publish-update", dir_.file("pkg"), dir_.file("update.ini")}, "", "cannot read the update file"},
        {{"publish-update", dir_.file("update.ini"), dir_.file("pkg")}, "", "cannot read the package"},
        {{"publish-update", dir_.file("none.ini"), dir_.file("pkg")}, "", "cannot read the update file"},
        {{"declare", "terms-4"}, "", "the declaration text on standard input is empty"},
        {{"declare", "terms-4"}, " \n", "the declaration text on standard input is empty"},
        {{"create", "carl"}, "", "no password on the first line of standard input"},
        {{"set-password", "bob"}, "\n", "no password on the first line of standard input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        Outcome outcome = admin(c.args, c.input);
        EXPECT_EQ(cloudadmin::kExitFailure, outcome.code);
        EXPECT_NE(std::string::npos, outcome.err.find(c.err)) << outcome.err;
    }
    std::istringstream broken("text");
    broken.setstate(std::ios::badbit);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cloudadmin::kExitFailure,
              cloudadmin::run({"--cloud-dir", dir_.path(), "declare", "terms-4"}, broken, out, err));
    EXPECT_NE(std::string::npos, err.str().find("cannot read the declaration text")) << err.str();
}

// At a terminal the password is asked for twice, never read from standard input.
TEST_F(CloudAdminTest, AtATerminalPasswordsArePromptedForTwice) {
    struct Case {
        std::vector<std::string> typed;
        int code;
        const char* err;
    } cases[] = {
        {{"secret one", "secret one"}, cloudadmin::kExitOk, ""},
        {{"secret one", "secret two"}, cloudadmin::kExitFailure, "the two passwords differ"},
        {{"", ""}, cloudadmin::kExitFailure, "the password is empty"},
        {{"only one"}, cloudadmin::kExitFailure, "cannot read the password from the terminal"},
    };
    int account = 0;
    for (const Case& c : cases) {
        std::vector<std::string> prompts;
        size_t next = 0;
        cloudadmin::SecretPrompt prompt = [&](const std::string& text, std::string& secret) {
            prompts.push_back(text);
            if (next >= c.typed.size()) return false;
            secret = c.typed[next++];
            return true;
        };
        const std::string login = "user" + std::to_string(account++);
        std::istringstream in("from standard input\n");
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(c.code,
                  cloudadmin::run({"--cloud-dir", dir_.path(), "create", login}, in, out, err, prompt));
        EXPECT_NE(std::string::npos, err.str().find(c.err)) << err.str();
        ASSERT_FALSE(prompts.empty());
        EXPECT_EQ("Password for " + login + ": ", prompts[0]);
        if (c.code == cloudadmin::kExitOk) {
            EXPECT_EQ(0, login == "user0" ? this->login(L"user0", L"secret one") : -1);
        }
    }
}

}  // namespace
