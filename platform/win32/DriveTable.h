#pragma once
// The drive table: which host folder each Windows drive letter stands for, and the
// translation of Windows paths ("C:\dir\file", "\\?\C:\dir") into host paths.
//
// The table comes from the environment variable ORVANE_DRIVES ("C=/home/me;D=/mnt/d",
// each entry optionally followed by ",removable" / ",remote" / ",cdrom"), else C: is the
// user's home folder. Tests change it through set()/remove()/reset(). Thread-safe.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/Types.h"

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

namespace win32 {

struct DriveInfo {
    wchar_t letter = L'C';          // upper case
    std::string hostRoot;           // host folder, no trailing slash
    UINT type = DRIVE_FIXED;
    std::wstring fileSystem = L"NTFS";
    std::wstring label;
    DWORD serialNumber = 0;
};

class DriveTable {
public:
    static DriveTable& instance();

    void set(const DriveInfo& drive);
    void remove(wchar_t letter);
    // Forgets every change and reads the environment again.
    void reset();

    std::optional<DriveInfo> find(wchar_t letter) const;
    std::vector<DriveInfo> drives() const;  // sorted by letter
};

// Makes an absolute, clean Windows path ("X:\a\b", root "X:\") from a Windows path:
// drops "\\?\", takes "/" as "\", resolves relative and drive-relative forms against the
// current directory, removes "." and ".." and checks every component. The drive need not
// be mapped. Same result codes as toHostPath.
DWORD fullWindowsPath(const std::wstring& path, std::wstring& full);

// Translates an absolute Windows path (with or without "\\?\", either separator) or a
// path relative to the current directory into a host path. Existing components are
// matched case-insensitively where the case on disk differs; missing ones keep their case.
// Returns ERROR_SUCCESS, ERROR_PATH_NOT_FOUND (unknown drive, UNC or malformed path) or
// ERROR_INVALID_NAME (a component holding characters Windows forbids, or "..", escaping
// the drive).
DWORD toHostPath(const std::wstring& windowsPath, std::string& hostPath);

// For the file calls: a folder's identity and last change, which tells whether a listing
// read for the case-insensitive match is still current.
struct HostFolderStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t changeSeconds = 0;
    int64_t changeNanoseconds = 0;
    bool operator==(const HostFolderStamp& other) const {
        return device == other.device && inode == other.inode &&
               changeSeconds == other.changeSeconds &&
               changeNanoseconds == other.changeNanoseconds;
    }
};
bool hostFolderStamp(const std::string& folder, HostFolderStamp& stamp);
// Tells the match that this process just made the entry at hostPath, its folder having
// `before` as its stamp just before: a listing kept for the folder learns the name instead
// of being read again, so making many files in a large folder does not read it for each.
void noteCreatedHostEntry(const std::string& hostPath, const HostFolderStamp& before);
// For tests: how many folder listings the match has read.
size_t hostListingReads();

// The Windows path of a host path inside a mapped drive; false when no drive holds it.
bool toWindowsPath(const std::string& hostPath, std::wstring& windowsPath);

}  // namespace win32
