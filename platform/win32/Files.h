#pragma once
// File calls of the Win32 stand-in. Paths are Windows paths translated through the drive
// table (platform/win32/DriveTable.h; "\\?\" and "/" accepted, names matched ignoring
// case). Windows semantics are kept where the host differs: renames never replace unless
// asked, read-only files refuse writes and deletes even for root, symbolic links are
// reported as reparse points and never followed when deleting or listing.
// Every call is thread-safe, returns FALSE / INVALID_* on failure and sets the last error:
// 2 file not found, 3 path not found (missing parent, unknown drive, UNC), 5 access
// denied, 80 file exists, 123 invalid name, 145 folder not empty, 183 already exists.
// Share modes are accepted but not enforced: no call reports 32.
#include <memory>
#include <string>

#include "platform/win32/Handles.h"
#include "platform/win32/Types.h"

// Access rights.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_READ_DATA 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u
#define FILE_READ_ATTRIBUTES 0x0080u
#define FILE_WRITE_ATTRIBUTES 0x0100u
#define DELETE 0x00010000u

#define FILE_SHARE_READ 0x1u
#define FILE_SHARE_WRITE 0x2u
#define FILE_SHARE_DELETE 0x4u

// Creation dispositions.
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_DEVICE 0x00000040u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define FILE_ATTRIBUTE_SPARSE_FILE 0x00000200u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u
#define FILE_ATTRIBUTE_COMPRESSED 0x00000800u
#define FILE_ATTRIBUTE_OFFLINE 0x00001000u
#define FILE_ATTRIBUTE_NOT_CONTENT_INDEXED 0x00002000u
#define FILE_ATTRIBUTE_ENCRYPTED 0x00004000u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_FLAG_POSIX_SEMANTICS 0x01000000u
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u

#define MOVEFILE_REPLACE_EXISTING 0x1u
#define MOVEFILE_COPY_ALLOWED 0x2u
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x4u
#define MOVEFILE_WRITE_THROUGH 0x8u

#define IO_REPARSE_TAG_SYMLINK 0xA000000Cu

#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_DISK_FULL 112L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_CANT_RESOLVE_FILENAME 1921L

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Only Offset/OffsetHigh are used: I/O with an OVERLAPPED is done at once, at that offset.
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
typedef OVERLAPPED* LPOVERLAPPED;

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel };

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
typedef WIN32_FILE_ATTRIBUTE_DATA* LPWIN32_FILE_ATTRIBUTE_DATA;

struct BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;  // the drive's serial (DriveInfo::serialNumber)
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;  // the inode with a reuse sequence number (HostFileIds.h)
    DWORD nFileIndexLow;
};
typedef BY_HANDLE_FILE_INFORMATION* LPBY_HANDLE_FILE_INFORMATION;

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;  // IO_REPARSE_TAG_SYMLINK for a link
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

namespace win32 {

// What a file handle names: an open host descriptor (a file, or a folder opened with
// FILE_FLAG_BACKUP_SEMANTICS). Other stand-in calls that take a file handle use it.
class FileObject : public HandleObject {
public:
    FileObject(int fd, std::string hostPath, DWORD access, bool directory, DWORD volumeSerial,
               bool deleteOnClose);
    ~FileObject() override;  // closes the descriptor; removes the file if asked
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int fd() const { return fd_; }
    const std::string& hostPath() const { return hostPath_; }
    bool canRead() const;
    bool canWrite() const;
    bool isDirectory() const { return directory_; }
    DWORD volumeSerial() const { return volumeSerial_; }

private:
    int fd_;
    std::string hostPath_;
    DWORD access_;
    bool directory_;
    DWORD volumeSerial_;
    bool deleteOnClose_;
};

// Leaves the file or folder readable and writable by its owner alone (0600, a folder
// 0700), as an owner-only ACL does on Windows; for data that names the user's files. A
// link is left as it is, never followed. FALSE with the last error on failure.
BOOL makeOwnerOnly(LPCWSTR path);
BOOL makeHostPathOwnerOnly(const std::string& hostPath);

// Lets the file's owner run it, as Windows runs any program file; for a program unpacked
// from an archive, which keeps no mode. A link is left as it is. FALSE with the last error.
BOOL makeOwnerExecutable(LPCWSTR path);

// Makes a new folder named prefix (a Windows path) followed by six random letters and
// digits, which no other call can have made and only its owner may enter (0700); path
// receives its Windows path. FALSE with the last error (3 when prefix's folder is missing).
BOOL createUniqueOwnerOnlyFolder(const std::wstring& prefix, std::wstring& path);

}  // namespace win32

// CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file with last error 183; CREATE_NEW
// fails with 80 on one. A folder needs FILE_FLAG_BACKUP_SEMANTICS (else 5).
// FILE_ATTRIBUTE_READONLY makes the new file read-only; FILE_FLAG_DELETE_ON_CLOSE is kept;
// other flags are accepted and ignored.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES security, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
// A read at the end gives TRUE with 0 bytes.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition,
                      DWORD moveMethod);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
// The creation time cannot be set on the host and is ignored; null leaves a time as it is.
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess,
                 const FILETIME* lastWrite);
BOOL GetFileInformationByHandle(HANDLE file, LPBY_HANDLE_FILE_INFORMATION info);

// Attributes are not followed through a link: a link to a folder reads
// FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT.
DWORD GetFileAttributesW(LPCWSTR fileName);
BOOL GetFileAttributesExW(LPCWSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID info);
// Only FILE_ATTRIBUTE_READONLY has an effect, on files: set removes every write bit,
// clear gives the owner's back.
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes);
BOOL PathFileExistsW(LPCWSTR path);

// 5 for a read-only file or a folder; a link is removed, never its target.
BOOL DeleteFileW(LPCWSTR fileName);
// 145 when not empty, 267 for a file; a link to a folder is removed as a link.
BOOL RemoveDirectoryW(LPCWSTR path);
// 183 when the path exists, 3 when the parent is missing.
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
// Copies content, read-only state and last-write time through a temporary file, so the
// target is never left half-written. failIfExists: 80 when the target exists.
BOOL CopyFileW(LPCWSTR existingFile, LPCWSTR newFile, BOOL failIfExists);
// Atomic rename; 183 when the target exists unless MOVEFILE_REPLACE_EXISTING (which still
// refuses to replace a folder or a read-only file: 5). A change of case alone renames.
// MOVEFILE_DELAY_UNTIL_REBOOT is not supported (87).
BOOL MoveFileExW(LPCWSTR existingFile, LPCWSTR newFile, DWORD flags);
BOOL MoveFileW(LPCWSTR existingFile, LPCWSTR newFile);

// Patterns: "*", "*.*" (every name), "?" (one character), literal text, matched ignoring
// case, in the last component only. "." and ".." are listed in folders (not drive roots).
// Links are listed as reparse points and never entered. Names the Windows path rules
// cannot address are left out. 3 when the folder is missing, 2 when nothing matches.
HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData);
BOOL FindClose(HANDLE findFile);
