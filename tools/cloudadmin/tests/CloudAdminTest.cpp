#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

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

}  // namespace
