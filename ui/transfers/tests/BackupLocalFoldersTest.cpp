// Drives and folders of the backup tree over the drive table, the registry policy and host
// folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Files.h"
#include "platform/win32/Registry.h"
#include "testing/TestEnvironment.h"
#include "ui/toolkit/tests/ToolkitFixture.h"
#include "ui/transfers/BackupLocalFolders.h"
#include "ui/transfers/tests/TestDrives.h"

namespace Orvane {
namespace {

class BackupLocalFoldersTest : public ::testing::Test {
protected:
    // Strips the drive table first, so the expected lists need to name only the drives a test
    // adds.
    void SetUp() override { Orvane::testing::keepOnlyInstallDrive(install_.windowsPath()); }
    // The drive table is shared by the whole process, so the added drives must not reach the next
    // test.
    void TearDown() override { win32::DriveTable::instance().reset(); }

    void addDrive(wchar_t letter, UINT type, const wchar_t* fileSystem, const wchar_t* label) {
        // The fixture keeps the folder alive, because the drive table holds only its path.
        // TearDown resets the table before the folders are removed.
        folders_.push_back(std::make_unique<orvane::testing::TempDir>("drive"));
        win32::DriveInfo drive;
        drive.letter = letter;
        drive.hostRoot = folders_.back()->path();
        drive.type = type;
        drive.fileSystem = fileSystem;
        drive.label = label;
        win32::DriveTable::instance().set(drive);
    }

    // Creates the key or opens an existing one, then stores the mask. Bit n hides the drive n
    // letters after A:, so 0x4 hides C: and 0x8 hides D:.
    static void setNoDrives(const wchar_t* subKey, DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, L"NoDrives", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Joins name and path, such as "top|C:\top", so that one comparison checks both, along with
    // the order of the items.
    static std::vector<std::wstring> names(const BackupFolderItems& items) {
        std::vector<std::wstring> all;
        for (const auto& item : items) all.push_back(item->name + L"|" + item->path);
        return all;
    }

    Orvane::testing::ToolkitInstall install_;
    std::vector<std::unique_ptr<orvane::testing::TempDir>> folders_;
};

// Of the four drives E: falls out for its file system and F: for being removable. D: shows that
// "ntfs" matches in any case and that an empty label reads "Local disk".
TEST_F(BackupLocalFoldersTest, OnlyFixedNtfsDrivesThePolicyLeavesAreListed) {
    addDrive(L'C', DRIVE_FIXED, L"NTFS", L"System");
    addDrive(L'D', DRIVE_FIXED, L"ntfs", L"");
    addDrive(L'E', DRIVE_FIXED, L"FAT32", L"Old");
    addDrive(L'F', DRIVE_REMOVABLE, L"NTFS", L"Stick");
    // Starts at a non-zero value so that the check below proves the function clears it even when
    // it answers false.
    DWORD hidden = 1;
    EXPECT_FALSE(readNoDrivesPolicy(hidden)) << "no policy: nothing hidden";
    EXPECT_EQ(hidden, 0u);
    EXPECT_EQ(names(listMyComputer(2057)),
              (std::vector<std::wstring>{L"System (C:)|C:", L"Local disk (D:)|D:"}));

    // C: is bit 2; the 32-bit view is read when the native one is missing.
    setNoDrives(L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", 0x4);
    EXPECT_EQ(names(listMyComputer(2057)), std::vector<std::wstring>{L"Local disk (D:)|D:"});
    // Now both views hold a policy and only the native one counts: C: is listed again, while both
    // masks together (0xC) would have hidden C: and D: alike.
    setNoDrives(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", 0x8);
    EXPECT_TRUE(readNoDrivesPolicy(hidden));
    EXPECT_EQ(hidden, 0x8u);
    EXPECT_EQ(names(listMyComputer(2057)), std::vector<std::wstring>{L"System (C:)|C:"});
    const BackupFolderItems drives = listMyComputer(2057);
    EXPECT_EQ(drives.at(0)->kind, kListsFolders);
    EXPECT_EQ(drives.at(0)->type, 0);
}

// Refuses just reparse points, which is how the symbolic link in the next test appears to the
// listing.
class RefusingConfig : public SysConfigureMgr {
public:
    bool isBackupDisable(const std::wstring&) override { return false; }
    bool isBackupDisableAttr(uint32_t attributes) override { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

TEST_F(BackupLocalFoldersTest, FoldersListOnlySubfoldersAndSkipRefusedAttributes) {
    addDrive(L'C', DRIVE_FIXED, L"NTFS", L"");
    namespace fs = std::filesystem;
    const std::string root = folders_.back()->path();
    fs::create_directories(root + "/top/inner");
    // The link leads to a real folder, so only the refused attribute can keep it out of the list.
    fs::create_directory_symlink(root + "/top", root + "/link");
    orvane::testing::writeFile(root + "/file.txt", "x");
    orvane::testing::writeFile(root + "/top/f.txt", "y");
    RefusingConfig config;
    std::vector<std::wstring> drive = names(listFolder(L"C:", &config));
    EXPECT_EQ(drive, std::vector<std::wstring>{L"top|C:\\top"}) << "a drive root lists its folders";
    // Without a configuration nothing is filtered by attribute, yet f.txt is still left out
    // because it is no folder.
    EXPECT_EQ(names(listFolder(L"C:\\top", nullptr)), std::vector<std::wstring>{L"inner|C:\\top\\inner"});
    EXPECT_TRUE(listFolder(L"C:\\missing", nullptr).empty());
    st_CommonFileDialogItem computer;
    computer.kind = kListsDrives;
    // An item that lists drives goes to the drive listing instead of a folder, and C: is the only
    // drive here.
    EXPECT_EQ(listChildren(computer, 2057, nullptr).size(), 1u);
}

}  // namespace
}  // namespace Orvane
