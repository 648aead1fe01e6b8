#pragma once
// An in-memory NTFS volume for tests: a tree of entries with 64-bit file references
// (record number in the low 48 bits, sequence number above, bumped when a record is
// reused), the root NTFS_ROOT_FILE_REFERENCE as its own parent, names kept in case and
// found without case, attributes, sizes, times, reparse points and per-entry open
// failures. Every change appends journal records with the reasons NTFS writes (create,
// data extend/overwrite/truncation, basic-info change, rename old and new name, delete).
// Mount it with ntfs::mountVolume; it serves every path call on its drive.
// Thread-safe: tests may change it while a scan reads it.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ntfs/UsnJournal.h"
#include "platform/ntfs/Volume.h"

namespace ntfs {

class MemoryVolume : public Volume {
public:
    MemoryVolume();
    ~MemoryVolume() override;

    // Changes. Paths are relative to the root ("dir\sub\file.txt", either separator);
    // results: 0, 2 / 3 missing, 183 exists, 267 not a folder, 145 folder not empty.
    // The id of what was made comes back in fileId.
    DWORD createFolder(const std::wstring& path, uint64_t* fileId = nullptr);
    DWORD createFile(const std::wstring& path, uint64_t size, LONGLONG writeTime,
                     uint64_t* fileId = nullptr);
    DWORD writeFile(const std::wstring& path, uint64_t size, LONGLONG writeTime);
    DWORD setAttributes(const std::wstring& path, DWORD attributes);
    // Rename or move; the target's parent must exist and the target must not.
    DWORD move(const std::wstring& from, const std::wstring& to);
    // Deletes a file or an empty folder; removeTree deletes a folder with all below it
    // (children first, one delete record each).
    DWORD remove(const std::wstring& path);
    DWORD removeTree(const std::wstring& path);
    // A symbolic link or junction seen as a reparse point (a folder one when directory).
    DWORD createReparsePoint(const std::wstring& path, bool directory, DWORD tag,
                             uint64_t* fileId = nullptr);
    // Opening the entry fails with error until cleared with 0; listing a folder whose
    // open fails fails the same way.
    DWORD setOpenFailure(const std::wstring& path, DWORD error);

    // Changes that leave no journal record (as made while no journal was active).
    void setJournalling(bool on);
    // The volume's journal, to change its state, truncate, re-create or inject records.
    UsnJournal& journal() { return journal_; }
    // FSCTL_GET_NTFS_VOLUME_DATA fails with ERROR_INVALID_FUNCTION, as on a volume that
    // is not NTFS.
    void setNotNtfs(bool notNtfs);
    // The next entry made reuses this record number with its sequence number bumped.
    void reuseRecordNumber(uint64_t recordNumber);
    // Id of path; 0 when missing.
    uint64_t idOf(const std::wstring& path);

    DWORD volumeData(NTFS_VOLUME_DATA_BUFFER& out) override;
    DWORD volumeSerial() override;
    DWORD queryJournal(USN_JOURNAL_DATA_V1& out) override;
    DWORD createJournal(const CREATE_USN_JOURNAL_DATA& in) override;
    DWORD readJournal(const READ_USN_JOURNAL_DATA_V1& in, BYTE* out, DWORD outSize,
                      DWORD& returned) override;
    DWORD entryByPath(const std::wstring& path, EntryInfo& out) override;
    DWORD entryById(uint64_t fileId, EntryInfo& out) override;
    DWORD pathById(uint64_t fileId, std::wstring& path) override;
    DWORD listFolder(uint64_t folderId, std::vector<EntryInfo>& out) override;
    DWORD openCheck(uint64_t fileId, DWORD access) override;
    bool servesPaths() const override { return true; }

private:
    struct Node;
    struct Tree;
    std::unique_ptr<Tree> tree_;
    UsnJournal journal_;
};

}  // namespace ntfs
