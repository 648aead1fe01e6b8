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

TEST(HostFileIds, AFileWithABirthTimeHasTheSameIdInEveryTableAndANewBirthAnother) {
    const uint64_t device = 8;
    FileIds ids;
    const uint64_t first = ids.idOf(fileOn(device, 42, 1000));
    EXPECT_EQ(42u, FileIds::recordOf(first));
    EXPECT_NE(42u, first);  // the sequence comes from the birth, never 0
    EXPECT_EQ(first, ids.idOf(fileOn(device, 42, 1000)));
    // Another process (a restart) knows nothing of this one and still agrees.
    FileIds afterRestart;
    EXPECT_EQ(first, afterRestart.idOf(fileOn(device, 42, 1000)));
    // A new file on the inode, made while nothing watched: another id, with or without
    // a delete seen, in either process.
    EXPECT_NE(first, afterRestart.idOf(fileOn(device, 42, 2000)));
    ids.released(device, first);
    EXPECT_EQ(afterRestart.idOf(fileOn(device, 42, 2000)), ids.idOf(fileOn(device, 42, 2000)));
    // Births a nanosecond apart, or whole seconds apart, give other ids.
    FileStat close = fileOn(device, 42, 1000);
    close.creationTime.tv_nsec += 1;
    EXPECT_NE(first, ids.idOf(close));
}

TEST(HostFileIds, WithoutBirthTimesOnlyASeenDeleteMakesANewId) {
    const uint64_t device = 100;
    FileIds ids;
    const uint64_t old = ids.idOf(fileOn(device, 7));
    EXPECT_EQ(7u, old);  // the first file: the inode itself
    EXPECT_EQ(old, ids.idOf(fileOn(device, 7)));
    ids.released(device, old);
    const uint64_t again = ids.idOf(fileOn(device, 7));
    EXPECT_EQ(kSequenceOne | 7, again);
    EXPECT_EQ(again, ids.idOf(fileOn(device, 7)));
    // Other devices have inodes of their own.
    EXPECT_EQ(7u, ids.idOf(fileOn(device + 1, 7)));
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
