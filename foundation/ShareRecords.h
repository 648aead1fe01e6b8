#pragma once
// Share, share-link and link-mail records exchanged with the share manager
// (ShareResMgr). The caller builds a record with its defaults, hands it over by
// reference and reads the fields back. Plain values: copied member-wise, no thread
// affinity. Every narrow text is UTF-8.
//
// Times are signed counts of 100-nanosecond units since 1601-01-01 UTC (FILETIME scale);
// 0 in a record read back means "not set", -1 in a request means "none".
// Members named reservedN are the library's own: callers leave them at their defaults and
// copies carry them unchanged.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One share link as the link operations return it.
struct ShareLinkNode {
    std::vector<std::string> emails;  // recipients when accessCodeMode is "mail"
    std::string linkCode;             // the part of the link address after "/p/"
    std::array<int64_t, 2> reserved1{};
    std::string url;                  // the link address
    std::string plainAccessCode;      // empty without a code or with a mailed code
    std::string accessCodeMode;       // "static" or "mail"
    int64_t effectiveAt = 0;
    int64_t expireAt = 0;
    int64_t createdAt = 0;
    std::array<int64_t, 3> reserved2{};
    std::string role;                 // "previewer", "viewer", "uploader", "uploadAndView"
    std::string reserved3;
};

// The settings of a link to create or change.
struct ShareLinkNodeEx {
    std::vector<std::string> emails;
    std::string plainAccessCode;
    int64_t effectiveAt = 0;
    int64_t expireAt = 0;
    std::string role;
    std::string accessCodeMode;
};

// One member of a share as the member list returns it.
struct ShareNode {
    int64_t nodeId = 0;
    int32_t nodeType = 0;
    int64_t ownerId = 0;
    std::string ownerName;
    int64_t sharedUserId = 0;          // the member user's or group's id
    std::string sharedUserType;        // "user" or "group"
    std::string sharedUserName;        // display name
    std::string sharedUserLoginName;
    std::string sharedDepartment;
    int64_t reserved1 = 0;
    std::string nodeName;
    std::array<int64_t, 2> reserved2{};
    std::string reserved3;
    int32_t nodeExtraInt = 0;          // FILE_DIR_INFO::extraInt and extraInt64 of the
    int64_t nodeExtraInt64 = 0;        // shared node, as received
    std::string roleName;
    // Rows of the shared-with-me listing (ProxyMgr::listShareToMe) also carry these.
    int64_t size = 0;
    int64_t shareTime = 0;             // FILETIME units
    std::string extraType;             // "computer", "disk" or empty
};

// One member to add, change or remove; the member operations take a vector of them.
struct ShareNodeEx {
    int64_t id = 0;                    // the user's or group's id
    std::string name;                  // the member's login name
    std::string type = "user";         // "user" or "group"
    std::string extraInfo;
    std::string role;

    void setName(std::string value) { name = std::move(value); }
    void setType(std::string value) { type = std::move(value); }
    void setRole(std::string value) { role = std::move(value); }
};

// Server settings read before a link dialog opens.
struct ServerSysConfig {
    uint16_t reserved1 = 0;
    uint8_t accessCodeGenerated = 0;   // non-zero: the client makes access codes, none typed
    int32_t reserved2 = 0;
    std::string reserved3;
    std::string reserved4;
};

// The link part of a request that mails a link.
struct LinkMailParam {
    std::string message;
    std::string fileName;
    std::string sender;
    int64_t reserved1 = 0;
    std::array<int32_t, 4> reserved2{{-1, -1, -1, -1}};
    std::string plainAccessCode;
    int64_t effectiveAt = 0;
    int64_t expireAt = 0;
    std::string linkUrl;
};

// The message last mailed with a node's share or link.
struct MailMsgInfo {
    int64_t userId = 0;
    std::string type;                  // "share" or "link"
    int64_t reserved1 = 0;
    int64_t nodeId = 0;
    std::string reserved2;
    std::string message;               // empty when none was sent
};
