#pragma once
// The seam through which a volume stand-in (platform/ntfs) takes over a drive: opening
// "\\.\X:" and, for volumes that serve their own files, the path calls on "X:\...".
// Without a provider for a drive every call works on the host folder of the drive table.
// Thread-safe.
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Files.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Types.h"

namespace win32 {

class VolumeProvider {
public:
    virtual ~VolumeProvider() = default;

    // CreateFileW on "\\.\X:". Sets the last error; INVALID_HANDLE_VALUE on failure.
    virtual HANDLE openVolume(DWORD access, DWORD shareMode, DWORD creationDisposition) = 0;

    // Whether the path calls below are answered here rather than by the host folder.
    virtual bool servesPaths() const = 0;
    // Paths are clean absolute Windows paths ("X:\dir\file", root "X:\"). Each sets the
    // last error as the matching Win32 call does.
    virtual HANDLE createFile(const std::wstring& path, DWORD access, DWORD shareMode,
                              DWORD creationDisposition, DWORD flags) = 0;
    virtual DWORD fileAttributes(const std::wstring& path) = 0;
    // Every entry of the folder, without "." and ".."; a Win32 error code.
    virtual DWORD listFolder(const std::wstring& folder, std::vector<WIN32_FIND_DATAW>& out) = 0;
};

// A handle object that answers GetFileInformationByHandle itself.
class FileInformationSource : public HandleObject {
public:
    virtual BOOL fileInformation(BY_HANDLE_FILE_INFORMATION& info) = 0;
};

// Null removes the drive's provider.
void setVolumeProvider(wchar_t letter, std::shared_ptr<VolumeProvider> provider);
std::shared_ptr<VolumeProvider> volumeProviderOf(wchar_t letter);

// Hooks of the file calls: true when a provider answered (result and last error set).
bool routeCreateFile(LPCWSTR fileName, DWORD access, DWORD shareMode, DWORD disposition,
                     DWORD flags, HANDLE& result);
bool routeFileAttributes(LPCWSTR fileName, DWORD& result);
// folder: the clean absolute Windows path of the folder being listed.
bool routeListFolder(const std::wstring& folder, std::vector<WIN32_FIND_DATAW>& entries,
                     DWORD& result);

}  // namespace win32
