#pragma once
// The win32 drive provider of a mounted volume: opens "\\.\X:" and, when the volume serves
// its own paths, answers CreateFileW, GetFileAttributesW and FindFirstFileW on its drive.
// Internal to platform/ntfs (mountVolume installs it).
#include <memory>

#include "platform/ntfs/Volume.h"
#include "platform/win32/VolumeHandles.h"

namespace ntfs {

class DriveProvider : public win32::VolumeProvider {
public:
    DriveProvider(wchar_t letter, std::shared_ptr<Volume> volume);

    HANDLE openVolume(DWORD access, DWORD shareMode, DWORD creationDisposition) override;
    bool servesPaths() const override;
    HANDLE createFile(const std::wstring& path, DWORD access, DWORD shareMode,
                      DWORD creationDisposition, DWORD flags) override;
    DWORD fileAttributes(const std::wstring& path) override;
    DWORD listFolder(const std::wstring& folder, std::vector<WIN32_FIND_DATAW>& out) override;

private:
    DWORD find(const std::wstring& path, EntryInfo& entry) const;

    wchar_t letter_;
    std::shared_ptr<Volume> volume_;
};

}  // namespace ntfs
