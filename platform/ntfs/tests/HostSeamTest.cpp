// A volume that leaves paths to the host folder of its drive: host handles reach it for
// file-id listings, and opens by id go through the host path it names.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ntfs/NtDll.h"
#include "platform/ntfs/Volume.h"
#include "platform/ntfs/VolumeCalls.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Unicode.h"
#include "testing/TestEnvironment.h"

namespace {

// Knows one file, id 77, and treats any other id as a folder. It can therefore accept whatever
// index the host gives the opened folder, which the test cannot know beforehand.
class PathLeavingVolume : public ntfs::Volume {
public:
    // The last folder id passed to listFolder, kept so a test can compare it with the index of its
    // handle.
    uint64_t listedId = 0;

    DWORD volumeData(NTFS_VOLUME_DATA_BUFFER& out) override {
        out = NTFS_VOLUME_DATA_BUFFER{};
        return 0;
    }
    DWORD volumeSerial() override { return 1; }
    DWORD queryJournal(USN_JOURNAL_DATA_V1&) override { return ERROR_JOURNAL_NOT_ACTIVE; }
    DWORD createJournal(const CREATE_USN_JOURNAL_DATA&) override { return 0; }
    DWORD readJournal(const READ_USN_JOURNAL_DATA_V1&, BYTE*, DWORD, DWORD&) override {
        return ERROR_JOURNAL_NOT_ACTIVE;
    }
    // Path lookups fail on purpose: a path call that succeeds on H: cannot have got its answer
    // from here.
    DWORD entryByPath(const std::wstring&, ntfs::EntryInfo&) override {
        return ERROR_FILE_NOT_FOUND;
    }
    DWORD entryById(uint64_t id, ntfs::EntryInfo& out) override {
        out = ntfs::EntryInfo{};
        out.fileId = id;
        // With the root as parent, a folder with any other id differs from its parent, so its
        // listing starts with "." and "..".
        out.parentId = NTFS_ROOT_FILE_REFERENCE;
        out.attributes = id == 77 ? FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_DIRECTORY;
        return 0;
    }
    DWORD pathById(uint64_t id, std::wstring& path) override {
        // Only 77 has a path. Id 78 passes entryById but fails here, which the second open by id
        // relies on.
        if (id != 77) return ERROR_FILE_NOT_FOUND;
        path = L"\\sub\\file.txt";
        return 0;
    }
    DWORD listFolder(uint64_t folderId, std::vector<ntfs::EntryInfo>& out) override {
        listedId = folderId;
        ntfs::EntryInfo file;
        entryById(77, file);
        file.name = L"file.txt";
        out = {file};
        return 0;
    }
    DWORD openCheck(uint64_t, DWORD) override { return 0; }
    bool servesPaths() const override { return false; }
};

// Maps H: to a temporary host folder and mounts the volume on the same letter. Members are built
// before the constructor body, so the mount precedes the drive table entry. On the way out the
// table is reset first, then the mount, volume and folder go in reverse order.
class HostSeam : public ::testing::Test {
protected:
    HostSeam() {
        win32::DriveInfo drive;
        drive.letter = L'H';
        drive.hostRoot = folder.path();
        win32::DriveTable::instance().set(drive);
        orvane::testing::writeFile(folder.file("sub/file.txt"), "hello");
    }
    ~HostSeam() override { win32::DriveTable::instance().reset(); }

    // Joins the index halves just as resolveFile does, so the result can be compared with the id
    // the volume receives.
    static uint64_t indexOf(HANDLE handle) {
        BY_HANDLE_FILE_INFORMATION info{};
        EXPECT_TRUE(GetFileInformationByHandle(handle, &info));
        return (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }

    orvane::testing::TempDir folder{"host"};
    std::shared_ptr<PathLeavingVolume> volume = std::make_shared<PathLeavingVolume>();
    ntfs::ScopedMount mount{L'H', volume};
};

TEST_F(HostSeam, HostFolderHandlesListThroughTheVolume) {
    EXPECT_EQ(GetFileAttributesW(L"H:\\sub\\file.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder. The "\\?\" prefix also
    // checks that this form of the path leads to the same drive.
    HANDLE folder = CreateFileW(L"\\\\?\\H:\\sub", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);
    // The listing writes through FILE_ID_BOTH_DIR_INFO pointers into this buffer, and that struct
    // needs 8-byte alignment.
    alignas(8) BYTE buffer[1024];
    ASSERT_TRUE(
        GetFileInformationByHandleEx(folder, FileIdBothDirectoryInfo, buffer, sizeof buffer));
    EXPECT_EQ(volume->listedId, indexOf(folder));
    FILE_ID_BOTH_DIR_INFO info;
    DWORD at = 0;
    // Both dot entries take 112 bytes, so two steps bring at to 224, where the file's entry
    // begins.
    for (int i = 0; i < 2; ++i) {  // "." and ".."
        std::memcpy(&info, buffer + at, sizeof info);
        at += info.NextEntryOffset;
    }
    std::memcpy(&info, buffer + at, sizeof info);
    EXPECT_EQ(info.FileId.QuadPart, 77);
    EXPECT_EQ(info.NextEntryOffset, 0u);
    // All three entries, 344 bytes together, fitted in the first call, so the second finds the
    // position at the end.
    EXPECT_FALSE(
        GetFileInformationByHandleEx(folder, FileIdBothDirectoryInfo, buffer, sizeof buffer));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    CloseHandle(folder);
}

// Opens id 77 relative to the volume handle and reads the host file's text through it, then checks
// the name reported for the handle.
TEST_F(HostSeam, OpenByIdGoesThroughTheHostPath) {
    HANDLE device = CreateFileW(L"\\\\.\\H:", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    uint64_t id = 77;
    // The string carries the raw 8-byte id instead of text. It points at id itself, so assigning
    // id later changes what the same attributes open.
    UNICODE_STRING name{8, 8, &id};
    OBJECT_ATTRIBUTES attributes;
    // The volume handle is the root directory of the request and so decides on which volume the id
    // is looked up.
    InitializeObjectAttributes(&attributes, &name, 0, device, nullptr);
    IO_STATUS_BLOCK io{};
    HANDLE file = INVALID_HANDLE_VALUE;
    ASSERT_EQ(NtCreateFile(&file, GENERIC_READ, &attributes, &io, nullptr, 0, FILE_SHARE_READ,
                           FILE_OPEN, FILE_OPEN_BY_FILE_ID, nullptr, 0),
              STATUS_SUCCESS);
    char content[8] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, content, sizeof content, &read, nullptr));
    EXPECT_EQ(std::string(content, read), "hello");

    alignas(8) BYTE buffer[64];
    ASSERT_EQ(NtQueryInformationFile(file, &io, buffer, sizeof buffer, FileNameInformation),
              STATUS_SUCCESS);
    auto* info = reinterpret_cast<FILE_NAME_INFORMATION*>(buffer);
    // FileNameLength counts bytes, hence the division by 2 to get UTF-16 units.
    EXPECT_EQ(win32::fromUtf16(std::u16string(info->FileName, info->FileNameLength / 2)),
              L"\\sub\\file.txt");
    // A buffer too small for the name gives the part that fits and the whole length.
    ASSERT_EQ(NtQueryInformationFile(file, &io, buffer, 12, FileNameInformation),
              STATUS_BUFFER_OVERFLOW);
    // The path has 13 units, 26 bytes. The 12-byte buffer holds the 4-byte length and 4 units,
    // "\sub", yet the full length is reported.
    EXPECT_EQ(info->FileNameLength, 26u);
    CloseHandle(file);

    // name still points at this variable, so the next call asks for 78 without rebuilding the
    // attributes.
    id = 78;
    EXPECT_EQ(NtCreateFile(&file, GENERIC_READ, &attributes, &io, nullptr, 0, FILE_SHARE_READ,
                           FILE_OPEN, FILE_OPEN_BY_FILE_ID, nullptr, 0),
              STATUS_INVALID_PARAMETER);
    CloseHandle(device);
}

}  // namespace
