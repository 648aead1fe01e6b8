/*
 * Checks file handles from opening to closing: dispositions, access rights, reading, writing,
 * seeking, times and deletion on close. Each test prepares files through host paths, works on them
 * through Windows paths on the mapped drive, and looks at the host file again to see what really
 * happened. The small fixture helpers open, read and write, so that the tests can state just the
 * bytes and counts they expect.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win32/Files.h"
#include "platform/win32/HostFileIds.h"
#include "platform/win32/LastError.h"
#include "platform/win32/tests/MappedDrive.h"

using orvane::testing::fileExists;
using orvane::testing::readFile;
using orvane::testing::writeFile;

namespace {

class FileHandles : public win32::testing::MappedDriveTest {
protected:
    // Turns a path relative to the mapped drive into a full Windows path. Sharing is fixed to
    // reading; the flags argument takes attributes as well as flags.
    HANDLE open(const std::wstring& relative, DWORD access, DWORD disposition, DWORD flags = 0) {
        return CreateFileW(win(relative).c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                           flags, nullptr);
    }
    // Reads once, at the current position, and cuts the string to the bytes delivered. A result
    // shorter than count is no failure, and an empty one means the end of the file.
    static std::string readAll(HANDLE file, DWORD count = 64) {
        std::string bytes(count, '\0');
        DWORD done = 0;
        EXPECT_TRUE(ReadFile(file, bytes.data(), count, &done, nullptr));
        bytes.resize(done);
        return bytes;
    }
    // Returns the count the call reported, so a caller can compare it with the length of the text.
    static DWORD writeText(HANDLE file, const std::string& text) {
        DWORD done = 0;
        EXPECT_TRUE(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &done, nullptr));
        return done;
    }
};

// Runs each row of the table on a fresh file and checks three things: whether it opens, which last
// error it leaves and what the file holds afterwards.
TEST_F(FileHandles, DispositionsOnMissingExistingAndReadOnlyFiles) {
    enum State { Missing, Existing, ReadOnly };
    struct Case {
        const char* label;
        State state;
        DWORD disposition;
        DWORD access;
        bool opens;
        // Also checked on success, since the two "always" dispositions report ERROR_ALREADY_EXISTS
        // along with a valid handle.
        DWORD lastError;
        const char* contentAfter;  // null: the file must not exist
    };
    // An empty content means the file exists and was created or emptied, "old" that it was left
    // alone. Truncating needs write access, so with read access alone it is refused before the
    // content is touched.
    const Case cases[] = {
        {"new on missing", Missing, CREATE_NEW, GENERIC_WRITE, true, ERROR_SUCCESS, ""},
        {"new on existing", Existing, CREATE_NEW, GENERIC_WRITE, false, ERROR_FILE_EXISTS, "old"},
        {"always on missing", Missing, CREATE_ALWAYS, GENERIC_WRITE, true, ERROR_SUCCESS, ""},
        {"always on existing", Existing, CREATE_ALWAYS, GENERIC_WRITE, true, ERROR_ALREADY_EXISTS, ""},
        {"always on read-only", ReadOnly, CREATE_ALWAYS, GENERIC_WRITE, false, ERROR_ACCESS_DENIED,
         "old"},
        {"existing on missing", Missing, OPEN_EXISTING, GENERIC_READ, false, ERROR_FILE_NOT_FOUND,
         nullptr},
        {"existing on existing", Existing, OPEN_EXISTING, GENERIC_READ, true, ERROR_SUCCESS, "old"},
        {"read a read-only file", ReadOnly, OPEN_EXISTING, GENERIC_READ, true, ERROR_SUCCESS, "old"},
        {"write a read-only file", ReadOnly, OPEN_EXISTING, GENERIC_WRITE, false,
         ERROR_ACCESS_DENIED, "old"},
        {"open always on missing", Missing, OPEN_ALWAYS, GENERIC_READ, true, ERROR_SUCCESS, ""},
        {"open always on existing", Existing, OPEN_ALWAYS, GENERIC_WRITE, true,
         ERROR_ALREADY_EXISTS, "old"},
        {"truncate existing", Existing, TRUNCATE_EXISTING, GENERIC_WRITE, true, ERROR_SUCCESS, ""},
        {"truncate without write", Existing, TRUNCATE_EXISTING, GENERIC_READ, false,
         ERROR_INVALID_PARAMETER, "old"},
        {"unknown disposition", Existing, 99, GENERIC_READ, false, ERROR_INVALID_PARAMETER, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = host("file.txt");
        // The earlier row may have left its file behind; "new on missing" and the like need it
        // gone.
        std::filesystem::remove(path);
        if (c.state != Missing) writeFile(path, "old");
        // The content has to be written first, as the mode then takes the write permission away.
        if (c.state == ReadOnly) ::chmod(path.c_str(), 0444);

        // A value no row expects, so a call that leaves the last error untouched is noticed, even
        // where ERROR_SUCCESS is due.
        SetLastError(12345);
        // The name differs in case from the file on disk, so each existing file must be found
        // without regard to case.
        HANDLE file = open(L"FILE.TXT", c.access, c.disposition);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.lastError);
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(file));
        }
        // A new file keeps the case it was named with.
        std::string onDisk = c.state == Missing ? host("FILE.TXT") : path;
        if (c.contentAfter) {
            EXPECT_EQ(readFile(onDisk), c.contentAfter);
        } else {
            EXPECT_FALSE(fileExists(onDisk));
        }
        ::chmod(path.c_str(), 0644);
        // Removes the spelling a "missing" row creates; the lower-case file is removed at the
        // start of the next round.
        std::filesystem::remove(host("FILE.TXT"));
    }

    SetLastError(0);
    // CREATE_ALWAYS creates the file but not its folder, so a missing parent is a path error
    // rather than a file error.
    EXPECT_EQ(open(L"missing\\file.txt", GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(CreateFileW(L"Q:\\x", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileHandles, FoldersOpenOnlyWithBackupSemantics) {
    std::filesystem::create_directories(host("dir"));
    SetLastError(0);
    EXPECT_EQ(open(L"dir", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    HANDLE folder = open(L"Dir", GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION info{};
    ASSERT_TRUE(GetFileInformationByHandle(folder, &info));
    EXPECT_TRUE(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    char byte = 0;
    // Starts at 7 to show that a failed read sets the count to 0.
    DWORD done = 7;
    EXPECT_FALSE(ReadFile(folder, &byte, 1, &done, nullptr));
    EXPECT_EQ(done, 0u);
    EXPECT_TRUE(CloseHandle(folder));
}

TEST_F(FileHandles, ReadWriteSeekAndSize) {
    HANDLE file = open(L"data.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(writeText(file, "0123456789"), 10u);
    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 10);

    LARGE_INTEGER move{};
    LARGE_INTEGER position{};
    // Offset 2 of "0123456789" and three bytes give "234", which leaves the position at 5.
    move.QuadPart = 2;
    ASSERT_TRUE(SetFilePointerEx(file, move, &position, FILE_BEGIN));
    EXPECT_EQ(readAll(file, 3), "234");
    // Four bytes back from the end of a 10-byte file is position 6.
    move.QuadPart = -4;
    ASSERT_TRUE(SetFilePointerEx(file, move, &position, FILE_END));
    EXPECT_EQ(position.QuadPart, 6);
    // A seek before the start is refused and leaves the position alone.
    for (DWORD method : {FILE_BEGIN, FILE_CURRENT, FILE_END}) {
        // The position is 6 and the size 10, so -100 lands before the start from each of the three
        // origins.
        move.QuadPart = -100;
        SetLastError(0);
        EXPECT_FALSE(SetFilePointerEx(file, move, &position, method));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    }
    // Still at 6, so these are bytes 6 and 7, and the position moves to 8.
    EXPECT_EQ(readAll(file, 2), "67");
    // A move of zero from the current position is the way to ask where the file stands.
    move.QuadPart = 0;
    ASSERT_TRUE(SetFilePointerEx(file, move, &position, FILE_CURRENT));
    EXPECT_EQ(position.QuadPart, 8);

    // At the end a read succeeds with nothing.
    EXPECT_EQ(readAll(file), "89");
    EXPECT_EQ(readAll(file), "");

    // Reads and writes at an explicit offset.
    OVERLAPPED at{};
    // Overwrites bytes 1 and 2, so the file becomes "0AB3456789". The read at offset 0 then sees
    // the old "0" and the new "A".
    at.Offset = 1;
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "AB", 2, &done, &at));
    char two[2] = {};
    at.Offset = 0;
    ASSERT_TRUE(ReadFile(file, two, 2, &done, &at));
    EXPECT_EQ(std::string(two, 2), "0A");

    // The end of file is set at the current position, so the seek to 4 must come first. It cuts
    // the file to "0AB3".
    EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_TRUE(FlushFileBuffers(file));
    // Starts at 9 to show that the high half of the size is written even when it is 0.
    DWORD high = 9;
    EXPECT_EQ(GetFileSize(file, &high), 4u);
    EXPECT_EQ(high, 0u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(readFile(host("data.bin")), "0AB3");
}

TEST_F(FileHandles, AccessRightsAndHandleChecks) {
    writeFile(host("data.bin"), "abc");
    HANDLE reader = open(L"data.bin", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    SetLastError(0);
    // Rights are checked against the access the handle was opened with, although the file itself
    // is writable.
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(SetEndOfFile(reader));
    EXPECT_TRUE(CloseHandle(reader));

    // OPEN_EXISTING does not truncate, so opening for writing leaves "abc" in place.
    HANDLE writer = open(L"data.bin", GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char byte = 0;
    EXPECT_FALSE(ReadFile(writer, &byte, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(CloseHandle(writer));

    // Closed, invalid and null handles are refused without harm.
    for (HANDLE bad : {writer, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
        // The first handle in the list was valid until it was closed above, so a stale value must
        // be recognized, not just the two special ones.
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(ReadFile(bad, &byte, 1, &done, nullptr));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    }
    EXPECT_EQ(readFile(host("data.bin")), "abc");
}

TEST_F(FileHandles, TimesInformationAndDeleteOnClose) {
    writeFile(host("data.bin"), "12345");
    HANDLE file = open(L"data.bin", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // 2020-01-01 00:00:00 UTC in 100 ns units since 1601.
    const ULONGLONG when = 132223104000000000ull;
    // A FILETIME holds the 64-bit count in two halves: here 30785590 in the high part and
    // 1761935360 in the low part.
    FILETIME written{static_cast<DWORD>(when & 0xFFFFFFFFu), static_cast<DWORD>(when >> 32)};
    // The null arguments leave the creation and access times out of the change.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    FILETIME creation{}, access{}, lastWrite{};
    ASSERT_TRUE(GetFileTime(file, &creation, &access, &lastWrite));
    EXPECT_EQ(lastWrite.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(lastWrite.dwHighDateTime, written.dwHighDateTime);

    BY_HANDLE_FILE_INFORMATION info{};
    ASSERT_TRUE(GetFileInformationByHandle(file, &info));
    struct stat st {};
    ASSERT_EQ(::stat(host("data.bin").c_str(), &st), 0);
    // The inode is the index's record number, below the sequence number.
    EXPECT_EQ(((static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow) &
                  win32::host::FileIds::kRecordMask,
              st.st_ino);
    // The file was written with five bytes, and setting its time did not alter them.
    EXPECT_EQ(info.nFileSizeLow, 5u);
    EXPECT_EQ(info.nNumberOfLinks, 1u);
    EXPECT_EQ(info.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
    EXPECT_TRUE(CloseHandle(file));

    // The file exists under its name as long as the handle is open and goes when it is closed,
    // with no separate delete.
    HANDLE scratch = open(L"scratch.tmp", GENERIC_WRITE, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
    ASSERT_NE(scratch, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(fileExists(host("scratch.tmp")));
    EXPECT_TRUE(CloseHandle(scratch));
    EXPECT_FALSE(fileExists(host("scratch.tmp")));

    // The attribute applies to the file once made, while the right to write was settled when this
    // handle was opened.
    HANDLE readOnly = open(L"made-read-only.txt", GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_READONLY);
    ASSERT_NE(readOnly, INVALID_HANDLE_VALUE);
    EXPECT_EQ(writeText(readOnly, "x"), 1u);  // the handle that made it may still write
    EXPECT_TRUE(CloseHandle(readOnly));
    // Masked, because other attributes may be set beside the read-only one.
    EXPECT_EQ(GetFileAttributesW(win(L"made-read-only.txt").c_str()) & FILE_ATTRIBUTE_READONLY,
              DWORD(FILE_ATTRIBUTE_READONLY));
}

}  // namespace
