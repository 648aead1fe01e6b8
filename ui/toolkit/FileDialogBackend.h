#pragma once
// The choosers behind the local file and folder pickers. A desktop has its own file
// dialogs; here they are a backend that the process sets (tests script one). Without a
// backend no chooser can be created, so every picker answers "not confirmed".
// Interface thread only, like the dialogs it stands for.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/Window.h"

namespace Orvane {

class CMultiFileDialogEx;

// File-open dialog options (the shell dialog's FOS_ values).
constexpr DWORD FOS_PICKFOLDERS = 0x00000020;
constexpr DWORD FOS_FORCEFILESYSTEM = 0x00000040;
constexpr DWORD FOS_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD FOS_PATHMUSTEXIST = 0x00000800;
constexpr DWORD FOS_FILEMUSTEXIST = 0x00001000;

// The answer of a dialog the user cancelled (HRESULT of ERROR_CANCELLED).
constexpr HRESULT kDialogCancelled = static_cast<HRESULT>(0x800704C7);

// One entry of a file-type list: display name and pattern ("*.*").
struct FileTypeEntry {
    std::wstring name;
    std::wstring pattern;
};

// The system's file-open dialog, one showing per object.
class FileOpenDialog {
public:
    virtual ~FileOpenDialog() = default;
    virtual HRESULT setTitle(const std::wstring& title) = 0;
    virtual HRESULT setFileTypes(const std::vector<FileTypeEntry>& types) = 0;
    // One-based, as the shell dialog counts.
    virtual HRESULT setFileTypeIndex(UINT index) = 0;
    virtual HRESULT getOptions(DWORD& options) = 0;
    virtual HRESULT setOptions(DWORD options) = 0;
    // S_OK when the user confirmed, kDialogCancelled when cancelled, another failure when
    // the dialog could not be shown.
    virtual HRESULT show(HWND owner) = 0;
    // The file-system path of the one result.
    virtual HRESULT getResult(std::wstring& path) = 0;
    // Every result; an item without a file-system path is an empty optional.
    virtual HRESULT getResults(std::vector<std::optional<std::wstring>>& paths) = 0;
};

// The open-file record of the Explorer-style dialog that picks files and folders together.
struct OpenFileRequest {
    DWORD structSize = 88;
    DWORD flags = 0;
    std::wstring title;
    std::wstring initialDir;
    HWND owner = nullptr;
    int fileNameChars = 260;
    int fileTitleChars = 256;
};

class FileDialogBackend {
public:
    virtual ~FileDialogBackend() = default;
    // Null when the dialog cannot be created.
    virtual std::unique_ptr<FileOpenDialog> createFileOpenDialog() = 0;
    // Runs the dialog modally: hands it its notifications through its On... calls with a
    // view of the dialog's controls, and returns when the dialog closed.
    virtual void runExplorerDialog(CMultiFileDialogEx& dialog, const OpenFileRequest& request) = 0;
};

// The backend of the process; a headless one (nothing can be created) until set. The
// caller keeps ownership of a backend it sets.
FileDialogBackend& currentFileDialogBackend();
void setFileDialogBackend(FileDialogBackend* backend);
void resetFileDialogBackend();

}  // namespace Orvane
