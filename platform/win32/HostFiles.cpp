#include "platform/win32/HostFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win32/DriveTable.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Time.h"

namespace win32::host {

namespace {

void fillFrom(const struct statx& sx, FileStat& out) {
    auto toTimespec = [](const statx_timestamp& t) {
        timespec ts{};
        ts.tv_sec = t.tv_sec;
        ts.tv_nsec = t.tv_nsec;
        return ts;
    };
    out.isLink = S_ISLNK(sx.stx_mode);
    out.isDirectory = S_ISDIR(sx.stx_mode);
    out.isRegular = S_ISREG(sx.stx_mode);
    out.readOnly = out.isRegular && (sx.stx_mode & S_IWUSR) == 0;
    out.size = out.isRegular ? sx.stx_size : 0;
    out.inode = sx.stx_ino;
    out.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    out.links = sx.stx_nlink;
    out.accessTime = toTimespec(sx.stx_atime);
    out.writeTime = toTimespec(sx.stx_mtime);
    // Without a birth time the oldest time the host keeps stands in for creation.
    bool hasBirth = (sx.stx_mask & STATX_BTIME) != 0;
    // A zero birth time (a file older than the file system's birth times) tells nothing.
    out.hasBirth = hasBirth && (sx.stx_btime.tv_sec != 0 || sx.stx_btime.tv_nsec != 0);
    const statx_timestamp& older =
        sx.stx_ctime.tv_sec < sx.stx_mtime.tv_sec ? sx.stx_ctime : sx.stx_mtime;
    out.creationTime = toTimespec(hasBirth ? sx.stx_btime : older);
}

bool statxAt(int dirFd, const char* path, int flags, FileStat& out) {
    struct statx sx {};
    if (::statx(dirFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    fillFrom(sx, out);
    return true;
}

}  // namespace

bool statPath(const std::string& path, FileStat& out) { return statAt(AT_FDCWD, path, out); }

bool statAt(int dirFd, const std::string& name, FileStat& out) {
    if (!statxAt(dirFd, name.c_str(), AT_SYMLINK_NOFOLLOW, out)) return false;
    if (out.isLink) {
        FileStat target;
        out.isDirectory = statxAt(dirFd, name.c_str(), 0, target) && target.isDirectory &&
                          !target.isLink;
    }
    return true;
}

bool statHandle(int fd, FileStat& out) { return statxAt(fd, "", AT_EMPTY_PATH, out); }

bool translatePath(LPCWSTR windowsPath, std::string& hostPath) {
    if (!windowsPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    DWORD result = toHostPath(windowsPath, hostPath);
    if (result != ERROR_SUCCESS) SetLastError(result);
    return result == ERROR_SUCCESS;
}

int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // The file system cannot refuse to replace: a hard link can, for files.
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    return ::unlink(from.c_str());
}

std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

DWORD missingError(const std::string& path) {
    struct stat st {};
    std::string parent = parentOf(path);
    if (::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return ERROR_FILE_NOT_FOUND;
    return ERROR_PATH_NOT_FOUND;
}

DWORD errorForPath(int err, const std::string& path) {
    if (err == ENOENT) return missingError(path);
    if (err == ELOOP) return ERROR_CANT_RESOLVE_FILENAME;
    return errorFromErrno(err);
}

DWORD attributesOf(const FileStat& st) {
    DWORD attributes = 0;
    if (st.isDirectory) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (st.isLink) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    if (st.readOnly) attributes |= FILE_ATTRIBUTE_READONLY;
    if (!st.isDirectory) attributes |= FILE_ATTRIBUTE_ARCHIVE;
    if (!st.isDirectory && !st.isRegular && !st.isLink) attributes |= FILE_ATTRIBUTE_SYSTEM;
    return attributes;
}

FILETIME toFileTime(const timespec& time) {
    int64_t limit = (INT64_MAX - kFileTimeOfUnixEpoch) / kFileTimeUnitsPerSecond - 1;
    int64_t seconds = time.tv_sec;
    if (seconds < -kUnixEpochSecondsSince1601) return FILETIME{0, 0};
    if (seconds > limit) seconds = limit;
    int64_t value = kFileTimeOfUnixEpoch + seconds * kFileTimeUnitsPerSecond + time.tv_nsec / 100;
    if (value < 0) value = 0;
    uint64_t bits = static_cast<uint64_t>(value);
    return FILETIME{static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32)};
}

timespec fromFileTime(const FILETIME& time) {
    uint64_t bits = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    if (bits > static_cast<uint64_t>(INT64_MAX)) bits = INT64_MAX;
    int64_t sinceUnix = static_cast<int64_t>(bits) - kFileTimeOfUnixEpoch;
    timespec ts{};
    ts.tv_sec = sinceUnix / kFileTimeUnitsPerSecond;
    int64_t rest = sinceUnix % kFileTimeUnitsPerSecond;
    if (rest < 0) {
        rest += kFileTimeUnitsPerSecond;
        ts.tv_sec -= 1;
    }
    ts.tv_nsec = rest * 100;
    return ts;
}

}  // namespace win32::host
