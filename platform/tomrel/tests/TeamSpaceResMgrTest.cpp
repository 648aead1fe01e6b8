/*
 * Follows team spaces from the tables to what a member sees. TeamSpaceTable creates spaces and
 * changes memberships, the team space manager lists them for the signed-in user, the file manager
 * of a team context applies the member's rights to the team's tree, and MessageTable holds what
 * members are told. bob_ owns most of the spaces, so the signed-in user's own membership can be
 * given, changed and taken away. A team's id serves as the owner id of its nodes, and a membership
 * change counts from the next call on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/cloud/MessageTable.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/TeamSpaceTable.h"
#include "platform/tomrel/tests/CloudFixture.h"

namespace tomrel::testing {
namespace {

using cloud::TeamSpaceRow;
using cloud::TeamSpaceTable;
using Fs = SyncFileSystemMgr;

class TeamSpaceTest : public CloudStoreFixture {
protected:
    void SetUp() override {
        CloudStoreFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the next line would go on to use a store that may not have been opened.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(0, store_->createAccount("bob", "Bob Builder", "bob password", bob_));
    }

    // The owner becomes the first member, with team role "admin" and access role "editor".
    int64_t team(const std::string& name, int64_t owner) {
        TeamSpaceRow row;
        EXPECT_EQ(0, teams().create(name, "about " + name, owner, row));
        return row.id;
    }

    // setMember adds a member or changes the roles of an existing one, so a test may call this
    // repeatedly for one user. A failing assertion leaves only this helper, and the test goes on.
    void join(int64_t teamId, int64_t userId, const std::string& teamRole,
              const std::string& role) {
        bool added = false;
        ASSERT_EQ(0, teams().setMember(teamId, userId, teamRole, role, added));
    }

    // Lists with the signed-in user's context. Tests of a refusal pass the code they expect and
    // then check that nothing was returned.
    std::vector<UserTeamSpaceNodeInfo> list(PageParam page = PageParam(), int expected = 0) {
        std::vector<UserTeamSpaceNodeInfo> spaces;
        EXPECT_EQ(expected, ctx()->getTeamSpaceMgr()->listTeamSpaces(spaces, page));
        return spaces;
    }

    std::vector<std::string> names(const PageParam& page) {
        std::vector<std::string> result;
        for (const UserTeamSpaceNodeInfo& space : list(page)) {
            result.push_back(space.teamSpace.name);
        }
        return result;
    }

    // Makes a child of the user's context with the team's id where a user's own id would stand.
    // Its managers work on the team's tree, while the user asking remains the one signed in to
    // ctx().
    UserContext* teamContext(int64_t teamId) {
        return UserContextMgr::getInstance()->createUserContext(ctx(), teamId,
                                                                UserContextType_TeamSpace, L"T");
    }

    // A folder at the root of the team space, as its admin would make it.
    int64_t teamFolder(int64_t teamId, const std::wstring& name) {
        // Written straight to the table, so it works whether or not the signed-in user is a
        // member.
        cloud::NodeRow row;
        row.ownerId = teamId;
        row.parentId = 0;
        row.name = name;
        row.type = 0;
        EXPECT_EQ(0, cloud::NodeTable(store_).createFolder(row, false));
        return row.id;
    }

    // Returns the code of the lookup and puts the rights into the output; the two are separate, as
    // a lookup can succeed with rights 0.
    int rightsIn(UserContext* context, int64_t nodeId, int& rights) {
        PathRecord path = context->getPathMgr()->makePath();
        path.id = nodeId;
        return context->getSyncFileSystemMgr()->resolveNode(path, account().id, rights);
    }

    int createIn(UserContext* context, int64_t parentId, const std::wstring& name) {
        PathRecord parent = context->getPathMgr()->makePath();
        parent.id = parentId;
        FILE_DIR_INFO info;
        return context->getSyncFileSystemMgr()->createFolder(parent, name, info, 3);
    }

    // count is set on failure too, so the return code has to be checked first.
    int listIn(UserContext* context, int64_t folderId, size_t& count) {
        PathRecord path = context->getPathMgr()->makePath();
        path.id = folderId;
        std::list<FILE_DIR_INFO> nodes;
        int result = context->getSyncFileSystemMgr()->listRemote(path, nodes);
        count = nodes.size();
        return result;
    }

    std::list<cloud::MessageRow> messagesOf(int64_t userId) {
        std::list<cloud::MessageRow> rows;
        int64_t total = 0;
        EXPECT_EQ(0, cloud::MessageTable(store_).list(userId, 0, 0, rows, total));
        return rows;
    }

    // A new table object for each call over the shared store.
    TeamSpaceTable teams() { return TeamSpaceTable(store_); }

    cloud::AccountRecord bob_;
};

// Spaces come sorted by name ignoring case, so Alpha precedes beta. The member count includes the
// owner: Alpha has two members, beta only its creator. Gamma stays out, since the list follows
// membership and not existence.
TEST_F(TeamSpaceTest, ListsTheUsersSpacesWithTeamAndAccessRoles) {
    int64_t alpha = team("Alpha", bob_.id);
    join(alpha, account().id, "member", "viewer");
    int64_t beta = team("beta", account().id);
    team("Gamma", bob_.id);  // alice is no member

    std::vector<UserTeamSpaceNodeInfo> spaces = list();
    ASSERT_EQ(2u, spaces.size());
    EXPECT_EQ(alpha, spaces[0].teamId);
    EXPECT_EQ(alpha, spaces[0].id);
    EXPECT_EQ(alpha, spaces[0].teamSpace.id);
    EXPECT_EQ("Alpha", spaces[0].teamSpace.name);
    EXPECT_EQ("about Alpha", spaces[0].teamSpace.description);
    EXPECT_EQ("Bob Builder", spaces[0].teamSpace.ownerName);
    EXPECT_EQ(2, spaces[0].teamSpace.memberCount);
    EXPECT_EQ("member", spaces[0].teamRole);
    EXPECT_EQ("viewer", spaces[0].role);
    EXPECT_EQ(account().id, spaces[0].member.id);
    EXPECT_EQ(beta, spaces[1].teamId);
    EXPECT_EQ("admin", spaces[1].teamRole);
    EXPECT_EQ("editor", spaces[1].role);
    EXPECT_EQ(1, spaces[1].teamSpace.memberCount);

    // A team space's own context answers for the signed-in user as well.
    std::vector<UserTeamSpaceNodeInfo> fromChild;
    // A child context finds the same two spaces, not just its own.
    PageParam page;
    EXPECT_EQ(0, teamContext(alpha)->getTeamSpaceMgr()->listTeamSpaces(fromChild, page));
    EXPECT_EQ(2u, fromChild.size());
}

// Spaces are created in the order delta, Alpha, charlie, Bravo, which differs from the order by
// name, so a wrong sort key shows. By id descending that is Bravo, charlie, Alpha, delta; offset 1
// and limit 2 leave charlie and Alpha. An unknown field falls back to the order by name, and an
// offset past the end gives an empty list, not an error.
TEST_F(TeamSpaceTest, PagesAndWhitelistedOrders) {
    for (const char* name : {"delta", "Alpha", "charlie", "Bravo"}) {
        team(name, account().id);
    }
    struct Case {
        const char* field;
        const char* direction;
        int64_t offset;
        int32_t limit;
        std::vector<std::string> expected;
    } cases[] = {
        {"name", "ASC", 0, 100, {"Alpha", "Bravo", "charlie", "delta"}},
        {"name", "desc", 0, 100, {"delta", "charlie", "Bravo", "Alpha"}},
        {"createdAt", "ASC", 0, 100, {"delta", "Alpha", "charlie", "Bravo"}},
        {"id", "DESC", 1, 2, {"charlie", "Alpha"}},
        {"name; DROP TABLE team_spaces", "ASC", 0, 100, {"Alpha", "Bravo", "charlie", "delta"}},
        {"name", "ASC", 3, 0, {"delta"}},  // limit 0: all from the offset
        {"name", "ASC", 9, 10, {}},
    };
    for (const Case& c : cases) {
        PageParam page;
        page.orders = {{c.field, c.direction}};
        page.offset = c.offset;
        page.limit = c.limit;
        EXPECT_EQ(c.expected, names(page)) << c.field << " " << c.direction << " " << c.offset;
    }
    PageParam bad;
    bad.offset = -1;
    EXPECT_TRUE(list(bad, cloud::kInvalidArgument).empty());
}

TEST_F(TeamSpaceTest, RefusesWithoutSignIn) {
    ctx()->getUserInfoMgr()->logout();
    EXPECT_TRUE(list(PageParam(), cloud::kInvalidArgument).empty());
}

// The access role sets the rights of a plain member, while a manager has full rights whatever the
// role says: "viewer" gives 0x07 to a member and 0x7F to a manager. The values are bit sets:
// uploadAndView, 0x0F, is viewer 0x07 combined with uploader 0x0A. Each role can list, but only
// the rows with 0x7F may create a folder.
TEST_F(TeamSpaceTest, MembersGetTheRightsOfTheirRoleInTheTeamContext) {
    struct Case {
        const char* teamRole;
        const char* role;
        int rights;
        bool mayCreate;
    } cases[] = {
        {"member", "editor", 0x7F, true},    {"member", "uploadAndView", 0x0F, false},
        {"member", "viewer", 0x07, false},   {"member", "previewer", 0x03, false},
        {"member", "uploader", 0x0A, false}, {"member", "lister", 0x02, false},
        {"manager", "viewer", 0x7F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.teamRole) + "/" + c.role);
        // Team names must be unique, so both roles go into the name and each case gets a space of
        // its own.
        int64_t teamId = team(std::string("T ") + c.teamRole + c.role, bob_.id);
        int64_t folder = teamFolder(teamId, L"Docs");
        join(teamId, account().id, c.teamRole, c.role);
        UserContext* context = teamContext(teamId);

        int rights = -1;
        ASSERT_EQ(0, rightsIn(context, 0, rights));
        EXPECT_EQ(c.rights, rights);
        // Rights are the same at the root and in a folder below it: they come from the membership,
        // not from the node.
        ASSERT_EQ(0, rightsIn(context, folder, rights));
        EXPECT_EQ(c.rights, rights);
        size_t count = 0;
        EXPECT_EQ(0, listIn(context, 0, count));
        EXPECT_EQ(1u, count);
        EXPECT_EQ(c.mayCreate ? 0 : Fs::kNoRight, createIn(context, folder, L"New"));
    }
}

// One context object is used before joining, as a member and after leaving, so rights remembered
// in it would show up as a wrong answer.
TEST_F(TeamSpaceTest, NonMembersAndFormerMembersSeeNothing) {
    int64_t teamId = team("Closed", bob_.id);
    int64_t folder = teamFolder(teamId, L"Plans");
    UserContext* context = teamContext(teamId);
    int rights = -1;
    // For a user who is no member the lookup succeeds and reports no rights.
    ASSERT_EQ(0, rightsIn(context, folder, rights));
    EXPECT_EQ(0, rights);

    join(teamId, account().id, "member", "editor");
    size_t count = 0;
    ASSERT_EQ(0, listIn(context, folder, count));

    // Leaving takes effect on the next call, without signing in again.
    ASSERT_EQ(0, teams().removeMember(teamId, account().id));
    // Without membership a folder looks as if it didn't exist, while the root, which is there for
    // any team, is refused for lack of rights.
    EXPECT_EQ(Fs::kNodeMissing, listIn(context, folder, count));
    EXPECT_EQ(Fs::kNoRight, listIn(context, 0, count));
    EXPECT_EQ(Fs::kNoRight, createIn(context, 0, L"After"));
    EXPECT_TRUE(list().empty());
}

// Five changes give four messages, since setting the same roles again tells nothing. A change of
// access role names that role, a change of team role names the team role, and joining and removal
// leave the name empty. The space's owner appears as the sender and gets no message.
TEST_F(TeamSpaceTest, MembershipChangesTellTheMember) {
    int64_t teamId = team("News", bob_.id);
    join(teamId, account().id, "member", "viewer");
    join(teamId, account().id, "member", "uploader");
    join(teamId, account().id, "member", "uploader");  // unchanged: no message
    join(teamId, account().id, "manager", "uploader");
    ASSERT_EQ(0, teams().removeMember(teamId, account().id));

    std::list<cloud::MessageRow> rows = messagesOf(account().id);  // newest first
    ASSERT_EQ(4u, rows.size());
    std::vector<int32_t> kinds;
    std::vector<std::string> roles;
    for (const cloud::MessageRow& row : rows) {
        kinds.push_back(row.kind);
        roles.push_back(row.roleName);
        EXPECT_EQ(teamId, row.spaceId);
        EXPECT_EQ("News", row.spaceName);
        EXPECT_EQ(bob_.id, row.senderId);
        EXPECT_EQ("Bob Builder", row.senderName);
    }
    // Newest first, so the list reads backwards: removed, made manager, made uploader, joined.
    EXPECT_EQ(
        (std::vector<int32_t>{cloud::kMessageRemovedFromTeamSpace, cloud::kMessageTeamSpaceRole,
                              cloud::kMessageTeamSpaceRole, cloud::kMessageJoinTeamSpace}),
        kinds);
    EXPECT_EQ((std::vector<std::string>{"", "manager", "uploader", ""}), roles);
    EXPECT_TRUE(messagesOf(bob_.id).empty());
}

// An upload to a team space is told to each member except the one who uploaded.
TEST_F(TeamSpaceTest, AnUploadIsAnnouncedToTheOtherMembers) {
    cloud::AccountRecord carol;
    ASSERT_EQ(0, store_->createAccount("carol", "Carol", "carol password", carol));
    int64_t teamId = team("Uploads", bob_.id);
    join(teamId, account().id, "member", "uploader");
    join(teamId, carol.id, "member", "viewer");
    cloud::NodeRow file;
    ASSERT_EQ(0, cloud::NodeTable(store_).addFileVersion(teamId, 0, L"plan.txt", 4,
                                                         store_->newBlobId(), 0, file));
    ASSERT_EQ(0, teams().tellUpload(teamId, account().id, file));
    // An account id in place of a team id is accepted and does nothing, so a caller needn't check
    // first whether the file went to a team space.
    ASSERT_EQ(0, teams().tellUpload(account().id, account().id, file));  // no team space

    for (int64_t receiver : {bob_.id, carol.id}) {
        std::list<cloud::MessageRow> rows = messagesOf(receiver);
        // Joining the space left a message as well; only those of the upload kind are counted.
        rows.remove_if([](const cloud::MessageRow& row) { return row.kind != 3; });
        ASSERT_EQ(1u, rows.size()) << receiver;
        EXPECT_EQ(file.id, rows.front().nodeId);
        EXPECT_EQ("plan.txt", rows.front().nodeName);
        EXPECT_EQ(1, rows.front().nodeType);
        EXPECT_EQ(teamId, rows.front().spaceId);
        EXPECT_EQ("Uploads", rows.front().spaceName);
        EXPECT_EQ("Alice Example", rows.front().senderName);
    }
    for (const cloud::MessageRow& row : messagesOf(account().id)) {
        EXPECT_NE(cloud::kMessageTeamSpaceUpload, row.kind);
    }
}

// One thread adds and removes the user while three others list and look up rights. A reader may
// meet any state between two changes but never a mixture: no space or one, and rights of exactly
// none, viewer (0x07) or editor (0x7F).
TEST_F(TeamSpaceTest, ListingWhileMembershipsChangeOnOtherThreads) {
    int64_t teamId = team("Busy", bob_.id);
    int64_t folder = teamFolder(teamId, L"Shared");
    UserContext* context = teamContext(teamId);
    std::atomic<bool> stop{false};
    std::thread changer([&] {
        TeamSpaceTable table(openStore());  // a second connection, as the admin command has
        for (int round = 0; round < 20; ++round) {
            bool added = false;
            EXPECT_EQ(0, table.setMember(teamId, account().id, "member",
                                         round % 2 == 0 ? "viewer" : "editor", added));
            EXPECT_EQ(0, table.removeMember(teamId, account().id));
        }
        // The readers loop until this is set. The checks above don't leave the lambda when they
        // fail, so the line is reached and the joins below can't wait forever.
        stop = true;
    });
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                std::vector<UserTeamSpaceNodeInfo> spaces;
                PageParam page;
                int result = ctx()->getTeamSpaceMgr()->listTeamSpaces(spaces, page);
                EXPECT_EQ(0, result);
                EXPECT_LE(spaces.size(), 1u);
                int rights = -1;
                EXPECT_EQ(0, rightsIn(context, folder, rights));
                EXPECT_TRUE(rights == 0 || rights == 0x07 || rights == 0x7F) << rights;
            }
        });
    }
    // The changer is joined first, as the readers end only after it has set stop.
    changer.join();
    for (std::thread& reader : readers) {
        reader.join();
    }
    // The last round ended with a removal, so no membership is left.
    EXPECT_TRUE(list().empty());
}

// Calls the table must turn down, with the code for each reason: kExists for a taken name
// (ignoring case), kInvalidArgument for a value that isn't allowed, kNoSuchRow for an id that
// isn't there.
TEST_F(TeamSpaceTest, TableRefusals) {
    int64_t teamId = team("Taken", bob_.id);
    TeamSpaceRow row;
    bool added = false;
    EXPECT_EQ(cloud::kExists, teams().create("TAKEN", "", account().id, row));
    EXPECT_EQ(cloud::kInvalidArgument, teams().create("", "", account().id, row));
    EXPECT_EQ(cloud::kInvalidArgument, teams().create(std::string(256, 'n'), "", bob_.id, row));
    EXPECT_EQ(cloud::kNoSuchRow, teams().create("Orphan", "", 987654, row));
    EXPECT_EQ(cloud::kNoSuchRow, teams().get(account().id, row));  // an account is no team

    struct Refusal {
        int64_t teamId;
        int64_t userId;
        const char* teamRole;
        const char* role;
        int expected;
    } refusals[] = {
        {teamId, account().id, "admin", "editor", cloud::kInvalidArgument},
        {teamId, account().id, "member", "owner", cloud::kInvalidArgument},
        {teamId, account().id, "guest", "viewer", cloud::kInvalidArgument},
        {teamId, bob_.id, "member", "viewer", cloud::kInvalidArgument},  // the admin
        {teamId, 987654, "member", "viewer", cloud::kNoSuchRow},
        {987654, account().id, "member", "viewer", cloud::kNoSuchRow},
    };
    for (const Refusal& r : refusals) {
        EXPECT_EQ(r.expected, teams().setMember(r.teamId, r.userId, r.teamRole, r.role, added))
            << r.teamRole << " " << r.role << " " << r.userId;
    }
    // The admin can't be removed, so a space doesn't lose its owner; removing someone who is no
    // member is a different error.
    EXPECT_EQ(cloud::kInvalidArgument, teams().removeMember(teamId, bob_.id));
    EXPECT_EQ(cloud::kNoSuchRow, teams().removeMember(teamId, account().id));
    std::vector<cloud::TeamMemberRow> members;
    ASSERT_EQ(0, teams().listMembers(teamId, members));
    // The admin is still the only member, so none of the refused calls left a row behind.
    ASSERT_EQ(1u, members.size());
    EXPECT_EQ("bob", members[0].login);
    EXPECT_EQ("admin", members[0].teamRole);
}

}  // namespace
}  // namespace tomrel::testing
