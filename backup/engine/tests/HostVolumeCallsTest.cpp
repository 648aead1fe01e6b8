// The engine's volume calls and journal reader over a real folder tree (the host-folder
// volume), as a backup of an ordinary drive meets them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "backup/engine/MFTReader.h"
#include "backup/engine/VaultineVolumeUtility.h"
#include "platform/ntfs/HostVolume.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/HostFileIds.h"
#include "testing/TestEnvironment.h"

namespace {

constexpr wchar_t kLetter = L'H';

class HostVolumeCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root_.file("Docs/Sub"));
        orvane::testing::writeFile(root_.file("Docs/Sub/a.txt"), "abc");
        win32::DriveInfo drive;
        drive.letter = kLetter;
        drive.hostRoot = root_.path();
        win32::DriveTable::instance().set(drive);
        ASSERT_TRUE(ntfs::mountHostVolume(kLetter));
    }
    void TearDown() override {
        ntfs::unmountVolume(kLetter);
        win32::DriveTable::instance().remove(kLetter);
    }

    // The volume learns of a folder when a scan lists it through it.
    static void lookUp(const std::wstring& path) {
        ntfs::EntryInfo entry;
        ASSERT_EQ(0u, ntfs::mountedVolume(kLetter)->entryByPath(path, entry));
        std::vector<ntfs::EntryInfo> children;
        ASSERT_EQ(0u, ntfs::mountedVolume(kLetter)->listFolder(entry.fileId, children));
    }

    // The host volume's id of the file: its inode with the sequence of its birth time.
    static int64_t inodeOf(const std::string& path) {
        return int64_t(win32::host::fileIdOfPath(path));
    }

    orvane::testing::TempDir root_{"hostcalls"};
};

TEST_F(HostVolumeCallsTest, FileIdsAndPathsOfARealTree) {
    const int64_t sub = Vaultine::getIdByPath(nullptr, L"H:\\Docs\\Sub");
    EXPECT_EQ(inodeOf(root_.file("Docs/Sub")), sub);
    EXPECT_EQ(inodeOf(root_.file("Docs/Sub/a.txt")),
              Vaultine::getIdByPath(nullptr, L"H:\\docs\\sub\\A.txt"));
    EXPECT_EQ(-1, Vaultine::getIdByPath(nullptr, L"H:\\Docs\\missing"));
    EXPECT_EQ(-1, Vaultine::getIdByPath(nullptr, L"H:\\Docs\\..\\..\\outside"));

    std::wstring out;
    lookUp(L"Docs\\Sub");
    EXPECT_EQ(L"H:\\Docs\\Sub", Vaultine::getFullPathByFileId(sub, out, L"H:"));
    std::filesystem::rename(root_.file("Docs"), root_.file("Papers"));
    EXPECT_EQ(L"H:\\Papers\\Sub", Vaultine::getFullPathByFileId(sub, out, L"H:"));
}

TEST_F(HostVolumeCallsTest, AChangeMadeAfterTheReaderOpenedIsReadByTheNextOne) {
    std::unique_ptr<MFTReader> first(createMFTReader(nullptr, L"H:"));
    int64_t start = 0, journalId = 0;
    ASSERT_EQ(0, first->getNextUsn(start));
    ASSERT_EQ(0, first->getJournalId(journalId));
    lookUp(L"Docs\\Sub");
    orvane::testing::writeFile(root_.file("Docs/Sub/new.txt"), "hello");

    std::unique_ptr<MFTReader> reader(createMFTReader(nullptr, L"H:"));
    std::list<VaultineTaskBaseNode> seen;
    ASSERT_EQ(0, reader->readUsnJournal(
                     [&](std::list<VaultineTaskBaseNode>& items, std::set<int64_t>&) {
                         seen = items;
                         return 0;
                     },
                     start, journalId));
    const int64_t created = inodeOf(root_.file("Docs/Sub/new.txt"));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const VaultineTaskBaseNode& item) {
        return item.local_id == created && item.path == L"new.txt" && item.type == 1 &&
               item.local_parent == inodeOf(root_.file("Docs/Sub"));
    }));
}

TEST_F(HostVolumeCallsTest, APositionFromBeforeARestartIsLost) {
    std::unique_ptr<MFTReader> first(createMFTReader(nullptr, L"H:"));
    int64_t start = 0, journalId = 0;
    ASSERT_EQ(0, first->getNextUsn(start));
    ASSERT_EQ(0, first->getJournalId(journalId));
    first.reset();
    ntfs::unmountVolume(kLetter);
    ASSERT_TRUE(ntfs::mountHostVolume(kLetter));  // as after a restart of the program

    std::unique_ptr<MFTReader> reader(createMFTReader(nullptr, L"H:"));
    auto callback = [](std::list<VaultineTaskBaseNode>&, std::set<int64_t>&) { return 0; };
    EXPECT_EQ(MFT_JOURNAL_LOST, reader->readUsnJournal(callback, start, journalId));
}

}  // namespace
