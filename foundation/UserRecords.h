#pragma once
// User and group records: the directory users and groups that the user lookups fill
// (ShareResMgr, GroupResMgr, ProxyMgr), the signed-in user (UserInfoMgr::getUserInfo),
// and the wide copy of a chosen user or group that the share window keeps. Plain values:
// copied member-wise, no thread affinity. Narrow texts are UTF-8.
// Members named reservedN are the library's own: callers leave them at their defaults and
// copies carry them unchanged.
#include <array>
#include <cstdint>
#include <string>

// One directory user as the user searches return it.
struct ShareUserInfo {
    std::string departmentPath;        // levels separated by ","
    std::array<std::string, 2> reserved1;
    int64_t id = 0;
    std::string loginName;
    std::string name;                  // display name
    std::string email;
    std::string extraInfo;             // passed on to member requests as received
    std::array<int64_t, 3> reserved2{};
    std::string reserved3;
    int32_t reserved4 = 0;
    int64_t reserved5 = 0;
    std::string role = "viewer";

    const std::string& roleName() const { return role; }

    ShareUserInfo() = default;
    ShareUserInfo(const ShareUserInfo&) = default;
    ShareUserInfo(ShareUserInfo&&) = default;
    ShareUserInfo& operator=(ShareUserInfo&&) = default;
    // Member-wise; assigning a record to itself leaves it untouched.
    ShareUserInfo& operator=(const ShareUserInfo& other) {
        if (this != &other) {
            *this = ShareUserInfo(other);
        }
        return *this;
    }
};

// One user group.
struct GroupNode {
    int64_t id = 0;
    std::string name;
    std::string description;           // shown as the group's department line
    std::array<int32_t, 3> reserved1{};
    std::array<int64_t, 4> reserved2{};
    std::array<std::string, 3> reserved3;
};

// The interface-side copy of a user or group chosen in the share window. For a group
// every member but the role is the GroupNode's, as received.
struct UIShareUserInfo {
    int64_t id = 0;
    std::wstring name;
    std::wstring description;
    std::array<int32_t, 3> reserved1{};
    std::array<int64_t, 4> reserved2{};
    std::array<std::wstring, 3> reserved3;
    std::wstring role = L"viewer";
};

// The signed-in user.
struct LoginUserInfo {
    int64_t userId = 0;
    std::string loginName;
    std::string displayName;
    std::string email;
    std::string department;            // the settings window's second user line
};
