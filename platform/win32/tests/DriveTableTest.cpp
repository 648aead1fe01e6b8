/*
 * Checks how Windows paths become host paths under a mapped drive and back, and how the drive
 * table is filled from the environment. The fixture maps D: to a temporary folder holding
 * Folder/File.TXT, whose mixed case shows whether a result took its spelling from the disk or from
 * the caller. Further tests cover relative paths, the reuse of folder listings and the
 * ORVANE_DRIVES format. The current directory and the drive table are global, so the tests that
 * change them reset them.
 */
#include "platform/win32/DriveTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/Handles.h"
#include "testing/TestEnvironment.h"
#include "platform/win32/tests/MappedDrive.h"

using win32::testing::MappedDrive;

namespace {

struct Translation {
    const wchar_t* windowsPath;
    DWORD result;
    const char* relativeHost;  // below the drive's root; null when the call fails
};

class DriveTableTranslation : public ::testing::Test {
protected:
    void SetUp() override {
        orvane::testing::writeFile(drive.host("Folder/File.TXT"), "x");
    }
    MappedDrive drive{L'D'};
};

TEST_F(DriveTableTranslation, TranslatesWindowsPathsIntoTheDriveFolder) {
    // The rows fall into three groups: accepted spellings of one file, paths on no mapped drive,
    // and names that are not allowed. Dot segments are resolved by text alone, so D:\a\..\Folder
    // works although a does not exist. D:\Folder\..\..\etc steps from Folder to the root and then
    // above it, which is refused rather than clamped to the root.
    const Translation cases[] = {
        {L"D:\\Folder\\File.TXT", ERROR_SUCCESS, "Folder/File.TXT"},
        {L"d:\\folder\\file.txt", ERROR_SUCCESS, "Folder/File.TXT"},  // case on disk wins
        {L"D:\\FOLDER\\New.txt", ERROR_SUCCESS, "Folder/New.txt"},    // missing keeps its case
        {L"\\\\?\\D:\\Folder\\File.TXT", ERROR_SUCCESS, "Folder/File.TXT"},
        {L"D:/Folder/File.TXT", ERROR_SUCCESS, "Folder/File.TXT"},
        {L"\\\\?\\D:/Folder", ERROR_SUCCESS, "Folder"},
        {L"D:\\a\\..\\Folder\\.\\File.TXT", ERROR_SUCCESS, "Folder/File.TXT"},
        {L"D:\\Folder\\\\File.TXT\\", ERROR_SUCCESS, "Folder/File.TXT"},
        {L"D:\\", ERROR_SUCCESS, ""},
        {L"D:\\..", ERROR_INVALID_NAME, nullptr},
        {L"D:\\Folder\\..\\..\\etc", ERROR_INVALID_NAME, nullptr},
        {L"Q:\\x", ERROR_PATH_NOT_FOUND, nullptr},
        {L"\\\\server\\share\\x", ERROR_PATH_NOT_FOUND, nullptr},
        {L"\\\\?\\UNC\\server\\share", ERROR_PATH_NOT_FOUND, nullptr},
        {L"", ERROR_PATH_NOT_FOUND, nullptr},
        {L"D:\\a|b", ERROR_INVALID_NAME, nullptr},
        {L"D:\\a*b", ERROR_INVALID_NAME, nullptr},
        {L"D:\\a?b", ERROR_INVALID_NAME, nullptr},
        {L"D:\\a<b>", ERROR_INVALID_NAME, nullptr},
        {L"D:\\a\"b", ERROR_INVALID_NAME, nullptr},
        {L"D:\\a:b", ERROR_INVALID_NAME, nullptr},
        {L"D:\\a\x01" L"b", ERROR_INVALID_NAME, nullptr},
    };
    for (const Translation& c : cases) {
        // The marker text shows that a failed call leaves the output string untouched.
        std::string host = "unchanged";
        DWORD result = win32::toHostPath(c.windowsPath, host);
        // Names the path in a failure message, since all rows share the same checks.
        SCOPED_TRACE(win32::toUtf8(c.windowsPath));
        EXPECT_EQ(result, c.result);
        if (c.relativeHost)
            EXPECT_EQ(host, drive.host(c.relativeHost));
        else
            EXPECT_EQ(host, "unchanged");
    }
}

TEST_F(DriveTableTranslation, RelativeFormsUseTheCurrentDirectory) {
    // Given in the wrong case on purpose; the results below still carry the spelling on disk.
    ASSERT_TRUE(SetCurrentDirectoryW(L"d:\\folder"));
    std::string host;
    EXPECT_EQ(win32::toHostPath(L"File.TXT", host), ERROR_SUCCESS);
    EXPECT_EQ(host, drive.host("Folder/File.TXT"));
    // A drive letter without a backslash is relative to the current directory of that drive, while
    // a leading backslash alone starts at the root of the current drive.
    EXPECT_EQ(win32::toHostPath(L"D:file.txt", host), ERROR_SUCCESS);
    EXPECT_EQ(host, drive.host("Folder/File.TXT"));
    EXPECT_EQ(win32::toHostPath(L"\\Folder", host), ERROR_SUCCESS);
    EXPECT_EQ(host, drive.host("Folder"));
    // From D:\Folder the first step reaches the root and the second would leave the drive.
    EXPECT_EQ(win32::toHostPath(L"..\\..", host), ERROR_INVALID_NAME);
    win32::resetCurrentDirectory();
}

TEST_F(DriveTableTranslation, HostPathsMapBackToTheDrive) {
    std::wstring windowsPath;
    ASSERT_TRUE(win32::toWindowsPath(drive.host("Folder/File.TXT"), windowsPath));
    EXPECT_EQ(windowsPath, L"D:\\Folder\\File.TXT");
    // The root keeps its backslash, as D: alone would mean the current directory there.
    ASSERT_TRUE(win32::toWindowsPath(drive.host(), windowsPath));
    EXPECT_EQ(windowsPath, L"D:\\");
    // A sibling folder whose name merely starts like the root is not on the drive.
    EXPECT_FALSE(win32::toWindowsPath(drive.host() + "x/y", windowsPath));
}

// Making many files in a large folder reads its listing once, not once per file, and the
// match still sees what another process changes.
TEST_F(DriveTableTranslation, ListingsAreKeptWhileTheFolderIsUnchanged) {
    std::filesystem::create_directories(drive.host("big"));
    for (int i = 0; i < 2000; ++i)
        orvane::testing::writeFile(drive.host("big/File" + std::to_string(i) + ".txt"), "");
    // The counter is global, so only its growth from here on counts.
    const size_t before = win32::hostListingReads();
    for (int i = 0; i < 300; ++i) {
        const std::wstring name = drive.win(L"big\\New" + std::to_wstring(i) + L".txt");
        // Each creation has to look for an existing name in any case, which would cost 300
        // listings if the folder were read each time.
        HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << i;
        CloseHandle(file);
    }
    ASSERT_TRUE(CreateDirectoryW(drive.win(L"big\\Sub").c_str(), nullptr));
    // One reading is allowed for the first lookup. The files and the folder made through these
    // calls change the directory too, yet must not cause another.
    EXPECT_LE(win32::hostListingReads(), before + 1);

    struct Case {
        const wchar_t* asked;
        const char* found;
    } cases[] = {
        {L"big\\NEW7.TXT", "big/New7.txt"},
        {L"big\\file1999.TXT", "big/File1999.txt"},
        {L"big\\sub", "big/Sub"},
        {L"big\\missing.txt", "big/missing.txt"},
    };
    // The rows cover a file made through the calls, one that was there before, a new folder, and
    // an absent name that keeps the spelling asked for.
    for (const Case& c : cases) {
        std::string host;
        ASSERT_EQ(ERROR_SUCCESS, win32::toHostPath(drive.win(c.asked), host));
        EXPECT_EQ(drive.host(c.found), host);
    }
    // Made by someone else: the folder changed, so its listing is read again.
    orvane::testing::writeFile(drive.host("big/Other.TXT"), "");
    std::string host;
    ASSERT_EQ(ERROR_SUCCESS, win32::toHostPath(drive.win(L"big\\other.txt"), host));
    EXPECT_EQ(drive.host("big/Other.TXT"), host);
}

TEST(DriveTable, EnvironmentEntriesAndTheirTypes) {
    orvane::testing::TempDir d("d"), e("e");
    // Two of the four entries count: d is raised to D and loses its trailing slash, and E becomes
    // removable. F is dropped for its relative path and G for its unknown type.
    std::string spec = "d=" + d.path() + "/;E=" + e.path() + ",removable;F=relative;G=/x,bogus";
    orvane::testing::setEnv("ORVANE_DRIVES", spec.c_str());
    // The table takes up a changed variable only after a reset.
    win32::DriveTable::instance().reset();
    std::vector<win32::DriveInfo> drives = win32::DriveTable::instance().drives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].letter, L'D');
    EXPECT_EQ(drives[0].hostRoot, d.path());
    EXPECT_EQ(drives[0].type, static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(drives[0].fileSystem, L"NTFS");
    EXPECT_EQ(drives[1].type, static_cast<UINT>(DRIVE_REMOVABLE));
    EXPECT_EQ(drives[1].fileSystem, L"FAT32");
    EXPECT_NE(drives[0].serialNumber, drives[1].serialNumber);
    // Once the variable is set, the default C: is not added to its entries.
    EXPECT_FALSE(win32::DriveTable::instance().find(L'C'));

    orvane::testing::setEnv("ORVANE_DRIVES", nullptr);
    win32::DriveTable::instance().reset();
    // Without the variable C: stands for the sandbox home, and the lookup accepts a lower-case
    // letter.
    std::optional<win32::DriveInfo> c = win32::DriveTable::instance().find(L'c');
    ASSERT_TRUE(c);
    EXPECT_EQ(c->hostRoot, orvane::testing::sandboxDir() + "/home");
}

}  // namespace
