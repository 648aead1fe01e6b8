/*
 * Runs the file and folder pickers behind one call. The constructor turns the filter map into a
 * list, and show dispatches on the type to a method that makes a fresh dialog, sets it up, shows
 * it and hands the chosen paths to the caller's list. Nothing of a dialog is kept between calls. A
 * false answer covers a cancelled dialog as well as one that could not be made, set up or shown.
 */
#include "ui/toolkit/ShellCommonFileDialog.h"

#include <vector>

#include "foundation/PathUtil.h"
#include "platform/win32/Drives.h"
#include "ui/toolkit/FileDialogBackend.h"
#include "ui/toolkit/MultiFileDialogEx.h"

namespace Orvane {

class ShellCommonFileDialog::Impl {
public:
    // The record is held by reference, so type, title and owner are read when show runs. The
    // filters are copied here instead, so a filter added to the record later is not offered.
    explicit Impl(const ShellCommonFileDialogParam& param) : param_(param) {
        for (const auto& [name, pattern] : param.filters) fileTypes_.push_back({name, pattern});
    }

    // A file dialog can change the process's current directory, which relative paths elsewhere
    // depend on. It is therefore saved before the dialog and put back after it, on a cancel as
    // well as on a confirm. If it could not be read, nothing is restored.
    bool show(std::list<std::wstring>& paths) {
        std::wstring savedDir = getCurrentDir();
        bool confirmed = run(paths);
        if (!savedDir.empty()) SetCurrentDirectoryW(savedDir.c_str());
        return confirmed;
    }

private:
    bool run(std::list<std::wstring>& paths) {
        switch (param_.type) {
        case ShellCommonFileDialogParam::OneFile:
            return showOneFile(paths);
        case ShellCommonFileDialogParam::SeveralFiles:
            return showSeveralFiles(paths);
        case ShellCommonFileDialogParam::OneFolder:
            return showOneFolder(paths);
        case ShellCommonFileDialogParam::FilesAndFolders:
            return showFilesAndFolders(paths);
        default:
            return false;
        }
    }

    std::wstring titleOr(const wchar_t* fallback) const {
        return param_.title.empty() ? std::wstring(fallback) : param_.title;
    }

    // Adds to the options the dialog already has. Setting extra alone would clear its defaults, so
    // a failed read ends the attempt.
    static bool addOptions(FileOpenDialog& dialog, DWORD extra) {
        DWORD options = 0;
        if (FAILED(dialog.getOptions(options))) return false;
        return SUCCEEDED(dialog.setOptions(options | extra));
    }

    // Confirmed is confirmed, even when the path cannot be read.
    static bool appendOneResult(FileOpenDialog& dialog, std::list<std::wstring>& paths) {
        std::wstring path;
        if (SUCCEEDED(dialog.getResult(path))) paths.push_back(path);
        return true;
    }

    bool showOneFile(std::list<std::wstring>& paths) {
        auto dialog = currentFileDialogBackend().createFileOpenDialog();
        if (!dialog) return false;
        dialog->setTitle(titleOr(L"Select a File"));
        if (!fileTypes_.empty()) {
            if (FAILED(dialog->setFileTypes(fileTypes_))) return false;
            // The index counts from 1, so this preselects the first filter in key order.
            dialog->setFileTypeIndex(1);
        }
        if (FAILED(dialog->show(param_.owner))) return false;
        return appendOneResult(*dialog, paths);
    }

    bool showSeveralFiles(std::list<std::wstring>& paths) {
        auto dialog = currentFileDialogBackend().createFileOpenDialog();
        if (!dialog || !addOptions(*dialog, FOS_ALLOWMULTISELECT)) return false;
        dialog->setTitle(titleOr(L"Select Files"));
        if (FAILED(dialog->show(param_.owner))) return false;
        std::vector<std::optional<std::wstring>> results;
        if (FAILED(dialog->getResults(results))) return false;
        // An item without a path is skipped: three chosen items, one of them empty, add two paths,
        // and the answer is still true.
        for (const auto& result : results) {
            if (result) paths.push_back(*result);
        }
        return true;
    }

    bool showOneFolder(std::list<std::wstring>& paths) {
        auto dialog = currentFileDialogBackend().createFileOpenDialog();
        if (!dialog || !addOptions(*dialog, FOS_PICKFOLDERS)) return false;
        dialog->setTitle(titleOr(L"Select a Folder"));
        if (FAILED(dialog->show(param_.owner))) return false;
        return appendOneResult(*dialog, paths);
    }

    bool showFilesAndFolders(std::list<std::wstring>& paths) {
        CMultiFileDialogEx dialog(param_.okText, param_.title);
        if (!dialog.doModal(param_.owner)) return false;
        // Reached only after a confirm, so a cancel leaves the caller's list as it was.
        paths.assign(dialog.chosenPaths().begin(), dialog.chosenPaths().end());
        return true;
    }

    const ShellCommonFileDialogParam& param_;
    std::vector<FileTypeEntry> fileTypes_;
};

ShellCommonFileDialog::ShellCommonFileDialog(const ShellCommonFileDialogParam& param)
    : impl_(std::make_unique<Impl>(param)) {}

ShellCommonFileDialog::~ShellCommonFileDialog() = default;

bool ShellCommonFileDialog::show(std::list<std::wstring>& paths) { return impl_->show(paths); }

}  // namespace Orvane
