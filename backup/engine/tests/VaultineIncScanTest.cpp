#include <gtest/gtest.h>

#include "backup/engine/MFTReader.h"
#include "backup/engine/VaultineIncScan.h"
#include "backup/engine/tests/ScanFixture.h"
#include "platform/win32/Files.h"

namespace scan_test {
namespace {

const int64_t kRoot = VAULTINE_ROOT_LOCAL_ID;
const LONGLONG kTime = 132000000000000000LL;

// A tree scanned in full and uploaded: M:\docs\r.doc, M:\docs\sub\deep.txt,
// M:\docs\sub\two.txt, M:\top.txt; M:\out is not chosen.
class IncScanTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        volume_->createFile(L"top.txt", 1, kTime);
        volume_->createFolder(L"docs");
        volume_->createFile(L"docs\\r.doc", 2, kTime);
        volume_->createFolder(L"docs\\sub");
        volume_->createFile(L"docs\\sub\\deep.txt", 3, kTime);
        volume_->createFile(L"docs\\sub\\two.txt", 4, kTime);
        volume_->createFolder(L"out");
        volume_->createFile(L"out\\o.txt", 5, kTime);
        select({L"M:"}, {L"M:\\out"});
        fullScan();
        markAllUploaded();
        ASSERT_EQ(VAULTINE_VOLUME_SCANNED, volumeStatus());
    }

    int incScan() {
        std::unique_ptr<VaultineIncScan> scan(createIncScan(&ctx_));
        int64_t usn = storedUsn();
        return scan->incBackup(kVolume, usn);
    }

    void setUploading(const std::string& name) {
        CppSQLite3DB db;
        db.open(dir_.file("local_M.db").c_str());
        db.execDML(("UPDATE tb_LocalInfo SET op_type=op_type|4 WHERE path='" + name + "'").c_str());
    }
};

TEST_F(IncScanTest, ANewFolderComesBeforeItsNewFiles) {
    volume_->createFolder(L"docs\\new");
    volume_->createFile(L"docs\\new\\a.txt", 7, kTime);
    volume_->createFile(L"docs\\new\\b.txt", 8, kTime);
    const USN next = volume_->journal().nextUsn();
    ASSERT_EQ(0, incScan());
    const int64_t folder = id(L"docs\\new");
    EXPECT_EQ((Row{folder, id(L"docs"), 0, "M:\\docs\\new", OP_CREATE, -1, 0}),
              *row("M:\\docs\\new"));
    EXPECT_EQ((Row{id(L"docs\\new\\a.txt"), folder, 1, "a.txt", OP_UPLOAD, -1, 0}), *row("a.txt"));
    EXPECT_EQ(OP_UPLOAD, row("b.txt")->opType);
    EXPECT_EQ(next, storedUsn());
}

TEST_F(IncScanTest, RenameModifyAndManyRecordsForOneItem) {
    volume_->move(L"top.txt", L"top2.txt");
    for (int i = 1; i <= 5; ++i) volume_->writeFile(L"docs\\r.doc", 20 + i, kTime + i);
    volume_->move(L"docs\\sub", L"docs\\renamed");
    ASSERT_EQ(0, incScan());
    EXPECT_FALSE(row("top.txt"));
    EXPECT_EQ(OP_RENAME, row("top2.txt")->opType);
    EXPECT_EQ(OP_UPLOAD, row("r.doc")->opType);
    EXPECT_EQ(OP_RENAME, row("M:\\docs\\renamed")->opType);
    EXPECT_EQ((std::set<std::string>{"top2.txt", "r.doc", "M:\\docs\\renamed"}), pending());
}

TEST_F(IncScanTest, ChangesBelowARenamedFolderResolveAgainstTheNewPath) {
    volume_->createFolder(L"docs\\sub\\inner");
    ASSERT_EQ(0, incScan());
    markAllUploaded();
    // Renamed in one range, a file below it changed in the next one and in the same one.
    volume_->move(L"docs", L"papers");
    ASSERT_EQ(0, incScan());
    EXPECT_TRUE(row("M:\\papers\\sub"));
    EXPECT_TRUE(row("M:\\papers\\sub\\inner"));
    volume_->writeFile(L"papers\\sub\\deep.txt", 30, kTime + 9);
    volume_->move(L"papers\\sub", L"papers\\sub2");
    volume_->writeFile(L"papers\\sub2\\two.txt", 31, kTime + 9);
    ASSERT_EQ(0, incScan());
    EXPECT_EQ(OP_UPLOAD, row("deep.txt")->opType);
    EXPECT_EQ(OP_UPLOAD, row("two.txt")->opType);
    EXPECT_TRUE(row("M:\\papers\\sub2\\inner"));
    EXPECT_FALSE(row("M:\\docs\\sub"));
}

TEST_F(IncScanTest, ADeletedSubtreeLeavesWithItsQueuedUploads) {
    setUploading("deep.txt");
    volume_->removeTree(L"docs\\sub");
    ASSERT_EQ(0, incScan());
    EXPECT_FALSE(row("M:\\docs\\sub"));
    EXPECT_FALSE(row("deep.txt"));
    EXPECT_FALSE(row("two.txt"));
    EXPECT_TRUE(row("r.doc"));
    EXPECT_EQ(std::list<std::wstring>{L"M:\\docs\\sub\\deep.txt"}, ctx_.transfers.deletedPaths);
}

TEST_F(IncScanTest, CreatedAndDeletedInOneRangeLeavesNoRow) {
    const std::set<Row> before = rows();
    volume_->createFile(L"docs\\brief.tmp", 1, kTime);
    volume_->writeFile(L"docs\\brief.tmp", 2, kTime + 1);
    volume_->remove(L"docs\\brief.tmp");
    ASSERT_EQ(0, incScan());
    EXPECT_EQ(before, rows());
}

TEST_F(IncScanTest, AFolderMovedInFromOutsideFailsTheScan) {
    volume_->createFolder(L"out\\came");
    volume_->createFile(L"out\\came\\c.txt", 1, kTime);
    ASSERT_EQ(0, incScan());  // excluded: nothing stored
    const int64_t usn = storedUsn();
    volume_->move(L"out\\came", L"docs\\came");
    EXPECT_EQ(-1, incScan());
    EXPECT_EQ(usn, storedUsn());  // read again by the next scan
}

TEST_F(IncScanTest, AFailedAnswerStoresNoneOfItsChanges) {
    volume_->createFolder(L"out\\came");
    ASSERT_EQ(0, incScan());
    const std::set<Row> before = rows();
    const int64_t usn = storedUsn();
    volume_->writeFile(L"top.txt", 9, kTime + 3);
    volume_->move(L"out\\came", L"docs\\came");
    EXPECT_EQ(-1, incScan());
    // The change read before the failing one is rolled back with it: both come again.
    EXPECT_EQ(before, rows());
    EXPECT_EQ(usn, storedUsn());
}

TEST_F(IncScanTest, ARecordOfTheRootEndsAndChangesNothing) {
    const std::set<Row> before = rows();
    ntfs::UsnChange change;
    change.fileId = kRoot;
    change.parentId = kRoot;
    change.reason = USN_REASON_BASIC_INFO_CHANGE;
    change.attributes = FILE_ATTRIBUTE_DIRECTORY;
    volume_->journal().append(change);
    volume_->writeFile(L"top.txt", 9, kTime + 3);
    ASSERT_EQ(0, incScan());
    EXPECT_EQ(OP_UPLOAD, row("top.txt")->opType);
    EXPECT_EQ(before.size(), rows().size());
}

TEST_F(IncScanTest, ARecentlyUploadedMailStoreIsRenamedWithoutAnUpload) {
    volume_->createFile(L"docs\\mail.pst", 100, kTime);
    volume_->createFile(L"docs\\mail.doc", 100, kTime);
    ASSERT_EQ(0, incScan());
    markAllUploaded();
    localDb()->updatePstTime(id(L"docs\\mail.pst"));
    localDb()->updatePstTime(id(L"docs\\mail.doc"));  // only mail stores are held back
    volume_->move(L"docs\\mail.pst", L"docs\\inbox.pst");
    volume_->writeFile(L"docs\\inbox.pst", 200, kTime + 5);
    volume_->writeFile(L"docs\\mail.doc", 200, kTime + 5);
    ASSERT_EQ(0, incScan());
    EXPECT_EQ(OP_RENAME, row("inbox.pst")->opType);
    EXPECT_EQ(OP_UPLOAD, row("mail.doc")->opType);
    VaultineLocalNode stored;
    ASSERT_EQ(0, localDb()->getNodeById(id(L"docs\\inbox.pst"), stored));
    EXPECT_EQ(kTime, stored.mtime);
}

TEST_F(IncScanTest, NothingChangedStoresThePositionAgain) {
    const std::set<Row> before = rows();
    const int64_t usn = storedUsn();
    ASSERT_EQ(0, incScan());
    EXPECT_EQ(usn, storedUsn());
    EXPECT_EQ(before, rows());
}

TEST_F(IncScanTest, AReCreatedOrTruncatedJournalIsALostJournal) {
    volume_->writeFile(L"top.txt", 9, kTime + 3);
    const int64_t usn = storedUsn();
    // The new journal's numbers lie above the stored position: only its id tells.
    volume_->journal().recreate(volume_->journal().journalId() + 1, usn + 4096);
    volume_->writeFile(L"docs\\r.doc", 9, kTime + 3);
    EXPECT_EQ(MFT_JOURNAL_LOST, incScan());
    EXPECT_EQ(usn, storedUsn());
    EXPECT_EQ(0, row("top.txt")->opType);
}

TEST_F(IncScanTest, APositionBeyondTheJournalFails) {
    taskDb()->updateVolumeUsn(kVolume, volume_->journal().nextUsn() + 100);
    EXPECT_EQ(-1, incScan());
}

}  // namespace
}  // namespace scan_test
