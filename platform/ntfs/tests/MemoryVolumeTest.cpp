// The in-memory volume seen through the Win32 and ntdll calls the backup engine makes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/ntfs/MemoryVolume.h"
#include "platform/ntfs/NtDll.h"
#include "platform/ntfs/VolumeCalls.h"
#include "platform/ntfs/tests/JournalRecords.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Unicode.h"

using ntfs::MemoryVolume;
using ntfs::testing::ParsedRecord;

namespace {

// One listing entry, copied out of the buffer so that it survives the next call.
struct Listed {
    uint64_t id;
    std::wstring name;
    DWORD attributes;
    LONGLONG size;
};

// Tests change the volume through its own methods and look at the result through the system calls.
// Each test starts with an empty volume of its own.
class MemoryVolumeCalls : public ::testing::Test {
protected:
    std::shared_ptr<MemoryVolume> volume = std::make_shared<MemoryVolume>();
    // Has to come after volume, which its initializer uses. The mount holds the letter as long as
    // the fixture lives.
    ntfs::ScopedMount mount{L'M', volume};

    static HANDLE openVolume() {
        return CreateFileW(L"\\\\.\\M:", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, 0, nullptr);
    }
    // An empty path opens the root, "M:\". Backup semantics let the same helper open files and
    // folders.
    static HANDLE openPath(const std::wstring& path) {
        return CreateFileW((L"\\\\?\\M:\\" + path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    }
    static USN_JOURNAL_DATA_V1 query(HANDLE device) {
        USN_JOURNAL_DATA_V1 data{};
        DWORD returned = 0;
        EXPECT_TRUE(DeviceIoControl(device, FSCTL_QUERY_USN_JOURNAL, nullptr, 0, &data, sizeof data,
                                    &returned, nullptr));
        EXPECT_EQ(returned, sizeof data);
        return data;
    }
    // NextUsn is read once and serves as a fixed end, so a thread that keeps adding records cannot
    // keep this loop going.
    static std::vector<ParsedRecord> readAll(HANDLE device, USN start) {
        USN_JOURNAL_DATA_V1 journal = query(device);
        // All reasons, no waiting for new records, and versions 2 and 3 accepted.
        READ_USN_JOURNAL_DATA_V1 in{start, 0xFFFFFFFF, 0, 0, 0, journal.UsnJournalID, 2, 3};
        std::vector<BYTE> buffer(0x100000);
        std::vector<ParsedRecord> records;
        while (in.StartUsn < journal.NextUsn) {
            DWORD returned = 0;
            EXPECT_TRUE(DeviceIoControl(device, FSCTL_READ_USN_JOURNAL, &in, sizeof in,
                                        buffer.data(), static_cast<DWORD>(buffer.size()), &returned,
                                        nullptr));
            // Covers a failed call, which leaves 0, and an answer with the resume USN alone. Both
            // would otherwise repeat without progress.
            if (returned <= 8) break;
            // parseRecords also moves in.StartUsn on to the resume USN, which drives the loop.
            auto batch = ntfs::testing::parseRecords(buffer.data(), returned, in.StartUsn);
            records.insert(records.end(), batch.begin(), batch.end());
        }
        return records;
    }
    // The whole FileIdBothDirectoryInfo listing of a folder handle, in 1024-byte calls.
    static std::vector<Listed> list(HANDLE folder) {
        std::vector<Listed> entries;
        alignas(8) BYTE buffer[1024];
        while (
            GetFileInformationByHandleEx(folder, FileIdBothDirectoryInfo, buffer, sizeof buffer)) {
            for (DWORD at = 0;;) {
                FILE_ID_BOTH_DIR_INFO info;
                // Only the part in front of the name is copied; the name runs on past the end of
                // the struct and is taken separately.
                std::memcpy(&info, buffer + at, offsetof(FILE_ID_BOTH_DIR_INFO, FileName));
                std::u16string name(info.FileNameLength / 2, u'\0');
                std::memcpy(name.data(), buffer + at + offsetof(FILE_ID_BOTH_DIR_INFO, FileName),
                            info.FileNameLength);
                entries.push_back({static_cast<uint64_t>(info.FileId.QuadPart),
                                   win32::fromUtf16(name), info.FileAttributes,
                                   info.EndOfFile.QuadPart});
                if (!info.NextEntryOffset) break;
                at += info.NextEntryOffset;
            }
        }
        // A listing ends by failing, so the error shows whether it reached the end or broke off.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        return entries;
    }
};

TEST_F(MemoryVolumeCalls, VolumeDataAndJournalThroughDeviceIoControl) {
    HANDLE device = openVolume();
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    NTFS_VOLUME_DATA_BUFFER data{};
    DWORD returned = 0;
    EXPECT_TRUE(DeviceIoControl(device, FSCTL_GET_NTFS_VOLUME_DATA, nullptr, 0, &data, 96,
                                &returned, nullptr));
    EXPECT_EQ(returned, 96u);
    EXPECT_EQ(data.BytesPerCluster, 4096u);

    // With the journal off, the query must fail with its own error; creating a journal then turns
    // it on again.
    volume->journal().setState(ntfs::UsnJournal::State::NotActive);
    USN_JOURNAL_DATA_V1 journal{};
    EXPECT_FALSE(DeviceIoControl(device, FSCTL_QUERY_USN_JOURNAL, nullptr, 0, &journal,
                                 sizeof journal, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_JOURNAL_NOT_ACTIVE));
    CREATE_USN_JOURNAL_DATA create{0x800000, 0x100000};
    EXPECT_TRUE(DeviceIoControl(device, FSCTL_CREATE_USN_JOURNAL, &create, sizeof create, nullptr,
                                0, &returned, nullptr));
    USN_JOURNAL_DATA_V1 created = query(device);
    // A fresh volume's journal has id 1, so another id proves that the old one was not just
    // switched back on.
    EXPECT_NE(created.UsnJournalID, 1u);  // a new journal

    volume->setNotNtfs(true);
    EXPECT_FALSE(DeviceIoControl(device, FSCTL_GET_NTFS_VOLUME_DATA, nullptr, 0, &data, 96,
                                 &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
    // An unknown control code fails as well, whatever the volume is.
    EXPECT_FALSE(DeviceIoControl(device, 0x12345, nullptr, 0, &data, 96, &returned, nullptr));
    EXPECT_TRUE(CloseHandle(device));
    EXPECT_FALSE(DeviceIoControl(device, FSCTL_QUERY_USN_JOURNAL, nullptr, 0, &journal,
                                 sizeof journal, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Seven changes give nine records, since the move leaves two and removing the tree deletes the
// file before its folder.
TEST_F(MemoryVolumeCalls, ChangesLeaveTheRecordsNtfsWrites) {
    uint64_t docs = 0, file = 0, other = 0;
    ASSERT_EQ(volume->createFolder(L"Docs", &docs), 0u);
    ASSERT_EQ(volume->createFolder(L"Other", &other), 0u);
    // Creating a file with content is a single record that carries both reasons.
    ASSERT_EQ(volume->createFile(L"Docs\\a.txt", 10, 0, &file), 0u);
    // Found under another case, but its record below still has the stored name, a.txt. Growing
    // from 10 to 20 bytes counts as an extension.
    ASSERT_EQ(volume->writeFile(L"docs\\A.TXT", 20, 0), 0u);
    ASSERT_EQ(volume->setAttributes(L"Docs\\a.txt", FILE_ATTRIBUTE_HIDDEN), 0u);
    ASSERT_EQ(volume->move(L"Docs\\a.txt", L"Other\\b.txt"), 0u);
    ASSERT_EQ(volume->removeTree(L"Other"), 0u);

    HANDLE device = openVolume();
    std::vector<ParsedRecord> records = readAll(device, 0);
    CloseHandle(device);
    struct Expected {
        uint64_t id;
        uint64_t parent;
        const wchar_t* name;
        DWORD reason;
    };
    const Expected expected[] = {
        {docs, NTFS_ROOT_FILE_REFERENCE, L"Docs", USN_REASON_FILE_CREATE},
        {other, NTFS_ROOT_FILE_REFERENCE, L"Other", USN_REASON_FILE_CREATE},
        {file, docs, L"a.txt", USN_REASON_FILE_CREATE | USN_REASON_DATA_EXTEND},
        {file, docs, L"a.txt", USN_REASON_DATA_EXTEND},
        {file, docs, L"a.txt", USN_REASON_BASIC_INFO_CHANGE},
        {file, docs, L"a.txt", USN_REASON_RENAME_OLD_NAME},
        {file, other, L"b.txt", USN_REASON_RENAME_NEW_NAME},
        {file, other, L"b.txt", USN_REASON_FILE_DELETE},
        {other, NTFS_ROOT_FILE_REFERENCE, L"Other", USN_REASON_FILE_DELETE},
    };
    // ASSERT, because the loop and the index checks below rely on the count.
    ASSERT_EQ(records.size(), std::size(expected));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].fileId, expected[i].id) << i;
        EXPECT_EQ(records[i].parentId, expected[i].parent) << i;
        EXPECT_EQ(records[i].name, expected[i].name) << i;
        EXPECT_EQ(records[i].reason, expected[i].reason) << i;
    }
    EXPECT_TRUE(records[0].attributes & FILE_ATTRIBUTE_DIRECTORY);
    // The record of the attribute change shows the attributes after the change, not before it.
    EXPECT_TRUE(records[4].attributes & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(MemoryVolumeCalls, TruncatedJournalFailsReadsBelowItsFirstUsn) {
    volume->createFolder(L"a");
    USN_JOURNAL_DATA_V1 before{};
    volume->queryJournal(before);
    volume->createFolder(L"b");
    // Cuts one past the old end, so before.NextUsn falls just below the journal's first USN.
    volume->journal().truncateBefore(before.NextUsn + 1);
    HANDLE device = openVolume();
    // The journal id is still right, so the read can only fail over its position.
    READ_USN_JOURNAL_DATA_V1 in{before.NextUsn, 0xFFFFFFFF, 0, 0, 0, before.UsnJournalID, 2, 3};
    BYTE buffer[4096];
    DWORD returned = 0;
    EXPECT_FALSE(DeviceIoControl(device, FSCTL_READ_USN_JOURNAL, &in, sizeof in, buffer,
                                 sizeof buffer, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_JOURNAL_ENTRY_DELETED));
    CloseHandle(device);
}

TEST_F(MemoryVolumeCalls, FileIdListingInSmallBuffers) {
    uint64_t folder = 0;
    volume->createFolder(L"Photos", &folder);
    // Every entry takes at least 104 bytes before its name, so 23 of them cannot fit in one
    // 1024-byte call and the listing must resume where it stopped.
    for (int i = 0; i < 20; ++i)
        volume->createFile(L"Photos\\picture number " + std::to_wstring(i) + L".jpg", 100 + i, 0);
    volume->createFolder(L"Photos\\Album");
    HANDLE handle = openPath(L"Photos");
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    std::vector<Listed> entries = list(handle);
    // 20 pictures, the Album folder, "." and "..".
    ASSERT_EQ(entries.size(), 23u);
    EXPECT_EQ(entries[0].name, L".");
    EXPECT_EQ(entries[0].id, folder);
    EXPECT_EQ(entries[1].name, L"..");
    EXPECT_EQ(entries[1].id, NTFS_ROOT_FILE_REFERENCE);
    // Made last but listed first after the dots, as the order is by name.
    EXPECT_EQ(entries[2].name, L"Album");
    EXPECT_TRUE(entries[2].attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(entries[3].name, L"picture number 0.jpg");
    EXPECT_EQ(entries[3].size, 100);
    EXPECT_EQ(entries[3].id, volume->idOf(L"Photos\\picture number 0.jpg"));

    BYTE tiny[64];
    // A buffer too small for even one entry is an error of its own and must not look like the end
    // of the listing.
    EXPECT_TRUE(GetFileInformationByHandleEx(handle, FileIdBothDirectoryRestartInfo, tiny + 0, 0) ==
                FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    CloseHandle(handle);

    HANDLE root = openPath(L"");
    std::vector<Listed> top = list(root);
    ASSERT_EQ(top.size(), 1u);  // no "." or ".." at the root
    EXPECT_EQ(top[0].name, L"Photos");
    CloseHandle(root);
}

TEST_F(MemoryVolumeCalls, PathCallsFindNamesWithoutCaseAndKeepTheirCase) {
    uint64_t id = 0;
    volume->createFolder(L"Docs");
    volume->createFile(L"Docs\\Report.TXT", 5, 1234, &id);
    HANDLE file = openPath(L"docs\\report.txt");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION info{};
    ASSERT_TRUE(GetFileInformationByHandle(file, &info));
    // The two 32-bit halves of the index join to the volume's 64-bit id.
    EXPECT_EQ((static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, id);
    EXPECT_EQ(info.nFileSizeLow, 5u);
    // The time 1234 fits in the low half of the FILETIME.
    EXPECT_EQ(info.ftLastWriteTime.dwLowDateTime, 1234u);
    CloseHandle(file);

    EXPECT_EQ(GetFileAttributesW(L"M:\\DOCS"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(L"M:\\docs\\*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // FindFirstFileW already delivers the first entry, so it goes in before the loop.
    std::vector<std::wstring> names{data.cFileName};
    while (FindNextFileW(find, &data)) names.push_back(data.cFileName);
    FindClose(find);
    EXPECT_EQ(names, (std::vector<std::wstring>{L".", L"..", L"Report.TXT"}));

    // As on NTFS, a missing last name and a missing folder on the way give different errors.
    EXPECT_EQ(openPath(L"Docs\\missing.txt"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(openPath(L"Nowhere\\missing.txt"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(CreateFileW(L"M:\\Docs", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);  // a folder needs backup semantics
    EXPECT_EQ(volume->createFile(L"Docs\\bad:name", 1, 0), static_cast<DWORD>(ERROR_INVALID_NAME));
    // Names differing only in case are the same name, so this counts as a duplicate.
    EXPECT_EQ(volume->createFile(L"docs\\REPORT.txt", 1, 0),
              static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

TEST_F(MemoryVolumeCalls, OpenFailuresReachOpensAndListings) {
    volume->createFolder(L"Locked");
    volume->createFile(L"Locked\\f", 1, 0);
    volume->createFile(L"busy.dat", 1, 0);
    // The failure set for a path hits opening it and, for a folder, listing it too.
    volume->setOpenFailure(L"Locked", ERROR_ACCESS_DENIED);
    volume->setOpenFailure(L"busy.dat", ERROR_SHARING_VIOLATION);
    EXPECT_EQ(openPath(L"Locked"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(openPath(L"busy.dat"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    WIN32_FIND_DATAW data{};
    EXPECT_EQ(FindFirstFileW(L"M:\\Locked\\*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Reading attributes does not open the file, so the failure does not touch it.
    EXPECT_NE(GetFileAttributesW(L"M:\\busy.dat"), INVALID_FILE_ATTRIBUTES);
    // An error of 0 takes the failure away again.
    volume->setOpenFailure(L"busy.dat", 0);
    HANDLE file = openPath(L"busy.dat");
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

TEST_F(MemoryVolumeCalls, OpenByIdAndNameThroughNtdll) {
    uint64_t id = 0;
    volume->createFolder(L"Docs");
    volume->createFile(L"Docs\\été.txt", 1, 0, &id);
    // The lookup goes by the function's name, and a null module does for it here; names it does
    // not know give null.
    HMODULE ntdll = nullptr;
    auto create = reinterpret_cast<PFN_NtCreateFile>(GetProcAddress(ntdll, "NtCreateFile"));
    auto queryName = reinterpret_cast<PFN_NtQueryInformationFile>(
        GetProcAddress(ntdll, "NtQueryInformationFile"));
    ASSERT_TRUE(create && queryName);
    EXPECT_EQ(GetProcAddress(ntdll, "NtOther"), nullptr);

    auto nameOf = [&](uint64_t fileId, std::wstring& name) -> NTSTATUS {
        HANDLE device = openVolume();
        // When opening by id the "name" is the 8 raw bytes of the id, so the length is 8 and the
        // buffer points at the number itself.
        UNICODE_STRING idName{8, 8, &fileId};
        OBJECT_ATTRIBUTES attributes;
        // The volume handle stands as the root directory, which tells on which volume the id is to
        // be found.
        InitializeObjectAttributes(&attributes, &idName, OBJ_CASE_INSENSITIVE, device, nullptr);
        IO_STATUS_BLOCK io{};
        HANDLE file = INVALID_HANDLE_VALUE;
        NTSTATUS status =
            create(&file, GENERIC_READ, &attributes, &io, nullptr, 0,
                   FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_OPEN, FILE_OPEN_BY_FILE_ID, nullptr, 0);
        // After a failed open, name keeps its old value and only the status counts.
        if (NT_SUCCESS(status)) {
            alignas(8) BYTE buffer[1024];
            status = queryName(file, &io, buffer, sizeof buffer, FileNameInformation);
            FILE_NAME_INFORMATION* info = reinterpret_cast<FILE_NAME_INFORMATION*>(buffer);
            name = win32::fromUtf16(std::u16string(info->FileName, info->FileNameLength / 2));
            CloseHandle(file);
        }
        CloseHandle(device);
        return status;
    };
    std::wstring name;
    ASSERT_EQ(nameOf(id, name), STATUS_SUCCESS);
    EXPECT_EQ(name, L"\\Docs\\été.txt");
    volume->createFolder(L"New");
    volume->move(L"Docs\\été.txt", L"New\\moved.txt");
    // The same id as before the move: it stays with the file while the path changes.
    ASSERT_EQ(nameOf(id, name), STATUS_SUCCESS);
    EXPECT_EQ(name, L"\\New\\moved.txt");
    ASSERT_EQ(nameOf(NTFS_ROOT_FILE_REFERENCE, name), STATUS_SUCCESS);
    EXPECT_EQ(name, L"\\");
    volume->remove(L"New\\moved.txt");
    // An id that is gone is reported as an invalid parameter, not as a missing file.
    EXPECT_EQ(nameOf(id, name), STATUS_INVALID_PARAMETER);
}

TEST_F(MemoryVolumeCalls, ReusedRecordNumbersGetANewSequence) {
    uint64_t first = 0, second = 0;
    volume->createFile(L"old", 1, 0, &first);
    volume->remove(L"old");
    // Makes the next new file take the freed record number.
    volume->reuseRecordNumber(first);
    volume->createFile(L"new", 1, 0, &second);
    // The low 48 bits are the record number and the top 16 the sequence: 0x0001000000000030 would
    // be followed by 0x0002000000000030.
    EXPECT_EQ(second & 0xFFFFFFFFFFFFull, first & 0xFFFFFFFFFFFFull);
    EXPECT_EQ(second >> 48, (first >> 48) + 1);
    ntfs::EntryInfo root;
    ASSERT_EQ(volume->entryById(NTFS_ROOT_FILE_REFERENCE, root), 0u);
    EXPECT_EQ(root.parentId, NTFS_ROOT_FILE_REFERENCE);
    EXPECT_EQ(volume->move(L"", L"x"), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    volume->createFolder(L"a");
    volume->createFolder(L"a\\b");
    // Moving a folder below itself would cut both off from the root.
    EXPECT_EQ(volume->move(L"a", L"a\\b\\c"), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // remove takes single entries only; removeTree is the call for a folder with content.
    EXPECT_EQ(volume->remove(L"a"), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
}

TEST_F(MemoryVolumeCalls, VolumeNamesAndMountLifetime) {
    // The letter's case and the direction of the slashes make no difference in a volume name.
    for (const wchar_t* name : {L"\\\\.\\m:", L"//./M:"}) {
        HANDLE device =
            CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
        EXPECT_NE(device, INVALID_HANDLE_VALUE);
        CloseHandle(device);
    }
    EXPECT_EQ(
        CreateFileW(L"\\\\.\\Q:", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr),
        INVALID_HANDLE_VALUE);

    // Handles opened before an unmount keep answering from their volume.
    volume->createFolder(L"kept");
    HANDLE device = openVolume();
    HANDLE folder = openPath(L"kept");
    // Takes the letter away while two handles are open: new opens must fail, the open ones must
    // still answer.
    ntfs::unmountVolume(L'M');
    EXPECT_EQ(openPath(L"kept"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(query(device).UsnJournalID, 1u);
    // An empty folder still lists "." and "..".
    EXPECT_EQ(list(folder).size(), 2u);
    CloseHandle(folder);
    CloseHandle(device);
}

TEST_F(MemoryVolumeCalls, ChangesWhileAScanReads) {
    volume->createFolder(L"Busy");
    // Set by the writer and read by the scanning loop, so it has to be atomic.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i) {
            std::wstring name = L"Busy\\f" + std::to_wstring(i);
            volume->createFile(name, i, 0);
            // Removes f0, f3 and so on up to f297, 100 of the 300 files, so 200 remain.
            if (i % 3 == 0) volume->remove(name);
        }
        done = true;
    });
    size_t lastCount = 0;
    // How much each pass sees depends on timing; what matters is that listings and journal reads
    // finish while the volume changes under them.
    while (!done) {
        HANDLE folder = openPath(L"Busy");
        ASSERT_NE(folder, INVALID_HANDLE_VALUE);
        lastCount = list(folder).size();
        CloseHandle(folder);
        HANDLE device = openVolume();
        readAll(device, 0);
        CloseHandle(device);
    }
    writer.join();
    HANDLE folder = openPath(L"Busy");
    EXPECT_EQ(list(folder).size(), 2u + 200u);
    CloseHandle(folder);
    // Only an upper bound, since the writer may finish before the first pass and leave lastCount
    // at 0.
    EXPECT_LE(lastCount, 202u);
}

}  // namespace
