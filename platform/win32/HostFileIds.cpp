#include "platform/win32/HostFileIds.h"

namespace win32::host {

namespace {

uint64_t compose(uint16_t sequence, uint64_t inode) {
    return static_cast<uint64_t>(sequence) << 48 | inode;
}

uint16_t sequenceOf(uint64_t id) { return static_cast<uint16_t>(id >> 48); }

// 1 to 0xFFFF from the birth time, so that every process gives a file the same id and a
// new file on a freed inode (another birth) another one, with no table kept anywhere.
uint16_t birthSequence(const FileStat& st) {
    uint64_t h = static_cast<uint64_t>(st.creationTime.tv_sec) * 1000000007ull +
                 static_cast<uint64_t>(st.creationTime.tv_nsec);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<uint16_t>(1 + h % 0xFFFF);
}

}  // namespace

FileIds& FileIds::instance() {
    static FileIds table;
    return table;
}

uint64_t FileIds::idOf(const FileStat& st) {
    if (st.inode > kRecordMask) return st.inode;  // no room for a sequence
    if (st.hasBirth) return compose(birthSequence(st), st.inode);
    std::lock_guard<std::mutex> lock(mutex_);
    auto [place, first] = seen_.try_emplace(Key{st.device, st.inode});
    Seen& seen = place->second;
    // Without a birth time only a delete the volume saw tells a new file.
    if (!first && seen.released) {
        ++seen.sequence;
        if (seen.sequence == 0) seen.sequence = 1;  // 0 stays the first file's
    }
    seen.released = false;
    return compose(seen.sequence, st.inode);
}

void FileIds::released(uint64_t device, uint64_t id) {
    uint64_t inode = recordOf(id);
    std::lock_guard<std::mutex> lock(mutex_);
    auto place = seen_.find(Key{device, inode});
    // An older id of the inode, whose file was released before: nothing to do again.
    if (place == seen_.end() || place->second.sequence != sequenceOf(id)) return;
    place->second.released = true;
}

uint64_t fileIdOf(const FileStat& st) { return FileIds::instance().idOf(st); }

uint64_t fileIdOfPath(const std::string& hostPath) {
    FileStat st;
    return statPath(hostPath, st) ? fileIdOf(st) : 0;
}

}  // namespace win32::host
