/*
 * Checks the Win32 drive, volume, current-directory and known-folder calls against a drive table
 * that the fixture fills with host folders. The two mapped drives are members, so they exist
 * before the setup adds the network entry and are destroyed after the teardown has reset the
 * table. The tests then ask through Windows paths and compare the answers with what was registered
 * or with the host folders behind it. The table, the current directory and the environment
 * variables belong to the whole process, so a change here can reach beyond one test.
 */
#include "platform/win32/Drives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/LastError.h"
#include "platform/win32/tests/MappedDrive.h"

using namespace std::string_literals;
using orvane::testing::fileExists;
using orvane::testing::sandboxDir;
using orvane::testing::setEnv;

namespace {

class Drives : public ::testing::Test {
protected:
    void SetUp() override {
        win32::DriveInfo network;
        network.letter = L'N';
        network.hostRoot = sandboxDir();
        network.type = DRIVE_REMOTE;
        network.fileSystem = L"SMB";
        network.label = L"Share";
        network.serialNumber = 0xABCD1234u;
        // The entry goes straight into the shared table, because a remote type, label, file system
        // and serial number of its own are needed for the volume test.
        win32::DriveTable::instance().set(network);
    }
    void TearDown() override { win32::DriveTable::instance().reset(); }

    // C: is the home folder; D: a fixed drive, E: a removable one, N: a network share.
    win32::testing::MappedDrive fixed{L'D'};
    win32::testing::MappedDrive removable{L'E', DRIVE_REMOVABLE};
};

TEST_F(Drives, ListsAndTypesTheMappedDrives) {
    // Bit 0 stands for A:, so C, D, E and N are bits 2, 3, 4 and 13.
    EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 3) | (1u << 4) | (1u << 13));

    // The s suffix keeps the embedded NULs. Four roots of four characters each, NUL included, plus
    // the closing NUL make 17; success reports 16, without the last NUL, while a short buffer
    // reports all 17.
    const std::wstring list = L"C:\\\0D:\\\0E:\\\0N:\\\0\0"s;
    wchar_t buffer[32];
    // The filler shows which characters the call wrote.
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(GetLogicalDriveStringsW(32, buffer), list.size() - 1);
    EXPECT_EQ(std::wstring(buffer, list.size()), list);
    // Too small: nothing is copied and the size needed comes back.
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(GetLogicalDriveStringsW(10, buffer), list.size());
    EXPECT_EQ(buffer[0], L'#');
    EXPECT_EQ(GetLogicalDriveStringsW(0, nullptr), list.size());

    // A root counts in either case, with either slash, without a slash or behind the long-path
    // prefix. An unmapped letter, a folder below a root, a network path and an empty string have
    // no root.
    const std::pair<const wchar_t*, UINT> types[] = {
        {L"C:\\", DRIVE_FIXED},        {L"d:\\", DRIVE_FIXED},        {L"D:", DRIVE_FIXED},
        {L"D:/", DRIVE_FIXED},         {L"\\\\?\\D:\\", DRIVE_FIXED}, {L"E:\\", DRIVE_REMOVABLE},
        {L"N:\\", DRIVE_REMOTE},       {L"Q:\\", DRIVE_NO_ROOT_DIR},  {L"D:\\dir", DRIVE_NO_ROOT_DIR},
        {L"\\\\server\\share\\", DRIVE_NO_ROOT_DIR},                  {L"", DRIVE_NO_ROOT_DIR},
    };
    for (const auto& [root, type] : types)
        EXPECT_EQ(GetDriveTypeW(root), type) << win32::toUtf8(root);
}

TEST_F(Drives, VolumeInformationComesFromTheTable) {
    wchar_t label[16] = {};
    wchar_t fileSystem[16] = {};
    DWORD serial = 0, maxLength = 0, flags = 0;
    ASSERT_TRUE(GetVolumeInformationW(L"N:\\", label, 16, &serial, &maxLength, &flags, fileSystem, 16));
    EXPECT_EQ(std::wstring(label), L"Share");
    EXPECT_EQ(std::wstring(fileSystem), L"SMB");
    EXPECT_EQ(serial, 0xABCD1234u);
    EXPECT_EQ(maxLength, 255u);
    EXPECT_FALSE(flags & FILE_SUPPORTS_USN_JOURNAL);

    // Outputs the caller does not want may be null, each with a size of 0.
    ASSERT_TRUE(GetVolumeInformationW(L"C:\\", nullptr, 0, nullptr, nullptr, &flags, fileSystem, 16));
    EXPECT_EQ(std::wstring(fileSystem), L"NTFS");
    EXPECT_TRUE(flags & FILE_SUPPORTS_USN_JOURNAL);

    SetLastError(0);
    // "Share" has five characters and needs six with its NUL, so a size of 5 is one too few.
    EXPECT_FALSE(GetVolumeInformationW(L"N:\\", label, 5, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_FALSE(GetVolumeInformationW(L"Q:\\", label, 16, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST_F(Drives, CurrentDirectoryAndFullPaths) {
    std::filesystem::create_directories(fixed.host("work/sub"));
    orvane::testing::writeFile(fixed.host("work/file.txt"), "x");
    // The lookup ignores case and finds the host folder "work", yet the reported path keeps WORK
    // and gets a capital drive letter.
    ASSERT_TRUE(SetCurrentDirectoryW(L"d:\\WORK"));
    wchar_t buffer[64];
    // The path is kept as the caller spelled it after cleaning.
    EXPECT_EQ(GetCurrentDirectoryW(64, buffer), 7u);
    EXPECT_EQ(std::wstring(buffer), L"D:\\WORK");
    // "D:\WORK" is 7 characters: success returns 7 without the NUL, a short buffer returns 8 with
    // it.
    EXPECT_EQ(GetCurrentDirectoryW(7, buffer), 8u);  // needs room for the NUL
    EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), 8u);

    LPWSTR filePart = nullptr;
    // The relative path is joined to the current directory and "sub\.." cancels out, giving 7 + 1
    // + 8 = 16 characters. The file part points into the same buffer, just past the last
    // backslash.
    EXPECT_EQ(GetFullPathNameW(L"sub\\..\\file.txt", 64, buffer, &filePart), 16u);
    EXPECT_EQ(std::wstring(buffer), L"D:\\WORK\\file.txt");
    ASSERT_NE(filePart, nullptr);
    EXPECT_EQ(std::wstring(filePart), L"file.txt");

    SetLastError(0);
    // Three refusals with three errors: a file is no directory, a missing last name is not found,
    // and an unmapped drive has no path.
    EXPECT_FALSE(SetCurrentDirectoryW(L"D:\\work\\file.txt"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
    EXPECT_FALSE(SetCurrentDirectoryW(L"D:\\work\\missing"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryW(L"Q:\\"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    // None of the refused changes moved the current directory.
    GetCurrentDirectoryW(64, buffer);
    EXPECT_EQ(std::wstring(buffer), L"D:\\WORK");
    // The current directory outlives the fixture, so it must not keep naming a folder on D: once
    // that drive is gone.
    win32::resetCurrentDirectory();
}

TEST_F(Drives, SystemTemporaryAndApplicationDataFolders) {
    wchar_t buffer[MAX_PATH];
    EXPECT_EQ(GetSystemDirectoryW(buffer, MAX_PATH), 19u);
    EXPECT_EQ(std::wstring(buffer), L"C:\\Windows\\System32");
    SetLastError(0);
    EXPECT_EQ(GetSystemWow64DirectoryW(buffer, MAX_PATH), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CALL_NOT_IMPLEMENTED));

    // The host folder lies under D:, so the answer comes back as a D: path. Asking for the
    // temporary path also creates the folder.
    setEnv("XDG_CACHE_HOME", fixed.host("cache").c_str());
    DWORD length = GetTempPathW(MAX_PATH, buffer);
    EXPECT_EQ(std::wstring(buffer, length), L"D:\\cache\\orvane\\Temp\\");
    EXPECT_TRUE(std::filesystem::is_directory(fixed.host("cache/orvane/Temp")));
    // The size needed counts the NUL: the path has 21 characters, so 22 is returned.
    EXPECT_EQ(GetTempPathW(3, buffer), length + 1);

    setEnv("XDG_DATA_HOME", fixed.host("data/local").c_str());
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer),
              S_OK);
    EXPECT_EQ(std::wstring(buffer), L"D:\\data\\local");
    // Asking for the path alone creates nothing, not even the parent; the create flag below makes
    // both levels.
    EXPECT_FALSE(fileExists(fixed.host("data")));
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr,
                               SHGFP_TYPE_CURRENT, buffer),
              S_OK);
    EXPECT_TRUE(std::filesystem::is_directory(fixed.host("data/local")));
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x0005, nullptr, SHGFP_TYPE_CURRENT, buffer), E_INVALIDARG);
    // A host path outside the mapped drives has no Windows spelling, so the call fails instead of
    // returning the host path.
    setEnv("XDG_DATA_HOME", "/proc/no-drive-holds-this");
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer),
              E_FAIL);
}

}  // namespace
