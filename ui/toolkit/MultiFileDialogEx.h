#pragma once
// CMultiFileDialogEx: the Explorer-style open-file dialog in which files and folders can
// be chosen together. The dialog itself comes from the chooser backend
// (FileDialogBackend.h); this class is its hook: it keeps the chosen full paths in step
// with the file-name box and the view's selection, and confirms through its own OK button,
// so that folders pass where the dialog's own validation would refuse them.
// Interface thread only; one such dialog at a time (its confirmation state is
// process-wide).
#include <string>
#include <vector>

#include "platform/win32/Window.h"

namespace Orvane {

struct FileTypeEntry;

// What the hook sees of a running dialog's controls.
class ExplorerDialogView {
public:
    virtual ~ExplorerDialogView() = default;
    // The file-name box (control 1148): its text as the dialog reports it, and a new text.
    virtual std::wstring fileNameText() = 0;
    virtual void setFileNameText(const std::wstring& text) = 0;
    // Display names of the items selected in the dialog's list view, in view order.
    virtual std::vector<std::wstring> selectedDisplayNames() = 0;
    virtual void setOkButtonText(const std::wstring& text) = 0;
    virtual void enableOkButton(bool enable) = 0;
    // The full path the dialog would answer with its own OK.
    virtual std::wstring filePath() = 0;
    // Whether the current folder is the computer's drives folder.
    virtual bool isDrivesFolder() = 0;
    // The name the view shows for an item of the current folder (the view may hide known
    // extensions).
    virtual std::wstring displayNameOf(const std::wstring& fileName, bool isFolder) = 0;
    // Ends the dialog as with the given command (IDCANCEL, so no validation runs).
    virtual void close(int command) = 0;
};

class CMultiFileDialogEx {
public:
    // The confirmation state: 2 while not confirmed (set by every new dialog), 1 once the
    // OK button or the dialog's own OK confirmed.
    static constexpr int kNotConfirmed = 2;
    static constexpr int kConfirmed = 1;
    // OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_EXPLORER | OFN_ENABLESIZING, with
    // OFN_ALLOWMULTISELECT.
    static constexpr DWORD kFlags = 0x880024 | 0x200;

    CMultiFileDialogEx(const std::wstring& okText, const std::wstring& title);

    // Runs the dialog modally (owner null: the active window) and answers whether the
    // user confirmed; chosenPaths() then holds the choice.
    bool doModal(HWND owner);

    const std::vector<std::wstring>& chosenPaths() const { return chosen_; }
    const std::wstring& currentFolder() const { return folder_; }
    static int confirmationState();

    // Notifications of the running dialog.
    void OnInitDone(ExplorerDialogView& view);
    // folderPath: the new folder's file-system path, empty for folders without one.
    void OnFolderChange(ExplorerDialogView& view, const std::wstring& folderPath);
    void OnSelChange(ExplorerDialogView& view);
    // A left-button release on the subclassed OK button.
    void OnOkButtonUp(ExplorerDialogView& view);
    // The dialog's own OK (Enter or a double click on a file); answers whether it may close.
    bool OnFileOk(ExplorerDialogView& view);
    bool OnIncludeItem() const { return true; }

    // The names of a file-name box: without a double quote the text is one name; otherwise
    // each non-empty text between a pair of double quotes, other than a single space.
    static std::vector<std::wstring> parseFileNameBox(const std::wstring& text);

private:
    struct FolderItem {
        std::wstring displayName;
        std::wstring path;
    };
    // The items of the current folder, false when it cannot be listed.
    bool listCurrentFolder(ExplorerDialogView& view, std::vector<FolderItem>& items) const;
    void emptyFileNameBox(ExplorerDialogView& view);
    void matchBoxNames(const std::wstring& boxText, std::vector<std::wstring>& names, std::wstring& newText);
    bool matchFolderItems(ExplorerDialogView& view, std::vector<std::wstring>& names, std::wstring& newText);

    std::wstring okText_;
    std::wstring title_;
    std::wstring folder_;
    std::vector<std::wstring> chosen_;
};

}  // namespace Orvane
