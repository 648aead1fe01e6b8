// File ids of host files: an inode that the host hands to a new file gives a new id.
#include <gtest/gtest.h>

#include "platform/win32/HostFileIds.h"

using win32::host::FileIds;
using win32::host::FileStat;

namespace {

constexpr uint64_t kSequenceOne = uint64_t{1} << 48;

FileStat fileOn(uint64_t device, uint64_t inode, time_t born = 0) {
    FileStat st;
    st.device = device;
    st.inode = inode;
    st.hasBirth = born != 0;
    st.creationTime.tv_sec = born;
    st.creationTime.tv_nsec = born ? 123 : 0;
    return st;
}

TEST(HostFileIds, AnInodeKeepsItsIdUntilANewFileTakesIt) {
    FileIds ids;
    const uint64_t device = 8;
    EXPECT_EQ(42u, ids.idOf(fileOn(device, 42, 1000)));  // the first file: the inode itself
    EXPECT_EQ(42u, ids.idOf(fileOn(device, 42, 1000)));
    // Another birth on the inode: a new file, even when no delete was seen.
    EXPECT_EQ(kSequenceOne | 42, ids.idOf(fileOn(device, 42, 2000)));
    EXPECT_EQ(kSequenceOne | 42, ids.idOf(fileOn(device, 42, 2000)));
    // Other devices have inodes of their own.
    EXPECT_EQ(42u, ids.idOf(fileOn(device + 1, 42, 3000)));
}

TEST(HostFileIds, AReleasedInodeComesBackAsANewFileUnlessItsBirthSaysOtherwise) {
    struct Case {
        const char* what;
        time_t bornBefore;
        time_t bornAfter;
        bool newFile;
    } cases[] = {
        {"no birth times: only the delete tells", 0, 0, true},
        {"a new birth", 1000, 2000, true},
        {"the same birth: the file itself, seen again (another link, moved back)", 1000, 1000,
         false},
    };
    uint64_t device = 100;
    for (const Case& c : cases) {
        FileIds ids;
        uint64_t old = ids.idOf(fileOn(device, 7, c.bornBefore));
        ids.released(device, old);
        uint64_t again = ids.idOf(fileOn(device, 7, c.bornAfter));
        EXPECT_EQ(c.newFile, again != old) << c.what;
        EXPECT_EQ(7u, FileIds::recordOf(again)) << c.what;
        EXPECT_EQ(again, ids.idOf(fileOn(device, 7, c.bornAfter))) << c.what;
    }
}

TEST(HostFileIds, ReleasingAnOlderIdLeavesTheCurrentFileAlone) {
    FileIds ids;
    const uint64_t device = 9;
    uint64_t first = ids.idOf(fileOn(device, 5));
    ids.released(device, first);
    uint64_t second = ids.idOf(fileOn(device, 5));
    ASSERT_NE(first, second);
    // A late delete of the first file (its event taken after the new file was seen).
    ids.released(device, first);
    EXPECT_EQ(second, ids.idOf(fileOn(device, 5)));
    ids.released(device + 1, second);  // another device's inode
    EXPECT_EQ(second, ids.idOf(fileOn(device, 5)));
}

TEST(HostFileIds, InodesBeyondTheRecordNumberAreTheirOwnId) {
    FileIds ids;
    const uint64_t huge = (uint64_t{1} << 60) + 3;
    EXPECT_EQ(huge, ids.idOf(fileOn(1, huge, 1000)));
    EXPECT_EQ(huge, ids.idOf(fileOn(1, huge, 2000)));
}

TEST(HostFileIds, TheSequenceSkipsZeroWhenItWraps) {
    FileIds ids;
    uint64_t id = ids.idOf(fileOn(3, 11));
    for (int reuse = 0; reuse < 0x10000; ++reuse) {
        ids.released(3, id);
        id = ids.idOf(fileOn(3, 11));
        ASSERT_NE(11u, id) << reuse;  // never the first file's id again
    }
}

}  // namespace
