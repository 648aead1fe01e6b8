#pragma once
// Handle objects of the volume stand-ins: an open volume ("\\.\X:") and an open file or
// folder of a volume, with the listing position of FileIdBothDirectoryInfo. Internal to
// platform/ntfs.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ntfs/Volume.h"
#include "platform/win32/Files.h"
#include "platform/win32/VolumeHandles.h"

namespace ntfs {

class VolumeDevice : public win32::HandleObject {
public:
    VolumeDevice(wchar_t letter, std::shared_ptr<Volume> volume)
        : letter_(letter), volume_(std::move(volume)) {}
    wchar_t letter() const { return letter_; }
    Volume& volume() const { return *volume_; }
    const std::shared_ptr<Volume>& shared() const { return volume_; }

private:
    wchar_t letter_;
    std::shared_ptr<Volume> volume_;
};

// Where a FileIdBothDirectoryInfo listing of one folder handle stands: a snapshot taken
// at the first call, "." and ".." first for folders below the root.
class DirectoryCursor {
public:
    // Fills buffer with the next entries: 0, ERROR_NO_MORE_FILES after the last,
    // ERROR_MORE_DATA when the next entry does not fit, or the listing's error.
    DWORD next(Volume& volume, uint64_t folderId, bool restart, BYTE* buffer, DWORD size);

private:
    DWORD load(Volume& volume, uint64_t folderId);

    std::mutex mutex_;
    bool loaded_ = false;
    std::vector<EntryInfo> entries_;
    size_t position_ = 0;
};

// A file or folder of a volume that serves its own paths.
class VolumeFile : public win32::FileInformationSource {
public:
    VolumeFile(wchar_t letter, std::shared_ptr<Volume> volume, uint64_t fileId)
        : letter_(letter), volume_(std::move(volume)), fileId_(fileId) {}

    BOOL fileInformation(BY_HANDLE_FILE_INFORMATION& info) override;

    wchar_t letter() const { return letter_; }
    Volume& volume() const { return *volume_; }
    const std::shared_ptr<Volume>& shared() const { return volume_; }
    uint64_t fileId() const { return fileId_; }
    DirectoryCursor& cursor() { return cursor_; }

private:
    wchar_t letter_;
    std::shared_ptr<Volume> volume_;
    uint64_t fileId_;
    DirectoryCursor cursor_;
};

// The volume file a handle names: a VolumeFile, or a host file handle of a drive whose
// mounted volume leaves paths to the host (its file index is the id the volume knows).
struct FileTarget {
    std::shared_ptr<Volume> volume;
    wchar_t letter = 0;
    uint64_t fileId = 0;
    DirectoryCursor* cursor = nullptr;
    std::shared_ptr<void> keepAlive;  // owner of cursor
};
// 0, ERROR_INVALID_HANDLE, or ERROR_INVALID_FUNCTION for a handle of no mounted volume.
DWORD resolveFile(HANDLE handle, FileTarget& out);
// Forgets the listing position kept for a host file handle after its listing ended.
void forgetHostCursor(HANDLE handle);

// FILETIME of a stored time.
FILETIME toFileTime(LONGLONG time);

}  // namespace ntfs
