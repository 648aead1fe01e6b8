#include <gtest/gtest.h>

#include <boost/thread/thread.hpp>
#include <chrono>
#include <future>

#include "backup/engine/tests/ScanFixture.h"
#include "backup/storage/tests/SqlHook.h"

namespace scan_test {
namespace {

const int64_t kRoot = VAULTINE_ROOT_LOCAL_ID;
const LONGLONG kTime = 132000000000000000LL;

class FullScanTest : public ScanTest {
protected:
    // M:\a.txt, M:\locked.bin (cannot be opened), M:\$sys (refused), M:\docs with a file, a
    // link, a folder that cannot be listed and a sub folder, M:\skip (excluded) holding
    // M:\skip\keep (chosen again).
    void buildTree() {
        volume_->createFile(L"a.txt", 10, kTime);
        volume_->createFile(L"locked.bin", 11, kTime);
        volume_->setOpenFailure(L"locked.bin", 5);
        volume_->createFolder(L"$sys");
        volume_->createFile(L"$sys\\s.dat", 1, kTime);
        volume_->createFolder(L"docs");
        volume_->createFile(L"docs\\r.doc", 12, kTime + 1);
        volume_->createReparsePoint(L"docs\\link", true, 0xA000000C);
        volume_->createFolder(L"docs\\closed");
        volume_->createFile(L"docs\\closed\\c.txt", 1, kTime);
        volume_->setOpenFailure(L"docs\\closed", 5);
        volume_->createFolder(L"docs\\sub");
        volume_->createFile(L"docs\\sub\\deep.txt", 13, kTime + 2);
        volume_->createFolder(L"skip");
        volume_->createFile(L"skip\\x.txt", 1, kTime);
        volume_->createFolder(L"skip\\keep");
        volume_->createFile(L"skip\\keep\\k.txt", 14, kTime);
        ctx_.refusedPaths.insert(L"M:\\$sys");
        select({L"M:", L"M:\\skip\\keep"}, {L"M:\\skip"});
        resolveSelection();
    }

    std::set<Row> expectedRows() {
        const int64_t docs = id(L"docs");
        const int64_t sub = id(L"docs\\sub");
        const int64_t keep = id(L"skip\\keep");
        return {
            {kRoot, 0, 0, "M:", 0, 1001, 0},
            {id(L"a.txt"), kRoot, 1, "a.txt", OP_UPLOAD, -1, 0},
            {-1, -1, 0, "M:\\locked.bin", 0, -1, 5},
            {docs, kRoot, 0, "M:\\docs", OP_CREATE, -1, 0},
            {id(L"docs\\r.doc"), docs, 1, "r.doc", OP_UPLOAD, -1, 0},
            {id(L"docs\\closed"), docs, 0, "M:\\docs\\closed", OP_CREATE, -1, 5},
            {sub, docs, 0, "M:\\docs\\sub", OP_CREATE, -1, 0},
            {id(L"docs\\sub\\deep.txt"), sub, 1, "deep.txt", OP_UPLOAD, -1, 0},
            {keep, id(L"skip"), 0, "M:\\skip\\keep", OP_CREATE, -1, 0},
            {id(L"skip\\keep\\k.txt"), keep, 1, "k.txt", OP_UPLOAD, -1, 0},
        };
    }
};

TEST_F(FullScanTest, StoresExactlyWhatTheSelectionAdmits) {
    buildTree();
    fullScan();
    EXPECT_EQ(expectedRows(), rows());
    EXPECT_EQ(std::vector<int64_t>{kRootRemoteId}, madeFolders_);
    // The position is positive and the volume scanned in full once the writer ended.
    EXPECT_EQ(volume_->journal().nextUsn(), storedUsn());
    EXPECT_EQ(VAULTINE_VOLUME_SCANNED, volumeStatus());
    int64_t journalId = -1;
    EXPECT_EQ(0, taskDb()->getVolumeJournal(kVolume, journalId));
    EXPECT_EQ(static_cast<int64_t>(volume_->journal().journalId()), journalId);
}

TEST_F(FullScanTest, ARootNotChosenIsFilteredAndOnlyTheChosenFolderIsListed) {
    volume_->createFile(L"top.txt", 1, kTime);
    volume_->createFolder(L"other");
    volume_->createFile(L"other\\o.txt", 1, kTime);
    volume_->createFolder(L"data");
    volume_->createFile(L"data\\d.txt", 2, kTime);
    volume_->createFolder(L"x");
    volume_->createFolder(L"x\\y");
    volume_->createFolder(L"x\\y\\chosen");
    volume_->createFile(L"x\\y\\chosen\\c.txt", 3, kTime);
    select({L"M:\\data", L"M:\\x\\y\\chosen"}, {});
    resolveSelection();
    fullScan();
    const int64_t data = id(L"data");
    const int64_t chosen = id(L"x\\y\\chosen");
    const std::set<Row> expected = {
        {kRoot, 0, 0, "M:", OP_FILTERED, 1001, 0},
        {data, kRoot, 0, "M:\\data", OP_CREATE, -1, 0},
        {id(L"data\\d.txt"), data, 1, "d.txt", OP_UPLOAD, -1, 0},
        // Two levels below a folder that is not chosen: its parent is found by path.
        {chosen, id(L"x\\y"), 0, "M:\\x\\y\\chosen", OP_CREATE, -1, 0},
        {id(L"x\\y\\chosen\\c.txt"), chosen, 1, "c.txt", OP_UPLOAD, -1, 0},
    };
    EXPECT_EQ(expected, rows());
}

TEST_F(FullScanTest, RescanOfAnUnchangedTreeLeavesNothingPending) {
    buildTree();
    fullScan();
    markAllUploaded();
    const std::set<Row> before = rows();
    fullScan();
    EXPECT_EQ(before, rows());
    EXPECT_EQ(std::set<std::string>{}, pending());
    EXPECT_EQ(1u, madeFolders_.size());  // the root's remote folder is kept
}

TEST_F(FullScanTest, RescanPicksUpChangesAndDropsWhatIsGone) {
    buildTree();
    fullScan();
    markAllUploaded();
    volume_->writeFile(L"docs\\r.doc", 99, kTime + 50);
    volume_->removeTree(L"docs\\sub");
    volume_->createFile(L"docs\\new.txt", 5, kTime);
    fullScan();
    const auto changed = row("r.doc");
    ASSERT_TRUE(changed);
    EXPECT_EQ(OP_UPLOAD, changed->opType & OP_UPLOAD);
    EXPECT_NE(-1, changed->remoteId);
    EXPECT_FALSE(row("M:\\docs\\sub"));
    EXPECT_FALSE(row("deep.txt"));
    EXPECT_EQ((std::set<std::string>{"r.doc", "new.txt"}), pending());
}

TEST_F(FullScanTest, AFolderThatCannotBeListedKeepsItsRemoteIdAndMarks) {
    buildTree();
    fullScan();
    markAllUploaded();
    const auto before = row("M:\\docs\\sub");
    ASSERT_TRUE(before);
    volume_->setOpenFailure(L"docs\\sub", 5);
    fullScan();
    const auto after = row("M:\\docs\\sub");
    ASSERT_TRUE(after);
    EXPECT_EQ(before->remoteId, after->remoteId);
    EXPECT_EQ(5, after->errorCode);
    EXPECT_EQ(before->opType, after->opType);
}

TEST_F(FullScanTest, WithoutARemoteRootFolderNothingIsWritten) {
    buildTree();
    std::unique_ptr<VaultineFullScan> scan(
        createFullScan(&ctx_, [](int64_t&, VaultineLocalNode&) { return -9021; }));
    int64_t usn = 0;
    int64_t remote = kRootRemoteId;
    scan->backupDisk(kVolume, usn, remote);
    EXPECT_EQ(std::set<Row>{}, rows());
    EXPECT_EQ(0, storedUsn());
    EXPECT_EQ(VAULTINE_VOLUME_NEW, volumeStatus());
}

TEST_F(FullScanTest, AnEmptyJournalStillCountsAsScanned) {
    volume_->setJournalling(false);
    volume_->createFile(L"a.txt", 1, kTime);
    select({L"M:"}, {});
    ASSERT_EQ(0, volume_->journal().nextUsn());
    fullScan();
    EXPECT_EQ(0, storedUsn());
    EXPECT_EQ(VAULTINE_VOLUME_SCANNED, volumeStatus());
}

// Folders f0.. with the given numbers of files: a tree of several batches.
void buildFolders(ntfs::MemoryVolume& volume, const std::vector<int>& files) {
    for (size_t f = 0; f < files.size(); ++f) {
        const std::wstring folder = L"f" + std::to_wstring(f);
        volume.createFolder(folder);
        for (int i = 0; i < files[f]; ++i)
            volume.createFile(folder + L"\\" + folder + L"-" + std::to_wstring(i), i, kTime + i);
    }
}

// Waits for a one-shot signal of another thread; false after the time-out, so that a fault
// fails the test instead of hanging it.
bool arrives(std::future<void>& signal) {
    return signal.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

// The update of addNodes that takes a row found again out of the marked ones.
const std::string kFoundAgain = "(OLD.op_type&2)=2 AND (NEW.op_type&2)=0";

class InjectedScanTest : public FullScanTest {
protected:
    void SetUp() override {
        sqlhook_test::installHook(nullptr);  // before the node database opens
        FullScanTest::SetUp();
    }

    std::string nodeDbFile() { return dir_.file("local_M.db"); }

    // A volume scanned in full and uploaded, then set back to a full scan from the start,
    // as a selection change does.
    std::set<Row> scannedAndReset(const std::vector<int>& files) {
        buildFolders(*volume_, files);
        select({L"M:"}, {});
        fullScan();
        markAllUploaded();
        EXPECT_EQ(0, taskDb()->updateVolumeInfo({kVolume}, {}));
        return rows();
    }

    // A scan that has not finished: nothing deleted, the volume still due for a full scan,
    // its start position kept for the resume.
    void expectUnfinished(const std::set<Row>& before) {
        EXPECT_EQ(paths(before), paths());
        EXPECT_EQ(VAULTINE_VOLUME_NEW, volumeStatus());
        EXPECT_LT(storedUsn(), 0);
    }

    // Resumed from the stored position, the scan ends with the rows it started from.
    void expectResumeRestores(const std::set<Row>& before) {
        volume_->onList = nullptr;
        fullScan(storedUsn());
        EXPECT_EQ(before, rows());
        EXPECT_EQ(VAULTINE_VOLUME_SCANNED, volumeStatus());
    }

    static std::set<std::string> paths(const std::set<Row>& rows) {
        std::set<std::string> out;
        for (const Row& row : rows) out.insert(row.path);
        return out;
    }
    using ScanTest::paths;
};

TEST_F(InjectedScanTest, AnInterruptWhileTheWriterStoresABatchNeverFinishesTheScan) {
    // f0 and its 499 files are one short of a batch: queueing f1 hands the writer its
    // first batch, and the walk queues nothing more until f1's listing ends.
    const std::set<Row> before = scannedAndReset({499, 600, 600});
    // The writer, inside that batch, waits until the walk (listing f1 by then) has been
    // interrupted and has left the scan.
    std::promise<void> walkInF1, releaseF1, walkLeft;
    std::future<void> inF1 = walkInF1.get_future(), released = releaseF1.get_future(),
                      left = walkLeft.get_future();
    const uint64_t f1 = volume_->idOf(L"f1");
    bool listedF1 = false;
    volume_->onList = [&](uint64_t folder) {
        if (folder != f1 || listedF1) return;
        listedF1 = true;
        walkInF1.set_value();
        EXPECT_TRUE(arrives(released));
    };
    std::unique_ptr<VaultineFullScan> scan(createFullScan(&ctx_, folderMaker()));
    boost::thread walker([&] {
        int64_t usn = 0;
        int64_t remote = kRootRemoteId;
        try {
            scan->backupDisk(kVolume, usn, remote);
        } catch (const boost::thread_interrupted&) {
        }
        walkLeft.set_value();
    });
    bool fired = false;
    sqlhook_test::currentHook() = [&](const std::string&) {
        if (fired) return;
        fired = true;
        EXPECT_TRUE(arrives(inF1));
        walker.interrupt();
        releaseF1.set_value();
        EXPECT_TRUE(arrives(left));
    };
    sqlhook_test::execOn(nodeDbFile(),
                         "CREATE TRIGGER hook AFTER UPDATE ON tb_LocalInfo "
                         "WHEN NEW.path='f0-0' AND " + kFoundAgain + " BEGIN SELECT test_hook(NEW.path); END;");
    walker.join();
    scan.reset();  // the scan ends with its object, as the controller deletes it
    ASSERT_TRUE(fired);
    expectUnfinished(before);
    expectResumeRestores(before);
}

TEST_F(InjectedScanTest, AFailedBatchStopsTheScanWithoutDeletingWhatItDidNotVisit) {
    const std::set<Row> before = scannedAndReset({600, 600, 600});
    // A full disk or an I/O error at one row of the second batch.
    sqlhook_test::execOn(nodeDbFile(),
                         "CREATE TRIGGER fail BEFORE UPDATE ON tb_LocalInfo "
                         "WHEN NEW.path='f1-10' AND " + kFoundAgain +
                             " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    fullScan();
    expectUnfinished(before);
    sqlhook_test::execOn(nodeDbFile(), "DROP TRIGGER fail");
    expectResumeRestores(before);
}

TEST_F(InjectedScanTest, AnInterruptAtAnyFolderResumesToTheRowsOfACleanScan) {
    const int kFolders = 12;
    const std::set<Row> clean = scannedAndReset(std::vector<int>(kFolders, 60));
    // Each run is interrupted when the walk starts listing the next folder, and the next
    // run resumes from the stored position, until one gets through.
    int interruptedRuns = 0;
    for (int stopAt = 0; volumeStatus() != VAULTINE_VOLUME_SCANNED; ++stopAt) {
        ASSERT_LE(stopAt, kFolders);
        const uint64_t target = volume_->idOf(L"f" + std::to_wstring(stopAt));
        std::unique_ptr<VaultineFullScan> scan(createFullScan(&ctx_, folderMaker()));
        bool interrupted = false;
        boost::thread walker;
        volume_->onList = [&](uint64_t folder) {
            if (folder == target) walker.interrupt();  // taken at the walk's next step
        };
        std::promise<void> assigned;
        std::future<void> go = assigned.get_future();
        walker = boost::thread([&] {
            EXPECT_TRUE(arrives(go));  // the hook may interrupt it from now on
            int64_t usn = storedUsn();
            int64_t remote = kRootRemoteId;
            try {
                scan->backupDisk(kVolume, usn, remote);
            } catch (const boost::thread_interrupted&) {
                interrupted = true;
            }
        });
        assigned.set_value();
        walker.join();
        scan.reset();
        if (!interrupted) continue;
        ++interruptedRuns;
        EXPECT_LT(storedUsn(), 0);
        EXPECT_EQ(paths(clean), paths());  // nothing deleted while unfinished
    }
    // A resumed run skips the folders finished before its break point, so a few runs
    // get through their target without a stop.
    EXPECT_GT(interruptedRuns, kFolders / 2);
    EXPECT_EQ(clean, rows());
}

TEST_F(InjectedScanTest, TheRunCountsTheDrivesRowWhetherItsCheckIsDoneBeforeOrDuringTheScan) {
    buildFolders(*volume_, {4, 4, 4});  // 12 files, 3 folders and the drive
    select({L"M:"}, {});
    localDb();  // makes the schema
    for (bool checkedEarly : {true, false}) {
        SCOPED_TRACE(checkedEarly ? "checked before the scan" : "checked during the scan");
        // A first run: only the drive's row, waiting for its remote check.
        sqlhook_test::execOn(nodeDbFile(), "DELETE FROM tb_LocalInfo");
        VaultineLocalNode drive;
        drive.local_id = kRoot;
        drive.local_parent = 0;
        drive.type = 0;
        drive.path = kVolume;
        drive.remote_id = 1001;
        drive.op_type = OP_CHECK_REMOTE;
        ASSERT_EQ(0, localDb()->addRootNode(drive));
        ASSERT_EQ(0, taskDb()->updateVolumeInfo({kVolume}, {}));
        if (checkedEarly) sqlhook_test::execOn(nodeDbFile(), "UPDATE tb_LocalInfo SET op_type=0");
        // The main thread reads the counts while the walk starts.
        volume_->onList = [&](uint64_t) {
            VaultineTaskInfo info;
            localDb()->getTaskInfo(info, false);
        };
        fullScan();
        VaultineTaskInfo info;
        ASSERT_EQ(0, localDb()->getTaskInfo(info, true));
        EXPECT_EQ(16, info.totalCount);
        EXPECT_EQ(16, info.runCount);
    }
}

}  // namespace
}  // namespace scan_test
