#pragma once
// Records of the listing cache's calls. Plain values: copied member-wise, no thread
// affinity. Narrow texts are UTF-8.
#include <cstdint>
#include <string>

// One listing of files shared with the user: at the root (folderId -1) the shares, filtered
// by the keyword; inside a share the children of folderId in ownerId's space.
struct ShareQuery {
    int64_t folderId = -1;
    int64_t ownerId = -1;
    std::string ownerName;
    int64_t shareTime = 0;  // FILETIME units
    std::string keyword;
};

// One message of the user's message list. For the group kinds (7-9, 11) the team-space
// fields name the group.
struct MsgRecord {
    enum : int32_t { kUnread = 1, kRead = 2 };

    int64_t id = -1;
    int64_t senderId = -1;
    std::string senderName;
    int32_t kind = 0;  // 1-12
    int32_t state = kUnread;
    int64_t time = 0;
    int64_t nodeId = -1;
    std::string nodeName;
    int32_t nodeType = 1;  // 0 folder, 1 file
    int64_t teamSpaceId = -1;
    std::string teamSpaceName;
    std::string roleName;  // the new role (kinds 10 and 11)
    int64_t announcementId = -1;
    std::string title;  // the announcement's title (kind 12)
};
