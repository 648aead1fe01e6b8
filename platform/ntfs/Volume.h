#pragma once
// A volume stand-in behind a drive letter: the file-id view and change journal that the
// NTFS calls (VolumeCalls.h, NtDll.h) answer from. Two kinds exist: the in-memory volume
// that tests drive (MemoryVolume.h) and the volume over a host folder of the drive table.
// A volume is mounted on a letter; from then on "\\.\X:" opens it and, when it serves
// paths, every CreateFileW / GetFileAttributesW / FindFirstFileW on "X:\..." reaches it.
// Implementations are thread-safe: a volume may change while a scan reads it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ntfs/WinIoCtl.h"
#include "platform/win32/Types.h"

namespace ntfs {

// What the volume knows of one file or folder.
struct EntryInfo {
    uint64_t fileId = 0;        // file reference: sequence number << 48 | record number
    uint64_t parentId = 0;      // the root is its own parent
    std::wstring name;          // as stored, case kept; empty for the root
    DWORD attributes = 0;       // FILE_ATTRIBUTE_*; FILE_ATTRIBUTE_DIRECTORY for folders
    DWORD reparseTag = 0;       // with FILE_ATTRIBUTE_REPARSE_POINT
    uint64_t size = 0;          // end of file; 0 for folders
    LONGLONG creationTime = 0;  // FILETIME values
    LONGLONG accessTime = 0;
    LONGLONG writeTime = 0;
    LONGLONG changeTime = 0;
    DWORD links = 1;

    bool isDirectory() const { return (attributes & 0x10u) != 0; }
};

class Volume {
public:
    virtual ~Volume() = default;

    // FSCTL_GET_NTFS_VOLUME_DATA; an error code for a volume that is not NTFS.
    virtual DWORD volumeData(NTFS_VOLUME_DATA_BUFFER& out) = 0;
    virtual DWORD volumeSerial() = 0;

    // The change journal, as the FSCTLs describe it (VolumeCalls.h). readJournal writes
    // the continuation USN and whole records into out and sets returned.
    virtual DWORD queryJournal(USN_JOURNAL_DATA_V1& out) = 0;
    virtual DWORD createJournal(const CREATE_USN_JOURNAL_DATA& in) = 0;
    virtual DWORD readJournal(const READ_USN_JOURNAL_DATA_V1& in, BYTE* out, DWORD outSize,
                              DWORD& returned) = 0;

    // Lookups. Paths are relative to the volume root with "\" separators and no leading
    // one ("" is the root), matched ignoring case. Results: 0, 2 missing, 3 a missing
    // folder on the way, or the entry's injected open failure.
    virtual DWORD entryByPath(const std::wstring& path, EntryInfo& out) = 0;
    virtual DWORD entryById(uint64_t fileId, EntryInfo& out) = 0;
    // The path of an entry from the root, "\dir\file" ("\" for the root).
    virtual DWORD pathById(uint64_t fileId, std::wstring& path) = 0;
    // The children of a folder, in name order; 267 when it is a file.
    virtual DWORD listFolder(uint64_t folderId, std::vector<EntryInfo>& out) = 0;
    // 0 when the entry may be opened with access now; else its injected failure.
    virtual DWORD openCheck(uint64_t fileId, DWORD access) = 0;

    // True when path calls on the drive are answered by the volume (in-memory); false
    // leaves them to the host folder of the drive table (host volume). Host file handles
    // report the host file id as file index, and the listing and open-by-id calls hand that
    // index to entryById / listFolder / pathById, so such a volume must accept it (for the
    // root as well as for NTFS_ROOT_FILE_REFERENCE).
    virtual bool servesPaths() const = 0;
};

// Mounts volume on the drive letter (either case), replacing what was mounted; null
// unmounts. Handles opened earlier keep their volume.
void mountVolume(wchar_t letter, std::shared_ptr<Volume> volume);
void unmountVolume(wchar_t letter);
std::shared_ptr<Volume> mountedVolume(wchar_t letter);

// Mounts a volume for a scope (a test), unmounting it at the end.
class ScopedMount {
public:
    ScopedMount(wchar_t letter, std::shared_ptr<Volume> volume) : letter_(letter) {
        mountVolume(letter, std::move(volume));
    }
    ~ScopedMount() { unmountVolume(letter_); }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

private:
    wchar_t letter_;
};

}  // namespace ntfs
