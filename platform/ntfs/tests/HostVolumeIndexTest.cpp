// The id index of the host volume: moves, names taken over by another file, and chains
// that no longer reach the root.
#include <gtest/gtest.h>

#include "platform/ntfs/HostVolumeIndex.h"

namespace {

constexpr uint64_t kRoot = 0x0005000000000005ull;

std::string pathOf(const ntfs::HostVolumeIndex& index, uint64_t id) {
    std::vector<std::string> names;
    if (!index.namesOf(id, names)) return "<none>";
    std::string path;
    for (const std::string& name : names) path += "/" + name;
    return path;
}

TEST(HostVolumeIndex, FollowsMovesAndForgetsWhatWasReplacedOrRemoved) {
    ntfs::HostVolumeIndex index(kRoot);
    index.set(10, kRoot, "docs");
    index.set(11, 10, "a.txt");
    index.set(12, 10, "b.txt");
    EXPECT_EQ("/docs/a.txt", pathOf(index, 11));
    EXPECT_EQ("", pathOf(index, kRoot));

    // A renamed folder carries its children along.
    index.set(10, kRoot, "papers");
    EXPECT_EQ("/papers/a.txt", pathOf(index, 11));
    EXPECT_EQ(0u, index.childId(kRoot, "docs"));
    EXPECT_EQ(10u, index.childId(kRoot, "papers"));

    // b.txt renamed over a.txt: a.txt's file is gone from the index.
    index.set(12, 10, "a.txt");
    EXPECT_FALSE(index.contains(11));
    EXPECT_EQ(12u, index.childId(10, "a.txt"));
    EXPECT_EQ(0u, index.childId(10, "b.txt"));

    // A removed folder leaves its children without a way to the root.
    index.remove(10);
    EXPECT_EQ("<none>", pathOf(index, 12));
    uint64_t parent = 0;
    EXPECT_FALSE(index.parentOf(10, parent));
    EXPECT_TRUE(index.parentOf(kRoot, parent));
    EXPECT_EQ(kRoot, parent);
}

TEST(HostVolumeIndex, AChainThatLoopsHasNoPath) {
    ntfs::HostVolumeIndex index(kRoot);
    // Moves seen out of order can leave two folders inside each other for a moment.
    index.set(20, 21, "x");
    index.set(21, 20, "y");
    EXPECT_EQ("<none>", pathOf(index, 20));
    index.set(21, kRoot, "y");
    EXPECT_EQ("/y/x", pathOf(index, 20));
    // The root is never moved into the tree.
    index.set(kRoot, 20, "root");
    EXPECT_EQ("", pathOf(index, kRoot));
}

}  // namespace
