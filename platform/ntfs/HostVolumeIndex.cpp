/*
 * Keeps two maps in step: links_ gives an id its parent and name, and children_ gives a parent the
 * id under each name. set and remove clear old places through unlinkChild, childId reads the
 * downward map, and namesOf climbs the upward one until it meets the root, which has no link of
 * its own.
 */
#include "platform/ntfs/HostVolumeIndex.h"

#include <algorithm>
#include <vector>

namespace ntfs {

namespace {
// Deeper chains are taken as a loop left by moves seen out of order.
constexpr size_t kMaxDepth = 4096;
}  // namespace

HostVolumeIndex::HostVolumeIndex(uint64_t rootId) : rootId_(rootId) {}

void HostVolumeIndex::unlinkChild(uint64_t id, const Link& link) {
    auto folder = children_.find(link.parent);
    if (folder == children_.end()) return;
    auto child = folder->second.find(link.name);
    // The slot is cleared only while it still holds id, so another file that took the name keeps
    // its entry.
    if (child != folder->second.end() && child->second == id) folder->second.erase(child);
    if (folder->second.empty()) children_.erase(folder);
}

void HostVolumeIndex::set(uint64_t id, uint64_t parent, const std::string& name) {
    if (id == rootId_) return;
    auto found = links_.try_emplace(id, Link{parent, name});
    if (!found.second) {
        Link& link = found.first->second;
        if (link.parent == parent && link.name == name) return;
        unlinkChild(id, link);
        link = Link{parent, name};
    }
    // A name now taken by another file: the old one is gone from that place.
    auto placed = children_[parent].try_emplace(name, id);
    if (placed.second || placed.first->second == id) return;
    // With id 7 known as "a" in folder 5, set(9, 5, "a") drops 7's link. Entries recorded below 7
    // stay, but namesOf fails for them until 7 is set again.
    links_.erase(placed.first->second);
    placed.first->second = id;
}

void HostVolumeIndex::remove(uint64_t id) {
    auto found = links_.find(id);
    if (found == links_.end()) return;
    unlinkChild(id, found->second);
    links_.erase(found);
}

bool HostVolumeIndex::contains(uint64_t id) const { return id == rootId_ || links_.count(id) != 0; }

uint64_t HostVolumeIndex::childId(uint64_t parent, const std::string& name) const {
    auto folder = children_.find(parent);
    if (folder == children_.end()) return 0;
    auto child = folder->second.find(name);
    return child == folder->second.end() ? 0 : child->second;
}

bool HostVolumeIndex::namesOf(uint64_t id, std::vector<std::string>& names) const {
    names.clear();
    while (id != rootId_) {
        auto found = links_.find(id);
        // On false, names holds a partial chain that must not be used.
        if (found == links_.end() || names.size() >= kMaxDepth) return false;
        names.push_back(found->second.name);
        id = found->second.parent;
    }
    // The climb gathers the deepest name first.
    std::reverse(names.begin(), names.end());
    return true;
}

bool HostVolumeIndex::parentOf(uint64_t id, uint64_t& parent) const {
    if (id == rootId_) {
        parent = rootId_;
        return true;
    }
    auto found = links_.find(id);
    if (found == links_.end()) return false;
    parent = found->second.parent;
    return true;
}

}  // namespace ntfs
