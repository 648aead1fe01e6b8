#pragma once
// Where each file id of a host volume was last seen: its parent id and host name. Linux
// cannot open a file by inode, so the host volume answers id lookups from what it has
// listed, looked up or watched. Ids are the host's file ids (inodes with a reuse sequence
// number); the mapped folder itself has the NTFS root reference. Not thread-safe: the host volume holds its lock around every call.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ntfs {

class HostVolumeIndex {
public:
    explicit HostVolumeIndex(uint64_t rootId);

    uint64_t rootId() const { return rootId_; }
    // Records (or moves) id as name inside parent.
    void set(uint64_t id, uint64_t parent, const std::string& name);
    // Forgets id (not its children: a deleted folder's children were reported first).
    void remove(uint64_t id);
    bool contains(uint64_t id) const;
    // The id of name inside parent; 0 when not seen.
    uint64_t childId(uint64_t parent, const std::string& name) const;
    // The host names from the root down to id ("" for the root); false when the chain
    // breaks or loops.
    bool namesOf(uint64_t id, std::vector<std::string>& names) const;
    bool parentOf(uint64_t id, uint64_t& parent) const;

private:
    struct Link {
        uint64_t parent;
        std::string name;
    };

    void unlinkChild(uint64_t id, const Link& link);

    uint64_t rootId_;
    std::unordered_map<uint64_t, Link> links_;
    std::unordered_map<uint64_t, std::unordered_map<std::string, uint64_t>> children_;
};

}  // namespace ntfs
