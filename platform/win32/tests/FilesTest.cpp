/*
 * Checks the calls that work on paths: attributes, deleting, creating folders, moving, copying,
 * links and searching. Files are laid out through host paths and then named through Windows paths,
 * often in another case, because lookups must ignore case while names on disk keep theirs.
 * Failures are checked with their last error, and afterwards the host files are read again to show
 * that a refused call changed nothing. The error separates a missing last name (file not found)
 * from a missing folder or drive on the way (path not found).
 */
#include "platform/win32/Files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <vector>

#include "platform/win32/LastError.h"
#include "platform/win32/tests/MappedDrive.h"

using orvane::testing::fileExists;
using orvane::testing::readFile;
using orvane::testing::writeFile;

namespace {

class Files : public win32::testing::MappedDriveTest {
protected:
    // Creates missing parents too, so one call can make a nested folder.
    void makeFolder(const std::string& relative) {
        std::filesystem::create_directories(host(relative));
    }
    // Takes write permission away from everyone. The content must be written before this is
    // called.
    void makeReadOnly(const std::string& relative) {
        ASSERT_EQ(::chmod(host(relative).c_str(), 0444), 0);
    }
};

// Expects call to fail with the given last error.
#define EXPECT_FAILS_WITH(call, error)        \
    do {                                      \
        SetLastError(0);                      \
        EXPECT_FALSE(call);                   \
        EXPECT_EQ(GetLastError(), DWORD(error)); \
    } while (0)

TEST_F(Files, AttributesDescribeFilesFoldersAndMissingPaths) {
    writeFile(host("Dir/file.bin"), "12345");
    // A folder reports the directory attribute alone; a plain writable file reports the archive
    // attribute.
    EXPECT_EQ(GetFileAttributesW(win(L"dir").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(win(L"DIR\\FILE.BIN").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(win(L"Dir\\file.bin").c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);

    SetLastError(0);
    // Here the folder exists and the last name is missing; in the next call the folder itself is
    // missing, and the error changes with it.
    EXPECT_EQ(GetFileAttributesW(win(L"Dir\\nothing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW(win(L"nowhere\\nothing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_FAILS_WITH(PathFileExistsW(L"Q:\\x"), ERROR_PATH_NOT_FOUND);
    // An empty relative path is the root of the mapped drive, which exists.
    EXPECT_TRUE(PathFileExistsW(win(L"").c_str()));
    // The path is valid, so the failure comes from the information level.
    EXPECT_FAILS_WITH(GetFileAttributesExW(win(L"Dir").c_str(), GetFileExMaxInfoLevel, &data),
                      ERROR_INVALID_PARAMETER);
}

TEST_F(Files, ReadOnlyFilesRefuseWritesAndDeletesUntilCleared) {
    writeFile(host("ro.txt"), "keep");
    ASSERT_TRUE(SetFileAttributesW(win(L"RO.TXT").c_str(), FILE_ATTRIBUTE_READONLY));
    // Setting read-only alone still reads back with the archive attribute, as that one belongs to
    // each ordinary file.
    EXPECT_EQ(GetFileAttributesW(win(L"ro.txt").c_str()),
              FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);

    // Deleting is refused because of the attribute. The host would allow it, since there the
    // folder's permissions decide and not the file's.
    EXPECT_FAILS_WITH(DeleteFileW(win(L"ro.txt").c_str()), ERROR_ACCESS_DENIED);
    SetLastError(0);
    EXPECT_EQ(CreateFileW(win(L"ro.txt").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                          nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(readFile(host("ro.txt")), "keep");

    // FILE_ATTRIBUTE_NORMAL clears read-only, after which the same delete succeeds.
    ASSERT_TRUE(SetFileAttributesW(win(L"ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(win(L"ro.txt").c_str()));
    EXPECT_FALSE(fileExists(host("ro.txt")));
}

TEST_F(Files, DeleteAndRemoveDirectoryErrors) {
    writeFile(host("Dir/inner.txt"), "x");
    // A folder cannot be deleted as a file, nor a file removed as a folder; the two refusals carry
    // different errors.
    EXPECT_FAILS_WITH(DeleteFileW(win(L"Dir").c_str()), ERROR_ACCESS_DENIED);
    EXPECT_FAILS_WITH(DeleteFileW(win(L"Dir\\missing").c_str()), ERROR_FILE_NOT_FOUND);
    EXPECT_FAILS_WITH(DeleteFileW(win(L"Nowhere\\missing").c_str()), ERROR_PATH_NOT_FOUND);
    EXPECT_FAILS_WITH(RemoveDirectoryW(win(L"Dir").c_str()), ERROR_DIR_NOT_EMPTY);
    EXPECT_FAILS_WITH(RemoveDirectoryW(win(L"Dir\\inner.txt").c_str()), ERROR_DIRECTORY);
    // The root of the drive is refused as a folder to remove.
    EXPECT_FAILS_WITH(RemoveDirectoryW(win(L"").c_str()), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(fileExists(host("Dir/inner.txt")));

    // The file has to go first, as the folder must be empty. Both are named in a different case
    // from the one on disk.
    EXPECT_TRUE(DeleteFileW(win(L"dir\\INNER.txt").c_str()));
    EXPECT_TRUE(RemoveDirectoryW(win(L"DIR").c_str()));
    EXPECT_FALSE(fileExists(host("Dir")));
}

TEST_F(Files, CreateDirectoryNeedsItsParentAndANewName) {
    EXPECT_TRUE(CreateDirectoryW(win(L"New").c_str(), nullptr));
    // "new" and "New" are the same name, so the second one is refused.
    EXPECT_FAILS_WITH(CreateDirectoryW(win(L"new").c_str(), nullptr), ERROR_ALREADY_EXISTS);
    // Only the last part of a path is created: with "a" missing, "a\b" is a path error.
    EXPECT_FAILS_WITH(CreateDirectoryW(win(L"a\\b").c_str(), nullptr), ERROR_PATH_NOT_FOUND);
    writeFile(host("file"), "");
    EXPECT_FAILS_WITH(CreateDirectoryW(win(L"file").c_str(), nullptr), ERROR_ALREADY_EXISTS);
    // A file cannot serve as a parent, which counts as a missing path and not as an existing name.
    EXPECT_FAILS_WITH(CreateDirectoryW(win(L"file\\sub").c_str(), nullptr), ERROR_PATH_NOT_FOUND);
    EXPECT_FAILS_WITH(CreateDirectoryW(win(L"bad|name").c_str(), nullptr), ERROR_INVALID_NAME);
    // The folder made at the start is still there and answers to any case.
    EXPECT_EQ(GetFileAttributesW(win(L"NEW").c_str()), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(Files, UniqueOwnerOnlyFoldersNeverMeet) {
    std::wstring first, second;
    // The same prefix twice must give two folders; the call adds its own ending and returns the
    // full path.
    ASSERT_TRUE(win32::createUniqueOwnerOnlyFolder(win(L"cache_1_"), first));
    ASSERT_TRUE(win32::createUniqueOwnerOnlyFolder(win(L"cache_1_"), second));
    EXPECT_NE(first, second);
    for (const std::wstring& made : {first, second}) {
        EXPECT_EQ(0u, made.find(win(L"cache_1_")));
        // The ending is six characters long, which the host path below takes off the end again.
        EXPECT_EQ(win(L"cache_1_").size() + 6, made.size());
        EXPECT_EQ(GetFileAttributesW(made.c_str()), FILE_ATTRIBUTE_DIRECTORY);
        struct stat st {};
        // Copies the wide ending character by character into a narrow string, which works as long
        // as the ending is plain ASCII.
        ASSERT_EQ(0, ::stat(host("cache_1_" + std::string(made.end() - 6, made.end())).c_str(), &st));
        // Mode 0700: the owner may do everything, group and others nothing.
        EXPECT_EQ(0700u, st.st_mode & 0777u);
    }
    // On failure the output string keeps its old value, so a caller cannot take it for a new
    // folder.
    std::wstring untouched = L"kept";
    EXPECT_FAILS_WITH(win32::createUniqueOwnerOnlyFolder(win(L"missing\\cache_"), untouched), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(L"kept", untouched);
    EXPECT_FAILS_WITH(win32::createUniqueOwnerOnlyFolder(L"Q:\\cache_", untouched), ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, LinksAreRemovedNeverFollowed) {
    // The targets lie outside the mapped drive's folder, so a call that followed a link would show
    // up as a change there.
    orvane::testing::TempDir outside("outside");
    writeFile(outside.file("precious.txt"), "keep");
    ASSERT_EQ(::symlink(outside.path().c_str(), host("dirlink").c_str()), 0);
    ASSERT_EQ(::symlink(outside.file("precious.txt").c_str(), host("filelink").c_str()), 0);

    // The link is marked as a reparse point but takes the directory attribute from its target.
    EXPECT_EQ(GetFileAttributesW(win(L"dirlink").c_str()),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributesW(win(L"filelink").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT,
              FILE_ATTRIBUTE_REPARSE_POINT);
    // Read-only state of a link's target is not the link's; setting it changes nothing.
    EXPECT_TRUE(SetFileAttributesW(win(L"filelink").c_str(), FILE_ATTRIBUTE_READONLY));

    // The kind of target decides which call fits: a link to a file is no directory, while a link
    // to a folder can be removed as one although the target is not empty.
    EXPECT_FAILS_WITH(RemoveDirectoryW(win(L"filelink").c_str()), ERROR_DIRECTORY);
    EXPECT_TRUE(DeleteFileW(win(L"filelink").c_str()));
    EXPECT_TRUE(RemoveDirectoryW(win(L"dirlink").c_str()));
    EXPECT_FALSE(fileExists(host("dirlink")));
    EXPECT_FALSE(fileExists(host("filelink")));
    EXPECT_EQ(readFile(outside.file("precious.txt")), "keep");
    struct stat st {};
    // Looks at the target's own mode: the read-only request made through the link must not have
    // taken its write permission.
    ASSERT_EQ(::stat(outside.file("precious.txt").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);

    ASSERT_EQ(::symlink(outside.path().c_str(), host("again").c_str()), 0);
    // A link to a folder may also be deleted as a file, unlike a real folder. The target's content
    // stays either way.
    EXPECT_TRUE(DeleteFileW(win(L"again").c_str()));
    EXPECT_TRUE(fileExists(outside.file("precious.txt")));
}

TEST_F(Files, MoveNeverReplacesUnlessAsked) {
    writeFile(host("a.txt"), "A");
    writeFile(host("b.txt"), "B");
    // The target differs in case from "b.txt" but names the same file, so it counts as existing.
    EXPECT_FAILS_WITH(MoveFileExW(win(L"a.txt").c_str(), win(L"B.TXT").c_str(), 0),
                      ERROR_ALREADY_EXISTS);
    EXPECT_FAILS_WITH(MoveFileW(win(L"a.txt").c_str(), win(L"b.txt").c_str()),
                      ERROR_ALREADY_EXISTS);
    EXPECT_EQ(readFile(host("a.txt")), "A");
    EXPECT_EQ(readFile(host("b.txt")), "B");

    // With the flag the target takes over the content "A", and the source name is gone.
    EXPECT_TRUE(MoveFileExW(win(L"a.txt").c_str(), win(L"b.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(fileExists(host("a.txt")));
    EXPECT_EQ(readFile(host("b.txt")), "A");

    EXPECT_TRUE(MoveFileW(win(L"b.txt").c_str(), win(L"c.txt").c_str()));
    EXPECT_EQ(readFile(host("c.txt")), "A");
}

TEST_F(Files, MoveRefusesToReplaceFoldersAndReadOnlyFiles) {
    writeFile(host("src.txt"), "S");
    writeFile(host("ro.txt"), "R");
    makeReadOnly("ro.txt");
    makeFolder("Folder/child");
    const DWORD replace = MOVEFILE_REPLACE_EXISTING;
    // The replace flag does not override the read-only attribute of the target.
    EXPECT_FAILS_WITH(MoveFileExW(win(L"src.txt").c_str(), win(L"ro.txt").c_str(), replace),
                      ERROR_ACCESS_DENIED);
    EXPECT_FAILS_WITH(MoveFileExW(win(L"src.txt").c_str(), win(L"Folder").c_str(), replace),
                      ERROR_ACCESS_DENIED);
    // A folder cannot replace a file either, so both directions are refused.
    EXPECT_FAILS_WITH(MoveFileExW(win(L"Folder").c_str(), win(L"src.txt").c_str(), replace),
                      ERROR_ACCESS_DENIED);
    EXPECT_FAILS_WITH(MoveFileExW(win(L"missing").c_str(), win(L"x").c_str(), 0),
                      ERROR_FILE_NOT_FOUND);
    EXPECT_FAILS_WITH(MoveFileExW(win(L"src.txt").c_str(), win(L"nowhere\\x").c_str(), 0),
                      ERROR_PATH_NOT_FOUND);
    // A move put off until restart is refused as a bad parameter, not carried out at once.
    EXPECT_FAILS_WITH(MoveFileExW(win(L"src.txt").c_str(), win(L"x").c_str(),
                                  MOVEFILE_DELAY_UNTIL_REBOOT),
                      ERROR_INVALID_PARAMETER);
    // After all the refusals both files still hold their own content.
    EXPECT_EQ(readFile(host("src.txt")), "S");
    EXPECT_EQ(readFile(host("ro.txt")), "R");

    // A folder moves with its content; a read-only file may itself be renamed.
    EXPECT_TRUE(MoveFileExW(win(L"folder").c_str(), win(L"Moved").c_str(), 0));
    EXPECT_TRUE(fileExists(host("Moved/child")));
    EXPECT_TRUE(MoveFileExW(win(L"ro.txt").c_str(), win(L"ro2.txt").c_str(), 0));
}

TEST_F(Files, ChangingOnlyTheCaseRenames) {
    writeFile(host("report.txt"), "r");
    // The target name finds the source file itself when case is ignored. That must not count as an
    // existing target, or a change of case would be impossible without the replace flag.
    ASSERT_TRUE(MoveFileExW(win(L"report.txt").c_str(), win(L"Report.TXT").c_str(), 0));
    EXPECT_TRUE(fileExists(host("Report.TXT")));
    EXPECT_FALSE(fileExists(host("report.txt")));
    // Moving a file onto exactly its own name succeeds and must not lose it.
    EXPECT_TRUE(MoveFileExW(win(L"Report.TXT").c_str(), win(L"Report.TXT").c_str(), 0));
    EXPECT_EQ(readFile(host("Report.TXT")), "r");
}

TEST_F(Files, CopyKeepsContentStateAndTimeAndNeverLeavesHalfFiles) {
    writeFile(host("src.bin"), std::string(200000, 'z'));
    // The first entry is the access time, the second the modification time. Its 500 nanoseconds
    // are five FILETIME units of 100 ns, so a copy that rounded to whole seconds would differ in
    // the low half.
    timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
    ASSERT_EQ(::utimensat(AT_FDCWD, host("src.bin").c_str(), times, 0), 0);
    makeReadOnly("src.bin");

    // The last argument TRUE means fail if the target exists; here it does not.
    ASSERT_TRUE(CopyFileW(win(L"SRC.bin").c_str(), win(L"copy.bin").c_str(), TRUE));
    EXPECT_EQ(readFile(host("copy.bin")), std::string(200000, 'z'));
    WIN32_FILE_ATTRIBUTE_DATA source{}, copy{};
    ASSERT_TRUE(GetFileAttributesExW(win(L"src.bin").c_str(), GetFileExInfoStandard, &source));
    ASSERT_TRUE(GetFileAttributesExW(win(L"copy.bin").c_str(), GetFileExInfoStandard, &copy));
    // The copy takes over the read-only state, which is why it cannot be overwritten further down.
    EXPECT_EQ(copy.dwFileAttributes & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(copy.ftLastWriteTime.dwLowDateTime, source.ftLastWriteTime.dwLowDateTime);
    EXPECT_EQ(copy.ftLastWriteTime.dwHighDateTime, source.ftLastWriteTime.dwHighDateTime);

    writeFile(host("other.txt"), "old");
    // "OTHER.txt" finds "other.txt", so the copy is refused and the old content stays.
    EXPECT_FAILS_WITH(CopyFileW(win(L"src.bin").c_str(), win(L"OTHER.txt").c_str(), TRUE),
                      ERROR_FILE_EXISTS);
    EXPECT_EQ(readFile(host("other.txt")), "old");
    // The read-only copy cannot be overwritten; a normal file can.
    EXPECT_FAILS_WITH(CopyFileW(win(L"other.txt").c_str(), win(L"copy.bin").c_str(), FALSE),
                      ERROR_ACCESS_DENIED);
    EXPECT_TRUE(CopyFileW(win(L"src.bin").c_str(), win(L"other.txt").c_str(), FALSE));
    EXPECT_EQ(readFile(host("other.txt")).size(), 200000u);

    EXPECT_FAILS_WITH(CopyFileW(win(L"missing").c_str(), win(L"x").c_str(), TRUE),
                      ERROR_FILE_NOT_FOUND);
    EXPECT_FAILS_WITH(CopyFileW(win(L"src.bin").c_str(), win(L"nowhere\\x").c_str(), TRUE),
                      ERROR_PATH_NOT_FOUND);
    makeFolder("Folder");
    // Copying works on files; a folder as the source is refused.
    EXPECT_FAILS_WITH(CopyFileW(win(L"Folder").c_str(), win(L"x").c_str(), TRUE),
                      ERROR_ACCESS_DENIED);

    // The exact list of names shows that no failed copy left an "x" or a temporary file behind.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(host("")))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Folder", "copy.bin", "other.txt", "src.bin"}));
}

// Lists the names a pattern finds, in the order they are returned. The error is that of the first
// search call, which is saved before the later calls change it; a failed search gives an empty
// list.
std::vector<std::wstring> listNames(const std::wstring& pattern, DWORD& error) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    SetLastError(0);
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    error = GetLastError();
    if (find == INVALID_HANDLE_VALUE) return names;
    // The first call has already filled in an entry, so it is stored before the next one is asked
    // for.
    do {
        names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    // The loop ends on any failure, so this confirms that it stopped because the entries ran out.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
}

TEST_F(Files, FindFirstFileMatchesPatternsIgnoringCase) {
    for (const char* name : {"a.txt", "B.TXT", "c.doc", "abc", "Sub/inner.txt"})
        writeFile(host(std::string("Dir/") + name), "");
    writeFile(host("Dir/bad:name"), "");  // no Windows path can name it
    struct Case {
        const wchar_t* pattern;
        std::vector<std::wstring> names;
        DWORD error;
    };
    // Names come back sorted without regard to case, so "abc" stands before "B.TXT". "*.*" also
    // finds names without a dot, such as "abc", and "*C" finds names ending in c in either case. A
    // pattern without wildcards finds the one entry of that name, with the spelling from disk.
    const Case cases[] = {
        {L"Dir\\*", {L".", L"..", L"a.txt", L"abc", L"B.TXT", L"c.doc", L"Sub"}, ERROR_SUCCESS},
        {L"dir\\*.*", {L".", L"..", L"a.txt", L"abc", L"B.TXT", L"c.doc", L"Sub"}, ERROR_SUCCESS},
        {L"DIR/*.txt", {L"a.txt", L"B.TXT"}, ERROR_SUCCESS},
        {L"\\\\?\\D:\\Dir\\?.doc", {L"c.doc"}, ERROR_SUCCESS},
        {L"Dir\\A*", {L"a.txt", L"abc"}, ERROR_SUCCESS},
        {L"Dir\\ABC", {L"abc"}, ERROR_SUCCESS},
        {L"Dir\\sub", {L"Sub"}, ERROR_SUCCESS},
        {L"Dir\\*C", {L"abc", L"c.doc"}, ERROR_SUCCESS},
        {L"Dir\\none*", {}, ERROR_FILE_NOT_FOUND},
        {L"Dir\\", {}, ERROR_FILE_NOT_FOUND},
        {L"Missing\\*", {}, ERROR_PATH_NOT_FOUND},
        {L"Dir\\a.txt\\*", {}, ERROR_PATH_NOT_FOUND},
        {L"Dir\\a|*", {}, ERROR_INVALID_NAME},
        {L"", {L"Dir"}, ERROR_SUCCESS},  // the drive root: no "." and ".."
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::toUtf8(c.pattern));
        DWORD error = 0;
        // The empty pattern stands for "*" on the drive root.
        std::wstring pattern = c.pattern[0] ? std::wstring(c.pattern) : L"*";
        // A pattern with the long-path prefix already names its drive and is used as it is; the
        // others are put below the mapped drive.
        if (pattern.rfind(L"\\\\?\\", 0) != 0) pattern = win(pattern);
        EXPECT_EQ(listNames(pattern, error), c.names);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(Files, FindListsLinksAsReparsePointsWithTheirOwnAttributes) {
    orvane::testing::TempDir outside("outside");
    makeFolder("Dir");
    ASSERT_EQ(::symlink(outside.path().c_str(), host("Dir/link").c_str()), 0);
    WIN32_FIND_DATAW data{};
    // Without a wildcard the search returns the link itself, not the content of the folder it
    // points to.
    HANDLE find = FindFirstFileW(win(L"Dir\\link").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    // For a reparse point this field carries its tag, which tells a symbolic link from other
    // kinds.
    EXPECT_EQ(data.dwReserved0, IO_REPARSE_TAG_SYMLINK);
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_TRUE(FindClose(find));
    // The handle is no longer valid after the first close, so a second close and a further search
    // are both refused.
    EXPECT_FAILS_WITH(FindClose(find), ERROR_INVALID_HANDLE);
    EXPECT_FAILS_WITH(FindNextFileW(find, &data), ERROR_INVALID_HANDLE);
}

}  // namespace
