/*
 * Posts messages with postMessage and postAnnouncement and reads them back through MessageTable,
 * checking order, counts, state changes, deletion and text length. Both sides work on the one
 * store that SetUp opens, which holds the fixture's own account, the sender of the shares, and
 * bob, their usual receiver. Tests build rows with share() and reduce a listing with names(), so
 * that one comparison covers both content and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tomrel/cloud/MessageTable.h"
#include "platform/tomrel/tests/CloudFixture.h"

namespace {

using namespace tomrel::cloud;

class MessageTableTest : public tomrel::testing::CloudFolderFixture {
protected:
    // The asserts are fatal on purpose: gtest skips the test body after a fatal failure in SetUp,
    // so no test dereferences a null store or posts to an account without an id.
    void SetUp() override {
        CloudFolderFixture::SetUp();
        store = openStore();
        ASSERT_TRUE(store);
        ASSERT_EQ(0, store->createAccount("bob", "Bob", "pw-bob", bob));
    }

    // Leaves id, time and state alone; postMessage fills id and time in the caller's row, which is
    // why tests pass a named row and read row.id afterwards.
    MessageRow share(int64_t receiver, const std::string& name) {
        MessageRow row;
        row.receiverId = receiver;
        row.senderId = account().id;
        row.senderName = "Alice Example";
        row.kind = kMessageShare;
        row.nodeId = 40;
        row.nodeName = name;
        row.nodeType = 0;
        return row;
    }

    static std::vector<std::string> names(const std::list<MessageRow>& rows) {
        std::vector<std::string> all;
        for (const MessageRow& row : rows) all.push_back(row.nodeName);
        return all;
    }

    std::shared_ptr<CloudStore> store;
    AccountRecord bob;
};

TEST_F(MessageTableTest, PostedMessagesAreListedNewestFirstWithTheirFields) {
    MessageTable table(store);
    for (const char* name : {"a", "b", "c"}) {
        MessageRow row = share(bob.id, name);
        ASSERT_EQ(0, postMessage(*store, row));
        EXPECT_GT(row.id, 0);
        EXPECT_GT(row.time, 0);
    }
    std::list<MessageRow> rows;
    int64_t total = 0;
    // Offset 1 and limit 5: of c, b, a the newest is skipped, leaving b and a. The total ignores
    // the window and still counts 3.
    ASSERT_EQ(0, table.list(bob.id, 1, 5, rows, total));
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), names(rows));
    EXPECT_EQ(3, total);
    const MessageRow& first = rows.front();
    EXPECT_EQ(account().id, first.senderId);
    EXPECT_EQ("Alice Example", first.senderName);
    EXPECT_EQ(kMessageShare, first.kind);
    EXPECT_EQ(kMessageUnread, first.state);
    EXPECT_EQ(0, first.nodeType);

    ASSERT_EQ(0, table.list(bob.id, 0, 0, rows, total));  // limit 0: all
    // rows held two entries before this call, so 3 rather than 5 also shows that list() replaces
    // the content instead of appending.
    EXPECT_EQ(3u, rows.size());
    ASSERT_EQ(0, table.list(account().id, 0, 10, rows, total));  // nothing for Alice
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(0, total);
    // A negative offset is an error and is not treated as 0.
    EXPECT_EQ(kInvalidArgument, table.list(bob.id, -1, 10, rows, total));
}

TEST_F(MessageTableTest, RefusedPosts) {
    struct Case {
        const char* what;
        int64_t receiver;
        int32_t kind;
    };
    const Case cases[] = {
        {"kind 0", 0, 0},
        {"kind 13", 0, 13},
        {"no receiver", -1, 1},
        {"no such account", 9999, 1},
    };
    // A receiver of 0 in the table stands for bob, so the two kind cases fail for their kind
    // alone; -1 and 9999 are passed on as they are.
    for (const Case& c : cases) {
        MessageRow row = share(c.receiver == 0 ? bob.id : c.receiver, "x");
        row.kind = c.kind;
        EXPECT_EQ(kInvalidArgument, postMessage(*store, row)) << c.what;
    }
    // Starts at -1 so that the 0 below must have been written by latestId. With no message for the
    // receiver the call succeeds and gives 0, which proves that no refused post left a row.
    int64_t latest = -1;
    ASSERT_EQ(0, MessageTable(store).latestId(bob.id, latest));
    EXPECT_EQ(0, latest);
}

TEST_F(MessageTableTest, StateAndDeletionOnlyTouchTheReceiversOwnMessages) {
    MessageTable table(store);
    MessageRow mine = share(bob.id, "mine");
    // The fixture's account is the sender of both messages but the receiver of this one, so the
    // checks below show that the receiver decides, not the sender.
    MessageRow other = share(account().id, "other");
    ASSERT_EQ(0, postMessage(*store, mine));
    ASSERT_EQ(0, postMessage(*store, other));
    int64_t unread = -1;
    ASSERT_EQ(0, table.countUnread(bob.id, unread));
    EXPECT_EQ(1, unread);

    // The message exists, yet for bob it is answered like a missing one, because the receiver is
    // part of the match.
    EXPECT_EQ(kNoSuchRow, table.setState(bob.id, other.id, kMessageRead));
    EXPECT_EQ(kInvalidArgument, table.setState(bob.id, mine.id, 7));
    EXPECT_EQ(0, table.setState(bob.id, mine.id, kMessageRead));
    EXPECT_EQ(0, table.setState(bob.id, mine.id, kMessageRead));  // again: still fine
    ASSERT_EQ(0, table.countUnread(bob.id, unread));
    EXPECT_EQ(0, unread);
    // Still 1: the refused setState above did not mark the other account's message as read.
    ASSERT_EQ(0, table.countUnread(account().id, unread));
    EXPECT_EQ(1, unread);

    EXPECT_EQ(kNoSuchRow, table.remove(bob.id, other.id));
    EXPECT_EQ(0, table.remove(bob.id, mine.id));
    // Unlike setting the same state twice, removing twice is not a success, as the row is gone
    // after the first call.
    EXPECT_EQ(kNoSuchRow, table.remove(bob.id, mine.id));
}

TEST_F(MessageTableTest, ListAfterGivesTheNewOnesOldestFirst) {
    MessageTable table(store);
    MessageRow first = share(bob.id, "first");
    ASSERT_EQ(0, postMessage(*store, first));
    int64_t seen = 0;
    ASSERT_EQ(0, table.latestId(bob.id, seen));
    EXPECT_EQ(first.id, seen);
    for (const char* name : {"second", "third"}) {
        MessageRow row = share(bob.id, name);
        ASSERT_EQ(0, postMessage(*store, row));
    }
    std::list<MessageRow> rows;
    // The given id is an exclusive bound: "first" has exactly the id in seen and is left out. The
    // order is the reverse of list(), so a caller can append the result to what it already shows.
    ASSERT_EQ(0, table.listAfter(bob.id, seen, rows));
    EXPECT_EQ((std::vector<std::string>{"second", "third"}), names(rows));
}

TEST_F(MessageTableTest, AnnouncementReachesEveryAccountWithItsTitle) {
    int64_t announcement = -1;
    // An empty title is refused before anything is stored; otherwise the loop below would find two
    // messages per account instead of one.
    EXPECT_EQ(kInvalidArgument, postAnnouncement(*store, "admin", "", announcement));
    ASSERT_EQ(0, postAnnouncement(*store, "admin", "Maintenance on Sunday", announcement));
    EXPECT_GT(announcement, 0);
    for (int64_t receiver : {account().id, bob.id}) {
        std::list<MessageRow> rows;
        int64_t total = 0;
        ASSERT_EQ(0, MessageTable(store).list(receiver, 0, 10, rows, total));
        ASSERT_EQ(1u, rows.size());
        EXPECT_EQ(kMessageAnnouncement, rows.front().kind);
        EXPECT_EQ(announcement, rows.front().announcementId);
        EXPECT_EQ("Maintenance on Sunday", rows.front().title);
    }
}

TEST_F(MessageTableTest, PostInsideARolledBackChangeLeavesNoMessage) {
    // The post succeeds inside the callback, but its row belongs to the surrounding transaction.
    // The nonzero return value rolls that back and is handed on as the result of transaction().
    int result = store->transaction([&](sqlite3*) {
        MessageRow row = share(bob.id, "undone");
        EXPECT_EQ(0, postMessage(*store, row));
        return kFailure;  // the change it reported failed
    });
    EXPECT_EQ(kFailure, result);
    int64_t unread = -1;
    ASSERT_EQ(0, MessageTable(store).countUnread(bob.id, unread));
    EXPECT_EQ(0, unread);
}

// Each é takes two bytes, and the leading x moves their first bytes to odd offsets. With a limit
// of 10, for example, x and four é fill 9 bytes and the tenth would be half a character, so the
// cut falls one byte short of the limit. The last byte kept must then be the second half of an é.
TEST_F(MessageTableTest, LongTextsAreCutOnACharacterBoundary) {
    std::string name;
    while (name.size() < kMaxMessageText + 10) name += "\xC3\xA9";  // é
    name = "x" + name;  // an odd start puts a sequence across the limit
    MessageRow row = share(bob.id, name);
    ASSERT_EQ(0, postMessage(*store, row));
    std::list<MessageRow> rows;
    int64_t total = 0;
    ASSERT_EQ(0, MessageTable(store).list(bob.id, 0, 1, rows, total));
    const std::string& kept = rows.front().nodeName;
    EXPECT_LE(kept.size(), kMaxMessageText);
    EXPECT_EQ(kMaxMessageText - 1, kept.size());
    EXPECT_EQ('\xA9', kept.back());
}

}  // namespace
