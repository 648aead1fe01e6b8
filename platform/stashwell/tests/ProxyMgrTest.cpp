/*
 * Checks how the listing cache forwards calls to the context they name, using fake contexts in
 * place of a cloud. Two fakes with different contents show which one answered, and they record the
 * arguments they were given. The tests also fix the results a caller relies on when things fail:
 * error codes come through unchanged, and output lists and totals are emptied. An instance belongs
 * to a context, so instances must be released before the fakes are destroyed.
 */
#include <gtest/gtest.h>

#include "platform/stashwell/ProxyMgr.h"
#include "platform/stashwell/tests/FakeContext.h"

using stashwell_test::FakeContext;

namespace {

class ProxyMgrTest : public ::testing::Test {
protected:
    // Folder 0 holds two nodes in main and one in team, so the size of a listing already tells
    // which context it came from.
    void SetUp() override {
        main.files.children[0] = {L"Photos", L"report.docx"};
        team.files.children[0] = {L"Team plan"};
    }
    void TearDown() override { ProxyMgr::releaseInstances(); }

    static PathRecord folder(int64_t id) {
        PathRecord path;
        path.id = id;
        path.isFile = 0;
        return path;
    }

    FakeContext main;
    FakeContext team;
};

TEST_F(ProxyMgrTest, OneInstancePerContext) {
    EXPECT_EQ(ProxyMgr::getInstance(&main), ProxyMgr::getInstance(&main));
    EXPECT_NE(ProxyMgr::getInstance(&main), ProxyMgr::getInstance(&team));
    // A null context gets an instance too. Its calls fail later with -1000 if they name no context
    // either.
    EXPECT_NE(nullptr, ProxyMgr::getInstance(nullptr));
}

// The proxy belongs to main but the call names team, so team must answer and main must see no
// listing at all. The fake records the page without applying it, which is why offset 20 still
// yields the single row.
TEST_F(ProxyMgrTest, ListingsActInTheContextTheyName) {
    ProxyMgr* proxy = ProxyMgr::getInstance(&main);
    std::list<FILE_DIR_INFO> nodes;
    PageParam page;
    page.offset = 20;
    page.orders.push_back(OrderParam{"modifiedAt", "desc"});
    int64_t total = -1;

    ASSERT_EQ(0, proxy->listFolderPage(&team, folder(0), nodes, page, total, 0));
    ASSERT_EQ(1u, nodes.size());
    EXPECT_EQ(L"Team plan", nodes.front().name);
    EXPECT_EQ(1, total);
    EXPECT_EQ(20, team.files.lastPage.offset);
    EXPECT_EQ("modifiedAt", team.files.lastPage.orders.front().field);
    EXPECT_EQ(0, main.files.listings);

    ASSERT_EQ(0, proxy->listChildren(nullptr, folder(0), nodes));  // the instance's own
    EXPECT_EQ(2u, nodes.size());
}

TEST_F(ProxyMgrTest, FailedListingLeavesNothingBehind) {
    main.files.failListing = true;
    ProxyMgr* proxy = ProxyMgr::getInstance(&main);
    // Three stale entries to begin with, so an empty list afterwards proves that the failed call
    // cleared it.
    std::list<FILE_DIR_INFO> nodes(3);
    PageParam page;
    int64_t total = 0;
    EXPECT_EQ(-9300, proxy->listFolderPage(&main, folder(0), nodes, page, total, 1));
    EXPECT_TRUE(nodes.empty());
    EXPECT_EQ(-9300, proxy->listChildren(&main, folder(0), nodes));
    EXPECT_TRUE(nodes.empty());
    // Neither the instance nor the call has a context here, so there is nothing to ask, and the
    // code is -1000 instead of the fake's -9300.
    EXPECT_EQ(-1000, ProxyMgr::getInstance(nullptr)->listChildren(nullptr, folder(0), nodes));
}

// The fake writes each call down as text: "create 9 New 3" is parent 9, the name, and the last
// argument. createAnswer sets the result of renames as well.
TEST_F(ProxyMgrTest, CreateAndRenamePassTheirCodesThrough) {
    ProxyMgr* proxy = ProxyMgr::getInstance(&main);
    FILE_DIR_INFO node;
    EXPECT_EQ(0, proxy->createFolder(&team, folder(9), L"New", node, 3));
    EXPECT_EQ(77, node.id);
    EXPECT_EQ(L"create 9 New 3", team.files.lastCall);
    team.files.createAnswer = -9403;
    PathRecord file;
    file.id = 12;
    EXPECT_EQ(-9403, proxy->renameNode(&team, file, L"b.txt", 1));
    EXPECT_EQ(L"rename 12 b.txt 1", team.files.lastCall);
}

// The trailing backslash is stripped before the paths reach the target context, so Photos arrives
// as a plain last part.
TEST_F(ProxyMgrTest, UploadConflictAsksTheTargetSpaceAndAsksTheUserWhenUnsure) {
    ProxyMgr* proxy = ProxyMgr::getInstance(&main);
    EXPECT_FALSE(proxy->hasUploadConflict({L"C:\\docs\\a.txt", L"C:\\pics\\Photos\\"}, &team, 4));
    EXPECT_EQ((std::list<std::wstring>{L"C:\\docs\\a.txt", L"C:\\pics\\Photos"}),
              team.files.conflictPaths);
    EXPECT_EQ(4, team.files.conflictFolder);
    team.files.conflictAnswer = true;
    EXPECT_TRUE(proxy->hasUploadConflict({L"C:\\docs\\a.txt"}, &team, 4));
    team.files.conflictAnswer = false;
    // The fake would answer "no conflict", but its listing fails, and a failed check has to count
    // as a conflict.
    team.files.failListing = true;
    EXPECT_TRUE(proxy->hasUploadConflict({L"C:\\docs\\a.txt"}, &team, 4));
    // With no paths there is nothing to clash, so the answer is false even while the listing still
    // fails.
    EXPECT_FALSE(proxy->hasUploadConflict({}, &team, 4));
}

TEST_F(ProxyMgrTest, CurrentUserComesFromTheInstanceContext) {
    LoginUserInfo info;
    EXPECT_EQ(0, ProxyMgr::getInstance(&main)->getCurrentUserInfo(info));
    EXPECT_EQ("Ada", info.displayName);
    EXPECT_EQ(-1000, ProxyMgr::getInstance(nullptr)->getCurrentUserInfo(info));
    EXPECT_EQ(0, ProxyMgr::getInstance(&main)->refreshNode(&main, folder(0)));
}

// The outputs are filled beforehand (total 9, two shares, one message and so on), so zero and
// empty afterwards prove that the failing calls reset them.
TEST_F(ProxyMgrTest, SharingAndMessageCallsFailWithoutACloudAndLeaveNothing) {
    ProxyMgr* proxy = ProxyMgr::getInstance(&main);
    PageParam page;
    int64_t total = 9;
    std::vector<ShareNode> shares(2);
    EXPECT_NE(0, proxy->listShareToMe(&main, ShareQuery(), shares, page, total, 0));
    EXPECT_TRUE(shares.empty());
    EXPECT_EQ(0, total);
    std::list<MsgRecord> messages(1);
    EXPECT_NE(0, proxy->listMessages(&page, messages, &total, 0));  // no cloud behind it
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(-1, proxy->getUnreadCount());
    EXPECT_NE(0, proxy->markMessage(1, MsgRecord::kRead));
    EXPECT_NE(0, proxy->deleteMessage(1));
    std::list<MyShareNode> mine(1);
    EXPECT_NE(0, proxy->listMyShares("", mine, page, total, true));
    EXPECT_NE(0, proxy->listMyLinks("", mine, page, total, true));
    EXPECT_TRUE(mine.empty());
    // A failed listing must not count as cached, or a later call could take the empty list for the
    // real one.
    EXPECT_FALSE(proxy->isMySharesCached());
    EXPECT_FALSE(proxy->isMyLinksCached());
    EXPECT_EQ(0, proxy->removeMyShares({1}));  // nothing cached, nothing to forget
    EXPECT_EQ(0, proxy->removeMyLinks({1}));
    std::vector<ShareUserInfo> users(1);
    EXPECT_NE(0, proxy->searchUsers("ada", users, 1));
    EXPECT_TRUE(users.empty());
    EXPECT_NE(0, proxy->putUserInfo(ShareUserInfo()));
}

}  // namespace
