// Path-based file calls: attributes, delete, folders, copy and rename.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/win32/DriveTable.h"
#include "platform/win32/Files.h"
#include "platform/win32/HostFiles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/VolumeHandles.h"
#include "platform/win32/Unicode.h"

using namespace win32;

namespace {

// A Windows path of a call, resolved for the host and described as it is on disk.
struct PathTarget {
    std::wstring full;     // clean Windows path
    // Spelled as the host path that toHostPath found, which may differ in case from full.
    std::string hostPath;
    bool exists = false;
    host::FileStat st;
    // The errno of the failed look-up, kept because later calls may overwrite errno before
    // missing() turns it into a Windows error.
    int statErrno = 0;

    // A clean root such as "C:\" has three characters, and a longer path has more.
    bool isDriveRoot() const { return full.size() == 3; }
    // A link to a folder has isDirectory set too, so it is excluded here; callers that accept such
    // links test st.isDirectory instead.
    bool isFolder() const { return exists && st.isDirectory && !st.isLink; }
    bool isLink() const { return exists && st.isLink; }
    DWORD missing() const { return host::errorForPath(statErrno, hostPath); }
};

// Resolves windowsPath; false with the last error set when it cannot name a host path.
bool resolve(LPCWSTR windowsPath, PathTarget& target) {
    if (!windowsPath) return failWith(ERROR_INVALID_PARAMETER);
    DWORD result = fullWindowsPath(windowsPath, target.full);
    if (result == ERROR_SUCCESS) result = toHostPath(target.full, target.hostPath);
    if (result != ERROR_SUCCESS) return failWith(result);
    // A path that is not there still resolves: the result is true with exists false, and each
    // caller decides whether that is an error.
    target.exists = host::statPath(target.hostPath, target.st);
    target.statErrno = target.exists ? 0 : errno;
    return true;
}

void splitSize(uint64_t value, DWORD& high, DWORD& low) {
    // 5 GiB is 0x140000000, which gives high 1 and low 0x40000000.
    high = static_cast<DWORD>(value >> 32);
    low = static_cast<DWORD>(value & 0xFFFFFFFFu);
}

BOOL failWithPathErrno(const std::string& hostPath) {
    return failWith(host::errorForPath(errno, hostPath));
}

// The last component as the caller wrote it, for renames that change only the case.
std::string lastNameAsWritten(const std::wstring& full) {
    // "C:\dir\Foo.txt" gives "Foo.txt".
    return toUtf8(full.substr(full.find_last_of(L'\\') + 1));
}

// Copies the bytes of an open file into another; false with errno set.
bool copyBytes(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = ::read(from, buffer.data(), buffer.size());
        // A read interrupted by a signal moved nothing and is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!host::writeAll(to, buffer.data(), static_cast<size_t>(n))) return false;
    }
}

// Writes a copy of source into a fresh temporary file beside target; its host path, or
// empty with errno set. The copy has the source's mode and last-write time.
std::string copyToTemporary(const std::string& source, const std::string& target) {
    int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return "";
    // The temporary lies in the target's folder so that the final rename stays within one file
    // system.
    std::string temporary = host::joinPath(host::parentOf(target), ".orvane-copy-XXXXXX");
    // mkostemp writes the chosen name over the X characters in place, so temporary then holds the
    // real path.
    int to = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (to < 0) {
        // close may change errno, and the caller needs the reason the temporary could not be made.
        int saved = errno;
        ::close(from);
        errno = saved;
        return "";
    }
    struct stat st {};
    bool ok = ::fstat(from, &st) == 0 && copyBytes(from, to);
    if (ok) {
        // Times are set after the bytes, because writing would move the last-write time again. The
        // mode comes last, replacing the private one mkostemp gave the file.
        timespec times[2] = {st.st_atim, st.st_mtim};
        ok = ::futimens(to, times) == 0 && ::fchmod(to, st.st_mode & 07777) == 0;
    }
    int saved = errno;
    ::close(from);
    // A delayed write error may show up only at close, so it also fails the copy. An earlier error
    // keeps its own errno.
    if (::close(to) != 0 && ok) ok = false, saved = errno;
    if (ok) return temporary;
    ::unlink(temporary.c_str());
    errno = saved;
    return "";
}

// Whether an existing target may be replaced by a rename or a copy; sets the error if not.
bool mayReplace(const PathTarget& source, const PathTarget& target) {
    if (!target.exists) return true;
    // A read-only mark on a link does not count, since the rename replaces the link and not the
    // file behind it. A folder as source may not replace anything that exists.
    if (target.isFolder() || (target.st.readOnly && !target.isLink()) || source.isFolder())
        return failWith(ERROR_ACCESS_DENIED);
    return true;
}

BOOL copyFile(const PathTarget& source, const PathTarget& target, bool failIfExists) {
    if (target.exists && failIfExists) return failWith(ERROR_FILE_EXISTS);
    if (!mayReplace(source, target)) return FALSE;
    // The copy is completed under another name first, so a failure halfway leaves an existing
    // target as it was.
    std::string temporary = copyToTemporary(source.hostPath, target.hostPath);
    if (temporary.empty()) {
        int saved = errno;
        // The source was seen to exist by CopyFileW or MoveFileExW, so ENOENT is reported in terms
        // of the target's path.
        if (saved == ENOENT) return failWith(host::missingError(target.hostPath));
        return failWith(errorFromErrno(saved));
    }
    // With failIfExists the rename itself must refuse an existing name, because a file may have
    // appeared since the target was resolved.
    int moved = failIfExists ? host::renameNoReplace(temporary, target.hostPath)
                             : ::rename(temporary.c_str(), target.hostPath.c_str());
    if (moved == 0) return TRUE;
    // Saved before unlink removes the temporary, which may change errno.
    int saved = errno;
    ::unlink(temporary.c_str());
    return failWith(saved == EEXIST ? ERROR_FILE_EXISTS : errorFromErrno(saved));
}

BOOL renameTo(const PathTarget& source, const PathTarget& target, DWORD flags) {
    std::string to = target.hostPath;
    // Example: "readme.txt" is on disk and the new name is "README.TXT". Both resolve to the same
    // host path, so the name is rebuilt from the target as written. Without this branch the
    // existing-target test below would refuse the rename.
    if (to == source.hostPath) {
        // The target matched the source ignoring case: rename to the case asked for.
        to = host::joinPath(host::parentOf(source.hostPath), lastNameAsWritten(target.full));
        // The same spelling as well: nothing to do, and that counts as success.
        if (to == source.hostPath) return TRUE;
        return ::rename(source.hostPath.c_str(), to.c_str()) == 0 ? TRUE : failWithErrno();
    }
    bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    if (target.exists && !replace) return failWith(ERROR_ALREADY_EXISTS);
    if (replace && !mayReplace(source, target)) return FALSE;
    int moved = replace ? ::rename(source.hostPath.c_str(), to.c_str())
                        : host::renameNoReplace(source.hostPath, to);
    if (moved == 0) return TRUE;
    int saved = errno;
    // The target was free when resolved but has been taken since.
    if (saved == EEXIST) return failWith(ERROR_ALREADY_EXISTS);
    if (saved == ENOENT) return failWith(host::missingError(to));
    if (saved != EXDEV) return failWith(errorFromErrno(saved));
    // EXDEV means the two paths lie on different file systems. Only a file can then be moved by
    // copying, and only if the caller allowed it.
    if (!(flags & MOVEFILE_COPY_ALLOWED) || source.isFolder() || source.isLink())
        return failWith(ERROR_NOT_SAME_DEVICE);
    if (!copyFile(source, target, !replace)) return FALSE;
    // The source goes last, so a failed copy leaves it in place. If this unlink fails, the call
    // reports failure while the finished copy stays.
    return ::unlink(source.hostPath.c_str()) == 0 ? TRUE : failWithErrno();
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR fileName) {
    DWORD routed;
    // Asked before the path is resolved; a path answered here does not reach the drive look-up
    // below.
    if (routeFileAttributes(fileName, routed)) return routed;
    PathTarget target;
    if (!resolve(fileName, target)) return INVALID_FILE_ATTRIBUTES;
    if (!target.exists) {
        SetLastError(target.missing());
        return INVALID_FILE_ATTRIBUTES;
    }
    return host::attributesOf(target.st);
}

BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
    // Checked before the path, so a wrong level or a null info gives ERROR_INVALID_PARAMETER even
    // for a missing file.
    if (level != GetFileExInfoStandard || !info) return failWith(ERROR_INVALID_PARAMETER);
    PathTarget target;
    if (!resolve(fileName, target)) return FALSE;
    if (!target.exists) return failWith(target.missing());
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
    data->dwFileAttributes = host::attributesOf(target.st);
    data->ftCreationTime = host::toFileTime(target.st.creationTime);
    data->ftLastAccessTime = host::toFileTime(target.st.accessTime);
    data->ftLastWriteTime = host::toFileTime(target.st.writeTime);
    splitSize(target.st.size, data->nFileSizeHigh, data->nFileSizeLow);
    return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes) {
    PathTarget target;
    if (!resolve(fileName, target)) return FALSE;
    if (!target.exists) return failWith(target.missing());
    // chmod would follow a link to its target; folders have no read-only state on Windows.
    if (!target.st.isRegular) return TRUE;
    struct stat st {};
    if (::stat(target.hostPath.c_str(), &st) != 0) return failWithPathErrno(target.hostPath);
    mode_t mode = st.st_mode & 07777;
    // Only the read-only bit has an effect. Setting it turns 0664 into 0444; clearing it then
    // gives 0644, since just the owner's write bit comes back.
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)
                                                  : mode | S_IWUSR;
    return ::chmod(target.hostPath.c_str(), mode) == 0 ? TRUE : failWithErrno();
}

BOOL win32::makeHostPathOwnerOnly(const std::string& hostPath) {
    struct stat st {};
    // lstat looks at the entry itself. A link is left alone with success, as chmod would change
    // the file it points to.
    if (::lstat(hostPath.c_str(), &st) != 0) return failWithPathErrno(hostPath);
    if (S_ISLNK(st.st_mode)) return TRUE;
    const mode_t mode = S_ISDIR(st.st_mode) ? 0700 : 0600;
    // All twelve mode bits are compared, so a folder with 01700 is still changed to 0700. A file
    // ends at 0600 and loses its execute bits; makeOwnerExecutable has to run after this, not
    // before.
    if ((st.st_mode & 07777) == mode) return TRUE;
    return ::chmod(hostPath.c_str(), mode) == 0 ? TRUE : failWithErrno();
}

BOOL win32::makeOwnerOnly(LPCWSTR path) {
    PathTarget target;
    if (!resolve(path, target)) return FALSE;
    if (!target.exists) return failWith(target.missing());
    return makeHostPathOwnerOnly(target.hostPath);
}

BOOL win32::makeOwnerExecutable(LPCWSTR path) {
    PathTarget target;
    if (!resolve(path, target)) return FALSE;
    if (!target.exists) return failWith(target.missing());
    if (!target.st.isRegular) return failWith(ERROR_ACCESS_DENIED);
    struct stat st {};
    if (::stat(target.hostPath.c_str(), &st) != 0) return failWithPathErrno(target.hostPath);
    // Adds the owner's execute bit and keeps the rest: 0600 becomes 0700 and 0644 becomes 0744.
    if (st.st_mode & S_IXUSR) return TRUE;
    return ::chmod(target.hostPath.c_str(), (st.st_mode & 07777) | S_IXUSR) == 0 ? TRUE : failWithErrno();
}

BOOL PathFileExistsW(LPCWSTR path) {
    // Folders count as existing too, and on FALSE the last error is the one GetFileAttributesW
    // set.
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES ? TRUE : FALSE;
}

BOOL DeleteFileW(LPCWSTR fileName) {
    PathTarget target;
    if (!resolve(fileName, target)) return FALSE;
    if (!target.exists) return failWith(target.missing());
    // A root needs its own test, because isFolder is false when the mapped host folder is itself a
    // link. A link to a folder elsewhere passes and only the link is removed.
    if (target.isFolder() || target.isDriveRoot()) return failWith(ERROR_ACCESS_DENIED);
    // The host would let root delete it; Windows refuses for everyone.
    if (target.st.readOnly && !target.isLink()) return failWith(ERROR_ACCESS_DENIED);
    return ::unlink(target.hostPath.c_str()) == 0 ? TRUE : failWithPathErrno(target.hostPath);
}

BOOL RemoveDirectoryW(LPCWSTR path) {
    PathTarget target;
    if (!resolve(path, target)) return FALSE;
    if (!target.exists) return failWith(target.missing());
    if (target.isDriveRoot()) return failWith(ERROR_ACCESS_DENIED);
    // True for links to folders as well, which the next step removes with unlink because rmdir
    // refuses a link.
    if (!target.st.isDirectory) return failWith(ERROR_DIRECTORY);
    if (target.isLink())
        return ::unlink(target.hostPath.c_str()) == 0 ? TRUE : failWithPathErrno(target.hostPath);
    if (::rmdir(target.hostPath.c_str()) == 0) return TRUE;
    // POSIX lets a host report a folder with content by either code.
    if (errno == ENOTEMPTY || errno == EEXIST) return failWith(ERROR_DIR_NOT_EMPTY);
    return failWithPathErrno(target.hostPath);
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
    PathTarget target;
    if (!resolve(path, target)) return FALSE;
    if (target.exists) return failWith(ERROR_ALREADY_EXISTS);
    HostFolderStamp folderBefore;
    // The parent's stamp has to be taken before mkdir changes the folder; without one the new
    // entry is not noted.
    const bool stamped = hostFolderStamp(host::parentOf(target.hostPath), folderBefore);
    if (::mkdir(target.hostPath.c_str(), 0777) == 0) {
        if (stamped) noteCreatedHostEntry(target.hostPath, folderBefore);
        return TRUE;
    }
    // Another process made the name between the look-up and mkdir.
    if (errno == EEXIST) return failWith(ERROR_ALREADY_EXISTS);
    if (errno == ENOENT || errno == ENOTDIR) return failWith(ERROR_PATH_NOT_FOUND);
    return failWithErrno();
}

namespace win32 {

BOOL createUniqueOwnerOnlyFolder(const std::wstring& prefix, std::wstring& path) {
    PathTarget target;
    // The prefix need not exist, so target.exists is not looked at.
    if (!resolve(prefix.c_str(), target)) return FALSE;
    std::vector<char> pattern(target.hostPath.begin(), target.hostPath.end());
    const char kRandomPart[] = "XXXXXX";
    // sizeof counts the NUL as well, so seven characters are added and the pattern is a terminated
    // string as mkdtemp requires.
    pattern.insert(pattern.end(), kRandomPart, kRandomPart + sizeof(kRandomPart));
    HostFolderStamp folderBefore;
    const bool stamped = hostFolderStamp(host::parentOf(target.hostPath), folderBefore);
    // mkdtemp picks a name nobody holds and makes it with mode 0700 in one step.
    if (::mkdtemp(pattern.data()) == nullptr) {
        if (errno == ENOENT || errno == ENOTDIR) return failWith(ERROR_PATH_NOT_FOUND);
        return failWithErrno();
    }
    const std::string made(pattern.data());
    if (stamped) noteCreatedHostEntry(made, folderBefore);
    // The six characters mkdtemp chose are moved over to the Windows path: prefix "C:\Temp\ab" and
    // a host folder ending in "abQ1w2E3" give "C:\Temp\abQ1w2E3". On failure path is left
    // untouched.
    path = target.full + fromUtf8(made.substr(made.size() - (sizeof(kRandomPart) - 1)));
    return TRUE;
}

}  // namespace win32

BOOL CopyFileW(LPCWSTR existingFile, LPCWSTR newFile, BOOL failIfExists) {
    PathTarget source;
    PathTarget target;
    if (!resolve(existingFile, source) || !resolve(newFile, target)) return FALSE;
    if (!source.exists) return failWith(source.missing());
    // Covers links to folders too, as these also have isDirectory set.
    if (source.st.isDirectory) return failWith(ERROR_ACCESS_DENIED);
    struct stat linked {};
    if (source.isLink() && ::stat(source.hostPath.c_str(), &linked) != 0)
        return failWithPathErrno(source.hostPath);  // a dangling link has nothing to copy
    return copyFile(source, target, failIfExists != FALSE);
}

BOOL MoveFileExW(LPCWSTR existingFile, LPCWSTR newFile, DWORD flags) {
    if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) return failWith(ERROR_INVALID_PARAMETER);
    PathTarget source;
    PathTarget target;
    if (!resolve(existingFile, source) || !resolve(newFile, target)) return FALSE;
    if (!source.exists) return failWith(source.missing());
    // Neither side may be a root: a drive is mapped to a host folder that a move must not rename
    // or replace.
    if (source.isDriveRoot() || target.isDriveRoot()) return failWith(ERROR_ACCESS_DENIED);
    return renameTo(source, target, flags);
}

BOOL MoveFileW(LPCWSTR existingFile, LPCWSTR newFile) {
    // Without MOVEFILE_REPLACE_EXISTING an existing target fails with ERROR_ALREADY_EXISTS, unless
    // it is the source itself under another case.
    return MoveFileExW(existingFile, newFile, MOVEFILE_COPY_ALLOWED);
}
