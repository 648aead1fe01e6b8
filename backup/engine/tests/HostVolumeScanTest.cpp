// A real folder tree backed up through the host-folder volume: the full scan stores it,
// a change made afterwards reaches the node database through the incremental scan, and a
// restart of the volume makes the incremental scan give way to a full one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "backup/engine/VaultineIncScan.h"
#include "backup/engine/tests/ScanFixture.h"
#include "platform/ntfs/HostVolume.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/HostFileIds.h"
#include "testing/TestEnvironment.h"

namespace scan_test {
namespace {

using orvane::testing::writeFile;

// The host volume's id of the file: its inode with the sequence of its birth time.
uint64_t inodeOf(const std::string& path) {
    const uint64_t id = win32::host::fileIdOfPath(path);
    EXPECT_NE(0u, id) << path;
    return id;
}

class HostVolumeScanTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        ::mkdir(tree_.file("docs").c_str(), 0755);
        ::mkdir(tree_.file("docs/sub").c_str(), 0755);
        ::mkdir(tree_.file("out").c_str(), 0755);
        writeFile(tree_.file("top.txt"), "top");
        writeFile(tree_.file("docs/r.doc"), "report");
        writeFile(tree_.file("docs/sub/deep.txt"), "deep");
        writeFile(tree_.file("out/o.txt"), "not chosen");
        remount();
        select({L"M:"}, {L"M:\\out"});
    }

    void TearDown() override {
        ScanTest::TearDown();
        win32::DriveTable::instance().remove(L'M');
    }

    // A fresh host volume on M:, as after a restart of the program.
    void remount() {
        ntfs::unmountVolume(L'M');
        win32::DriveInfo drive;
        drive.letter = L'M';
        drive.hostRoot = tree_.path();
        win32::DriveTable::instance().set(drive);
        ASSERT_TRUE(ntfs::mountHostVolume(L'M'));
    }

    int incScan() {
        std::unique_ptr<VaultineIncScan> scan(createIncScan(&ctx_));
        int64_t usn = storedUsn();
        return scan->incBackup(kVolume, usn);
    }

    int64_t inode(const std::string& relative) {
        return static_cast<int64_t>(inodeOf(tree_.file(relative)));
    }

    orvane::testing::TempDir tree_{"hosttree"};
};

TEST_F(HostVolumeScanTest, AFullScanStoresTheTreeWithInodesAsIds) {
    fullScan();
    ASSERT_EQ(VAULTINE_VOLUME_SCANNED, volumeStatus());
    // The excluded folder and what it holds stay out.
    std::set<std::string> expected = {"M:",      "M:\\docs", "M:\\docs\\sub",
                                      "top.txt", "r.doc",    "deep.txt"};
    EXPECT_EQ(expected, paths());
    EXPECT_EQ(inode("docs/sub"), row("M:\\docs\\sub")->localId);
    EXPECT_EQ(inode("docs"), row("M:\\docs\\sub")->localParent);
    EXPECT_EQ(inode("docs/sub"), row("deep.txt")->localParent);
    EXPECT_EQ(static_cast<int64_t>(VAULTINE_ROOT_LOCAL_ID), row("top.txt")->localParent);
}

TEST_F(HostVolumeScanTest, AChangeMadeAfterTheScanReachesTheDatabase) {
    fullScan();
    markAllUploaded();
    ASSERT_TRUE(pending().empty());

    writeFile(tree_.file("docs/sub/deep.txt"), "deeper content");
    ::mkdir(tree_.file("docs/new").c_str(), 0755);
    writeFile(tree_.file("docs/new/fresh.txt"), "fresh");
    ASSERT_EQ(0,
              ::rename(tree_.file("docs/r.doc").c_str(), tree_.file("docs/renamed.doc").c_str()));
    ASSERT_EQ(0, ::unlink(tree_.file("top.txt").c_str()));

    ASSERT_EQ(0, incScan());
    EXPECT_EQ((std::set<std::string>{"deep.txt", "M:\\docs\\new", "fresh.txt", "renamed.doc"}),
              pending());
    EXPECT_EQ(OP_CREATE, row("M:\\docs\\new")->opType);
    EXPECT_EQ(OP_UPLOAD, row("fresh.txt")->opType);
    EXPECT_EQ(inode("docs/new"), row("fresh.txt")->localParent);
    EXPECT_TRUE(row("renamed.doc")->opType & OP_RENAME);
    EXPECT_FALSE(row("top.txt"));

    // Nothing more changed: nothing more pending, the position kept.
    markAllUploaded();
    int64_t usn = storedUsn();
    ASSERT_EQ(0, incScan());
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(usn, storedUsn());
}

TEST_F(HostVolumeScanTest, AfterARestartTheIncrementalScanFailsAndAFullScanCatchesUp) {
    fullScan();
    markAllUploaded();
    remount();
    writeFile(tree_.file("docs/while-away.txt"), "made while no volume watched");

    EXPECT_NE(0, incScan());
    fullScan();
    ASSERT_EQ(VAULTINE_VOLUME_SCANNED, volumeStatus());
    EXPECT_EQ((std::set<std::string>{"while-away.txt"}), pending());

    writeFile(tree_.file("docs/after.txt"), "seen through the new journal");
    ASSERT_EQ(0, incScan());
    EXPECT_EQ((std::set<std::string>{"while-away.txt", "after.txt"}), pending());
}

}  // namespace
}  // namespace scan_test
