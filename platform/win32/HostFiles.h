#pragma once
// Host-side helpers shared by the file and drive calls of the Win32 stand-in. Internal to
// platform/win32: the rest of the system uses the Win32 calls. Functions are thread-safe.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/win32/Types.h"

namespace win32::host {

struct FileStat {
    bool isLink = false;       // the path itself is a symbolic link
    bool isDirectory = false;  // a folder, or a link whose target is a folder
    bool isRegular = false;
    bool readOnly = false;     // no owner write bit: Windows' read-only attribute
    uint64_t size = 0;
    uint64_t inode = 0;
    uint64_t device = 0;
    uint32_t links = 0;
    timespec accessTime{};
    timespec writeTime{};
    timespec creationTime{};  // birth time where the host file system keeps it
    bool hasBirth = false;    // creationTime is the birth time
};

// lstat-like: a link is described itself (size 0), with isDirectory from its target.
// Returns false with errno set when the path cannot be read.
bool statPath(const std::string& path, FileStat& out);
// The same for a name inside the open folder dirFd, without resolving the folder's path.
bool statAt(int dirFd, const std::string& name, FileStat& out);
bool statHandle(int fd, FileStat& out);

// Translates a Windows path of a call; on failure sets the last error and returns false.
bool translatePath(LPCWSTR windowsPath, std::string& hostPath);

// ERROR_FILE_NOT_FOUND when the parent folder exists, else ERROR_PATH_NOT_FOUND.
DWORD missingError(const std::string& path);
// Maps errno after a failed call on path, telling a missing file from a missing parent.
DWORD errorForPath(int err, const std::string& path);

// rename() that fails with EEXIST instead of replacing; atomic where the host file
// system supports it, else through link()+unlink() for files.
int renameNoReplace(const std::string& from, const std::string& to);

std::string parentOf(const std::string& path);
std::string joinPath(const std::string& folder, const std::string& name);

// Writes all of size bytes, retrying interrupted writes; false on a failed or empty write.
bool writeAll(int fd, const char* data, size_t size);

// Windows attributes of a host file: folder, read-only, archive, reparse point.
DWORD attributesOf(const FileStat& st);

// FILETIME (100 ns since 1601 UTC) <-> host time; times before 1601 become 0.
FILETIME toFileTime(const timespec& time);
timespec fromFileTime(const FILETIME& time);

}  // namespace win32::host
