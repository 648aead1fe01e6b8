#include "foundation/PathUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/win32/Drives.h"
#include "platform/win32/Unicode.h"
#include "platform/win32/tests/MappedDrive.h"

namespace fs = std::filesystem;
using orvane::testing::fileExists;
using orvane::testing::readFile;
using orvane::testing::writeFile;

namespace {

std::string narrow(const std::wstring& text) { return win32::toUtf8(text); }

TEST(PathUtil, SplitsPaths) {
    struct Case {
        std::wstring path, name, extension, parent;
    };
    const Case cases[] = {
        {L"C:\\a\\file.txt", L"file.txt", L"txt", L"C:\\a"},
        {L"C:\\a\\b.tar.gz", L"b.tar.gz", L"gz", L"C:\\a"},
        {L"C:\\a\\file", L"file", L"", L"C:\\a"},
        {L"C:\\a.b\\c", L"c", L"", L"C:\\a.b"},  // the extension ends at a separator
        {L"C:\\a.b\\", L"", L"", L"C:\\a.b"},
        {L"C:\\a\\.hidden", L".hidden", L"hidden", L"C:\\a"},
        {L"C:\\a\\file.", L"file.", L"", L"C:\\a"},
        {L"file.txt", L"", L"txt", L""},  // a bare name has no "\" to split at
        {L"C:\\", L"", L"", L"C:"},
        {L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        EXPECT_EQ(getFileName(c.path), c.name);
        EXPECT_EQ(getFileExtension(c.path), c.extension);
        EXPECT_EQ(getParentPath(c.path), c.parent);
    }

    const std::pair<std::wstring, std::wstring> tops[] = {
        {L"\\Docs\\2024\\x.doc", L"Docs"}, {L"\\Docs", L"Docs"}, {L"\\", L""}, {L"", L""}};
    for (const auto& [path, top] : tops) EXPECT_EQ(getTopFolderName(path), top) << narrow(path);

    EXPECT_EQ(normalizePath(L"C:/a/b\\c/"), L"C:\\a\\b\\c\\");
    EXPECT_EQ(normalizePath(L""), L"");
}

TEST(PathUtil, RecognisesDriveNamesAndForbiddenCharacters) {
    const std::pair<std::wstring, bool> specs[] = {
        {L"C:", true},   {L"c:\\", true},  {L"Z:/", true},   {L"C", false},
        {L"C:\\a", false}, {L"1:", false}, {L"CC:", false},  {L"C;\\", false},
        {L"", false},    {L"\\\\", false},
    };
    for (const auto& [path, expected] : specs) EXPECT_EQ(isDriveSpec(path), expected) << narrow(path);

    const std::wstring forbidden = L" : * | < > ? \" / ";
    const std::pair<std::wstring, bool> names[] = {
        {L"C:\\Downloads", false},   {L"C:\\my files", false}, {L"C:\\a:b", true},
        {L"C:\\what?", true},        {L"C:\\a/b", true},       {L"C:\\\"q\"", true},
        {L"C:", false},              {L":", false},            {L"", false},
    };
    for (const auto& [path, expected] : names)
        EXPECT_EQ(hasAnyChar(path, forbidden), expected) << narrow(path);
}

TEST(PathUtil, TellsPathsOnFixedDrivesFromOthers) {
    win32::testing::MappedDrive fixed(L'D');
    win32::testing::MappedDrive removable(L'E', DRIVE_REMOVABLE);
    const std::pair<std::wstring, bool> cases[] = {
        {L"D:\\data", false},
        {L"d:\\data", false},  // the letter compare ignores case
        {L"D:\\", false},
        {L"E:\\photos", true},
        {L"Q:\\unknown", true},
        {L"\\\\server\\share", true},
        {L"data\\file", true},
        {L"D:", true},
        {L"D:/data", true},
        {L"D;\\data", true},  // a drive needs its colon
        {L"1:\\data", true},
        {L"", true},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(isNotOnFixedDrive(path), expected) << narrow(path);
}

using PathUtilFiles = win32::testing::MappedDriveTest;

TEST_F(PathUtilFiles, TestsAndSizesPaths) {
    writeFile(host("dir/file.bin"), "12345");
    EXPECT_TRUE(pathExists(win(L"dir\\file.bin")));
    EXPECT_TRUE(pathExists(win(L"DIR")));
    EXPECT_TRUE(pathExists(L"D:"));
    EXPECT_TRUE(pathExists(L"d:\\"));
    EXPECT_FALSE(pathExists(L"Q:\\"));
    EXPECT_FALSE(pathExists(win(L"dir\\missing")));
    EXPECT_FALSE(pathExists(L""));

    EXPECT_TRUE(isDirectory(win(L"dir")));
    EXPECT_FALSE(isDirectory(win(L"dir\\file.bin")));
    EXPECT_FALSE(isDirectory(win(L"missing")));
    EXPECT_FALSE(isDirectory(L""));

    EXPECT_EQ(getFileSize(win(L"dir\\file.bin")), 5);
    EXPECT_EQ(getFileSize(win(L"dir\\missing")), -1);
    EXPECT_EQ(getFileSize(L""), -1);
}

TEST_F(PathUtilFiles, DeletesFilesAndTreesButNeverDriveRoots) {
    writeFile(host("keep.txt"), "x");
    EXPECT_EQ(deletePath(L"D:\\"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(deletePath(L"D:"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fileExists(host("keep.txt")));
    EXPECT_EQ(deletePath(L""), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(deletePath(win(L"missing.txt")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(deletePath(win(L"nowhere\\missing.txt")), ERROR_PATH_NOT_FOUND);

    EXPECT_EQ(deletePath(win(L"KEEP.TXT")), 0);
    EXPECT_FALSE(fileExists(host("keep.txt")));

    writeFile(host("tree/a/b/deep.txt"), "1");
    writeFile(host("tree/top.txt"), "2");
    fs::create_directories(host("tree/empty"));
    EXPECT_EQ(deletePath(win(L"tree")), 0);
    EXPECT_FALSE(fileExists(host("tree")));

    writeFile(host("slashed/inner/x.txt"), "1");
    EXPECT_EQ(deletePath(win(L"slashed\\")), 0);
    EXPECT_FALSE(fileExists(host("slashed")));
}

TEST_F(PathUtilFiles, AReadOnlyFileKeepsItsFolder) {
    writeFile(host("tree/locked.txt"), "x");
    writeFile(host("tree/free.txt"), "y");
    ASSERT_EQ(::chmod(host("tree/locked.txt").c_str(), 0444), 0);
    EXPECT_EQ(deleteDirectoryTree(L"\\\\?\\" + win(L"tree")), ERROR_DIR_NOT_EMPTY);
    EXPECT_TRUE(fileExists(host("tree/locked.txt")));
    EXPECT_FALSE(fileExists(host("tree/free.txt")));
    EXPECT_EQ(deleteDirectoryTree(L"\\\\?\\" + win(L"missing")), ERROR_PATH_NOT_FOUND);
}

TEST_F(PathUtilFiles, LinksAreRemovedWithoutEnteringThem) {
    writeFile(host("target/inner/precious.txt"), "keep");
    writeFile(host("file-target.txt"), "keep too");
    writeFile(host("tree/own.txt"), "go");
    fs::create_directory_symlink(host("target"), host("tree/folder-link"));
    fs::create_symlink(host("file-target.txt"), host("tree/file-link"));
    fs::create_directory_symlink(host("target"), host("top-link"));

    EXPECT_EQ(deletePath(win(L"tree")), 0);
    EXPECT_FALSE(fileExists(host("tree")));
    EXPECT_EQ(deletePath(win(L"top-link")), 0);
    EXPECT_FALSE(fileExists(host("top-link")));

    EXPECT_EQ(readFile(host("target/inner/precious.txt")), "keep");
    EXPECT_EQ(readFile(host("file-target.txt")), "keep too");
}

TEST_F(PathUtilFiles, CreatesFoldersAndChains) {
    EXPECT_EQ(createDirectory(L""), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(createDirectory(L"D:\\"), 0);
    EXPECT_EQ(createDirectory(L"Q:"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(createDirectory(win(L"one")), 0);
    EXPECT_TRUE(fs::is_directory(host("one")));
    EXPECT_EQ(createDirectory(win(L"one")), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(createDirectory(win(L"x\\y")), ERROR_PATH_NOT_FOUND);

    EXPECT_EQ(createDirectories(win(L"a\\b\\c")), 0);
    EXPECT_TRUE(fs::is_directory(host("a/b/c")));
    EXPECT_EQ(createDirectories(win(L"A\\B\\C")), 0);  // existing, in any case
    EXPECT_EQ(createDirectories(L""), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(createDirectories(L"Q:\\a"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(createDirectories(L"relative"), ERROR_PATH_NOT_FOUND);

    writeFile(host("file"), "x");
    EXPECT_EQ(createDirectories(win(L"file\\b\\c")), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(fileExists(host("file/b")));

    // Beyond the classic 260-character limit, through the long-path prefix.
    std::wstring deep = win(L"long");
    std::string deepHost = host("long");
    for (int i = 0; i < 30; ++i) {
        deep += L"\\component-" + std::to_wstring(i);
        deepHost += "/component-" + std::to_string(i);
    }
    ASSERT_GT(deep.size(), 300u);
    EXPECT_EQ(createDirectories(deep), 0);
    EXPECT_TRUE(fs::is_directory(deepHost));
    ASSERT_TRUE(SetCurrentDirectoryW(deep.c_str()));
    EXPECT_EQ(getCurrentDir(), deep);
    win32::resetCurrentDirectory();
}

TEST_F(PathUtilFiles, CopiesNeverOverAnExistingFile) {
    writeFile(host("source.txt"), "new");
    writeFile(host("existing.txt"), "old");
    EXPECT_EQ(copyFile(win(L"source.txt"), win(L"copy.txt")), 0);
    EXPECT_EQ(readFile(host("copy.txt")), "new");
    EXPECT_EQ(copyFile(win(L"source.txt"), win(L"existing.txt")), ERROR_FILE_EXISTS);
    EXPECT_EQ(readFile(host("existing.txt")), "old");
    EXPECT_EQ(copyFile(win(L"missing.txt"), win(L"other.txt")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(copyFile(L"", win(L"other.txt")), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(copyFile(win(L"source.txt"), L""), ERROR_PATH_NOT_FOUND);
}

TEST_F(PathUtilFiles, NamesTheSystemFolders) {
    EXPECT_EQ(getSystemDir(), L"C:\\Windows\\System32\\");

    orvane::testing::setEnv("XDG_DATA_HOME", host("AppData/Local").c_str());
    EXPECT_EQ(getLocalAppDataPath(), win(L"AppData\\Local"));
    EXPECT_FALSE(fileExists(host("AppData")));  // named, not created
    orvane::testing::setEnv("XDG_DATA_HOME", "/proc/no-drive-holds-this");
    EXPECT_EQ(getLocalAppDataPath(), L"");
}

}  // namespace
