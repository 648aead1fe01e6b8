#pragma once
// File ids of host files, made as NTFS makes file references: the inode is the record
// number (low 48 bits) and a sequence number (high 16 bits) tells apart the files that
// the host hands one inode to one after the other (Linux reuses a freed inode at once).
// Where the file system keeps birth times the sequence is made from the birth time
// (1 to 0xFFFF), so a file keeps its id across restarts of the program and a new file on
// a freed inode gets another one, also when it was made while the program was stopped.
// Without birth times the sequence starts at 0 (the id is the inode number) and changes
// after the host volume saw the file's delete; that is known only within one process.
// Inodes beyond 48 bits are their own id, without a sequence. Internal to the platform
// stand-ins; thread-safe.
#include <cstdint>
#include <mutex>
#include <string>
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
    // The file of id on device is gone (deleted, or moved out of sight): a file without a
    // birth time found on its inode later is a new one.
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
    };

    std::mutex mutex_;
    std::unordered_map<Key, Seen, KeyHash> seen_;
};

// FileIds::instance().idOf(st).
uint64_t fileIdOf(const FileStat& st);
// The id of the file at hostPath (links not followed); 0 when it cannot be read.
uint64_t fileIdOfPath(const std::string& hostPath);

}  // namespace win32::host
