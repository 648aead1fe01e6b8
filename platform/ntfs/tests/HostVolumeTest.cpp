// The volume over a host folder: ids, attributes, links and names as the host has them,
// and a change journal fed by the host's notifications.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ntfs/HostVolume.h"
#include "platform/ntfs/VolumeCalls.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/HostFileIds.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Unicode.h"
#include "testing/TestEnvironment.h"

using namespace ntfs;
using orvane::testing::TempDir;
using orvane::testing::writeFile;

namespace {

// The literals "\\\\.\\T:" and "T:\\Docs" in the tests below spell this letter out, so a change
// here has to be made there too.
constexpr wchar_t kLetter = L'T';

// The bare inode without the sequence part, so a test can tell a reused inode from a reused id.
// lstat looks at a link itself, not at its target.
uint64_t hostInode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(0, ::lstat(path.c_str(), &st)) << path;
    return st.st_ino;
}

// The host volume's id of the file: its inode with the sequence of its birth time.
uint64_t inodeOf(const std::string& path) {
    const uint64_t id = win32::host::fileIdOfPath(path);
    // EXPECT rather than ASSERT, because an ASSERT macro returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_NE(0u, id) << path;
    return id;
}

// One journal record cut down to what the tests compare, copied out of the read buffer so that it
// outlives the next read.
struct Change {
    uint64_t id;
    uint64_t parent;
    DWORD reason;
    DWORD attributes;
    std::wstring name;
};

// Each test gets its own host folder mounted as a drive. The tests change files behind the
// volume's back with POSIX calls, then ask the volume object or the Win32 calls what they saw.
class HostVolumeTest : public ::testing::Test {
protected:
    // The files are made before mount(), so they belong to the volume's starting state and are not
    // changes it has to notice.
    void SetUp() override {
        ::mkdir(root.file("Docs").c_str(), 0755);
        // The text is exactly 12 characters long; the size check in the first test relies on that.
        writeFile(root.file("Docs/Report.txt"), "twelve bytes");
        writeFile(root.file("top.txt"), "x");
        mount();
    }

    // Both tables outlive the test, so the letter has to be freed for the next one.
    void TearDown() override {
        unmountVolume(kLetter);
        win32::DriveTable::instance().remove(kLetter);
    }

    // Safe to call again in the middle of a test: the old volume is unmounted first, which is how
    // the restart test gets a second volume over the same folder.
    void mount() {
        unmountVolume(kLetter);
        win32::DriveInfo drive;
        drive.letter = kLetter;
        drive.hostRoot = root.path();
        // The drive entry has to be in the table before the mount, since mountHostVolume gets only
        // the letter and a letter without an entry yields no volume.
        win32::DriveTable::instance().set(drive);
        // The cast gives null both when nothing was mounted and when the volume is of another
        // kind, so the one check below covers both cases.
        volume = std::dynamic_pointer_cast<HostVolume>(mountHostVolume(kLetter));
        ASSERT_TRUE(volume);
        ASSERT_TRUE(volume->ready());
    }

    // For paths that must exist. A failed lookup is reported with its path, but the test goes on
    // with whatever info holds.
    EntryInfo entry(const std::wstring& path) {
        EntryInfo info;
        EXPECT_EQ(ERROR_SUCCESS, volume->entryByPath(path, info)) << win32::toUtf8(path);
        return info;
    }

    // The caller owns the handle and has to close it.
    HANDLE openVolume() {
        HANDLE device = CreateFileW(L"\\\\.\\T:", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, device);
        return device;
    }

    // The answer to a control code that takes no input, through the Win32 call.
    template <class Answer>
    bool control(DWORD code, Answer& data) {
        HANDLE device = openVolume();
        DWORD got = 0;
        BOOL answered =
            DeviceIoControl(device, code, nullptr, 0, &data, sizeof data, &got, nullptr);
        CloseHandle(device);
        return answered;
    }

    // Its NextUsn serves as a bookmark: take it before a change, then hand the whole answer to
    // changesSince to get only what came later.
    USN_JOURNAL_DATA_V1 query() {
        USN_JOURNAL_DATA_V1 data{};
        EXPECT_TRUE(control(FSCTL_QUERY_USN_JOURNAL, data));
        return data;
    }

    // Every record from start on, through the Win32 call; the error of a failed read.
    DWORD readFrom(USN start, DWORDLONG journalId, std::vector<Change>& out) {
        HANDLE device = openVolume();
        READ_USN_JOURNAL_DATA_V1 in{};
        in.StartUsn = start;
        // All bits set, so no record is filtered out by its reason.
        in.ReasonMask = 0xFFFFFFFFu;
        in.UsnJournalID = journalId;
        // Only version 2 records are asked for, because the loop below copies each one into a
        // USN_RECORD_V2.
        in.MinMajorVersion = 2;
        in.MaxMajorVersion = 2;
        // The journal may hold more than one buffer of records, hence the outer loop of repeated
        // calls.
        std::vector<BYTE> buffer(4096);
        DWORD error = ERROR_SUCCESS;
        for (;;) {
            DWORD got = 0;
            if (!DeviceIoControl(device, FSCTL_READ_USN_JOURNAL, &in, sizeof in, buffer.data(),
                                 static_cast<DWORD>(buffer.size()), &got, nullptr)) {
                // Taken before CloseHandle, which may replace the thread's last error.
                error = GetLastError();
                break;
            }
            // An answer always starts with an 8-byte USN; when nothing follows it, the end of the
            // journal is reached.
            if (got <= sizeof(USN)) break;
            // That leading USN is where the next call continues. Without carrying it over, each
            // call would return the same records again.
            std::memcpy(&in.StartUsn, buffer.data(), sizeof(USN));
            for (DWORD at = sizeof(USN); at < got;) {
                USN_RECORD_V2 record;
                // Copies only the fixed part in front of the name. The name has a length of its
                // own and is not terminated, so it is fetched separately.
                std::memcpy(&record, buffer.data() + at, offsetof(USN_RECORD_V2, FileName));
                // FileNameLength counts bytes: "top.txt" has 14 of them, which makes 7 UTF-16
                // units.
                std::u16string name(record.FileNameLength / 2, u'\0');
                std::memcpy(name.data(), buffer.data() + at + record.FileNameOffset,
                            record.FileNameLength);
                out.push_back(Change{record.FileReferenceNumber, record.ParentFileReferenceNumber,
                                     record.Reason, record.FileAttributes, win32::fromUtf16(name)});
                // RecordLength covers the name and any padding after it, so it leads to the next
                // record whatever the name's length.
                at += record.RecordLength;
            }
        }
        CloseHandle(device);
        return error;
    }

    // The id goes along with the position, so a journal that was replaced since the bookmark makes
    // the read fail instead of passing as a quiet one.
    std::vector<Change> changesSince(const USN_JOURNAL_DATA_V1& before) {
        std::vector<Change> changes;
        EXPECT_EQ(ERROR_SUCCESS, readFrom(before.NextUsn, before.UsnJournalID, changes));
        return changes;
    }

    // The first record with any of the given reason bits and exactly this name, or null. The
    // pointer points into the vector, so it is good only as long as the vector lives and is not
    // changed.
    static const Change* find(const std::vector<Change>& changes, DWORD reason,
                              const std::wstring& name) {
        for (const Change& change : changes)
            if ((change.reason & reason) && change.name == name) return &change;
        return nullptr;
    }

    TempDir root{"hostvolume"};
    TempDir outside{"outside"};
    // Declared after the two folders, so it is destroyed before them: members go in reverse order.
    std::shared_ptr<HostVolume> volume;
};

TEST_F(HostVolumeTest, IdsAttributesAndPathsComeFromTheHost) {
    // The empty path names the root, which is its own parent.
    EntryInfo rootEntry = entry(L"");
    EXPECT_EQ(NTFS_ROOT_FILE_REFERENCE, rootEntry.fileId);
    EXPECT_EQ(NTFS_ROOT_FILE_REFERENCE, rootEntry.parentId);
    EXPECT_TRUE(rootEntry.isDirectory());

    EntryInfo docs = entry(L"Docs");
    EXPECT_EQ(inodeOf(root.file("Docs")), docs.fileId);
    EXPECT_EQ(NTFS_ROOT_FILE_REFERENCE, docs.parentId);
    EXPECT_TRUE(docs.isDirectory());

    // Names are found without case and come back as stored.
    EntryInfo report = entry(L"docs\\REPORT.TXT");
    EXPECT_EQ(inodeOf(root.file("Docs/Report.txt")), report.fileId);
    EXPECT_EQ(docs.fileId, report.parentId);
    EXPECT_EQ(L"Report.txt", report.name);
    // The length of "twelve bytes" as written in SetUp.
    EXPECT_EQ(12u, report.size);
    EXPECT_FALSE(report.isDirectory());
    EXPECT_EQ(0u, report.attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_GT(report.writeTime, 0);

    std::wstring path;
    // Paths built from an id start with a backslash and have no drive letter; the root alone is a
    // single backslash.
    EXPECT_EQ(ERROR_SUCCESS, volume->pathById(report.fileId, path));
    EXPECT_EQ(L"\\Docs\\Report.txt", path);
    EXPECT_EQ(ERROR_SUCCESS, volume->pathById(NTFS_ROOT_FILE_REFERENCE, path));
    EXPECT_EQ(L"\\", path);
    EntryInfo byId;
    EXPECT_EQ(ERROR_SUCCESS, volume->entryById(report.fileId, byId));
    EXPECT_EQ(L"Report.txt", byId.name);

    EntryInfo missing;
    // The error tells which part of the path failed: the last name missing gives "file not found",
    // while a missing folder before it, or a file used as a folder like top.txt here, gives "path
    // not found".
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, volume->entryByPath(L"Docs\\none.txt", missing));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, volume->entryByPath(L"none\\x.txt", missing));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, volume->entryByPath(L"top.txt\\x", missing));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, volume->entryById(12345678901ull, missing));

    // A file id whose place another file took is no longer known.
    uint64_t oldTop = entry(L"top.txt").fileId;
    // The host drops the old top.txt and keeps Report.txt's inode under the new name. So oldTop
    // must fail, and the report's id must now answer with the name top.txt.
    ASSERT_EQ(0, ::rename(root.file("Docs/Report.txt").c_str(), root.file("top.txt").c_str()));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, volume->entryById(oldTop, byId));
    EXPECT_EQ(ERROR_SUCCESS, volume->entryById(report.fileId, byId));
    EXPECT_EQ(L"top.txt", byId.name);
}

TEST_F(HostVolumeTest, ListingIsInNameOrderAndLeavesOutNamesWindowsCannotHold) {
    writeFile(root.file("Docs/b.txt"), "b");
    writeFile(root.file("Docs/A.txt"), "a");
    // One backslash in the host name. The host allows it, but in a Windows path it would split the
    // name in two.
    writeFile(root.file("Docs/back\\slash.txt"), "refused");
    writeFile(root.file("Docs/co:lon.txt"), "refused");
    // The byte 0xFF cannot occur in UTF-8, so this name has no wide form.
    writeFile(root.file("Docs/bad\xff.txt"), "not UTF-8");
    // Enough names that the host's own order leaves several of them out of place.
    for (const char* name : {"m", "K", "z", "a2", "B1", "y", "C", "x0", "n", "L"})
        writeFile(root.file(std::string("Docs/") + name), name);
    std::vector<EntryInfo> children;
    ASSERT_EQ(ERROR_SUCCESS, volume->listFolder(entry(L"Docs").fileId, children));
    std::vector<std::wstring> names;
    for (const EntryInfo& child : children) names.push_back(child.name);
    // Case does not count in the order, and a dot sorts before digits: "A.txt" comes before "a2",
    // and "b.txt" before "B1". Three files with valid names plus the ten from the loop make 13
    // entries; the three refused names are missing.
    EXPECT_EQ((std::vector<std::wstring>{L"A.txt", L"a2", L"b.txt", L"B1", L"C", L"K", L"L", L"m",
                                         L"n", L"Report.txt", L"x0", L"y", L"z"}),
              names);

    // These fail as names, before the question of existence: co:lon.txt is there on the host and
    // still gives "invalid name", not "not found". The dot names are refused as well, so no path
    // can climb out of the root.
    EntryInfo refused;
    for (const wchar_t* path :
         {L"Docs\\..\\top.txt", L"..\\outside", L"Docs\\co:lon.txt", L"Docs\\a*.txt", L"."})
        EXPECT_EQ(ERROR_INVALID_NAME, volume->entryByPath(path, refused)) << win32::toUtf8(path);

    std::vector<EntryInfo> none;
    // Listing a file by its id is an error of its own, not an empty list.
    EXPECT_EQ(ERROR_DIRECTORY, volume->listFolder(entry(L"top.txt").fileId, none));
}

TEST_F(HostVolumeTest, LinksAreReparsePointsThatAreNeverFollowed) {
    // Lies outside the mounted folder, so reaching it through the volume would mean that a link
    // was followed.
    writeFile(outside.file("secret.txt"), "outside the drive");
    ASSERT_EQ(0, ::symlink(outside.path().c_str(), root.file("Docs/away").c_str()));
    ASSERT_EQ(0,
              ::symlink(outside.file("secret.txt").c_str(), root.file("Docs/file-link").c_str()));

    EntryInfo away = entry(L"Docs\\away");
    // The id is the link's own, not that of the folder it points to.
    EXPECT_EQ(inodeOf(root.file("Docs/away")), away.fileId);
    EXPECT_TRUE(away.attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    // Although the link is not followed, the kind of its target shows: a link to a folder is a
    // directory entry, the link to a file below is not.
    EXPECT_TRUE(away.isDirectory());
    EXPECT_EQ(0xA000000Cu, away.reparseTag);
    EXPECT_EQ(0u, away.size);

    EntryInfo fileLink = entry(L"Docs\\file-link");
    EXPECT_TRUE(fileLink.attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_FALSE(fileLink.isDirectory());
    // The target holds 17 bytes; a size of 0 shows that the entry does not describe the target.
    EXPECT_EQ(0u, fileLink.size);

    std::vector<EntryInfo> below;
    // Listing a folder link succeeds with nothing in it, so a walk over the tree ends there
    // without an error and without leaving the drive.
    EXPECT_EQ(ERROR_SUCCESS, volume->listFolder(away.fileId, below));
    EXPECT_TRUE(below.empty());
    EntryInfo secret;
    // A link cannot serve as a folder in the middle of a path either.
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, volume->entryByPath(L"Docs\\away\\secret.txt", secret));
}

TEST_F(HostVolumeTest, FolderHandlesListByFileIdThroughTheWin32Calls) {
    entry(L"Docs");  // the handle's id is known once its path was looked up
    // Without backup semantics CreateFileW does not open folders.
    HANDLE folder = CreateFileW(L"T:\\Docs", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, folder);
    // The entries are read in place through a pointer below and hold 64-bit fields, so the buffer
    // must be 8-aligned.
    alignas(8) BYTE buffer[1024];
    std::vector<std::wstring> names;
    uint64_t reportId = 0;
    // The handle remembers its place: each call gives the next entries, and the first call after
    // the last entry fails.
    while (GetFileInformationByHandleEx(folder, FileIdBothDirectoryInfo, buffer, sizeof buffer)) {
        for (DWORD at = 0;;) {
            auto* info = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(buffer + at);
            std::wstring name =
                win32::fromUtf16(std::u16string(info->FileName, info->FileNameLength / 2));
            names.push_back(name);
            if (name == L"Report.txt") reportId = static_cast<uint64_t>(info->FileId.QuadPart);
            // The offset counts from the current entry, not from the start of the buffer, and is 0
            // in the last entry of an answer.
            if (!info->NextEntryOffset) break;
            at += info->NextEntryOffset;
        }
    }
    // Tells a finished listing from a broken one. It has to be checked before CloseHandle, which
    // may change the last error.
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_MORE_FILES), GetLastError());
    CloseHandle(folder);
    EXPECT_EQ((std::vector<std::wstring>{L".", L"..", L"Report.txt"}), names);
    EXPECT_EQ(inodeOf(root.file("Docs/Report.txt")), reportId);
}

TEST_F(HostVolumeTest, AFolderOpenedByPathListsByIdWithoutAnEarlierLookup) {
    ::mkdir(root.file("Docs/Deep").c_str(), 0755);
    writeFile(root.file("Docs/Deep/leaf.txt"), "leaf");
    // Unlike the test before, no entry() call comes first, so the open itself has to make the
    // folder's id known.
    HANDLE folder = CreateFileW(L"T:\\Docs\\Deep", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, folder);
    alignas(8) BYTE buffer[1024];
    ASSERT_TRUE(
        GetFileInformationByHandleEx(folder, FileIdBothDirectoryInfo, buffer, sizeof buffer));
    CloseHandle(folder);
    std::wstring path;
    // leaf.txt was never looked up by path; the listing through the handle is enough for its id to
    // lead to a full path.
    EXPECT_EQ(ERROR_SUCCESS, volume->pathById(inodeOf(root.file("Docs/Deep/leaf.txt")), path));
    EXPECT_EQ(L"\\Docs\\Deep\\leaf.txt", path);

    // Its place is watched now too: a rename of the folder is seen.
    USN_JOURNAL_DATA_V1 before = query();
    ASSERT_EQ(0, ::rename(root.file("Docs/Deep").c_str(), root.file("Docs/Deeper").c_str()));
    std::vector<Change> changes = changesSince(before);
    EXPECT_TRUE(find(changes, USN_REASON_RENAME_NEW_NAME, L"Deeper"));
}

TEST_F(HostVolumeTest, JournalHoldsChangesMadeAfterTheFolderWasListed) {
    uint64_t docs = entry(L"Docs").fileId;
    std::vector<EntryInfo> listed;
    // Listing Docs comes before the bookmark, so the changes below fall in a folder the volume
    // already knows.
    ASSERT_EQ(ERROR_SUCCESS, volume->listFolder(docs, listed));
    USN_JOURNAL_DATA_V1 before = query();

    ASSERT_EQ(0, ::mkdir(root.file("New").c_str(), 0755));
    // Written right after the folder appeared and before anything listed it, so the volume has to
    // take in the new folder by itself.
    writeFile(root.file("New/inside.txt"), "made in a new folder");
    writeFile(root.file("Docs/Report.txt"), "changed content");
    ASSERT_EQ(0, ::rename(root.file("top.txt").c_str(), root.file("Docs/moved.txt").c_str()));
    // Read while the file still exists; after the unlink the path has no id to compare with.
    uint64_t report = inodeOf(root.file("Docs/Report.txt"));
    ASSERT_EQ(0, ::unlink(root.file("Docs/Report.txt").c_str()));

    std::vector<Change> changes = changesSince(before);
    uint64_t newFolder = inodeOf(root.file("New"));
    const Change* created = find(changes, USN_REASON_FILE_CREATE, L"New");
    ASSERT_TRUE(created);
    EXPECT_EQ(newFolder, created->id);
    EXPECT_EQ(NTFS_ROOT_FILE_REFERENCE, created->parent);
    EXPECT_TRUE(created->attributes & FILE_ATTRIBUTE_DIRECTORY);

    const Change* inside = find(changes, USN_REASON_FILE_CREATE, L"inside.txt");
    ASSERT_TRUE(inside);
    EXPECT_EQ(newFolder, inside->parent);
    EXPECT_EQ(inodeOf(root.file("New/inside.txt")), inside->id);

    const Change* written = find(changes, USN_REASON_DATA_OVERWRITE, L"Report.txt");
    ASSERT_TRUE(written);
    EXPECT_EQ(report, written->id);

    // One rename leaves two records with the same id: the old name with the old parent, and the
    // new name with the new parent.
    const Change* oldName = find(changes, USN_REASON_RENAME_OLD_NAME, L"top.txt");
    const Change* newName = find(changes, USN_REASON_RENAME_NEW_NAME, L"moved.txt");
    ASSERT_TRUE(oldName && newName);
    EXPECT_EQ(oldName->id, newName->id);
    EXPECT_EQ(NTFS_ROOT_FILE_REFERENCE, oldName->parent);
    EXPECT_EQ(docs, newName->parent);

    const Change* deleted = find(changes, USN_REASON_FILE_DELETE, L"Report.txt");
    ASSERT_TRUE(deleted);
    EXPECT_EQ(report, deleted->id);
    EXPECT_EQ(docs, deleted->parent);

    std::wstring path;
    // The id of the moved file now leads to its new place, so the index follows the same
    // notifications as the journal.
    EXPECT_EQ(ERROR_SUCCESS, volume->pathById(newName->id, path));
    EXPECT_EQ(L"\\Docs\\moved.txt", path);

    // Many writes between two reads leave one record; a write after a read leaves its own.
    USN_JOURNAL_DATA_V1 quiet = query();
    for (int i = 0; i < 5; ++i) writeFile(root.file("New/inside.txt"), std::string(i + 1, 'x'));
    std::vector<Change> writes = changesSince(quiet);
    int dataRecords = 0;
    for (const Change& change : writes)
        dataRecords += (change.reason & USN_REASON_DATA_OVERWRITE) != 0;
    EXPECT_EQ(1, dataRecords);
    USN_JOURNAL_DATA_V1 later = query();
    writeFile(root.file("New/inside.txt"), "again");
    // The vector made by changesSince lives until the end of this statement, long enough for the
    // pointer from find to be tested.
    EXPECT_TRUE(find(changesSince(later), USN_REASON_DATA_OVERWRITE, L"inside.txt"));
}

// A host may give a freed inode to the next new file. The id has to change all the same, or a
// reader of the journal would take the new file for the deleted one.
TEST_F(HostVolumeTest, ANewFileOnADeletedFilesInodeGetsANewId) {
    uint64_t docs = entry(L"Docs").fileId;
    std::vector<EntryInfo> listed;
    ASSERT_EQ(ERROR_SUCCESS, volume->listFolder(docs, listed));
    uint64_t oldId = entry(L"Docs\\Report.txt").fileId;
    // Kept apart from the id, so the loop below can see when the inode comes back.
    uint64_t inode = hostInode(root.file("Docs/Report.txt"));
    USN_JOURNAL_DATA_V1 before = query();

    ASSERT_EQ(0, ::unlink(root.file("Docs/Report.txt").c_str()));
    std::string reusedName;
    // The files stay in place, so each round must use another inode until the freed one is handed
    // out. After 64 tries the test gives up.
    for (int i = 0; i < 64 && reusedName.empty(); ++i) {
        std::string name = "new" + std::to_string(i) + ".txt";
        writeFile(root.file("Docs/" + name), "a new file");
        if (hostInode(root.file("Docs/" + name)) == inode) reusedName = name;
    }
    // Whether and when inodes are reused is up to the host file system, so no reuse is a reason to
    // skip, not to fail.
    if (reusedName.empty()) GTEST_SKIP() << "the host file system did not reuse the inode";
    std::wstring reused = win32::fromUtf8(reusedName);

    // The id a scan gets from the new file's handle, maybe before the delete was taken in.
    HANDLE file = CreateFileW((L"T:\\Docs\\" + reused).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    BY_HANDLE_FILE_INFORMATION info{};
    ASSERT_TRUE(GetFileInformationByHandle(file, &info));
    CloseHandle(file);
    // Win32 splits the id in two halves: high 0x00020000 and low 0x0000002A join to
    // 0x000200000000002A, which is sequence 2 in the top 16 bits and record number 0x2A in the
    // lower 48.
    uint64_t newId = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    EXPECT_NE(oldId, newId);
    EXPECT_EQ(inode, newId & 0xFFFFFFFFFFFFull);  // the record number stays the inode

    std::vector<Change> changes = changesSince(before);
    // Both events concern the same inode, yet the delete has to carry the old id and the create
    // the new one.
    const Change* deleted = find(changes, USN_REASON_FILE_DELETE, L"Report.txt");
    const Change* created = find(changes, USN_REASON_FILE_CREATE, reused);
    ASSERT_TRUE(deleted && created);
    EXPECT_EQ(oldId, deleted->id);
    EXPECT_EQ(newId, created->id);
    EXPECT_EQ(docs, created->parent);
    // The old id must not turn up under the new file's name in any record.
    for (const Change& change : changes) {
        if (change.id == oldId) {
            EXPECT_EQ(L"Report.txt", change.name);
        }
    }

    EntryInfo gone;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, volume->entryById(oldId, gone));
    std::wstring path;
    EXPECT_EQ(ERROR_SUCCESS, volume->pathById(newId, path));
    EXPECT_EQ(L"\\Docs\\" + reused, path);
    std::vector<EntryInfo> children;
    ASSERT_EQ(ERROR_SUCCESS, volume->listFolder(docs, children));
    // The listing has to agree with the handle and the journal on the new id.
    for (const EntryInfo& child : children) {
        if (child.name == reused) {
            EXPECT_EQ(newId, child.fileId);
        }
    }

    // The same file keeps its id: a rename is not a new file.
    USN_JOURNAL_DATA_V1 quiet = query();
    ASSERT_EQ(0, ::rename(root.file("Docs/" + reusedName).c_str(), root.file("renamed.txt").c_str()));
    std::vector<Change> later = changesSince(quiet);
    const Change* renamed = find(later, USN_REASON_RENAME_NEW_NAME, L"renamed.txt");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(newId, renamed->id);
}

// A rename with one end outside the mounted folder has only half its story inside: a file moved
// out reads as deleted, and one moved in has no old name.
TEST_F(HostVolumeTest, MovesAcrossTheFolderEdgeAreDeletesAndArrivals) {
    uint64_t docs = entry(L"Docs").fileId;
    std::vector<EntryInfo> listed;
    ASSERT_EQ(ERROR_SUCCESS, volume->listFolder(docs, listed));
    ::mkdir(outside.file("Incoming").c_str(), 0755);
    writeFile(outside.file("Incoming/letter.txt"), "from outside");
    USN_JOURNAL_DATA_V1 before = query();

    // Read before the move, because afterwards the path no longer exists under the root.
    uint64_t report = inodeOf(root.file("Docs/Report.txt"));
    // rename works only within one file system, so both temporary folders have to lie on the same
    // one.
    ASSERT_EQ(0,
              ::rename(root.file("Docs/Report.txt").c_str(), outside.file("Report.txt").c_str()));
    ASSERT_EQ(0, ::rename(outside.file("Incoming").c_str(), root.file("Docs/Incoming").c_str()));

    std::vector<Change> changes = changesSince(before);
    const Change* gone = find(changes, USN_REASON_FILE_DELETE, L"Report.txt");
    ASSERT_TRUE(gone);
    EXPECT_EQ(report, gone->id);
    // A folder moved in arrives under its new name only, as one from an unwatched place.
    const Change* arrived = find(changes, USN_REASON_RENAME_NEW_NAME, L"Incoming");
    ASSERT_TRUE(arrived);
    EXPECT_EQ(docs, arrived->parent);
    EXPECT_TRUE(arrived->attributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(find(changes, USN_REASON_RENAME_OLD_NAME, L"Incoming"));

    // From then on it is watched: a change inside it is seen.
    USN_JOURNAL_DATA_V1 after = query();
    writeFile(root.file("Docs/Incoming/letter.txt"), "answered");
    std::vector<Change> inside = changesSince(after);
    const Change* answered = find(inside, USN_REASON_DATA_OVERWRITE, L"letter.txt");
    ASSERT_TRUE(answered);
    // The folder came with its content already in it; the parent id shows that the change was tied
    // to the folder that arrived.
    EXPECT_EQ(arrived->id, answered->parent);
}

// Nothing reads the journal between the three steps, so the volume may first look at a when b and
// deep.txt are already inside. They must be reported even then.
TEST_F(HostVolumeTest, NewFolderTreesAreSeenToTheBottom) {
    USN_JOURNAL_DATA_V1 before = query();
    ASSERT_EQ(0, ::mkdir(root.file("a").c_str(), 0755));
    ASSERT_EQ(0, ::mkdir(root.file("a/b").c_str(), 0755));
    writeFile(root.file("a/b/deep.txt"), "deep");
    std::vector<Change> changes = changesSince(before);
    const Change* deep = find(changes, USN_REASON_FILE_CREATE, L"deep.txt");
    ASSERT_TRUE(deep);
    EXPECT_EQ(inodeOf(root.file("a/b")), deep->parent);
    std::wstring path;
    EXPECT_EQ(ERROR_SUCCESS, volume->pathById(deep->id, path));
    EXPECT_EQ(L"\\a\\b\\deep.txt", path);
}

TEST_F(HostVolumeTest, ARestartReadsAsATruncatedJournal) {
    USN_JOURNAL_DATA_V1 first = query();
    writeFile(root.file("top.txt"), "changed before the restart");
    USN_JOURNAL_DATA_V1 stored = query();

    // Lets go of the test's own reference, so that the unmount inside mount() does not leave the
    // old volume alive through it.
    volume.reset();
    mount();
    USN_JOURNAL_DATA_V1 second = query();
    EXPECT_NE(first.UsnJournalID, second.UsnJournalID);
    // The new journal starts above all USNs of the old one, so a position stored before the
    // restart can never pass for a valid one.
    EXPECT_GT(second.FirstUsn, stored.NextUsn);

    std::vector<Change> changes;
    // Tried with the old journal id and then with the new one: the stored position must fail
    // either way, since the changes made in between are not recorded.
    EXPECT_EQ(static_cast<DWORD>(ERROR_JOURNAL_ENTRY_DELETED),
              readFrom(stored.NextUsn, stored.UsnJournalID, changes));
    EXPECT_EQ(static_cast<DWORD>(ERROR_JOURNAL_ENTRY_DELETED),
              readFrom(stored.NextUsn, second.UsnJournalID, changes));
    EXPECT_TRUE(changes.empty());
}

TEST_F(HostVolumeTest, AFolderThatCannotBeWatchedStartsANewJournal) {
    // Used directly and not mounted, so this test calls its methods instead of going through
    // DeviceIoControl.
    HostVolume limited(root.path(), 0, 1);  // the root's watch only
    ASSERT_TRUE(limited.ready());
    USN_JOURNAL_DATA_V1 before{};
    ASSERT_EQ(ERROR_SUCCESS, limited.queryJournal(before));
    EntryInfo docs;
    ASSERT_EQ(ERROR_SUCCESS, limited.entryByPath(L"Docs", docs));
    std::vector<EntryInfo> children;
    ASSERT_EQ(ERROR_SUCCESS, limited.listFolder(docs.fileId, children));  // still listed

    USN_JOURNAL_DATA_V1 after{};
    ASSERT_EQ(ERROR_SUCCESS, limited.queryJournal(after));
    // Changes in Docs could now go unnoticed. A new journal id and a higher first USN tell readers
    // that what they hold no longer connects.
    EXPECT_NE(before.UsnJournalID, after.UsnJournalID);
    EXPECT_GT(after.FirstUsn, before.NextUsn);
    READ_USN_JOURNAL_DATA_V1 read{};
    // The bookmark from before the lookup, with the journal id it belonged to.
    read.StartUsn = before.NextUsn;
    read.UsnJournalID = before.UsnJournalID;
    read.ReasonMask = 0xFFFFFFFFu;
    read.MinMajorVersion = 2;
    read.MaxMajorVersion = 3;
    BYTE buffer[512];
    DWORD returned = 0;
    EXPECT_EQ(static_cast<DWORD>(ERROR_JOURNAL_ENTRY_DELETED),
              limited.readJournal(read, buffer, sizeof buffer, returned));
}

TEST_F(HostVolumeTest, PastItsMaximumSizeTheJournalDropsItsOldestRecords) {
    // A maximum of 4096 bytes and an allocation step of 1024.
    CREATE_USN_JOURNAL_DATA sizes{4096, 1024};
    ASSERT_EQ(ERROR_SUCCESS, volume->createJournal(sizes));
    USN_JOURNAL_DATA_V1 before = query();
    // A version 2 record takes 60 bytes plus its name, so at least 72 for "f0.txt". A hundred of
    // them need over 7000 bytes, more than the 5120 the journal may hold.
    for (int i = 0; i < 100; ++i) writeFile(root.file("f" + std::to_string(i) + ".txt"), "x");
    USN_JOURNAL_DATA_V1 after = query();
    // Dropping old records keeps the journal id, unlike a restart; only FirstUsn moves up.
    EXPECT_EQ(before.UsnJournalID, after.UsnJournalID);
    EXPECT_GT(after.FirstUsn, before.NextUsn);
    // The journal may run over its maximum by one allocation step before it is cut, so the bound
    // is 4096 + 1024 = 5120.
    EXPECT_LE(after.NextUsn - after.FirstUsn, 4096 + 1024);
    std::vector<Change> changes;
    EXPECT_EQ(static_cast<DWORD>(ERROR_JOURNAL_ENTRY_DELETED),
              readFrom(before.NextUsn, before.UsnJournalID, changes));
    // readFrom appends to the vector, so it is emptied before the next read.
    changes.clear();
    // The same journal is still readable from its new first USN, and the newest file's record has
    // to be among those kept.
    EXPECT_EQ(ERROR_SUCCESS, readFrom(after.FirstUsn, after.UsnJournalID, changes));
    EXPECT_TRUE(find(changes, USN_REASON_FILE_CREATE, L"f99.txt"));
}

TEST_F(HostVolumeTest, VolumeDataAnswersAsNtfs) {
    NTFS_VOLUME_DATA_BUFFER data{};
    ASSERT_TRUE(control(FSCTL_GET_NTFS_VOLUME_DATA, data));
    // The figures depend on the host's disk, so the test asks only that they are above zero.
    EXPECT_GT(data.BytesPerCluster, 0u);
    EXPECT_GT(data.TotalClusters.QuadPart, 0);
}

// A plain TEST without the fixture: it needs two letters of its own, one with a FAT32 entry and
// one with no entry at all.
TEST(HostVolumeMount, DrivesThatAreNotNtfsOrNotMappedGetNoHostVolume) {
    TempDir folder{"fat"};
    win32::DriveInfo drive;
    drive.letter = L'U';
    drive.hostRoot = folder.path();
    drive.fileSystem = L"FAT32";
    win32::DriveTable::instance().set(drive);
    EXPECT_FALSE(mountHostVolume(L'U'));
    // The table is shared by the whole process, so the entry must not stay behind for other tests.
    win32::DriveTable::instance().remove(L'U');
    EXPECT_FALSE(mountHostVolume(L'V'));
}

}  // namespace
