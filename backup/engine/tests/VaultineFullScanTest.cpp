#include <gtest/gtest.h>

#include <boost/thread/thread.hpp>

#include "backup/engine/tests/ScanFixture.h"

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

TEST_F(FullScanTest, AnInterruptedScanResumedEndsWithTheRowsOfACleanOne) {
    // A tree large enough for several batches.
    for (int f = 0; f < 30; ++f) {
        const std::wstring folder = L"f" + std::to_wstring(f);
        volume_->createFolder(folder);
        for (int i = 0; i < 60; ++i)
            volume_->createFile(folder + L"\\file" + std::to_wstring(i), i, kTime + i);
    }
    select({L"M:"}, {});
    int interruptedRuns = 0;
    // Interrupt the first runs at growing depths, each resumed from the stored position.
    for (int attempt = 0; attempt < 20 && volumeStatus() != VAULTINE_VOLUME_SCANNED; ++attempt) {
        std::unique_ptr<VaultineFullScan> scan(createFullScan(&ctx_, folderMaker()));
        boost::thread thread([&] {
            int64_t position = storedUsn();
            int64_t remote = kRootRemoteId;
            try {
                scan->backupDisk(kVolume, position, remote);
            } catch (const boost::thread_interrupted&) {
            }
        });
        // Let it get somewhere: until a batch is written or the scan ends.
        const size_t target = static_cast<size_t>(attempt) * 300 + 1;
        while (!thread.try_join_for(boost::chrono::milliseconds(1))) {
            if (rows().size() >= target) {
                thread.interrupt();
                thread.join();
                break;
            }
        }
        scan.reset();
        if (volumeStatus() != VAULTINE_VOLUME_SCANNED) {
            EXPECT_LT(storedUsn(), 1);
            ++interruptedRuns;
        }
    }
    if (volumeStatus() != VAULTINE_VOLUME_SCANNED) fullScan(storedUsn());
    const std::set<Row> resumed = rows();

    // The same tree scanned once without a break.
    CppSQLite3DB db;
    db.open(dir_.file("local_M.db").c_str());
    db.execDML("DELETE FROM tb_LocalInfo");
    db.execDML("DELETE FROM tb_ScanningInfo");
    taskDb()->updateVolumeInfo({kVolume}, {});
    fullScan();
    std::set<Row> clean = rows();
    // The root's remote folder was made once per run of the table above.
    auto withoutRoot = [](std::set<Row> rows) {
        for (auto it = rows.begin(); it != rows.end();)
            it = it->localId == kRoot ? rows.erase(it) : std::next(it);
        return rows;
    };
    EXPECT_GE(interruptedRuns, 1);
    EXPECT_EQ(30u * 61u + 1u, resumed.size());
    EXPECT_EQ(withoutRoot(clean), withoutRoot(resumed));
}

}  // namespace
}  // namespace scan_test
