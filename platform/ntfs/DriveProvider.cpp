// Path calls of a drive answered by its mounted volume.
#include "platform/ntfs/DriveProvider.h"

#include <cwchar>

#include "platform/ntfs/VolumeObjects.h"
#include "platform/win32/LastError.h"

namespace ntfs {
namespace {

HANDLE failOpen(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

bool createsMissing(DWORD disposition) {
    return disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
}

// Windows find data of an entry; false when its name does not fit.
bool toFindData(const EntryInfo& entry, WIN32_FIND_DATAW& data) {
    if (entry.name.empty() || entry.name.size() >= MAX_PATH) return false;
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = entry.attributes;
    data.ftCreationTime = toFileTime(entry.creationTime);
    data.ftLastAccessTime = toFileTime(entry.accessTime);
    data.ftLastWriteTime = toFileTime(entry.writeTime);
    data.nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(entry.size & 0xFFFFFFFFu);
    data.dwReserved0 = entry.reparseTag;
    std::wcscpy(data.cFileName, entry.name.c_str());
    return true;
}

}  // namespace

DriveProvider::DriveProvider(wchar_t letter, std::shared_ptr<Volume> volume)
    : letter_(letter), volume_(std::move(volume)) {}

HANDLE DriveProvider::openVolume(DWORD, DWORD, DWORD) {
    HANDLE handle = win32::addHandle(std::make_shared<VolumeDevice>(letter_, volume_));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

bool DriveProvider::servesPaths() const { return volume_->servesPaths(); }

// path is "X:\..." (clean); the volume takes it without "X:\".
DWORD DriveProvider::find(const std::wstring& path, EntryInfo& entry) const {
    std::wstring relative = path.size() > 3 ? path.substr(3) : std::wstring();
    return volume_->entryByPath(relative, entry);
}

HANDLE DriveProvider::createFile(const std::wstring& path, DWORD access, DWORD,
                                 DWORD creationDisposition, DWORD flags) {
    EntryInfo entry;
    DWORD result = find(path, entry);
    if (result == ERROR_FILE_NOT_FOUND && createsMissing(creationDisposition))
        return failOpen(ERROR_ACCESS_DENIED);  // made through the volume's own calls only
    if (result != ERROR_SUCCESS) return failOpen(result);
    if (creationDisposition == CREATE_NEW) return failOpen(ERROR_FILE_EXISTS);
    if (entry.isDirectory() && !(flags & FILE_FLAG_BACKUP_SEMANTICS))
        return failOpen(ERROR_ACCESS_DENIED);
    result = volume_->openCheck(entry.fileId, access);
    if (result != ERROR_SUCCESS) return failOpen(result);
    HANDLE handle = win32::addHandle(std::make_shared<VolumeFile>(letter_, volume_, entry.fileId));
    bool reportsExisting =
        creationDisposition == OPEN_ALWAYS || creationDisposition == CREATE_ALWAYS;
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

DWORD DriveProvider::fileAttributes(const std::wstring& path) {
    EntryInfo entry;
    DWORD result = find(path, entry);
    if (result != ERROR_SUCCESS) {
        SetLastError(result);
        return INVALID_FILE_ATTRIBUTES;
    }
    SetLastError(ERROR_SUCCESS);
    return entry.attributes;
}

DWORD DriveProvider::listFolder(const std::wstring& folder, std::vector<WIN32_FIND_DATAW>& out) {
    EntryInfo entry;
    DWORD result = find(folder, entry);
    if (result == ERROR_FILE_NOT_FOUND) return ERROR_PATH_NOT_FOUND;
    if (result != ERROR_SUCCESS) return result;
    if (!entry.isDirectory()) return ERROR_PATH_NOT_FOUND;
    result = volume_->openCheck(entry.fileId, GENERIC_READ);
    if (result != ERROR_SUCCESS) return result;
    std::vector<EntryInfo> children;
    result = volume_->listFolder(entry.fileId, children);
    if (result != ERROR_SUCCESS) return result;
    out.clear();
    for (const EntryInfo& child : children) {
        WIN32_FIND_DATAW data;
        if (toFindData(child, data)) out.push_back(data);
    }
    return ERROR_SUCCESS;
}

}  // namespace ntfs
