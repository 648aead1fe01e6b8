#include "platform/win32/HostFileIds.h"

namespace win32::host {

namespace {

uint64_t compose(uint16_t sequence, uint64_t inode) {
    return static_cast<uint64_t>(sequence) << 48 | inode;
}

uint16_t sequenceOf(uint64_t id) { return static_cast<uint16_t>(id >> 48); }

}  // namespace

FileIds& FileIds::instance() {
    static FileIds table;
    return table;
}

bool FileIds::sameBirth(const Seen& seen, const FileStat& st) {
    return seen.hasBirth && st.hasBirth && seen.birthSeconds == st.creationTime.tv_sec &&
           seen.birthNanoseconds == st.creationTime.tv_nsec;
}

void FileIds::takeBirth(Seen& seen, const FileStat& st) {
    seen.hasBirth = st.hasBirth;
    seen.birthSeconds = st.hasBirth ? static_cast<int64_t>(st.creationTime.tv_sec) : 0;
    seen.birthNanoseconds = st.hasBirth ? st.creationTime.tv_nsec : 0;
}

uint64_t FileIds::idOf(const FileStat& st) {
    if (st.inode > kRecordMask) return st.inode;  // no room for a sequence
    std::lock_guard<std::mutex> lock(mutex_);
    auto [place, first] = seen_.try_emplace(Key{st.device, st.inode});
    Seen& seen = place->second;
    if (!first) {
        bool bornAgain = seen.hasBirth && st.hasBirth && !sameBirth(seen, st);
        // Without birth times a released inode can only be taken as a new file.
        if (bornAgain || (seen.released && !sameBirth(seen, st))) {
            ++seen.sequence;
            if (seen.sequence == 0) seen.sequence = 1;  // 0 stays the first file's
        }
    }
    seen.released = false;
    takeBirth(seen, st);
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

}  // namespace win32::host
