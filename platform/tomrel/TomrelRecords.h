#pragma once
// Records that only the user-context library defines and that its managers exchange with
// callers by reference. Plain values: copied member-wise, no thread affinity. Wide texts are
// names and paths; narrow texts are UTF-8.
// Members named reservedN are the library's own: callers leave them at their defaults.
#include <cstdint>
#include <string>
#include <utility>

#include "foundation/ShareRecords.h"

// Kinds of context (UserContext::getUserType).
enum UserContextType : int32_t {
    UserContextType_Self = 1,  // the signed-in user's own space
    UserContextType_TeamSpace = 2,
    UserContextType_Group = 3,
    UserContextType_ShareUser = 4,  // the space of a user who shares with the signed-in one
};

// The key under which a context is looked up: the space's id, the id of the context it was
// made under (the root context's id for a child), the kind and a name that is not compared.
struct UserContextId {
    int64_t id = 0;
    int64_t parentId = 0;
    int32_t type = UserContextType_Self;
    std::wstring name;
};

// Addresses one node of a cloud space or one local path. Made by PathMgr::makePath; the
// caller sets what the call needs (usually the id).
struct PathRecord {
    int64_t id = -1;  // node id; 0 is the root of the space
    int64_t parentId = -1;
    std::wstring name;
    std::wstring localPath;  // Windows form, for local listings and transfers
    int32_t isFile = 1;      // the file flag: 0 for a folder
    int32_t type = -1;       // node type when known: 0 folder, 1 file
    int64_t ownerId = -1;    // owner of the space; -1 means the context's own space
};

// The one message record that crosses threads and deliverables: a command code and seven
// texts (numbers as decimal text, empty means not given).
struct NotifyCommand {
    int code = 0;
    std::wstring p0, p1, p2, p3, p4, p5, p6;

    NotifyCommand() = default;
    NotifyCommand(int commandCode, std::wstring s0, std::wstring s1, std::wstring s2,
                  std::wstring s3, std::wstring s4, std::wstring s5, std::wstring s6)
        : code(commandCode),
          p0(std::move(s0)),
          p1(std::move(s1)),
          p2(std::move(s2)),
          p3(std::move(s3)),
          p4(std::move(s4)),
          p5(std::move(s5)),
          p6(std::move(s6)) {}
};

// The user's last sign-in before the current one.
struct LastLoginInfo {
    std::string clientType;  // e.g. "pc"
    std::string reserved1;
    std::string reserved2;
    std::string reserved3;
    std::string ipAddress;
    int64_t loginTime = 0;  // milliseconds since 1970 UTC; 0 = no earlier sign-in
};

// The privacy declaration of the service (also filled by the REST client).
struct DeclarationInfo {
    int32_t mustSign = 0;  // non-zero: the user must accept it before going on
    std::string declarationId;
    std::string reserved1;
    std::string reserved2;
    int64_t reserved3 = 0;
    std::string content;  // the declaration text
};

// One stored version of a file, newest first in a listing.
struct VersionRecord {
    int64_t id = 0;        // version id
    int64_t parentId = 0;  // the file's parent folder
    std::wstring name;
    int64_t size = 0;
    int64_t time = 0;  // FILETIME units
};

// One role that may be given to share members.
struct SystemRoleNode {
    std::string name;
    std::string description;
    int32_t reserved1 = 0;
};

// One link mail for ShareResMgr::sendEmail.
struct MailRequest {
    std::string type = "link";
    std::string recipient;
    std::string reserved1;
    LinkMailParam link;
};

// The answer of a call that this build of the library does not offer yet.
constexpr int kTomrelNotAvailable = -9999;
