// A real folder tree backed up through the host-folder volume: the full scan stores it,
// a change made afterwards reaches the node database through the incremental scan, a
// restart of the volume makes the incremental scan give way to a full one, and a first
// run in another process, stopped or killed, is taken up by this one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "backup/engine/VaultineIncScan.h"
#include "backup/engine/tests/ScanFixture.h"
#include "backup/storage/tests/SqlHook.h"
#include "platform/ntfs/HostVolume.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/HostFileIds.h"
#include "platform/win32/tests/ChildProcess.h"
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

// A host folder as drive M:.
class HostTreeTest : public ScanTest {
protected:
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

    orvane::testing::TempDir tree_{"hosttree"};
};

class HostVolumeScanTest : public HostTreeTest {
protected:
    void SetUp() override {
        HostTreeTest::SetUp();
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

    int incScan() {
        std::unique_ptr<VaultineIncScan> scan(createIncScan(&ctx_));
        int64_t usn = storedUsn();
        return scan->incBackup(kVolume, usn);
    }

    int64_t inode(const std::string& relative) {
        return static_cast<int64_t>(inodeOf(tree_.file(relative)));
    }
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

// ---- a restart after deletes whose inodes new items take -------------------------------

// The first run happens in a child process, so that this process, the "restarted
// program", starts with nothing in memory about the tree.
class HostRestartTest : public HostTreeTest {
protected:
    void SetUp() override {
        HostTreeTest::SetUp();
        ::mkdir(tree_.file("docs").c_str(), 0755);
        ::mkdir(tree_.file("docs/sub").c_str(), 0755);
        for (int i = 0; i < 10; ++i)
            writeFile(tree_.file("docs/old" + std::to_string(i) + ".txt"), "old " + std::to_string(i));
        writeFile(tree_.file("docs/sub/deep.txt"), "deep");
        localDb();  // the tables, before the child writes
    }

    // The first run in a child process; its exit code (-1 when it was killed).
    int firstRunInAChild(bool killed = false) {
        std::vector<std::string> env = {
            "ORVANE_TEST_PARENT_HOME=" + orvane::testing::sandboxDir() + "/home",
            "ORVANE_TEST_DB_FOLDER=" + wideToUtf8(removeSuffix(dir_.windows(), L"\\")),
            "ORVANE_TEST_TREE=" + tree_.path()};
        if (killed) env.push_back("ORVANE_TEST_KILL=1");
        return win32::testing::waitTest(
            win32::testing::spawnTest("HostRestartChild.DISABLED_FirstRun", env));
    }
};

TEST_F(HostRestartTest, AScanKilledInsideABatchIsResumedToTheWholeTree) {
    std::set<std::string> expected = {"M:", "M:\\docs", "M:\\docs\\sub", "deep.txt"};
    for (int i = 0; i < 10; ++i) expected.insert("old" + std::to_string(i) + ".txt");
    for (int f = 0; f < 3; ++f) {
        const std::string folder = "f" + std::to_string(f);
        ::mkdir(tree_.file(folder).c_str(), 0755);
        expected.insert("M:\\" + folder);
        for (int i = 0; i < 400; ++i) {
            const std::string name = folder + "-" + std::to_string(i);
            writeFile(tree_.file(folder + "/" + name), name);
            expected.insert(name);
        }
    }
    // Killed while the second batch is being stored.
    sqlhook_test::execOn(dir_.file("local_M.db"),
                         "CREATE TRIGGER kill AFTER INSERT ON tb_LocalInfo WHEN NEW.path='f2-200' "
                         "BEGIN SELECT test_hook('kill'); END;");
    ASSERT_EQ(-1, firstRunInAChild(true));
    sqlhook_test::execOn(dir_.file("local_M.db"), "DROP TRIGGER kill");
    CppSQLite3DB db;
    db.open(dir_.file("local_M.db").c_str());
    EXPECT_STREQ("ok", db.execQuery("PRAGMA integrity_check").getStringField(0));
    ASSERT_LT(storedUsn(), 0);
    const size_t stored = rows().size();
    EXPECT_GT(stored, 1u);
    EXPECT_LT(stored, expected.size());

    remount();  // the restarted program
    fullScan(storedUsn());
    EXPECT_EQ(VAULTINE_VOLUME_SCANNED, volumeStatus());
    EXPECT_EQ(expected, paths());
    EXPECT_EQ(expected.size(), rows().size());  // every item once
    EXPECT_EQ(expected.size() - 1, pending().size());  // all but the drive's row
}

TEST_F(HostRestartTest, ItemsOnTheInodesOfItemsDeletedWhileStoppedAreNewItems) {
    ASSERT_EQ(0, firstRunInAChild());
    ASSERT_EQ(14u, rows().size());  // the drive, 2 folders, 11 files, all uploaded
    ASSERT_TRUE(pending().empty());

    // While the program is stopped: a folder and files go, new ones take their inodes.
    std::set<uint64_t> freed;
    for (const char* gone : {"docs/sub/deep.txt", "docs/sub", "docs/old0.txt", "docs/old1.txt",
                             "docs/old2.txt"}) {
        struct stat st {};
        ASSERT_EQ(0, ::lstat(tree_.file(gone).c_str(), &st));
        freed.insert(st.st_ino);
        ASSERT_EQ(0, ::remove(tree_.file(gone).c_str()));
    }
    size_t reused = 0;
    for (int i = 0; i < 8; ++i) {
        const std::string file = tree_.file("docs/new" + std::to_string(i) + ".txt");
        const std::string folder = tree_.file("docs/newdir" + std::to_string(i));
        writeFile(file, "new " + std::to_string(i));
        ::mkdir(folder.c_str(), 0755);
        for (const std::string& made : {file, folder}) {
            struct stat st {};
            ASSERT_EQ(0, ::lstat(made.c_str(), &st));
            reused += freed.count(st.st_ino);
        }
    }
    if (reused == 0) GTEST_SKIP() << "the host file system reused no freed inode";

    remount();
    fullScan();
    ASSERT_EQ(VAULTINE_VOLUME_SCANNED, volumeStatus());
    std::set<std::string> expected = {"M:", "M:\\docs"};
    for (int i = 3; i < 10; ++i) expected.insert("old" + std::to_string(i) + ".txt");
    for (int i = 0; i < 8; ++i) {
        expected.insert("new" + std::to_string(i) + ".txt");
        expected.insert("M:\\docs\\newdir" + std::to_string(i));
    }
    EXPECT_EQ(expected, paths());
    // Every new item is made or uploaded afresh; none carries a deleted item's copy.
    for (const Row& r : rows()) {
        const bool fresh = r.path.find("new") != std::string::npos;
        SCOPED_TRACE(r.path);
        if (fresh) {
            EXPECT_EQ(-1, r.remoteId);
            EXPECT_EQ(r.type == 0 ? OP_CREATE : OP_UPLOAD, r.opType);
        } else {
            EXPECT_EQ(0, r.opType);
        }
    }
}

// The first run, in its own process: the parent's home is drive C:, so the databases are
// the parent's; the tree is scanned in full and every item counts as uploaded.
TEST(HostRestartChild, DISABLED_FirstRun) {
    orvane::testing::setEnv("HOME", std::getenv("ORVANE_TEST_PARENT_HOME"));
    if (std::getenv("ORVANE_TEST_KILL")) sqlhook_test::installKillHook();
    const std::string db = std::getenv("ORVANE_TEST_DB_FOLDER");
    ScanContext ctx(utf8ToWide(db));
    win32::DriveInfo drive;
    drive.letter = L'M';
    drive.hostRoot = std::getenv("ORVANE_TEST_TREE");
    win32::DriveTable::instance().set(drive);
    ASSERT_TRUE(ntfs::mountHostVolume(L'M'));
    // The parent stored the task row and the volume.
    VaultineTaskDb* taskDb = VaultineDbMgr::getInstance(&ctx)->getTaskDb();
    ASSERT_EQ(0, taskDb->updatePathInfo({L"M:"}, {}, {}, {}));
    int64_t remote = 0;
    std::unique_ptr<VaultineFullScan> scan(createFullScan(&ctx, [&](int64_t&, VaultineLocalNode& node) {
        node.remote_id = ++remote + 1000;
        node.error_code = 0;
        return 0;
    }));
    int64_t usn = 0;
    int64_t root = kRootRemoteId;
    scan->backupDisk(kVolume, usn, root);
    VaultineLocalDb* local = VaultineDbMgr::getInstance(&ctx)->getLocalDb(kVolume);
    ASSERT_NE(nullptr, local);
    CppSQLite3DB file;
    std::string host;
    ASSERT_EQ(0u, win32::toHostPath(utf8ToWide(db) + L"\\local_M.db", host));
    file.open(host.c_str());
    file.execDML("UPDATE tb_LocalInfo SET remote_id=5000+rowid, op_type=op_type&1 WHERE local_id<>-1");
    ntfs::unmountVolume(L'M');
}

}  // namespace
}  // namespace scan_test
