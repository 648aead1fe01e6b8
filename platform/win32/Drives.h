#pragma once
// Drive and folder calls of the Win32 stand-in, answered from the drive table
// (platform/win32/DriveTable.h). All calls are thread-safe and set the last error on
// failure. Buffer-filling calls follow Windows: on success they return the length without
// the terminating NUL; when the buffer is too small they return the size needed with it.
#include <string>

#include "platform/win32/DriveTable.h"
#include "platform/win32/Types.h"

// GetVolumeInformationW file system flags.
#define FILE_CASE_SENSITIVE_SEARCH 0x00000001u
#define FILE_CASE_PRESERVED_NAMES 0x00000002u
#define FILE_UNICODE_ON_DISK 0x00000004u
#define FILE_PERSISTENT_ACLS 0x00000008u
#define FILE_SUPPORTS_REPARSE_POINTS 0x00000080u
#define FILE_SUPPORTS_HARD_LINKS 0x00400000u
#define FILE_SUPPORTS_USN_JOURNAL 0x02000000u

// SHGetFolderPathW.
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

namespace win32 {

// The current directory of the process, a clean absolute Windows path ("C:\dir", root
// "C:\"). Until SetCurrentDirectoryW it is the Windows path of the host working folder,
// or "C:\" when no drive holds that folder.
std::wstring currentDirectory();
// Forgets SetCurrentDirectoryW and the cached default (tests).
void resetCurrentDirectory();

}  // namespace win32

// Bit 0 is A:, bit 2 is C:, ...
DWORD GetLogicalDrives();
// "C:\<NUL>D:\<NUL><NUL>"; the result counts every character but the last NUL.
DWORD GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer);
// rootPath "C:\", "C:" or "C:/" (null: the current drive); DRIVE_NO_ROOT_DIR for anything
// that is not the root of a mapped drive.
UINT GetDriveTypeW(LPCWSTR rootPath);
// Label, serial, 255-character names, flags and file system from the drive table.
// ERROR_PATH_NOT_FOUND for an unknown drive, ERROR_INSUFFICIENT_BUFFER for short buffers.
BOOL GetVolumeInformationW(LPCWSTR rootPath, LPWSTR volumeName, DWORD volumeNameSize,
                           LPDWORD serialNumber, LPDWORD maxComponentLength,
                           LPDWORD fileSystemFlags, LPWSTR fileSystemName,
                           DWORD fileSystemNameSize);

DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
// The folder must exist on a mapped drive: ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND
// when missing, ERROR_DIRECTORY when it is a file.
BOOL SetCurrentDirectoryW(LPCWSTR path);
// Absolute form of path (see win32::fullWindowsPath); filePart, when given, points at the
// last component inside buffer.
DWORD GetFullPathNameW(LPCWSTR path, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);

// "C:\Windows\System32", a name only: nothing of Windows lives on the host drives.
UINT GetSystemDirectoryW(LPWSTR buffer, UINT size);
// The stand-in runs programs natively with no 32-bit subsystem, as a 32-bit Windows does:
// this fails with ERROR_CALL_NOT_IMPLEMENTED, so callers fall back to the system folder.
UINT GetSystemWow64DirectoryW(LPWSTR buffer, UINT size);
// The Windows path of $XDG_CACHE_HOME/orvane/Temp (else ~/.cache/orvane/Temp, else the
// Temp folder in the root of C:), ending in "\"; the folder is created when missing.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);
// CSIDL_LOCAL_APPDATA only: the Windows path of $XDG_DATA_HOME, else ~/.local/share,
// created only with CSIDL_FLAG_CREATE. path holds MAX_PATH characters. E_FAIL when the
// folder lies on no mapped drive, E_INVALIDARG for other folders.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
