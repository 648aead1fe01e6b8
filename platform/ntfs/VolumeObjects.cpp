// Volume handles and the file-id directory listing written in the published layout.
#include "platform/ntfs/VolumeObjects.h"

#include <cstring>
#include <map>

#include "platform/win32/DriveTable.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Unicode.h"

namespace ntfs {
namespace {

// Rounds up to a multiple of 8: 106 becomes 112, and 104 stays 104.
size_t align8(size_t size) { return (size + 7) & ~size_t(7); }

LARGE_INTEGER large(LONGLONG value) {
    LARGE_INTEGER result;
    result.QuadPart = value;
    return result;
}

// Writes entry at out (room bytes free); its size, or 0 when it does not fit.
size_t writeEntry(const EntryInfo& entry, BYTE* out, size_t room) {
    // Sizes are counted after conversion, since one wide character outside the basic plane becomes
    // two UTF-16 units, 4 bytes.
    std::u16string name = win32::toUtf16(entry.name);
    size_t nameBytes = name.size() * sizeof(char16_t);
    // The name starts at byte 104 and has no terminator. "file.txt" takes 104 + 16 = 120 bytes,
    // "." takes 106 and is padded to 112.
    size_t size = align8(offsetof(FILE_ID_BOTH_DIR_INFO, FileName) + nameBytes);
    if (size > room) return 0;
    // Clears the padding after the name too, so no old buffer content is left inside an entry.
    std::memset(out, 0, size);
    FILE_ID_BOTH_DIR_INFO info{};
    info.CreationTime = large(entry.creationTime);
    info.LastAccessTime = large(entry.accessTime);
    info.LastWriteTime = large(entry.writeTime);
    info.ChangeTime = large(entry.changeTime);
    info.EndOfFile = large(static_cast<LONGLONG>(entry.size));
    // Rounds the size up to whole 4096-byte units: 5 gives 4096, 4097 gives 8192, and 0 stays 0.
    info.AllocationSize = large(static_cast<LONGLONG>((entry.size + 4095) / 4096 * 4096));
    info.FileAttributes = entry.attributes;
    info.FileNameLength = static_cast<DWORD>(nameBytes);
    info.EaSize = entry.reparseTag;  // NTFS reports the reparse tag here for reparse points
    info.FileId = large(static_cast<LONGLONG>(entry.fileId));
    // Stops at FileName instead of using sizeof, which counts FileName[1] and tail padding and
    // would run past the 104 bytes of an entry with an empty name.
    std::memcpy(out, &info, offsetof(FILE_ID_BOTH_DIR_INFO, FileName));
    if (nameBytes)
        std::memcpy(out + offsetof(FILE_ID_BOTH_DIR_INFO, FileName), name.data(), nameBytes);
    return size;
}

}  // namespace

FILETIME toFileTime(LONGLONG time) {
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(time) & 0xFFFFFFFFu);
    result.dwHighDateTime = static_cast<DWORD>(static_cast<ULONGLONG>(time) >> 32);
    return result;
}

// Runs under the lock taken by next(). The members change only after every lookup has succeeded,
// so a failed restart keeps the earlier snapshot and position.
DWORD DirectoryCursor::load(Volume& volume, uint64_t folderId) {
    EntryInfo folder;
    DWORD result = volume.entryById(folderId, folder);
    if (result != ERROR_SUCCESS) return result;
    if (!folder.isDirectory()) return ERROR_DIRECTORY;
    std::vector<EntryInfo> children;
    result = volume.listFolder(folderId, children);
    if (result != ERROR_SUCCESS) return result;
    // The root is its own parent, and that equality is what leaves "." and ".." out of its
    // listing.
    if (folder.fileId != folder.parentId) {
        EntryInfo self = folder, parent;
        self.name = L".";
        // If the parent cannot be looked up, ".." is still listed, carrying the folder's own id
        // and times.
        if (volume.entryById(folder.parentId, parent) != ERROR_SUCCESS) parent = folder;
        parent.name = L"..";
        children.insert(children.begin(), {std::move(self), std::move(parent)});
    }
    entries_ = std::move(children);
    loaded_ = true;
    position_ = 0;
    return ERROR_SUCCESS;
}

DWORD DirectoryCursor::next(Volume& volume, uint64_t folderId, bool restart, BYTE* buffer,
                            DWORD size) {
    // Calls on one handle share the position; the lock stops two threads from returning the same
    // entry or skipping one.
    std::lock_guard<std::mutex> lock(mutex_);
    // Later calls go on from the snapshot, so changes in the folder show up only after a restart.
    if (!loaded_ || restart) {
        DWORD result = load(volume, folderId);
        if (result != ERROR_SUCCESS) return result;
    }
    // Also the answer to the first call on a root without children, where the snapshot is empty.
    if (position_ >= entries_.size()) return ERROR_NO_MORE_FILES;
    size_t used = 0;
    FILE_ID_BOTH_DIR_INFO* previous = nullptr;
    while (position_ < entries_.size()) {
        // Each written size is a multiple of 8, so every entry starts at a multiple of 8 from the
        // start of buffer.
        size_t written = writeEntry(entries_[position_], buffer + used, size - used);
        if (written == 0) break;
        // The link is set only once a following entry has been written, so the last one keeps 0.
        // With "." at 0 and ".." at 112, the first gets 112.
        if (previous)
            previous->NextEntryOffset =
                static_cast<DWORD>(buffer + used - reinterpret_cast<BYTE*>(previous));
        previous = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(buffer + used);
        used += written;
        ++position_;
    }
    // Nothing written means the next entry does not fit even in the empty buffer. The position has
    // not moved, so a retry with a larger buffer returns that same entry.
    return used == 0 ? ERROR_MORE_DATA : ERROR_SUCCESS;
}

namespace {

std::mutex& hostCursorMutex() {
    static std::mutex mutex;
    return mutex;
}

// Listing positions of host folder handles, by handle (ids are never reused).
std::map<HANDLE, std::shared_ptr<DirectoryCursor>>& hostCursors() {
    static std::map<HANDLE, std::shared_ptr<DirectoryCursor>> table;
    return table;
}

std::shared_ptr<DirectoryCursor> hostCursorOf(HANDLE handle) {
    std::lock_guard<std::mutex> lock(hostCursorMutex());
    // Indexing inserts a null pointer for a handle not seen before, which the next line replaces
    // with a fresh cursor.
    auto& cursor = hostCursors()[handle];
    if (!cursor) cursor = std::make_shared<DirectoryCursor>();
    return cursor;
}

}  // namespace

void forgetHostCursor(HANDLE handle) {
    std::lock_guard<std::mutex> lock(hostCursorMutex());
    hostCursors().erase(handle);
}

// Fills out with the volume, the file id and the cursor of a handle. A VolumeFile supplies all of
// them itself; a host file is traced through its Windows path to the mounted volume.
DWORD resolveFile(HANDLE handle, FileTarget& out) {
    if (auto file = win32::findHandleAs<VolumeFile>(handle)) {
        out.volume = file->shared();
        out.letter = file->letter();
        out.fileId = file->fileId();
        out.cursor = &file->cursor();
        // out.cursor is a raw pointer into the file object, so this share must live as long as the
        // cursor is used.
        out.keepAlive = file;
        return ERROR_SUCCESS;
    }
    auto hostFile = win32::findHandleAs<win32::FileObject>(handle);
    if (!hostFile) return ERROR_INVALID_HANDLE;
    std::wstring windowsPath;
    // The first character is used as the drive letter below, so a path too short for a letter and
    // colon is refused.
    if (!win32::toWindowsPath(hostFile->hostPath(), windowsPath) || windowsPath.size() < 2)
        return ERROR_INVALID_FUNCTION;
    out.volume = mountedVolume(windowsPath[0]);
    if (!out.volume) return ERROR_INVALID_FUNCTION;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return GetLastError();
    out.letter = windowsPath[0];
    // Joins the two index halves: high 0x00050000 and low 0x00000005 give 0x0005000000000005.
    out.fileId = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    // Fetched after the last check, so a handle that fails to resolve adds nothing to the cursor
    // table.
    auto cursor = hostCursorOf(handle);
    out.cursor = cursor.get();
    // Keeps the cursor alive for the caller even if forgetHostCursor removes it from the table
    // meanwhile.
    out.keepAlive = cursor;
    return ERROR_SUCCESS;
}

BOOL VolumeFile::fileInformation(BY_HANDLE_FILE_INFORMATION& info) {
    EntryInfo entry;
    // Looked up on each call, so the answer follows the volume's present state, and an entry that
    // can no longer be found yields the volume's error.
    DWORD result = volume_->entryById(fileId_, entry);
    if (result != ERROR_SUCCESS) return win32::failWith(result);
    info.dwFileAttributes = entry.attributes;
    info.ftCreationTime = toFileTime(entry.creationTime);
    info.ftLastAccessTime = toFileTime(entry.accessTime);
    info.ftLastWriteTime = toFileTime(entry.writeTime);
    info.dwVolumeSerialNumber = volume_->volumeSerial();
    info.nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    info.nFileSizeLow = static_cast<DWORD>(entry.size & 0xFFFFFFFFu);
    info.nNumberOfLinks = entry.links;
    info.nFileIndexHigh = static_cast<DWORD>(entry.fileId >> 32);
    info.nFileIndexLow = static_cast<DWORD>(entry.fileId & 0xFFFFFFFFu);
    return TRUE;
}

}  // namespace ntfs
