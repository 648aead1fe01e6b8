#include "foundation/PathUtil.h"

#include <cwchar>
#include <cwctype>
#include <vector>

#include "foundation/StrUtil.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"

namespace {

constexpr int kAttempts = 5;
constexpr DWORD kPathBuffer = MAX_PATH;
constexpr DWORD kDriveListBuffer = 150;
const wchar_t kLongPathPrefix[] = L"\\\\?\\";

std::wstring withLongPathPrefix(const std::wstring& path) { return kLongPathPrefix + path; }

bool isDriveRoot(const std::wstring& path) { return path.size() <= 3; }

bool driveIsKnown(const std::wstring& root) {
    UINT type = GetDriveTypeW(root.c_str());
    return type != DRIVE_UNKNOWN && type != DRIVE_NO_ROOT_DIR;
}

// The attributes of a path that already has the prefix; INVALID_FILE_ATTRIBUTES with the
// last error set when they cannot be read.
DWORD attributesOf(const std::wstring& prefixed) { return GetFileAttributesW(prefixed.c_str()); }

bool isFolderLink(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int lastErrorOf(BOOL ok) { return ok ? 0 : static_cast<int>(GetLastError()); }

// Tries up to kAttempts times in a row; 0 at the first success, else the last error.
template <class Call>
int withRetries(Call call) {
    int result = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        result = lastErrorOf(call());
        if (result == 0) break;
    }
    return result;
}

int deleteEntry(const std::wstring& path, const WIN32_FIND_DATAW& entry) {
    if (isFolderLink(entry.dwFileAttributes))
        return lastErrorOf(RemoveDirectoryW(path.c_str()));
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return deleteDirectoryTree(path);
    return withRetries([&] { return DeleteFileW(path.c_str()); });
}

bool isDotEntry(const wchar_t* name) {
    return std::wstring(name) == L"." || std::wstring(name) == L"..";
}

// The names of a folder's entries with their attributes; false when listing cannot start.
bool listFolder(const std::wstring& folder, std::vector<WIN32_FIND_DATAW>& entries) {
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return false;
    do {
        if (!isDotEntry(entry.cFileName)) entries.push_back(entry);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return true;
}

}  // namespace

int deletePath(const std::wstring& path) {
    if (path.empty()) return ERROR_PATH_NOT_FOUND;
    if (isDriveRoot(path)) return ERROR_ACCESS_DENIED;
    std::wstring prefixed = withLongPathPrefix(path);
    DWORD attributes = attributesOf(prefixed);
    if (attributes == INVALID_FILE_ATTRIBUTES) return static_cast<int>(GetLastError());
    // A link to a folder goes as a link: entering it would empty the folder it points at.
    if (isFolderLink(attributes)) return lastErrorOf(RemoveDirectoryW(prefixed.c_str()));
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return deleteDirectoryTree(prefixed);
    return lastErrorOf(DeleteFileW(prefixed.c_str()));
}

int deleteDirectoryTree(const std::wstring& prefixedFolder) {
    std::vector<WIN32_FIND_DATAW> entries;
    if (!listFolder(prefixedFolder, entries)) return static_cast<int>(GetLastError());
    for (const auto& entry : entries) deleteEntry(prefixedFolder + L"\\" + entry.cFileName, entry);
    return withRetries([&] { return RemoveDirectoryW(prefixedFolder.c_str()); });
}

int createDirectory(const std::wstring& path) {
    if (path.empty()) return ERROR_PATH_NOT_FOUND;
    if (isDriveRoot(path)) return driveIsKnown(path) ? 0 : ERROR_PATH_NOT_FOUND;
    return lastErrorOf(CreateDirectoryW(withLongPathPrefix(path).c_str(), nullptr));
}

int createDirectories(const std::wstring& path) {
    if (path.empty()) return ERROR_PATH_NOT_FOUND;
    if (isDriveRoot(path)) return createDirectory(path);
    std::wstring prefixed = withLongPathPrefix(path);
    if (attributesOf(prefixed) != INVALID_FILE_ATTRIBUTES) return 0;
    DWORD error = GetLastError();
    if (error != ERROR_PATH_NOT_FOUND && error != ERROR_FILE_NOT_FOUND)
        return static_cast<int>(error);
    std::wstring parent = getParentPath(path);
    if (parent.empty()) return ERROR_PATH_NOT_FOUND;
    int result = createDirectories(parent);
    if (result != 0) return result;
    if (CreateDirectoryW(prefixed.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return 0;
    return static_cast<int>(GetLastError());
}

int copyFile(const std::wstring& source, const std::wstring& target) {
    if (source.empty() || target.empty()) return ERROR_PATH_NOT_FOUND;
    return lastErrorOf(CopyFileW(withLongPathPrefix(source).c_str(),
                                 withLongPathPrefix(target).c_str(), TRUE));
}

bool isDirectory(const std::wstring& path) {
    if (path.empty()) return false;
    DWORD attributes = attributesOf(withLongPathPrefix(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool pathExists(const std::wstring& path) {
    if (path.empty()) return false;
    if (isDriveRoot(path)) return driveIsKnown(path);
    return attributesOf(withLongPathPrefix(path)) != INVALID_FILE_ATTRIBUTES;
}

bool isDriveSpec(const std::wstring& path) {
    if (path.size() != 2 && path.size() != 3) return false;
    wchar_t letter = path[0];
    bool isLetter = (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
    if (!isLetter || path[1] != L':') return false;
    return path.size() == 2 || path[2] == L'\\' || path[2] == L'/';
}

bool isNotOnFixedDrive(const std::wstring& path) {
    // Only "X:\..." names a drive; anything else is not on a fixed local drive.
    if (path.size() < 3 || path[1] != L':' || path[2] != L'\\' || !std::iswalpha(path[0])) return true;
    std::vector<wchar_t> drives(kDriveListBuffer, L'\0');
    DWORD length = GetLogicalDriveStringsW(kDriveListBuffer, drives.data());
    if (length == 0 || length > kDriveListBuffer) return true;
    std::wstring letter = toUpperAscii(path.substr(0, 1));
    for (const wchar_t* root = drives.data(); *root; root += std::wcslen(root) + 1) {
        if (GetDriveTypeW(root) != DRIVE_FIXED) continue;
        if (toUpperAscii(std::wstring(1, root[0])) == letter) return false;
    }
    return true;
}

bool hasAnyChar(const std::wstring& path, const std::wstring& characters) {
    std::wstring rest = path.size() > 2 ? path.substr(2) : std::wstring();
    for (wchar_t c : characters)
        if (c != L' ' && rest.find(c) != std::wstring::npos) return true;
    return false;
}

int64_t getFileSize(const std::wstring& path) {
    if (path.empty()) return -1;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(withLongPathPrefix(path).c_str(), GetFileExInfoStandard, &data))
        return -1;
    return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) |
                                data.nFileSizeLow);
}

std::wstring getFileName(const std::wstring& path) {
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}

std::wstring getFileExtension(const std::wstring& path) {
    size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos) return std::wstring();
    size_t slash = path.rfind(L'\\');
    if (slash != std::wstring::npos && slash > dot) return std::wstring();
    return path.substr(dot + 1);
}

std::wstring getParentPath(const std::wstring& path) {
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring getTopFolderName(const std::wstring& path) {
    if (path.empty()) return std::wstring();
    std::wstring rest = path.substr(1);
    return rest.substr(0, rest.find(L'\\'));
}

std::wstring getCurrentDir() {
    std::vector<wchar_t> buffer(kPathBuffer, L'\0');
    DWORD length = GetCurrentDirectoryW(kPathBuffer, buffer.data());
    if (length > kPathBuffer) {
        buffer.assign(length, L'\0');
        length = GetCurrentDirectoryW(length, buffer.data());
        if (length >= buffer.size()) return std::wstring();
    }
    return std::wstring(buffer.data(), length);
}

std::wstring getSystemDir() {
    std::vector<wchar_t> buffer(kPathBuffer, L'\0');
    UINT length = GetSystemWow64DirectoryW(buffer.data(), kPathBuffer);
    // A Windows without a 32-bit subsystem has its system folder as the 32-bit one.
    if (length == 0 || length >= kPathBuffer)
        length = GetSystemDirectoryW(buffer.data(), kPathBuffer);
    if (length == 0 || length >= kPathBuffer) return std::wstring();
    return std::wstring(buffer.data(), length) + L"\\";
}

std::wstring getLocalAppDataPath() {
    std::vector<wchar_t> buffer(kPathBuffer, L'\0');
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                                buffer.data())))
        return std::wstring();
    return std::wstring(buffer.data());
}

std::wstring getDataFolderPath() { return getLocalAppDataPath() + L"\\Orvane_Desk"; }

std::wstring normalizePath(const std::wstring& path) {
    if (path.empty()) return path;
    return replaceAll(path, L"/", L"\\");
}
