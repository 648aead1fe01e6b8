/*
 * Tests the directory of groups and users: searching groups, listing members, finding accounts,
 * and the rules for changing contacts and memberships. The fixture writes accounts and groups
 * straight into the store, then reads them back as alice, by two routes: group and user searches
 * go through a Session of the fixture's own, member lists through the group manager of the
 * signed-in context. The helpers turn results into sorted strings, so each case is a plain
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tomrel/GroupResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/cloud/Directory.h"
#include "platform/tomrel/cloud/GroupTable.h"
#include "platform/tomrel/cloud/MessageTable.h"
#include "platform/tomrel/tests/CloudFixture.h"

namespace tomrel::testing {
namespace {

using cloud::GroupRow;
using cloud::GroupTable;

// Alice (signed in) with bob, bobby and carol; groups of both kinds.
class DirectoryTest : public CloudStoreFixture {
protected:
    void SetUp() override {
        CloudStoreFixture::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function, so this one has to
        // stop by itself before using store_.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(0, store_->createAccount("bob", "Bob Builder", "pw bob", bob_));
        ASSERT_EQ(0, store_->createAccount("bobby", "Roberta", "pw bobby", bobby_));
        ASSERT_EQ(0, store_->createAccount("carol", "Carol Bob", "pw carol", carol_));
        ASSERT_EQ(0, cloud::setAccountContact(*store_, "bob", "bob@example.com", "R&D,Tools"));
        // Creating a group also makes its owner a member with the admin role, so bob is not added
        // here and still appears as "bob:admin" in the lists.
        sales_ = group("Sales", "private", bob_.id);
        member(sales_, account().id, "member");
        member(sales_, bobby_.id, "manager");
        secret_ = group("Secret", "private", bob_.id);
        sports_ = group("Sports", "public", carol_.id);
        // Its underscore is a SQL LIKE wildcard, which lets the search tests tell a literal match
        // from a pattern.
        group("S_x", "public", carol_.id);

        // Signed in separately from ctx(), so a test that wants nobody signed in has to end both.
        session_ = std::make_shared<Session>();
        ASSERT_EQ(0, session_->connect(L""));
        session_->signIn(account());
    }

    int64_t group(const std::string& name, const std::string& kind, int64_t owner) {
        GroupRow row;
        EXPECT_EQ(0, GroupTable(store_).create(name, "the " + name, kind, owner, row));
        return row.id;
    }

    void member(int64_t groupId, int64_t userId, const std::string& role) {
        bool added = false;
        ASSERT_EQ(0, GroupTable(store_).setMember(groupId, userId, role, added));
    }

    std::vector<std::string> groupNames(const std::string& keyword, const std::string& kind,
                                        int expected = 0, int64_t* total = nullptr) {
        std::vector<GroupNode> groups;
        // Starts at -1, so a search that never sets the total cannot pass for one that found
        // nothing.
        int64_t count = -1;
        PageParam page;
        // A fixed order makes the lists comparable. "S_x" sorts before "Sales" because '_' (95) is
        // below 'a' (97).
        page.orders = {{"name", "ASC"}};
        EXPECT_EQ(expected,
                  cloud::Directory(session_).searchGroups(keyword, kind, page, count, groups))
            << keyword << " " << kind;
        if (total != nullptr) {
            *total = count;
        }
        std::vector<std::string> names;
        for (const GroupNode& node : groups) {
            names.push_back(node.name);
        }
        return names;
    }

    std::vector<std::string> memberLogins(int64_t groupId, const std::string& keyword,
                                          const std::string& role, int expected = 0) {
        GroupNode node;
        node.id = groupId;
        PageParam page;
        page.orders = {{"loginName", "ASC"}};
        int64_t total = -1;
        std::list<ShareUserInfo> members;
        EXPECT_EQ(expected,
                  ctx()->getGroupMgr()->listGroupMembers(node, keyword, role, page, total, members))
            << keyword << " " << role;
        std::vector<std::string> logins;
        for (const ShareUserInfo& user : members) {
            logins.push_back(user.loginName + ":" + user.role);
        }
        // The total is only compared after success. It counts all matches, and the page here has
        // no limit set, so both numbers must agree.
        if (expected == 0) {
            EXPECT_EQ(static_cast<int64_t>(logins.size()), total);
        }
        return logins;
    }

    std::vector<std::string> domainUsers(const std::string& login, int32_t limit) {
        std::list<ShareUserInfo> users;
        EXPECT_EQ(0, cloud::Directory(session_).listDomainUsers(login, users, limit));
        std::vector<std::string> logins;
        for (const ShareUserInfo& user : users) {
            logins.push_back(user.loginName);
        }
        return logins;
    }

    std::shared_ptr<Session> session_;
    cloud::AccountRecord bob_, bobby_, carol_;
    int64_t sales_ = -1, secret_ = -1, sports_ = -1;
};

TEST_F(DirectoryTest, GroupSearchByKindShowsOnlyVisibleGroups) {
    // An empty kind and "all" mean the same, the keyword ignores case, and an empty keyword
    // matches everything. Secret never shows, not even when asked for by its full name, as alice
    // is not in it.
    struct Case {
        const char* keyword;
        const char* kind;
        std::vector<std::string> expected;
    } cases[] = {
        {"S", "private", {"Sales"}},  // Secret: alice is no member
        {"S", "public", {"S_x", "Sports"}},
        {"S", "", {"S_x", "Sales", "Sports"}},
        {"s", "all", {"S_x", "Sales", "Sports"}},
        {"_", "", {"S_x"}},  // wildcards match as typed
        {"%", "", {}},
        {"", "", {"S_x", "Sales", "Sports"}},
        {"Secret", "private", {}},
    };
    for (const Case& c : cases) {
        int64_t total = -1;
        EXPECT_EQ(c.expected, groupNames(c.keyword, c.kind, 0, &total)) << c.keyword << c.kind;
        EXPECT_EQ(static_cast<int64_t>(c.expected.size()), total);
    }
    // An unknown kind is an error, not an empty result.
    EXPECT_TRUE(groupNames("S", "secret", cloud::kInvalidArgument).empty());

    std::vector<GroupNode> groups;
    int64_t total = 0;
    PageParam page;
    // Skips S_x and takes one, which gives Sales without any order being asked for. The total
    // stays 3, since it counts the matches and not the page.
    page.offset = 1;
    page.limit = 1;
    ASSERT_EQ(0, cloud::Directory(session_).searchGroups("S", "", page, total, groups));
    ASSERT_EQ(1u, groups.size());
    EXPECT_EQ("Sales", groups[0].name);
    EXPECT_EQ("the Sales", groups[0].description);
    EXPECT_EQ(sales_, groups[0].id);
    EXPECT_EQ(3, total);
}

TEST_F(DirectoryTest, GroupMembersByRoleAndKeyword) {
    // An empty role and "all" both mean no filter. The keyword is looked for in login and display
    // name: "bob" finds bob and bobby, "Roberta" finds bobby by name. A private group alice is not
    // in gives kNoRight, while an id that does not exist gives kNoSuchRow.
    struct Case {
        int64_t groupId;
        const char* keyword;
        const char* role;
        int expected;
        std::vector<std::string> logins;
    } cases[] = {
        {sales_, "", "all", 0, {"alice:member", "bob:admin", "bobby:manager"}},
        {sales_, "", "", 0, {"alice:member", "bob:admin", "bobby:manager"}},
        {sales_, "", "manager", 0, {"bobby:manager"}},
        {sales_, "bob", "all", 0, {"bob:admin", "bobby:manager"}},
        {sales_, "Roberta", "all", 0, {"bobby:manager"}},
        {sales_, "%", "all", 0, {}},
        {sales_, "", "owner", cloud::kInvalidArgument, {}},
        {sports_, "", "all", 0, {"carol:admin"}},  // public: anyone may look
        {secret_, "", "all", SyncFileSystemMgr::kNoRight, {}},
        {987654, "", "all", cloud::kNoSuchRow, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.logins, memberLogins(c.groupId, c.keyword, c.role, c.expected))
            << c.groupId << " " << c.keyword << " " << c.role;
    }
}

TEST_F(DirectoryTest, DomainUsersPutTheExactLoginFirst) {
    // bob matches exactly, bobby by the start of the login, and carol only by her display name
    // "Carol Bob".
    EXPECT_EQ((std::vector<std::string>{"bob", "bobby", "carol"}), domainUsers("bob", 100));
    // The exact match is put first before the limit cuts the list, and it ignores case.
    EXPECT_EQ((std::vector<std::string>{"bob"}), domainUsers("BOB", 1));
    // A limit of 0 does not mean no results: the match is still returned.
    EXPECT_EQ((std::vector<std::string>{"bobby"}), domainUsers("Roberta", 0));
    EXPECT_TRUE(domainUsers("b_b", 100).empty());

    std::list<ShareUserInfo> users;
    ASSERT_EQ(0, cloud::Directory(session_).listDomainUsers("bob", users, 1));
    ASSERT_EQ(1u, users.size());
    EXPECT_EQ(bob_.id, users.front().id);
    EXPECT_EQ("Bob Builder", users.front().name);
    EXPECT_EQ("bob@example.com", users.front().email);
    EXPECT_EQ("R&D,Tools", users.front().departmentPath);
    // Unlike the group search, an empty keyword is refused here and does not list every account.
    EXPECT_EQ(cloud::kInvalidArgument, cloud::Directory(session_).listDomainUsers("", users, 100));
}

TEST_F(DirectoryTest, ContactsAreChecked) {
    // Both fields may be empty. An address needs one @ with something before it, and no spaces or
    // line breaks; a department may not contain a line break either. The login ignores case.
    struct Case {
        const char* login;
        const char* email;
        const char* department;
        int expected;
    } cases[] = {
        {"carol", "carol@example.com", "Sales", 0},
        {"CAROL", "", "", 0},
        {"carol", "no-at-sign", "", cloud::kInvalidArgument},
        {"carol", "@example.com", "", cloud::kInvalidArgument},
        {"carol", "a@b@c", "", cloud::kInvalidArgument},
        {"carol", "carol @example.com", "", cloud::kInvalidArgument},
        {"carol", "carol@example.com\nBcc: x@y", "", cloud::kInvalidArgument},
        {"carol", "", "line\nbreak", cloud::kInvalidArgument},
        {"nobody", "n@example.com", "", cloud::kNoSuchRow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, cloud::setAccountContact(*store_, c.login, c.email, c.department))
            << c.email;
    }
}

TEST_F(DirectoryTest, GroupMembershipMessagesAndRefusals) {
    bool added = false;
    GroupTable groups(store_);
    ASSERT_EQ(0, groups.setMember(sports_, account().id, "member", added));
    EXPECT_TRUE(added);
    ASSERT_EQ(0, groups.setMember(sports_, account().id, "manager", added));
    // The flag is true only for a new member. Setting another role on an existing one succeeds but
    // leaves it false.
    EXPECT_FALSE(added);
    ASSERT_EQ(0, groups.removeMember(sports_, account().id));

    std::list<cloud::MessageRow> rows;
    int64_t total = 0;
    ASSERT_EQ(0, cloud::MessageTable(store_).list(account().id, 0, 0, rows, total));
    std::vector<std::string> seen;
    for (const cloud::MessageRow& row : rows) {
        // Joining Sales in SetUp may have left alice messages as well, so only those about Sports
        // are compared.
        if (row.spaceId == sports_) {
            seen.push_back(std::to_string(row.kind) + ":" + row.roleName + ":" + row.spaceName);
        }
    }
    // Joining, the new role and the removal left one message each, and only the role change
    // carries a role name.
    EXPECT_EQ((std::vector<std::string>{"8::Sports", "11:manager:Sports", "7::Sports"}), seen);

    GroupRow row;
    // Group names collide regardless of case: "Sales" exists already.
    EXPECT_EQ(cloud::kExists, groups.create("sales", "", "private", bob_.id, row));
    EXPECT_EQ(cloud::kInvalidArgument, groups.create("Team", "", "secret", bob_.id, row));
    EXPECT_EQ(cloud::kInvalidArgument, groups.create("", "", "public", bob_.id, row));
    EXPECT_EQ(cloud::kNoSuchRow, groups.create("Lost", "", "public", 987654, row));
    // The owner's role cannot be changed, nor can the admin role be handed to someone else.
    EXPECT_EQ(cloud::kInvalidArgument, groups.setMember(sales_, bob_.id, "member", added));
    EXPECT_EQ(cloud::kInvalidArgument, groups.setMember(sales_, carol_.id, "admin", added));
    EXPECT_EQ(cloud::kNoSuchRow, groups.setMember(987654, carol_.id, "member", added));
    // The owner cannot be removed either, while removing someone who is not a member is
    // kNoSuchRow.
    EXPECT_EQ(cloud::kInvalidArgument, groups.removeMember(sales_, bob_.id));
    EXPECT_EQ(cloud::kNoSuchRow, groups.removeMember(sales_, carol_.id));
}

TEST_F(DirectoryTest, NothingWithoutSignIn) {
    // The context and the fixture's session are signed in independently, and the helpers below use
    // one each.
    ctx()->getUserInfoMgr()->logout();
    session_->signOut();
    EXPECT_TRUE(groupNames("S", "", cloud::kInvalidArgument).empty());
    // Sports is public and was readable before, so the refusal comes from the missing sign-in and
    // not from rights.
    EXPECT_TRUE(memberLogins(sports_, "", "all", cloud::kInvalidArgument).empty());
}

}  // namespace
}  // namespace tomrel::testing
