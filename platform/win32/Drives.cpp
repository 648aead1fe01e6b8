/*
 * Implements the Win32 drive, current directory and known folder calls on top of the drive table.
 * The current directory is a Windows path held here under its own mutex; setting it does not move
 * the host process's working directory. Calls that return text pass through copyOut or copyField,
 * which differ in how they report a short buffer. currentDirectory may lock the drive table while
 * holding its own mutex, so the order is current directory first, drive table second.
 */
#include "platform/win32/Drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cwctype>
#include <mutex>
#include <optional>

#include "platform/win32/HostFiles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Unicode.h"

namespace win32 {

namespace {

struct CurrentDirectoryState {
    std::mutex mutex;
    std::wstring path;  // empty until first use
};

CurrentDirectoryState& currentState() {
    static CurrentDirectoryState current;
    return current;
}

// Runs with the current directory's mutex held, so nothing it calls may go back to
// currentDirectory.
std::wstring defaultCurrentDirectory() {
    std::string cwd(4096, '\0');
    std::wstring windowsPath;
    // c_str() cuts the 4096-character buffer at the NUL getcwd wrote. A working directory that is
    // too long or outside the mapped drives falls through to C:\.
    if (::getcwd(cwd.data(), cwd.size()) && toWindowsPath(cwd.c_str(), windowsPath))
        return windowsPath;
    return L"C:\\";
}

// Copies text with its NUL when it fits; the Windows length convention otherwise.
DWORD copyOut(const std::wstring& text, DWORD bufferLength, LPWSTR buffer) {
    // A 7-character text needs a buffer of 8 and then returns 7; with less room nothing is written
    // and the result is 8, the size to allocate. Callers can thus tell the two outcomes apart.
    if (!buffer || bufferLength <= text.size()) return static_cast<DWORD>(text.size() + 1);
    text.copy(buffer, text.size());
    buffer[text.size()] = L'\0';
    return static_cast<DWORD>(text.size());
}

// The letter of a root path ("C:", "C:\", "C:/", "\\?\C:\"), or nothing.
std::optional<wchar_t> rootLetter(LPCWSTR rootPath) {
    // A null root means the root of the current drive.
    std::wstring text = rootPath ? rootPath : currentDirectory().substr(0, 3);
    if (text.rfind(L"\\\\?\\", 0) == 0) text.erase(0, 4);
    // iswalpha also accepts non-ASCII letters in some locales; the limit of 128 leaves A to Z in
    // either case.
    bool letter = text.size() >= 2 && std::iswalpha(text[0]) && text[0] < 128 && text[1] == L':';
    bool rootOnly = text.size() == 2 || (text.size() == 3 && (text[2] == L'\\' || text[2] == L'/'));
    if (!letter || !rootOnly) return std::nullopt;
    return static_cast<wchar_t>(std::towupper(text[0]));
}

bool copyField(const std::wstring& text, LPWSTR buffer, DWORD size) {
    // A null buffer means the caller does not want this field, which is not a failure.
    if (!buffer) return true;
    if (size <= text.size()) return false;
    text.copy(buffer, text.size());
    buffer[text.size()] = L'\0';
    return true;
}

DWORD fileSystemFlags(const DriveInfo& drive) {
    DWORD flags = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    if (drive.fileSystem == L"NTFS")
        flags |= FILE_CASE_SENSITIVE_SEARCH | FILE_PERSISTENT_ACLS | FILE_SUPPORTS_REPARSE_POINTS |
                 FILE_SUPPORTS_HARD_LINKS | FILE_SUPPORTS_USN_JOURNAL;
    return flags;
}

bool isHostFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p for a host folder; true when the folder exists afterwards.
bool makeHostFolders(const std::string& path) {
    if (path.empty() || isHostFolder(path)) return true;
    // Parents are made first, recursively, until one exists or a path is its own parent.
    std::string parent = host::parentOf(path);
    if (parent != path && !makeHostFolders(parent)) return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// $HOME + below; empty when HOME is not an absolute path.
std::string belowHome(const char* below) {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return "";
    return std::string(home) + below;
}

// $name when it is absolute (as the XDG rules ask), else $HOME + fallbackBelowHome.
std::string envFolder(const char* name, const char* fallbackBelowHome) {
    const char* value = std::getenv(name);
    if (value && value[0] == '/') return value;
    return belowHome(fallbackBelowHome);
}

std::wstring withTrailingSeparator(std::wstring path) {
    if (path.empty() || path.back() != L'\\') path += L'\\';
    return path;
}

}  // namespace

// Fills the path on first use. The result is never empty and always starts with "X:\", which
// fullWindowsPath and rootLetter rely on when they take its first characters.
std::wstring currentDirectory() {
    CurrentDirectoryState& current = currentState();
    std::lock_guard<std::mutex> lock(current.mutex);
    if (current.path.empty()) current.path = defaultCurrentDirectory();
    return current.path;
}

// Clearing is enough: the next currentDirectory call derives the path again from the process's
// working directory.
void resetCurrentDirectory() {
    CurrentDirectoryState& current = currentState();
    std::lock_guard<std::mutex> lock(current.mutex);
    current.path.clear();
}

}  // namespace win32

using namespace win32;

// Bit 0 stands for A, so drives C and D give 4 + 8 = 12.
DWORD GetLogicalDrives() {
    DWORD mask = 0;
    for (const DriveInfo& drive : DriveTable::instance().drives())
        mask |= 1u << (drive.letter - L'A');
    return mask;
}

DWORD GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer) {
    // For C and D the list holds 8 characters, four per drive with its NUL. A buffer of 9 succeeds
    // and returns 8; a smaller one returns 9.
    std::wstring list;
    for (const DriveInfo& drive : DriveTable::instance().drives()) {
        list += drive.letter;
        list += L":\\";
        list += L'\0';
    }
    // The list ends with a second NUL, which copyOut adds.
    return copyOut(list, bufferLength, buffer);
}

// Only a root is accepted: "C:" and "C:\" give the drive's type, while "C:\dir" and unmapped
// letters give DRIVE_NO_ROOT_DIR.
UINT GetDriveTypeW(LPCWSTR rootPath) {
    std::optional<wchar_t> letter = rootLetter(rootPath);
    if (!letter) return DRIVE_NO_ROOT_DIR;
    std::optional<DriveInfo> drive = DriveTable::instance().find(*letter);
    return drive ? drive->type : DRIVE_NO_ROOT_DIR;
}

BOOL GetVolumeInformationW(LPCWSTR rootPath, LPWSTR volumeName, DWORD volumeNameSize,
                           LPDWORD serialNumber, LPDWORD maxComponentLength,
                           LPDWORD fileSystemFlagsOut, LPWSTR fileSystemName,
                           DWORD fileSystemNameSize) {
    std::optional<wchar_t> letter = rootLetter(rootPath);
    std::optional<DriveInfo> drive = letter ? DriveTable::instance().find(*letter) : std::nullopt;
    if (!drive) return failWith(ERROR_PATH_NOT_FOUND);
    // Both strings must fit before any of the numeric outputs is written.
    if (!copyField(drive->label, volumeName, volumeNameSize) ||
        !copyField(drive->fileSystem, fileSystemName, fileSystemNameSize))
        return failWith(ERROR_INSUFFICIENT_BUFFER);
    if (serialNumber) *serialNumber = drive->serialNumber;
    if (maxComponentLength) *maxComponentLength = 255;
    if (fileSystemFlagsOut) *fileSystemFlagsOut = fileSystemFlags(*drive);
    return TRUE;
}

DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer) {
    return copyOut(currentDirectory(), bufferLength, buffer);
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
    if (!path) return failWith(ERROR_INVALID_PARAMETER);
    std::wstring full;
    std::string hostPath;
    DWORD result = fullWindowsPath(path, full);
    // Translates the already absolute path, so the folder checked and the path stored stay the
    // same even if another thread changes the current directory in between.
    if (result == ERROR_SUCCESS) result = toHostPath(full, hostPath);
    if (result != ERROR_SUCCESS) return failWith(result);
    host::FileStat st;
    if (!host::statPath(hostPath, st)) return failWith(host::errorForPath(errno, hostPath));
    if (!st.isDirectory) return failWith(ERROR_DIRECTORY);
    CurrentDirectoryState& current = currentState();
    // Locked only now because fullWindowsPath may call currentDirectory, which takes this same
    // mutex.
    std::lock_guard<std::mutex> lock(current.mutex);
    current.path = full;
    return TRUE;
}

DWORD GetFullPathNameW(LPCWSTR path, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring full;
    DWORD result = fullWindowsPath(path, full);
    if (result != ERROR_SUCCESS) {
        SetLastError(result);
        return 0;
    }
    DWORD length = copyOut(full, bufferLength, buffer);
    // Equal lengths mean the text was copied; a short buffer returns size + 1 and leaves filePart
    // untouched. For C:\dir\file the last backslash is at 6, so filePart points at buffer + 7; for
    // a root it becomes null.
    if (filePart && length == full.size()) {
        size_t last = full.find_last_of(L'\\');
        *filePart = last + 1 < full.size() ? buffer + last + 1 : nullptr;
    }
    return length;
}

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) {
    return copyOut(L"C:\\Windows\\System32", size, buffer);
}

// Fails the way a 32-bit Windows does, where this directory does not exist.
UINT GetSystemWow64DirectoryW(LPWSTR, UINT) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return 0;
}

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
    // Tries the XDG cache folder, then the one below HOME, and finally C:\Temp. Each must be
    // reachable through a mapped drive, and that is tested before makeHostFolders so that no
    // folder is created that could not be returned.
    for (const std::string& cache : {envFolder("XDG_CACHE_HOME", "/.cache"),
                                     belowHome("/.cache")}) {
        std::string candidate = cache + "/orvane/Temp";
        std::wstring windowsPath;
        if (!cache.empty() && toWindowsPath(candidate, windowsPath) && makeHostFolders(candidate))
            return copyOut(withTrailingSeparator(windowsPath), bufferLength, buffer);
    }
    std::string hostPath;
    if (toHostPath(L"C:\\Temp", hostPath) == ERROR_SUCCESS && makeHostFolders(hostPath))
        return copyOut(L"C:\\Temp\\", bufferLength, buffer);
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
}

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
    // Only the create flag is masked off; any other extra bit makes the folder unknown.
    if (!path || (folder & ~CSIDL_FLAG_CREATE) != CSIDL_LOCAL_APPDATA) return E_INVALIDARG;
    std::string hostPath = envFolder("XDG_DATA_HOME", "/.local/share");
    std::wstring windowsPath;
    if (hostPath.empty() || !toWindowsPath(hostPath, windowsPath)) return E_FAIL;
    // Without the create flag the path is returned even if the folder does not exist.
    if ((folder & CSIDL_FLAG_CREATE) && !makeHostFolders(hostPath)) return E_FAIL;
    // Guarantees that copyOut below has room for the NUL, which is why its result is not needed.
    if (windowsPath.size() >= MAX_PATH) return E_FAIL;
    copyOut(windowsPath, MAX_PATH, path);
    return S_OK;
}
