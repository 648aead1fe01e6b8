#pragma once
// ShellCommonFileDialog: one call for the local file and folder pickers. The caller fills
// a ShellCommonFileDialogParam, builds the chooser, calls show and reads whether the user
// confirmed and which full paths were chosen. The choosers come from the chooser backend
// (FileDialogBackend.h). Interface thread only.
#include <list>
#include <map>
#include <memory>
#include <string>

#include "platform/win32/Window.h"

namespace Orvane {

struct ShellCommonFileDialogParam {
    enum Type { OneFile = 0, SeveralFiles = 1, OneFolder = 2, FilesAndFolders = 3 };

    int type = FilesAndFolders;
    // Empty: types 0 to 2 show "Select a File", "Select Files" or "Select a Folder"; type 3
    // passes it unchanged (the dialog shows its own title).
    std::wstring title;
    std::wstring okText = L"OK";  // the confirm button of type 3
    // File types of type 0: display name to pattern, offered in the map's key order.
    std::map<std::wstring, std::wstring> filters = {{L"All Files (*.*)", L"*.*"}};
    HWND owner = nullptr;
};

class ShellCommonFileDialog {
public:
    // param must outlive the chooser.
    explicit ShellCommonFileDialog(const ShellCommonFileDialogParam& param);
    ~ShellCommonFileDialog();
    ShellCommonFileDialog(const ShellCommonFileDialog&) = delete;
    ShellCommonFileDialog& operator=(const ShellCommonFileDialog&) = delete;

    // Runs the chooser of the record's type, keeping the process's current directory, and
    // answers whether the user confirmed. Types 0 to 2 append the chosen paths to paths;
    // type 3 replaces its contents. Any other type answers false.
    bool show(std::list<std::wstring>& paths);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Orvane
