#pragma once
// File and folder records exchanged with the file-system, share and listing managers
// (SyncFileSystemMgr, ShareResMgr, ProxyMgr), and the interface's pairing of a node with
// the space it was listed in. Plain values: copied member-wise, no thread affinity.
// Names are wide; narrow texts are UTF-8. Times are FILETIME units.
// Members named reservedN are the library's own: callers leave them at their defaults and
// copies carry them unchanged.
#include <cstdint>
#include <string>

class UserContext;

// One file or folder of a cloud space (or of a local folder, from the listing cache).
struct FILE_DIR_INFO {
    // Bits of `flags`. The file pages also give a folder row still being created the
    // value kFlagSynced alone.
    enum : int32_t { kFlagShareLink = 0x2, kFlagShared = 0x4, kFlagSynced = 0x8 };

    int64_t id = -1;
    int64_t parentId = -1;             // 0 at the root of the space
    std::wstring name;
    int32_t type = 1;                  // 0 folder, 1 file
    int64_t size = 0;
    int64_t mtime = 0;                 // the time the rows show
    int64_t ctime = 0;
    int32_t version = 0;               // shown above 1
    std::wstring reserved1;
    int32_t extraInt = 2;              // with extraInt64: copied into share members as is
    std::string reserved2;
    std::string reserved3;
    int32_t flags = 0;
    int64_t extraInt64 = 0;
    std::wstring reserved4;
    std::wstring extraType;            // "computer", "disk" (whole-machine backup) or empty

    FILE_DIR_INFO() = default;
    FILE_DIR_INFO(const FILE_DIR_INFO&) = default;
    FILE_DIR_INFO(FILE_DIR_INFO&&) = default;
    FILE_DIR_INFO& operator=(FILE_DIR_INFO&&) = default;
    // Member-wise; assigning a record to itself leaves it untouched.
    FILE_DIR_INFO& operator=(const FILE_DIR_INFO& other) {
        if (this != &other) {
            *this = FILE_DIR_INFO(other);
        }
        return *this;
    }
};

// A node as the interface hands it to dialogs, transfers and server tasks: the record and
// the context of the space through which it was reached (not owned, may be null).
struct UIFileNode {
    FILE_DIR_INFO fileData;
    UserContext* userContext = nullptr;
};

// One item of the my-shares and my-links listings, as the listing cache fills it.
struct MyShareItemData {
    int64_t id = -1;
    int64_t parentId = -1;
    int64_t size = 0;
    int64_t linkCount = 0;
    int32_t type = -1;                 // 0 folder, 1 file
    std::string name;
    std::string path;
    std::string extraType;             // handed to the file-icon lookup
};

// The name the sharing pages and the listing cache use.
using MyShareNode = MyShareItemData;
