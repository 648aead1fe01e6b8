#pragma once
// The users' messages of the embedded cloud: what sharing, team-space, group and system
// events tell a user, listed by the message centre and announced by the message listener.
// Every call takes the store's lock itself; postMessage may also run inside a caller's
// transaction (the lock is recursive and the statement uses the same connection), so a
// message is written or rolled back together with the change it reports.
//
// Schema (created through CloudStore::registerSchema):
//   messages (id INTEGER PRIMARY KEY AUTOINCREMENT, receiver_id INTEGER NOT NULL,
//             sender_id INTEGER NOT NULL, sender_name TEXT NOT NULL, kind INTEGER NOT NULL
//             (MessageKind), state INTEGER NOT NULL (1 unread, 2 read), time INTEGER NOT NULL
//             (FILETIME units), node_id INTEGER, node_name TEXT, node_type INTEGER (0 folder,
//             1 file), space_id INTEGER, space_name TEXT (the team space, or the group for
//             kinds 7-9 and 11), role_name TEXT (kinds 10 and 11), announcement_id INTEGER)
//             index (receiver_id, id)
//   announcements (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL,
//             time INTEGER NOT NULL)
// Ids only grow, so a reader that remembers the highest id it saw finds the new ones.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "platform/tomrel/cloud/CloudStore.h"

namespace tomrel::cloud {

enum MessageKind : int32_t {
    kMessageShare = 1,
    kMessageCancelShare = 2,
    kMessageTeamSpaceUpload = 3,
    kMessageJoinTeamSpace = 4,
    kMessageRemovedFromTeamSpace = 5,
    kMessageQuitTeamSpace = 6,
    kMessageJoinGroup = 7,
    kMessageRemovedFromGroup = 8,
    kMessageQuitGroup = 9,
    kMessageTeamSpaceRole = 10,
    kMessageGroupRole = 11,
    kMessageAnnouncement = 12,
};

enum MessageState : int32_t { kMessageUnread = 1, kMessageRead = 2 };

// One message; texts UTF-8.
struct MessageRow {
    int64_t id = -1;
    int64_t receiverId = -1;
    int64_t senderId = -1;
    std::string senderName;
    int32_t kind = 0;
    int32_t state = kMessageUnread;
    int64_t time = 0;  // 0 on post: now
    int64_t nodeId = -1;
    std::string nodeName;
    int32_t nodeType = 1;
    int64_t spaceId = -1;  // team space, or group for the group kinds
    std::string spaceName;
    std::string roleName;
    int64_t announcementId = -1;
    std::string title;  // the announcement's title (kind 12, read back only)
};

// Longest text kept in a message field; longer ones are cut at a character boundary.
constexpr size_t kMaxMessageText = 1024;
// Most messages one listing returns (a limit of 0 asks for all, up to this).
constexpr int32_t kMaxMessagePage = 1000;

// Writes the message for row.receiverId; row.id and (when 0) row.time are filled in.
// kInvalidArgument for an unknown kind or a receiver that is no account.
int postMessage(CloudStore& store, MessageRow& row);
// Writes an announcement and a kind-12 message from `senderName` to every account.
int postAnnouncement(CloudStore& store, const std::string& senderName, const std::string& title,
                     int64_t& announcementId);

class MessageTable {
public:
    explicit MessageTable(std::shared_ptr<CloudStore> store) : store_(std::move(store)) {}

    int countUnread(int64_t receiverId, int64_t& count);
    // Newest first: `limit` messages from `offset` (limit 0: all, up to kMaxMessagePage);
    // total counts every message of the receiver.
    int list(int64_t receiverId, int64_t offset, int32_t limit, std::list<MessageRow>& rows,
             int64_t& total);
    // Messages with an id above `afterId`, oldest first, at most kMaxMessagePage.
    int listAfter(int64_t receiverId, int64_t afterId, std::list<MessageRow>& rows);
    // The highest message id of the receiver; 0 when there is none.
    int latestId(int64_t receiverId, int64_t& id);
    // Only the receiver's own messages: kNoSuchRow for any other id, kInvalidArgument for
    // a state other than unread and read.
    int setState(int64_t receiverId, int64_t id, int32_t state);
    int remove(int64_t receiverId, int64_t id);

private:
    std::shared_ptr<CloudStore> store_;
};

}  // namespace tomrel::cloud
