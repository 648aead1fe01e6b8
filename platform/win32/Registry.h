#pragma once
// The registry: hives HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE kept in per-user files
// (format in Registry.cpp), HKEY_CLASSES_ROOT as the merged classes view.
//
// Every call re-reads the hive file (shared lock) or changes it atomically under an
// exclusive lock, so processes and threads see each other's writes at once. All calls
// are thread-safe. Results are Win32 codes: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (2: key
// or value missing), ERROR_ACCESS_DENIED (5: write through a handle without that right,
// or a key that still has subkeys), ERROR_INVALID_HANDLE (6), ERROR_INVALID_PARAMETER
// (87), ERROR_MORE_DATA (234: buffer too small, the needed size is stored),
// ERROR_NO_MORE_ITEMS (259), ERROR_BADDB (1009: unreadable hive file, left untouched),
// ERROR_CANTOPEN/CANTREAD/CANTWRITE (1011-1013: store I/O), ERROR_KEY_DELETED (1018).
//
// Data are raw bytes as on Windows. Text types (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) hold
// UTF-16LE, 2 bytes per character: a WCHAR buffer (4 bytes here) must not be passed
// as is; use regTextData() and regDataText() below.
//
// HKEY_CLASSES_ROOT reads HKCU\Software\Classes first, then HKLM\Software\Classes; it
// writes to the per-user one. KEY_WOW64_32KEY maps HKLM\SOFTWARE\x to
// HKLM\SOFTWARE\Wow6432Node\x. Key and value names are case-insensitive.
#include <string>
#include <vector>

#include "platform/win32/Types.h"

typedef DWORD REGSAM;
typedef DWORD ACCESS_MASK;
typedef LONG LSTATUS;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002u)

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#ifndef DELETE
#define DELETE 0x00010000u
#endif
#ifndef READ_CONTROL
#define READ_CONTROL 0x00020000u
#endif
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x00020019u
#define KEY_WRITE 0x00020006u
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0x000F003Fu

#define REG_OPTION_NON_VOLATILE 0x0u
#define REG_OPTION_VOLATILE 0x1u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#ifndef ERROR_BADDB
#define ERROR_BADDB 1009L
#endif

// The security attributes argument is accepted and ignored (the store is per-user).
LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                      PHKEY phkResult);
LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass,
                        DWORD dwOptions, REGSAM samDesired, const void* lpSecurityAttributes,
                        PHKEY phkResult, LPDWORD lpdwDisposition);
// With lpData null only the type and size are stored; lpcbData may be null only then.
LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                         LPBYTE lpData, LPDWORD lpcbData);
LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                       const BYTE* lpData, DWORD cbData);
LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
// Fails with ERROR_ACCESS_DENIED while the key has subkeys.
LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
LSTATUS RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, DWORD Reserved);
// Deletes the sub key with everything below it; a null sub key empties hKey itself.
LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey);
// Subkeys in name order; lpcchName counts characters with the terminating NUL.
LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                      LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                      LPFILETIME lpftLastWriteTime);
// Values in the order they were first set.
LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                      LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
// Predefined keys may be closed too (nothing happens).
LSTATUS RegCloseKey(HKEY hKey);

namespace win32 {

// The host folder of the store: $ORVANE_REGISTRY_DIR, else $XDG_CONFIG_HOME/orvane/registry,
// else ~/.config/orvane/registry. Read anew on every call.
std::string registryHostFolder();

// REG_SZ data of a text: UTF-16LE with the terminating NUL.
std::vector<BYTE> regTextData(const std::wstring& text);
// The text of REG_SZ data: UTF-16LE up to the first NUL or the end (an odd byte is dropped).
std::wstring regDataText(const BYTE* data, DWORD size);

// The case folding that registry and profile names are compared with; independent of
// the process locale.
wchar_t foldCase(wchar_t c);
std::wstring foldCase(const std::wstring& text);

// Host file helpers shared by the stand-ins that keep their own files (registry, profiles).
// An advisory flock on a host file or folder, released on destruction. A missing lock
// file is created (mode 0600). Not copyable; one object per holder and thread.
class HostFileLock {
public:
    HostFileLock() = default;
    ~HostFileLock();
    HostFileLock(const HostFileLock&) = delete;
    HostFileLock& operator=(const HostFileLock&) = delete;
    // ERROR_SUCCESS or the Win32 code of the failure.
    DWORD lock(const std::string& hostPath, bool exclusive);

private:
    int fd_ = -1;
};

// Reads a whole file; a missing file gives ERROR_SUCCESS with exists false.
DWORD readHostFile(const std::string& hostPath, std::string& content, bool& exists);
// Replaces the file by a temporary sibling that is written, synced and renamed over it,
// so readers see the old or the new content, never a mix. A symbolic link is written
// through. mode applies to a new file; an existing file keeps its own.
DWORD writeHostFileAtomically(const std::string& hostPath, const std::string& content,
                              unsigned mode);
// Removes the temporary siblings ("<name>.tmp-XXXXXX") that writes of the file killed
// midway left behind. Only while holding the lock under which the file is written, so that
// no write is running. The number removed.
int removeStaleAtomicTemps(const std::string& hostPath);

}  // namespace win32
