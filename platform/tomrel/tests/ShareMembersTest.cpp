/*
 * Tests who may be a member of a shared node, what each role allows, and how access and messages
 * follow as members come and go. Alice shares through the share manager, then a test signs in as
 * bob or carol and checks the same nodes from their side. Two refusals matter throughout:
 * kNodeMissing for a node the caller cannot see, and kNoRight for one he sees but may not act on.
 * Groups and messages are reached directly through their tables in the same store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>

#include "platform/tomrel/cloud/GroupTable.h"
#include "platform/tomrel/cloud/MessageTable.h"
#include "platform/tomrel/tests/ShareFixture.h"

namespace tomrel::testing {
namespace {

// The tests expect this code for broken input and also for calls made while nobody is signed in.
constexpr int kBadArgument = -1000;
constexpr int kNotMember = -1404;
constexpr int kNodeMissing = SyncFileSystemMgr::kNodeMissing;
constexpr int kNoRight = SyncFileSystemMgr::kNoRight;

class ShareMembersTest : public ShareFixture {
protected:
    std::vector<ShareNode> members(int64_t nodeId) {
        std::vector<ShareNode> list;
        EXPECT_EQ(0, share()->listShareMember(nodeId, list));
        return list;
    }

    // Gives the kinds newest first, as the table lists them; the test of ended shares relies on
    // that order.
    std::vector<int32_t> messageKinds(int64_t receiverId) {
        std::list<cloud::MessageRow> rows;
        int64_t total = 0;
        EXPECT_EQ(0, cloud::MessageTable(store_).list(receiverId, 0, 0, rows, total));
        std::vector<int32_t> kinds;
        for (const cloud::MessageRow& row : rows) {
            kinds.push_back(row.kind);
        }
        return kinds;
    }
};

TEST_F(ShareMembersTest, MembersAreListedWithTheirNamesAndRoles) {
    // With id 0 the member is found by login name, here "carol".
    ShareNodeEx byLogin = member(0, "editor");
    byLogin.name = "carol";
    ASSERT_EQ(0,
              shareWith(folderId_, {member(bob_.id, "viewer"), byLogin, member(bob_.id, "editor")},
                        "have a look"));

    std::vector<ShareNode> list = members(folderId_);
    // Three entries give two members: bob's first role, viewer, wins over the later editor, and
    // the order of the request is kept.
    ASSERT_EQ(2u, list.size()) << "the later duplicate of bob is ignored";
    EXPECT_EQ(bob_.id, list[0].sharedUserId);
    EXPECT_EQ("viewer", list[0].roleName);
    EXPECT_EQ("Bob Example", list[0].sharedUserName);
    EXPECT_EQ("bob", list[0].sharedUserLoginName);
    EXPECT_EQ("user", list[0].sharedUserType);
    EXPECT_EQ(account().id, list[0].ownerId);
    EXPECT_EQ("alice", list[0].ownerName);
    EXPECT_EQ("Projects", list[0].nodeName);
    // The shared node is a folder, whose type is 0.
    EXPECT_EQ(0, list[0].nodeType);
    EXPECT_LT(0, list[0].shareTime);
    EXPECT_EQ(carol_.id, list[1].sharedUserId);
    EXPECT_EQ("editor", list[1].roleName);

    // The role change of one member is a setShareRole of that member alone.
    ASSERT_EQ(0, shareWith(folderId_, {member(bob_.id, "uploader")}));
    // The change keeps bob in first place and leaves carol untouched: setShareRole adds or updates
    // the members it is given and does not replace the list.
    EXPECT_EQ("uploader", members(folderId_)[0].roleName);
    EXPECT_EQ(2u, members(folderId_).size());

    MailMsgInfo info;
    ASSERT_EQ(0, share()->getMailMsgInfo(folderId_, "share", info));
    // The role change above carried an empty message, and the remembered one is still there, so an
    // empty message does not wipe it.
    EXPECT_EQ("have a look", info.message);
    EXPECT_EQ(account().id, info.userId);
}

TEST_F(ShareMembersTest, RefusesMembersThatBreakTheRules) {
    ShareNodeEx unknownLogin = member(0, "viewer");
    unknownLogin.name = "nobody";
    // In each row one thing is meant to be at fault, so the result can be traced to one rule. The
    // roles uploader and editor are known but need a folder. In the last row a good entry comes
    // before the bad one, to show that it is not kept.
    const struct {
        const char* what;
        int64_t node;
        std::vector<ShareNodeEx> entries;
        int expected;
    } cases[] = {
        {"no entries", folderId_, {}, kBadArgument},
        {"unknown role", folderId_, {member(bob_.id, "owner")}, kBadArgument},
        {"upload role on a file", fileId_, {member(bob_.id, "uploader")}, kBadArgument},
        {"editor on a file", fileId_, {member(bob_.id, "editor")}, kBadArgument},
        {"the owner as member", folderId_, {member(account().id, "viewer")}, kBadArgument},
        {"unknown user id", folderId_, {member(987654, "viewer")}, kBadArgument},
        {"unknown login", folderId_, {unknownLogin}, kBadArgument},
        {"unknown group", folderId_, {member(987654, "viewer", "group")}, kBadArgument},
        {"unknown member type", folderId_, {member(bob_.id, "viewer", "team")}, kBadArgument},
        {"the root", 0, {member(bob_.id, "viewer")}, kBadArgument},
        {"a missing node", 987654, {member(bob_.id, "viewer")}, kNodeMissing},
        {"one bad entry among good ones",
         folderId_,
         {member(carol_.id, "viewer"), member(bob_.id, "owner")},
         kBadArgument},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, shareWith(c.node, c.entries)) << c.what;
    }
    // Covers the last row above all: carol's valid entry must not have been stored when bob's was
    // refused.
    EXPECT_TRUE(members(folderId_).empty()) << "a refused request adds nobody";

    // The roles a file may have. Bob is the member each time, so the second and third rounds
    // change his role.
    for (const char* role : {"viewer", "previewer", "lister"}) {
        EXPECT_EQ(0, shareWith(fileId_, {member(bob_.id, role)})) << role;
    }
}

TEST_F(ShareMembersTest, RemovingMembersAndEndingTheShare) {
    ASSERT_EQ(0, shareWith(folderId_, {member(bob_.id, "viewer"), member(carol_.id, "viewer")}));

    EXPECT_EQ(kNotMember, share()->deleteShareMember(folderId_, member(987654, "viewer")));
    // Bob is a member of the folder, not of the file beside it; membership is looked up on the
    // given node.
    EXPECT_EQ(kNotMember, share()->deleteShareMember(fileId_, member(bob_.id, "viewer")));
    EXPECT_EQ(0, share()->deleteShareMember(folderId_, member(bob_.id, "viewer")));
    EXPECT_EQ(kNotMember, share()->deleteShareMember(folderId_, member(bob_.id, "viewer")));
    // Carol is left, so the cancelShare below still has a member to remove.
    ASSERT_EQ(1u, members(folderId_).size());

    EXPECT_EQ(0, share()->cancelShare(folderId_));
    EXPECT_TRUE(members(folderId_).empty());
    EXPECT_EQ(0, share()->cancelShare(folderId_)) << "an unshared node stays unshared";
}

TEST_F(ShareMembersTest, MembersReachTheSubtreeInTheirRoleOnly) {
    ASSERT_EQ(0, shareWith(folderId_, {member(bob_.id, "viewer")}));
    signInAs("bob");
    EXPECT_EQ(0, reads(folderId_));
    EXPECT_EQ(0, reads(childId_)) << "a share reaches below the folder";
    EXPECT_EQ(kNodeMissing, reads(fileId_)) << "an unshared node stays unseen";
    // Bob can read the child, so this refusal is about rights and not about a missing node.
    EXPECT_EQ(kNoRight, fs()->renameNode(pathOf(childId_), L"mine.txt", 1));

    // A viewer neither lists nor changes members.
    std::vector<ShareNode> list;
    EXPECT_EQ(kNoRight, share()->listShareMember(folderId_, list));
    EXPECT_EQ(kNoRight, shareWith(folderId_, {member(carol_.id, "editor")}));
    EXPECT_EQ(kNoRight, share()->cancelShare(folderId_));

    signInAs("carol");
    // Carol sees nothing of the folder, which also shows that bob's refused attempt to add her as
    // editor had no effect.
    EXPECT_EQ(kNodeMissing, share()->listShareMember(folderId_, list));
    EXPECT_EQ(kNodeMissing, share()->deleteShareMember(folderId_, member(bob_.id, "viewer")));
}

// An editor may add members and rename nodes below the shared folder, both of which are refused to
// a viewer in the test before.
TEST_F(ShareMembersTest, AnEditorManagesTheShareLikeTheOwner) {
    ASSERT_EQ(0, shareWith(folderId_, {member(bob_.id, "editor")}));
    signInAs("bob");
    EXPECT_EQ(0, shareWith(folderId_, {member(carol_.id, "lister")}));
    EXPECT_EQ(2u, members(folderId_).size());
    EXPECT_EQ(0, fs()->renameNode(pathOf(childId_), L"plan v2.txt", 1));
}

TEST_F(ShareMembersTest, AMemberWhoLeavesLosesAccessAtOnce) {
    ASSERT_EQ(0, shareWith(folderId_, {member(bob_.id, "viewer")}));
    signInAs("bob");
    ASSERT_EQ(0, reads(childId_));

    // Naming another person's id is refused, even though bob himself is a member.
    EXPECT_EQ(kNoRight, share()->exitShare(carol_.id, folderId_)) << "only oneself leaves";
    EXPECT_EQ(kNodeMissing, share()->exitShare(bob_.id, fileId_));
    // The share-to-me page names the owner's context, whose user id is the owner's.
    EXPECT_EQ(0, share()->exitShare(account().id, folderId_));
    // Checked in the same session, without a new sign-in: the right is looked up per call.
    EXPECT_EQ(kNodeMissing, reads(childId_));
    // After leaving, bob no longer sees the folder, so a second exit finds no node instead of
    // reporting a lost membership.
    EXPECT_EQ(kNodeMissing, share()->exitShare(bob_.id, folderId_));

    signInAs("alice");
    EXPECT_TRUE(members(folderId_).empty());
}

TEST_F(ShareMembersTest, AGroupShareReachesTheGroupsMembers) {
    cloud::GroupTable groups(store_);
    cloud::GroupRow group;
    // Carol is the group's admin, and bob joins as a plain member. The share below names the group
    // alone, so any access bob has comes through it.
    ASSERT_EQ(0, groups.create("Design", "the design team", "private", carol_.id, group));
    bool added = false;
    ASSERT_EQ(0, groups.setMember(group.id, bob_.id, "member", added));

    ASSERT_EQ(0, shareWith(folderId_, {member(group.id, "viewer", "group")}));
    std::vector<ShareNode> list = members(folderId_);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("group", list[0].sharedUserType);
    EXPECT_EQ("Design", list[0].sharedUserName);
    // For a group, the department field carries the group's description.
    EXPECT_EQ("the design team", list[0].sharedDepartment);

    signInAs("bob");
    EXPECT_EQ(0, reads(childId_));
    signInAs("alice");
    // The share itself stays as it is; only the group's membership changes. Bob's access must end
    // all the same, so groups have to be resolved when a node is read, not when it is shared.
    ASSERT_EQ(0, groups.removeMember(group.id, bob_.id));
    signInAs("bob");
    EXPECT_EQ(kNodeMissing, reads(childId_)) << "leaving the group ends the access";
}

TEST_F(ShareMembersTest, MembersAreToldWhenSharedAndWhenTheShareEnds) {
    cloud::GroupTable groups(store_);
    cloud::GroupRow group;
    ASSERT_EQ(0, groups.create("Ops", "", "private", carol_.id, group));

    ASSERT_EQ(
        0, shareWith(folderId_, {member(bob_.id, "viewer"), member(group.id, "viewer", "group")}));
    // Bob is already a member, so this changes his role and must not send a second share message.
    ASSERT_EQ(0, shareWith(folderId_, {member(bob_.id, "lister")}));
    EXPECT_EQ(std::vector<int32_t>{cloud::kMessageShare}, messageKinds(bob_.id))
        << "a role change is no new share";
    std::vector<int32_t> carols = messageKinds(carol_.id);
    // Counts the share messages instead of comparing the whole list, so messages of other kinds do
    // not matter here.
    EXPECT_EQ(1, std::count(carols.begin(), carols.end(), int32_t(cloud::kMessageShare)))
        << "the group's admin hears of it as a member";

    ASSERT_EQ(0, share()->cancelShare(folderId_));
    // Newest first: the end of the share, then its beginning.
    std::vector<int32_t> expected = {cloud::kMessageCancelShare, cloud::kMessageShare};
    EXPECT_EQ(expected, messageKinds(bob_.id));
    EXPECT_TRUE(messageKinds(account().id).empty()) << "the owner is not told of his acts";
}

// The nodes, members and roles are valid here, so the refusal can come only from the missing user.
TEST_F(ShareMembersTest, CallsWithoutASignedInUserFail) {
    ASSERT_EQ(0, ctx()->getUserInfoMgr()->logout());
    std::vector<ShareNode> list;
    EXPECT_EQ(kBadArgument, share()->listShareMember(folderId_, list));
    EXPECT_EQ(kBadArgument, shareWith(folderId_, {member(bob_.id, "viewer")}));
    EXPECT_EQ(kBadArgument, share()->exitShare(bob_.id, folderId_));
}

}  // namespace
}  // namespace tomrel::testing
