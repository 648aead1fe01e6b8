// The listing cache's sharing calls against a temporary embedded cloud, with shares, groups
// and links written straight into the cloud's tables as other users' managers would.
#include <gtest/gtest.h>

#include <vector>

#include "platform/stashwell/ProxyMgr.h"
#include "platform/stashwell/tests/ProxyCloudFixture.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/cloud/GroupTable.h"
#include "platform/tomrel/cloud/LinkTable.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/ShareTable.h"

namespace {

using namespace tomrel::cloud;

// The signed-in account plays both parts: member of what bob and carol share, and owner of its own
// shares and links. The helpers write to the tables directly, so the proxy's cache learns nothing
// of these changes until it reads the cloud again.
class SharingCloudTest : public stashwell::testing::ProxyCloudFixture {
protected:
    void SetUp() override {
        ProxyCloudFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(0, store_->createAccount("bob", "Bob Builder", "pw-bob", bob));
        ASSERT_EQ(0, store_->createAccount("carol", "Carol", "pw-carol", carol));
    }

    // Parent 0 is the owner's root. createFolder fills in the row, whose id the tests then share
    // or nest under.
    int64_t folder(int64_t owner, int64_t parent, const std::wstring& name) {
        NodeRow row;
        row.ownerId = owner;
        row.parentId = parent;
        row.name = name;
        row.type = 0;
        EXPECT_EQ(0, NodeTable(store_).createFolder(row, false));
        return row.id;
    }
    // Adding a version under a name that is not there yet creates the file; row comes back with
    // the new node's id.
    int64_t file(int64_t owner, int64_t parent, const std::wstring& name, int64_t size) {
        NodeRow row;
        EXPECT_EQ(0, NodeTable(store_).addFileVersion(owner, parent, name, size,
                                                      store_->newBlobId(), currentFileTime(), row));
        return row.id;
    }
    // The owner is also the sharer. A failing ASSERT leaves this helper alone, so the calling test
    // carries on.
    void share(int64_t node, int64_t owner, const char* type, int64_t member,
               const char* role = "viewer") {
        ShareRow row;
        row.nodeId = node;
        row.ownerId = owner;
        row.sharerId = owner;
        row.memberType = type;
        row.memberId = member;
        row.role = role;
        row.created = CloudStore::now();
        std::vector<ShareRow> added;
        ASSERT_EQ(0, ShareTable(store_).putMembers({row}, added));
    }
    // A link takes two steps: create makes the row, and the update with reachable set makes it
    // count as a link. Passing false stops after the first step.
    void link(int64_t node, bool saved) {
        LinkRow row;
        row.nodeId = node;
        row.ownerId = account().id;
        row.creatorId = account().id;
        ASSERT_EQ(0, LinkTable(store_).create(row));
        if (saved) {
            row.reachable = true;
            ASSERT_EQ(0, LinkTable(store_).update(row));
        }
    }

    // Limit 0 asks for everything from the offset on. Without a field no order is requested.
    static PageParam pageOf(int64_t offset, int32_t limit, const char* field = nullptr,
                            const char* direction = "asc") {
        PageParam page;
        page.offset = offset;
        page.limit = limit;
        if (field) page.orders.push_back(OrderParam{field, direction});
        return page;
    }
    template <typename Rows>
    static std::vector<std::string> names(const Rows& rows) {
        std::vector<std::string> all;
        for (const auto& row : rows) all.push_back(row.nodeName);
        return all;
    }
    static std::vector<std::string> itemNames(const std::list<MyShareNode>& items) {
        std::vector<std::string> all;
        for (const MyShareNode& item : items) all.push_back(item.name);
        return all;
    }

    AccountRecord bob;
    AccountRecord carol;
};

TEST_F(SharingCloudTest, SharedWithMeAtTheRootDirectlyAndThroughGroups) {
    const int64_t plans = folder(bob.id, 0, L"Plans");
    const int64_t notes = file(bob.id, 0, L"notes.txt", 300);
    const int64_t zeta = file(carol.id, 0, L"Zeta plan.pdf", 100);
    const int64_t mine = folder(account().id, 0, L"Mine");
    share(plans, bob.id, kMemberUser, account().id);
    GroupRow group;
    ASSERT_EQ(0, GroupTable(store_).create("Builders", "", "private", bob.id, group));
    bool added = false;
    // Membership is what makes the share of notes.txt with the group reach the signed-in user.
    ASSERT_EQ(0, GroupTable(store_).setMember(group.id, account().id, "member", added));
    share(notes, bob.id, kMemberGroup, group.id);
    share(zeta, carol.id, kMemberUser, account().id);
    // This node now reaches the user both directly and through the group. It must appear once, so
    // the total below is 3, not 4.
    share(zeta, carol.id, kMemberGroup, group.id);   // twice, one row
    share(mine, account().id, kMemberUser, bob.id);  // not shared *with* me

    std::vector<ShareNode> rows;
    ShareQuery root;
    PageParam page = pageOf(0, 10, "name");
    int64_t total = 0;
    ASSERT_EQ(0, proxy()->listShareToMe(ctx(), root, rows, page, total, 0));
    // Sorting ignores case: by plain character codes "Plans" and "Zeta plan.pdf" would both come
    // before "notes.txt".
    EXPECT_EQ((std::vector<std::string>{"notes.txt", "Plans", "Zeta plan.pdf"}), names(rows));
    EXPECT_EQ(3, total);
    // Refers into rows, so it is good until the next listing refills the vector.
    const ShareNode& notesRow = rows[0];
    EXPECT_EQ(bob.id, notesRow.ownerId);
    EXPECT_EQ("Bob Builder", notesRow.ownerName);
    EXPECT_EQ(1, notesRow.nodeType);
    EXPECT_EQ(300, notesRow.size);
    EXPECT_GT(notesRow.shareTime, 0);

    struct Case {
        const char* keyword;
        const char* field;
        const char* direction;
        int64_t offset;
        int32_t limit;
        std::vector<std::string> expected;
        int64_t total;
    };
    // The keyword matches any part of the name regardless of case, so "PLAN" finds Plans and Zeta
    // plan.pdf. The total counts matches before paging: by size, limit 2 returns the files of 300
    // and 100 bytes, yet total is 3. Past the end the page is empty and the total still 3. Sort
    // directions are accepted in either case.
    const Case cases[] = {
        {"PLAN", "name", "ASC", 0, 10, {"Plans", "Zeta plan.pdf"}, 2},
        {"", "owner_name", "desc", 0, 10, {"Zeta plan.pdf", "Plans", "notes.txt"}, 3},
        {"", "size", "DESC", 0, 2, {"notes.txt", "Zeta plan.pdf"}, 3},
        {"", "name", "asc", 2, 0, {"Zeta plan.pdf"}, 3},  // limit 0: the rest
        {"", "name", "asc", 5, 10, {}, 3},                // past the end
        {"%", "name", "asc", 0, 10, {}, 0},               // taken literally
    };
    for (const Case& c : cases) {
        ShareQuery query;
        query.keyword = c.keyword;
        PageParam asked = pageOf(c.offset, c.limit, c.field, c.direction);
        ASSERT_EQ(0, proxy()->listShareToMe(ctx(), query, rows, asked, total, 0)) << c.keyword;
        EXPECT_EQ(c.expected, names(rows)) << c.field << " " << c.keyword;
        EXPECT_EQ(c.total, total) << c.field << " " << c.keyword;
    }
    // A field outside the whitelist is skipped; the next one still sorts.
    PageParam unknown = pageOf(0, 10, "no_such; DROP TABLE shares");
    unknown.orders.push_back(OrderParam{"name", "desc"});
    ASSERT_EQ(0, proxy()->listShareToMe(ctx(), root, rows, unknown, total, 0));
    EXPECT_EQ((std::vector<std::string>{"Zeta plan.pdf", "Plans", "notes.txt"}), names(rows));
    // A negative offset is refused with -1000, and the rows of the previous listing must not
    // survive it.
    PageParam bad = pageOf(-1, 10);
    EXPECT_EQ(-1000, proxy()->listShareToMe(ctx(), root, rows, bad, total, 0));
    EXPECT_TRUE(rows.empty());
}

TEST_F(SharingCloudTest, InsideAShareTheOwnersChildrenUntilTheMemberIsRemoved) {
    const int64_t plans = folder(bob.id, 0, L"Plans");
    file(bob.id, plans, L"budget.xlsx", 42);
    folder(bob.id, plans, L"Drafts");
    share(plans, bob.id, kMemberUser, account().id);
    // Browsing inside a share works in a context for the owner, derived from the signed-in one,
    // because the children are bob's nodes.
    UserContext* bobs = UserContextMgr::getInstance()->createUserContext(ctx(), bob.id, 4, L"Bob");
    ASSERT_NE(nullptr, bobs);

    // Below the root the owner's name and share time come from the query: the made-up 1234 must
    // return in the rows, since the children have no share entry of their own.
    ShareQuery query;
    query.folderId = plans;
    query.ownerId = bob.id;
    query.ownerName = "Bob Builder";
    query.shareTime = 1234;
    std::vector<ShareNode> rows;
    PageParam page = pageOf(0, 10, "name");
    int64_t total = 0;
    ASSERT_EQ(0, proxy()->listShareToMe(bobs, query, rows, page, total, 0));
    // An ASSERT, because the checks below index rows[0] and would read past the end of an empty
    // vector.
    ASSERT_EQ((std::vector<std::string>{"budget.xlsx", "Drafts"}), names(rows));
    EXPECT_EQ(2, total);
    EXPECT_EQ(bob.id, rows[0].ownerId);
    EXPECT_EQ("Bob Builder", rows[0].ownerName);
    EXPECT_EQ(1234, rows[0].shareTime);
    EXPECT_EQ(42, rows[0].size);
    // Skipping one of two children with no limit leaves one row.
    PageParam all = pageOf(1, 0);
    ASSERT_EQ(0, proxy()->listShareToMe(bobs, query, rows, all, total, 0));
    EXPECT_EQ(1u, rows.size());

    // Access depends on the share entry and is checked on each listing, so the owner's context
    // made earlier no longer helps. Inside the folder the call now fails, while the root listing
    // succeeds and is merely empty.
    ASSERT_EQ(0, ShareTable(store_).removeMember(plans, kMemberUser, account().id));
    EXPECT_NE(0, proxy()->listShareToMe(bobs, query, rows, page, total, 0));
    EXPECT_TRUE(rows.empty());
    ShareQuery root;
    ASSERT_EQ(0, proxy()->listShareToMe(ctx(), root, rows, page, total, 0));
    EXPECT_TRUE(rows.empty());
}

TEST_F(SharingCloudTest, MySharesAndLinksAreCachedUntilFreshOrForgotten) {
    const int64_t docs = folder(account().id, 0, L"Docs");
    const int64_t report = file(account().id, docs, L"report.pdf", 900);
    const int64_t music = folder(account().id, 0, L"Music");
    share(docs, account().id, kMemberUser, bob.id);
    share(report, account().id, kMemberUser, carol.id);
    // Two saved links on one node add up to a link count of 2, and the node is still listed once.
    link(report, true);
    link(report, true);
    link(music, false);  // never saved: not a link yet

    EXPECT_FALSE(proxy()->isMySharesCached());
    std::list<MyShareNode> items;
    PageParam page = pageOf(0, 10, "name");
    int64_t total = 0;
    // The last argument asks for a fresh read of the cloud. With false an existing cached list is
    // used.
    ASSERT_EQ(0, proxy()->listMyShares("", items, page, total, true));
    EXPECT_EQ((std::vector<std::string>{"Docs", "report.pdf"}), itemNames(items));
    EXPECT_EQ(2, total);
    EXPECT_TRUE(proxy()->isMySharesCached());
    // Refers into items, which the next listing refills; the checks on it must stay ahead of that
    // call.
    const MyShareNode& reportItem = items.back();
    EXPECT_EQ(report, reportItem.id);
    EXPECT_EQ(docs, reportItem.parentId);
    EXPECT_EQ(900, reportItem.size);
    EXPECT_EQ(2, reportItem.linkCount);
    EXPECT_EQ(1, reportItem.type);
    EXPECT_NE(std::string::npos, reportItem.path.find("Docs"));

    // This share is written behind the cache's back, so the call with false still reports 2. The
    // fresh read further down is what brings Music in.
    share(music, account().id, kMemberUser, bob.id);
    ASSERT_EQ(0, proxy()->listMyShares("", items, page, total, false));  // the cached list
    EXPECT_EQ(2, total);
    // report.pdf leads with 2 links. Docs and Music tie at 0, since the unsaved link on Music does
    // not count, and the second order settles the tie by name.
    PageParam byLinks = pageOf(0, 10, "linkCount", "desc");
    byLinks.orders.push_back(OrderParam{"name", "asc"});
    ASSERT_EQ(0, proxy()->listMyShares("", items, byLinks, total, true));
    EXPECT_EQ((std::vector<std::string>{"report.pdf", "Docs", "Music"}), itemNames(items));
    // Keyword and paging apply to the cached list as well, again without regard to case.
    ASSERT_EQ(0, proxy()->listMyShares("mus", items, page, total, false));
    EXPECT_EQ((std::vector<std::string>{"Music"}), itemNames(items));

    // Forgetting takes the two nodes out of the cached list by id, so a call with false shows just
    // the remaining one without a new read.
    EXPECT_EQ(0, proxy()->removeMyShares({music, docs}));
    ASSERT_EQ(0, proxy()->listMyShares("", items, page, total, false));
    EXPECT_EQ((std::vector<std::string>{"report.pdf"}), itemNames(items));

    // Shares and links are cached separately: listing the shares has not filled the links.
    EXPECT_FALSE(proxy()->isMyLinksCached());
    ASSERT_EQ(0, proxy()->listMyLinks("", items, page, total, true));
    EXPECT_EQ((std::vector<std::string>{"report.pdf"}), itemNames(items));
    EXPECT_EQ(2, items.front().linkCount);
    EXPECT_TRUE(proxy()->isMyLinksCached());
    EXPECT_EQ(0, proxy()->removeMyLinks({report}));
    ASSERT_EQ(0, proxy()->listMyLinks("", items, page, total, false));
    // The one cached link row was forgotten, so both the list and its total drop to nothing.
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(0, total);
}

TEST_F(SharingCloudTest, UserSearchWhileTypingAndWhenResolvingAName) {
    AccountRecord bobby;
    ASSERT_EQ(0, store_->createAccount("bobby", "Bobby Tables", "pw", bobby));
    std::vector<ShareUserInfo> users;
    // With 1, as while typing, partial matches count: "bob" finds both bob and bobby.
    ASSERT_EQ(0, proxy()->searchUsers("bob", users, 1));
    EXPECT_EQ(2u, users.size());
    // With 0, as when resolving a name, an exact login wins regardless of case, so bobby is left
    // out although it also contains the text.
    ASSERT_EQ(0, proxy()->searchUsers("BOB", users, 0));
    ASSERT_EQ(1u, users.size());
    EXPECT_EQ(bob.id, users.front().id);
    ASSERT_EQ(0, proxy()->searchUsers("Tables", users, 0));  // no exact login: every match
    ASSERT_EQ(1u, users.size());
    EXPECT_EQ("bobby", users.front().loginName);
    // If the underscore were a wildcard, "b_b" would match both bob and bobby.
    ASSERT_EQ(0, proxy()->searchUsers("b_b", users, 1));  // wildcards are literal
    EXPECT_TRUE(users.empty());

    // A record without an id or login name is refused; one with both set is accepted.
    EXPECT_EQ(-1000, proxy()->putUserInfo(ShareUserInfo()));
    ShareUserInfo known;
    known.id = bobby.id;
    known.loginName = "bobby";
    EXPECT_EQ(0, proxy()->putUserInfo(known));
}

TEST_F(SharingCloudTest, SignedOutNothingIsListed) {
    ASSERT_EQ(0, ctx()->getUserInfoMgr()->logout());
    std::vector<ShareNode> rows;
    PageParam page;
    // Starts at 7 so that the 0 below shows the failing call reset it.
    int64_t total = 7;
    EXPECT_EQ(-1000, proxy()->listShareToMe(ctx(), ShareQuery(), rows, page, total, 0));
    EXPECT_EQ(0, total);
    std::list<MyShareNode> items;
    EXPECT_EQ(-1000, proxy()->listMyShares("", items, page, total, true));
    EXPECT_EQ(-1000, proxy()->listMyLinks("", items, page, total, true));
}

}  // namespace
