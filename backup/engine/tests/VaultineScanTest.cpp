#include <gtest/gtest.h>

#include <atomic>
#include <boost/chrono.hpp>
#include <boost/thread/thread.hpp>
#include <thread>

#include "backup/engine/VaultineScan.h"
#include "backup/engine/tests/ScanFixture.h"

namespace scan_test {
namespace {

const LONGLONG kTime = 132000000000000000LL;

class ScanControllerTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        second_ = std::make_shared<ntfs::MemoryVolume>();
        ntfs::mountVolume(L'N', second_);
        taskDb()->updateVolumeInfo({kVolume, L"N:"}, {});
        volume_->createFolder(L"docs");
        volume_->createFile(L"docs\\a.txt", 1, kTime);
        second_->createFile(L"n.txt", 1, kTime);
        select({L"M:", L"N:"}, {});
        scan_.reset(createScan(&ctx_, folderMaker()));
    }
    void TearDown() override {
        scan_.reset();
        ntfs::unmountVolume(L'N');
        ScanTest::TearDown();
    }

    // Starts a run and waits for the scan thread to end.
    void run() {
        for (const wchar_t* v : {L"M:", L"N:"}) dbMgr()->getLocalDb(v)->updateScanStatus(0);
        ASSERT_EQ(0, scan_->start());
        waitIdle();
    }
    void waitIdle() {
        for (int i = 0; i < 20000 && scan_->isRunning(); ++i)
            boost::this_thread::sleep_for(boost::chrono::milliseconds(1));
        ASSERT_FALSE(scan_->isRunning());
    }
    void execTaskDb(const std::string& sql) {
        CppSQLite3DB db;
        db.open(dir_.file("vaultineTaskInfo.db").c_str());
        db.execDML(sql.c_str());
    }
    int statusOf(const std::wstring& volume) {
        for (int status = 0; status <= 2; ++status) {
            std::map<std::wstring, int64_t> volumes;
            taskDb()->getVolumeInfo(volumes, status);
            if (volumes.count(volume)) return status;
        }
        return -1;
    }

    std::shared_ptr<ntfs::MemoryVolume> second_;
    std::unique_ptr<VaultineScan> scan_;
};

TEST_F(ScanControllerTest, NewVolumesAreScannedInFullThenThroughTheJournal) {
    run();
    EXPECT_EQ(VAULTINE_VOLUME_SCANNED, statusOf(L"M:"));
    EXPECT_EQ(VAULTINE_VOLUME_SCANNED, statusOf(L"N:"));
    EXPECT_EQ(2, localDb()->getScanStatus());
    EXPECT_TRUE(row("a.txt"));
    markAllUploaded();

    volume_->writeFile(L"docs\\a.txt", 5, kTime + 1);
    const size_t folders = madeFolders_.size();
    run();
    EXPECT_EQ(OP_UPLOAD, row("a.txt")->opType);
    EXPECT_EQ(folders, madeFolders_.size());
    EXPECT_EQ(volume_->journal().nextUsn(), storedUsn());
}

TEST_F(ScanControllerTest, AVolumeNewInTheRunLeavesTheIncrementalScansForTheNextStart) {
    run();
    markAllUploaded();
    execTaskDb("UPDATE tb_vaultineVolume SET status=0, usn=0 WHERE volume='N:'");
    volume_->writeFile(L"docs\\a.txt", 5, kTime + 1);
    run();
    EXPECT_EQ(VAULTINE_VOLUME_SCANNED, statusOf(L"N:"));
    EXPECT_EQ(0, row("a.txt")->opType);  // M: waits
    run();
    EXPECT_EQ(OP_UPLOAD, row("a.txt")->opType);
}

TEST_F(ScanControllerTest, ALostJournalFallsBackToAFullScan) {
    run();
    markAllUploaded();
    volume_->journal().recreate(volume_->journal().journalId() + 7, storedUsn() + 4096);
    volume_->createFile(L"docs\\b.txt", 2, kTime);
    run();
    EXPECT_EQ(OP_UPLOAD, row("b.txt")->opType);
    EXPECT_EQ(0, row("a.txt")->opType);
    EXPECT_EQ(volume_->journal().nextUsn(), storedUsn());
    int64_t journalId = 0;
    taskDb()->getVolumeJournal(kVolume, journalId);
    EXPECT_EQ(static_cast<int64_t>(volume_->journal().journalId()), journalId);
    // The new journal is read from now on.
    volume_->writeFile(L"docs\\a.txt", 5, kTime + 1);
    run();
    EXPECT_EQ(OP_UPLOAD, row("a.txt")->opType);
}

// The local service asks for the selection while scans run; a ThreadSanitizer build sees
// any sharing of the scan thread's filter.
TEST_F(ScanControllerTest, ReloadsFromAnotherThreadDuringScansLeaveTheScansTheirFilter) {
    for (int round = 0; round < 3; ++round) {
        for (const wchar_t* v : {L"M:", L"N:"}) dbMgr()->getLocalDb(v)->updateScanStatus(0);
        ASSERT_EQ(0, scan_->start());
        while (scan_->isRunning()) scan_->reloadFilter();
    }
    std::set<std::wstring> include, exclude;
    ASSERT_EQ(0, taskDb()->getPathInfo(include, exclude));
    EXPECT_EQ((std::set<std::wstring>{L"M:", L"N:"}), include);
    EXPECT_TRUE(row("a.txt"));
}

// The main loop starts scans while callers' threads stop them (a changed selection); a
// ThreadSanitizer build sees any unguarded sharing of the scan thread between the two.
TEST_F(ScanControllerTest, StartsAndStopsFromTwoThreadsLeaveOneScanThatFinishes) {
    std::atomic<bool> starting{true};
    std::thread caller([&] {
        while (starting) scan_->stop(true);
    });
    for (int i = 0; i < 300; ++i) ASSERT_EQ(0, scan_->start());
    starting = false;
    caller.join();
    ASSERT_EQ(0, scan_->start());  // takes up whatever the stops cut short
    waitIdle();
    EXPECT_EQ(VAULTINE_VOLUME_SCANNED, statusOf(L"M:"));
    EXPECT_EQ(VAULTINE_VOLUME_SCANNED, statusOf(L"N:"));
    EXPECT_TRUE(row("a.txt"));
}

TEST_F(ScanControllerTest, StartNeedsATaskWithARemoteRootFolder) {
    execTaskDb("UPDATE tb_vaultineTaskInfo SET remote_id=-1");
    EXPECT_EQ(-1, scan_->start());
    EXPECT_FALSE(scan_->isRunning());
    execTaskDb("DELETE FROM tb_vaultineTaskInfo");
    EXPECT_EQ(VAULTINE_DB_NOT_FOUND, scan_->start());
    EXPECT_FALSE(scan_->isRunning());
}

TEST_F(ScanControllerTest, APendingSelectionChangeIsAppliedOnceWithTheGroupPaused) {
    run();
    taskDb()->updateFilterChange(true);
    run();
    VaultineTaskDbNode task;
    ASSERT_EQ(0, taskDb()->getNode(task));
    EXPECT_FALSE(task.is_filter_change);
    auto pauses = [this] {
        std::vector<std::wstring> out;
        for (const std::wstring& call : ctx_.transfers.calls)
            if (call.rfind(L"pause", 0) == 0 || call.rfind(L"resume", 0) == 0) out.push_back(call);
        return out;
    };
    const std::vector<std::wstring> expected = {L"pause vaultine_group", L"resume vaultine_group"};
    EXPECT_EQ(expected, pauses());
    run();
    EXPECT_EQ(expected, pauses());
}

TEST_F(ScanControllerTest, AnInterruptedFullScanIsTakenUpAgainOnTheNextStart) {
    for (int i = 0; i < 3000; ++i) volume_->createFile(L"docs\\f" + std::to_wstring(i), i, kTime);
    ASSERT_EQ(0, scan_->start());
    while (rows().size() < 2 && scan_->isRunning())
        boost::this_thread::sleep_for(boost::chrono::milliseconds(1));
    scan_->stop(false);
    EXPECT_FALSE(scan_->isRunning());
    if (statusOf(L"M:") == VAULTINE_VOLUME_NEW) {
        EXPECT_EQ(3, localDb()->getScanStatus());  // full scan running
        EXPECT_LT(storedUsn(), 1);
    }
    ASSERT_EQ(0, scan_->start());
    scan_->stop(true);             // leaves it winding down
    EXPECT_EQ(0, scan_->start());  // waits for the old thread, then starts again
    waitIdle();
    EXPECT_EQ(VAULTINE_VOLUME_SCANNED, statusOf(L"M:"));
    EXPECT_EQ(3000u + 3u, rows().size());  // the files, docs, a.txt and the root
    scan_->stop(false);
    EXPECT_FALSE(scan_->isRunning());
}

}  // namespace
}  // namespace scan_test
