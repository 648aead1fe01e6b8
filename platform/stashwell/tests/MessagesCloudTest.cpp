// Messages of the signed-in user through the listing cache and the message listener, against
// a temporary embedded cloud.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/stashwell/MsgListener.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/stashwell/tests/CountingFeed.h"
#include "platform/stashwell/tests/ProxyCloudFixture.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/cloud/MessageTable.h"

namespace {

using namespace tomrel::cloud;

// The listener's thread calls onNotify while the test's thread reads, so the mutex guards the
// vector, and both readers hand out a copy that stays valid while more commands arrive.
class RecordingReceiver : public NotifyReceiver {
public:
    void onNotify(const NotifyCommand& command) override {
        std::lock_guard<std::mutex> lock(mutex);
        commands.push_back(command);
        arrived.notify_all();
    }
    // Blocks without a timeout until the vector holds at least count commands. Nothing empties the
    // vector, so count is the total since the fixture was built, not the number since the last
    // call. A command that never comes shows as a hanging test.
    std::vector<NotifyCommand> waitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        arrived.wait(lock, [&] { return commands.size() >= count; });
        return commands;
    }
    std::vector<NotifyCommand> taken() {
        std::lock_guard<std::mutex> lock(mutex);
        return commands;
    }
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<NotifyCommand> commands;
};

// Polls the cloud feed and tells the test each time it did.
class SignallingFeed : public stashwell::testing::CountingFeed {
protected:
    // The base class keeps the poll count that waitForPolls uses, and the real cloud feed does the
    // work here. That feed is a member because it remembers between polls what it has already
    // seen.
    void pollCloud(UserContext* ctx) override { inner->poll(ctx); }

private:
    std::shared_ptr<MessageFeed> inner = createMessageFeed();
};

class MessagesCloudTest : public stashwell::testing::ProxyCloudFixture {
protected:
    // A fatal failure in the base SetUp leaves just that function, so it has to be checked here
    // before store_ and ctx() are used.
    void SetUp() override {
        ProxyCloudFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(0, store_->createAccount("bob", "Bob Builder", "pw-bob", bob));
        ctx()->getNotifyMgr()->addReceiver(&receiver);
    }
    void TearDown() override {
        // The listeners go first: releasing them joins their threads, so no poll can still be
        // delivering to the receiver when it is removed, or using the context when the base class
        // takes the cloud down.
        MsgListener::releaseInstances();
        ctx()->getNotifyMgr()->removeReceiver(&receiver);
        ProxyCloudFixture::TearDown();
    }

    // Writes a message from bob straight into the cloud, bypassing the listing cache. The returned
    // row carries the id under which the tests later mark, delete or compare it. The node and
    // space fields are filled for every kind, while the role name is set for a role change alone.
    MessageRow post(int32_t kind, int64_t receiver, const std::string& nodeName) {
        MessageRow row;
        row.receiverId = receiver;
        row.senderId = bob.id;
        row.senderName = "Bob Builder";
        row.kind = kind;
        row.nodeId = 12;
        row.nodeName = nodeName;
        row.nodeType = 1;
        row.spaceId = 70;
        row.spaceName = "Design team";
        row.roleName = kind == kMessageTeamSpaceRole ? "editor" : "";
        // An ASSERT cannot be used in a function that returns a value, so a failed post is
        // recorded and the test runs on.
        EXPECT_EQ(0, postMessage(*store_, row));
        return row;
    }

    AccountRecord bob;
    RecordingReceiver receiver;
};

// Four messages are posted, but the one to bob must not count, so the signed-in user has 3 unread.
TEST_F(MessagesCloudTest, UnreadCountPagesMarkingAndDeletion) {
    EXPECT_EQ(0, proxy()->getUnreadCount());
    const MessageRow first = post(kMessageShare, account().id, "plan.docx");
    post(kMessageJoinTeamSpace, account().id, "");
    const MessageRow third = post(kMessageTeamSpaceRole, account().id, "");
    post(kMessageShare, bob.id, "not mine");
    EXPECT_EQ(3, proxy()->getUnreadCount());

    PageParam page;
    page.offset = 0;
    page.limit = 2;
    std::list<MsgRecord> messages;
    int64_t total = 0;
    // Listings run from newest to oldest: limit 2 at offset 0 gives the third and second message,
    // while total stays 3 because it ignores paging.
    ASSERT_EQ(0, proxy()->listMessages(&page, messages, &total, 0));
    EXPECT_EQ(3, total);
    ASSERT_EQ(2u, messages.size());
    // This refers into the list, so it must not be read after the next listMessages call refills
    // messages.
    const MsgRecord& newest = messages.front();
    EXPECT_EQ(third.id, newest.id);
    EXPECT_EQ(kMessageTeamSpaceRole, newest.kind);
    EXPECT_EQ(MsgRecord::kUnread, newest.state);
    EXPECT_EQ(bob.id, newest.senderId);
    EXPECT_EQ("Bob Builder", newest.senderName);
    EXPECT_EQ(70, newest.teamSpaceId);
    EXPECT_EQ("Design team", newest.teamSpaceName);
    EXPECT_EQ("editor", newest.roleName);

    // Skipping 2 of 3 leaves the oldest message, the share of plan.docx.
    page.offset = 2;
    ASSERT_EQ(0, proxy()->listMessages(&page, messages, &total, 0));
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("plan.docx", messages.front().nodeName);
    EXPECT_EQ(1, messages.front().nodeType);

    // Reading a message lowers the unread count from 3 to 2 but keeps it in the listing, so the
    // same page at offset 2 still shows it, now as read.
    ASSERT_EQ(0, proxy()->markMessage(first.id, MsgRecord::kRead));
    EXPECT_EQ(2, proxy()->getUnreadCount());
    ASSERT_EQ(0, proxy()->listMessages(&page, messages, &total, 0));
    EXPECT_EQ(MsgRecord::kRead, messages.front().state);

    // The third message was still unread, so deleting it takes the count from 2 to 1. A second
    // delete finds no row and must report an error.
    ASSERT_EQ(0, proxy()->deleteMessage(third.id));
    EXPECT_NE(0, proxy()->deleteMessage(third.id));
    EXPECT_EQ(1, proxy()->getUnreadCount());
}

// A message of another user gets the same answer as one that does not exist. Bob's count is read
// from the table itself, because the proxy counts for the signed-in user; 1 shows that the row was
// neither marked nor deleted.
TEST_F(MessagesCloudTest, AnotherUsersMessageCannotBeTouched) {
    const MessageRow bobs = post(kMessageShare, bob.id, "bob's");
    EXPECT_EQ(kNoSuchRow, proxy()->markMessage(bobs.id, MsgRecord::kRead));
    EXPECT_EQ(kNoSuchRow, proxy()->deleteMessage(bobs.id));
    int64_t unread = 0;
    ASSERT_EQ(0, MessageTable(store_).countUnread(bob.id, unread));
    EXPECT_EQ(1, unread);
}

TEST_F(MessagesCloudTest, SignedOutThereIsNothingToCount) {
    post(kMessageShare, account().id, "x");
    ASSERT_EQ(0, ctx()->getUserInfoMgr()->logout());
    // One message is waiting, yet the answer is -1 and not 0, so a caller can tell "cannot count"
    // from "nothing unread".
    EXPECT_EQ(-1, proxy()->getUnreadCount());
    std::list<MsgRecord> messages;
    EXPECT_NE(0, proxy()->listMessages(nullptr, messages, nullptr, 0));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MessagesCloudTest, FeedAnnouncesOnlyMessagesThatArriveAfterItsFirstPoll) {
    post(kMessageShare, account().id, "old.txt");
    std::shared_ptr<MessageFeed> feed = createMessageFeed();
    // The first poll takes note of what is already there and announces nothing, so old.txt stays
    // silent.
    feed->poll(ctx());
    EXPECT_TRUE(receiver.taken().empty());

    const MessageRow shared = post(kMessageShare, account().id, "report.pdf");
    const MessageRow role = post(kMessageTeamSpaceRole, account().id, "");
    post(kMessageShare, bob.id, "for bob");
    int64_t announcement = -1;
    ASSERT_EQ(0, postAnnouncement(*store_, "admin", "Upgrade tonight", announcement));
    feed->poll(ctx());
    const std::vector<NotifyCommand> commands = receiver.taken();
    // Of the four rows posted since, bob's is skipped. The share, the role change and the
    // announcement come in the order they were posted.
    ASSERT_EQ(3u, commands.size());
    for (const NotifyCommand& command : commands) EXPECT_EQ(300, command.code);
    // p0 tells the kinds apart: "1" for the share, "10" for the role change, "12" for the
    // announcement. p2 carries the node name for a share and the title for an announcement, and p6
    // carries the message id as text.
    EXPECT_EQ(L"1", commands[0].p0);
    EXPECT_EQ(L"Bob Builder", commands[0].p1);
    EXPECT_EQ(L"report.pdf", commands[0].p2);
    EXPECT_EQ(L"1", commands[0].p3);
    EXPECT_EQ(std::to_wstring(shared.id), commands[0].p6);
    EXPECT_EQ(L"10", commands[1].p0);
    EXPECT_EQ(L"Design team", commands[1].p4);
    EXPECT_EQ(L"editor", commands[1].p5);
    EXPECT_EQ(std::to_wstring(role.id), commands[1].p6);
    EXPECT_EQ(L"12", commands[2].p0);
    EXPECT_EQ(L"Upgrade tonight", commands[2].p2);

    feed->poll(ctx());  // nothing new: nothing announced again
    EXPECT_EQ(3u, receiver.taken().size());
}

TEST_F(MessagesCloudTest, RunningListenerDeliversNewMessages) {
    auto feed = std::make_shared<SignallingFeed>();
    MsgListener* listener = MsgListener::getInstance(ctx());
    listener->setFeed(feed);
    listener->setPollInterval(std::chrono::hours(1));
    ASSERT_EQ(0, listener->start());
    // The message must be posted after the first poll has finished its look at the cloud. Posted
    // earlier, it could be taken as old and never announced, and waitFor below would hang.
    feed->waitForPolls(1);

    post(kMessageJoinGroup, account().id, "");
    listener->setPollInterval(std::chrono::hours(2));  // polls again at once
    const std::vector<NotifyCommand> commands = receiver.waitFor(1);
    EXPECT_EQ(L"7", commands[0].p0);
    EXPECT_EQ(0, listener->stop());
    // Delivering a message does not mark it as read.
    EXPECT_EQ(1, proxy()->getUnreadCount());
}

}  // namespace
