#pragma once
// File ids of host files, made as NTFS makes file references: the inode is the record
// number (low 48 bits) and a sequence number (high 16 bits) changes whenever the host hands
// a freed inode to a new file, so that one id never names two files one after the other
// (Linux reuses a freed inode at once). A new file is told by its birth time where the
// file system keeps one, and by the deletes the host volume saw. The first file seen on an
// inode keeps sequence 0: its id is the inode number. Inodes beyond 48 bits are their own
// id, without a sequence. Internal to the platform stand-ins; thread-safe.
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/win32/HostFiles.h"

namespace win32::host {

class FileIds {
public:
    static constexpr uint64_t kRecordMask = (uint64_t{1} << 48) - 1;

    // The one table of the process, so that every call hands out the same ids.
    static FileIds& instance();

    // The id of the file st describes.
    uint64_t idOf(const FileStat& st);
    // The file of id on device is gone (deleted, or moved out of sight): a file found on
    // its inode later is a new one, unless its birth time shows it is the same.
    void released(uint64_t device, uint64_t id);

    static uint64_t recordOf(uint64_t id) { return id & kRecordMask; }

private:
    struct Key {
        uint64_t device;
        uint64_t inode;
        bool operator==(const Key& other) const {
            return device == other.device && inode == other.inode;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<uint64_t>()(key.inode * 0x9E3779B97F4A7C15ull ^ key.device);
        }
    };
    struct Seen {
        uint16_t sequence = 0;
        bool released = false;
        bool hasBirth = false;
        int64_t birthSeconds = 0;
        long birthNanoseconds = 0;
    };

    static bool sameBirth(const Seen& seen, const FileStat& st);
    static void takeBirth(Seen& seen, const FileStat& st);

    std::mutex mutex_;
    std::unordered_map<Key, Seen, KeyHash> seen_;
};

// FileIds::instance().idOf(st).
uint64_t fileIdOf(const FileStat& st);

}  // namespace win32::host
