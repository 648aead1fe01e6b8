/*
 * Runs the team space, group and contact commands through the fixture's admin() and judges them by
 * exit code and printed text. Two tests then sign the member in and ask the client-side managers,
 * so a setup counts as done once the member's own context reports it. The third test runs a table
 * of commands that must be refused and looks for the reason in the error output. The tests share
 * the accounts bob and alice, which SetUp creates with passwords that signIn can rebuild from the
 * login.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/tomrel/GroupResMgr.h"
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "testing/TestEnvironment.h"
#include "tools/cloudadmin/CloudAdmin.h"
#include "tools/cloudadmin/tests/AdminFixture.h"

namespace {

using cloudadmin::testing::Outcome;

class TeamCommandsTest : public cloudadmin::testing::AdminFixture {
protected:
    // The base fixture goes first because the accounts are created through admin(). A failed
    // ASSERT here ends SetUp, and GoogleTest then skips the test body. The second argument is the
    // password line, so bob gets "pass of bob".
    void SetUp() override {
        AdminFixture::SetUp();
        for (const char* login : {"bob", "alice"}) {
            ASSERT_EQ(cloudadmin::kExitOk,
                      admin({"create", login}, "pass of " + std::string(login) + "\n").code);
        }
    }

    // Builds the same password text as SetUp, without the newline, so a change to one has to be
    // made in both. A refused login is recorded by EXPECT and the context is still returned, since
    // ASSERT cannot be used in a function that returns a value.
    UserContext* signIn(const std::wstring& login) {
        UserContext* ctx = UserContextMgr::getInstance()->createUserContext(1);
        EXPECT_EQ(0, ctx->getUserInfoMgr()->login(login, L"pass of " + login));
        return ctx;
    }
};

TEST_F(TeamCommandsTest, TeamSpaceSetUpReachesTheMember) {
    ASSERT_EQ(cloudadmin::kExitOk,
              admin({"team-create", "Design", "--owner", "bob", "--description", "drafts"}).code);
    // The lower-case "design" checks that a team space is found whatever the case, while the
    // answer prints the stored name "Design". With no --team-role given, alice is expected to join
    // as member.
    Outcome added = admin({"team-add", "design", "alice", "--role", "uploader"});
    ASSERT_EQ(cloudadmin::kExitOk, added.code) << added.err;
    EXPECT_NE(std::string::npos, added.out.find("added alice in Design as member (uploader)"));
    Outcome members = admin({"team-members", "Design"});
    ASSERT_EQ(cloudadmin::kExitOk, members.code);
    // The owner was given no roles on the command line, yet has to be listed as admin and editor.
    EXPECT_NE(std::string::npos, members.out.find("bob\tbob\tadmin\teditor\n"));
    EXPECT_NE(std::string::npos, members.out.find("alice\talice\tmember\tuploader\n"));
    // The trailing 2 counts bob and alice. The leading tab keeps the match from depending on what
    // the row starts with.
    EXPECT_NE(std::string::npos, admin({"team-list"}).out.find("\tDesign\tbob\t2\n"));

    UserContext* ctx = signIn(L"alice");
    std::vector<UserTeamSpaceNodeInfo> spaces;
    PageParam page;
    ASSERT_EQ(0, ctx->getTeamSpaceMgr()->listTeamSpaces(spaces, page));
    ASSERT_EQ(1u, spaces.size());
    EXPECT_EQ("Design", spaces[0].teamSpace.name);
    EXPECT_EQ("drafts", spaces[0].teamSpace.description);
    EXPECT_EQ("member", spaces[0].teamRole);
    EXPECT_EQ("uploader", spaces[0].role);

    ASSERT_EQ(cloudadmin::kExitOk, admin({"team-remove", "Design", "alice"}).code);
    // Emptied so that the entry from the first listing cannot be mistaken for a result of the
    // second. The same signed-in context is asked again, so the removal has to show without a new
    // login.
    spaces.clear();
    ASSERT_EQ(0, ctx->getTeamSpaceMgr()->listTeamSpaces(spaces, page));
    EXPECT_TRUE(spaces.empty());
}

TEST_F(TeamCommandsTest, GroupSetUpReachesTheMember) {
    ASSERT_EQ(cloudadmin::kExitOk, admin({"group-create", "Sales", "--owner", "bob"}).code);
    ASSERT_EQ(cloudadmin::kExitOk,
              admin({"group-add", "Sales", "alice", "--role", "manager"}).code);
    ASSERT_EQ(cloudadmin::kExitOk,
              admin({"set-contact", "alice", "--email", "alice@example.com"}).code);
    Outcome listed = admin({"group-list"});
    EXPECT_NE(std::string::npos, listed.out.find("\tSales\tprivate\tbob\t2\n"));
    EXPECT_NE(std::string::npos,
              admin({"group-members", "sales"}).out.find("alice\talice\tmanager\n"));

    UserContext* ctx = signIn(L"alice");
    GroupNode group;
    // The id is read from the line after the first newline. std::stoll stops at the tab, so a row
    // "7\tSales\t..." gives 7. This relies on Sales being the first group listed, which holds
    // while the test creates just one.
    group.id = std::stoll(listed.out.substr(listed.out.find('\n') + 1));
    PageParam page;
    int64_t total = 0;
    std::list<ShareUserInfo> members;
    // The group has two members, bob and alice, so the single result shows that "alice" narrows
    // the listing. Her e-mail was set after she joined and must appear here all the same.
    ASSERT_EQ(0, ctx->getGroupMgr()->listGroupMembers(group, "alice", "all", page, total, members));
    ASSERT_EQ(1u, members.size());
    EXPECT_EQ("alice@example.com", members.front().email);
    EXPECT_EQ("manager", members.front().role);
}

TEST_F(TeamCommandsTest, RefusalsExplainThemselves) {
    ASSERT_EQ(cloudadmin::kExitOk, admin({"team-create", "Design", "--owner", "bob"}).code);
    ASSERT_EQ(cloudadmin::kExitOk, admin({"group-create", "Sales", "--owner", "bob"}).code);
    // The rows run in order against one shared state, and a refused command must leave nothing
    // behind. For example, removing alice from Design gives "not found" only if the earlier
    // refused team-add rows did not add her. The message is a part of the error output, not the
    // whole of it.
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"team-create", "Design", "--owner", "alice"}, cloudadmin::kExitFailure, "taken"},
        {{"team-create", "Lost", "--owner", "nobody"}, cloudadmin::kExitFailure, "no account"},
        {{"team-create", "NoOwner"}, cloudadmin::kExitUsage, "--owner LOGIN is needed"},
        {{"team-add", "Nope", "alice"}, cloudadmin::kExitFailure, "no team space"},
        {{"team-add", "Design", "alice", "--role", "owner"},
         cloudadmin::kExitUsage,
         "--role \"owner\" is not allowed; use one of editor, previewer, uploadAndView, uploader, "
         "viewer, lister"},
        {{"team-add", "Design", "alice", "--team-role", "admin"},
         cloudadmin::kExitUsage,
         "--team-role \"admin\" is not allowed; use one of member, manager"},
        {{"team-remove", "Design", "bob"}, cloudadmin::kExitFailure, "refused"},
        {{"team-remove", "Design", "alice"}, cloudadmin::kExitFailure, "not found"},
        {{"group-create", "Other", "--owner", "bob", "--kind", "secret"},
         cloudadmin::kExitUsage,
         "--kind \"secret\" is not allowed; use one of private, public"},
        {{"group-add", "Sales", "alice", "--role", "admin"},
         cloudadmin::kExitUsage,
         "--role \"admin\" is not allowed; use one of member, manager"},
        {{"group-add", "Sales", "alice", "--color", "red"},
         cloudadmin::kExitUsage,
         "unknown option --color for group-add (its options: --cloud-dir, --role)"},
        {{"group-add", "Sales"}, cloudadmin::kExitUsage, "group-add takes 2 operands, not 1"},
        {{"set-contact", "alice", "--email", "alice"}, cloudadmin::kExitFailure, "e-mail"},
        {{"set-contact", "alice"}, cloudadmin::kExitUsage, "--email or --department is needed"},
        {{"team-create", "Other", "--owner"}, cloudadmin::kExitUsage, "--owner needs a value"},
        {{"team-create", "Other", "--owner", "bob", "--owner", "bob"},
         cloudadmin::kExitUsage,
         "--owner is given twice"},
    };
    // EXPECT lets the remaining rows run after a mismatch. The first and last arguments label the
    // failing row.
    for (const Case& c : cases) {
        Outcome outcome = admin(c.args);
        EXPECT_EQ(c.code, outcome.code) << c.args[0] << " " << c.args.back();
        EXPECT_NE(std::string::npos, outcome.err.find(c.message))
            << c.args[0] << " " << c.args.back() << ": " << outcome.err;
    }
}

}  // namespace
