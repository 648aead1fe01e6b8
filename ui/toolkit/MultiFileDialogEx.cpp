/*
 * Pairs the names in the file-name box and in the list view with full paths. doModal hands this
 * object to the backend as the hook; a folder change sets folder_ and drops the old choice, and
 * each selection change rebuilds chosen_ and rewrites the box. Confirming sets the shared state
 * that doModal reads once the dialog has ended. The paths are built from folder_, so the folder
 * notification has to arrive before a selection can be resolved.
 */
#include "ui/toolkit/MultiFileDialogEx.h"

#include <algorithm>

#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Messages.h"
#include "ui/toolkit/FileDialogBackend.h"

namespace Orvane {

namespace {

// Only the constructor sets this back, not doModal, so every run needs a new object.
int g_confirmation = CMultiFileDialogEx::kNotConfirmed;

// The list view reads display names into buffers of this many characters.
constexpr size_t kDisplayNameChars = 260;

// Paths are later joined with one backslash, so none may be left at the end: "C:\" becomes "C:",
// and listing it asks for "C:\*".
std::wstring withoutTrailingBackslash(std::wstring path) {
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

// "a.tar.gz" gives "a.tar", and a name without a dot comes back unchanged.
std::wstring withoutLastExtension(const std::wstring& name) {
    auto dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring quoted(const std::wstring& name) { return L"\"" + name + L"\" "; }

std::wstring desktopFolder() {
    // The shell's desktop folder is not among the folders the stand-in knows; the dialog
    // reports its real folder with the first folder change.
    return std::wstring();
}

}  // namespace

CMultiFileDialogEx::CMultiFileDialogEx(const std::wstring& okText, const std::wstring& title)
    : okText_(okText), title_(title), folder_(desktopFolder()) {
    g_confirmation = kNotConfirmed;
}

int CMultiFileDialogEx::confirmationState() { return g_confirmation; }

bool CMultiFileDialogEx::doModal(HWND owner) {
    OpenFileRequest request;
    request.flags = kFlags;
    request.title = title_;
    request.initialDir = folder_;
    request.owner = owner ? owner : GetActiveWindow();
    currentFileDialogBackend().runExplorerDialog(*this, request);
    return g_confirmation != kNotConfirmed;
}

void CMultiFileDialogEx::OnInitDone(ExplorerDialogView& view) {
    view.setOkButtonText(okText_);
    // A box that already holds text when the dialog opens leaves the button usable.
    view.enableOkButton(!view.fileNameText().empty());
}

void CMultiFileDialogEx::OnFolderChange(ExplorerDialogView& view, const std::wstring& folderPath) {
    folder_ = withoutTrailingBackslash(folderPath);
    chosen_.clear();
    emptyFileNameBox(view);
}

void CMultiFileDialogEx::OnOkButtonUp(ExplorerDialogView& view) {
    // The dialog ends below as if cancelled, so this state is the only sign of a confirmation. The
    // choice stays as the last selection change built it.
    g_confirmation = kConfirmed;
    view.close(IDCANCEL);
}

bool CMultiFileDialogEx::OnFileOk(ExplorerDialogView& view) {
    std::wstring path = view.filePath();
    if (path.size() > kDisplayNameChars) path.resize(kDisplayNameChars);
    // A path of at most one character leaves the choice and the state as they were, yet the dialog
    // may still close.
    if (path.size() > 1) {
        chosen_.assign(1, path);
        g_confirmation = kConfirmed;
    }
    return true;
}

// An emptied box can confirm nothing, so the OK button goes off with it.
void CMultiFileDialogEx::emptyFileNameBox(ExplorerDialogView& view) {
    view.setFileNameText(std::wstring());
    view.enableOkButton(false);
}

std::vector<std::wstring> CMultiFileDialogEx::parseFileNameBox(const std::wstring& text) {
    std::vector<std::wstring> names;
    if (text.find(L'"') == std::wstring::npos) {
        if (!text.empty()) names.push_back(text);
        return names;
    }
    size_t open = text.find(L'"');
    while (open != std::wstring::npos) {
        size_t close = text.find(L'"', open + 1);
        if (close == std::wstring::npos) break;
        std::wstring inner = text.substr(open + 1, close - open - 1);
        if (!inner.empty() && inner != L" ") names.push_back(inner);
        // The closing quote serves as the next opening one, so the gap between two names is read
        // as well. For "a" "b" the texts are a, a single space and b, which is why a lone space is
        // dropped above. A quote without a partner ends the search.
        open = close;
    }
    return names;
}

void CMultiFileDialogEx::matchBoxNames(const std::wstring& boxText, std::vector<std::wstring>& names,
                                       std::wstring& newText) {
    // Each match is erased from names, so one selected item can back only one box name, and what
    // remains is left for matchFolderItems. Box names that match no selected item are dropped from
    // the new text.
    for (const std::wstring& boxName : parseFileNameBox(boxText)) {
        auto match = std::find(names.begin(), names.end(), boxName);
        if (match == names.end()) {
            // The view hides known extensions: the last selected name equal to the stem.
            std::wstring stem = withoutLastExtension(boxName);
            auto last = std::find(names.rbegin(), names.rend(), stem);
            // base() of a reverse iterator points one element further on, hence the step first.
            // With names a, b, a and the stem a, match lands on the third element.
            if (last != names.rend()) match = std::next(last).base();
        }
        if (match == names.end()) continue;
        newText += quoted(boxName);
        chosen_.push_back(folder_ + L"\\" + boxName);
        names.erase(match);
    }
}

bool CMultiFileDialogEx::listCurrentFolder(ExplorerDialogView& view, std::vector<FolderItem>& items) const {
    // Without a file-system path there is nothing to list, and the caller then gives up the whole
    // selection.
    if (folder_.empty()) return false;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder_ + L"\\*").c_str(), &data);
    // A pattern that finds no file means an empty folder, which counts as listed; other errors do
    // not.
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        items.push_back({view.displayNameOf(name, isFolder), folder_ + L"\\" + name});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return true;
}

bool CMultiFileDialogEx::matchFolderItems(ExplorerDialogView& view, std::vector<std::wstring>& names,
                                          std::wstring& newText) {
    // Drives are no files: a selection in the computer folder can never be confirmed.
    if (view.isDrivesFolder()) return false;
    // The box has already accounted for the whole selection, so the folder need not be read.
    if (names.empty()) return true;
    std::vector<FolderItem> items;
    if (!listCurrentFolder(view, items)) return false;
    // Handles selected items the box did not name. The box gets the displayed name while the path
    // keeps the real one. Erasing each match lets two selected entries shown as "a" pair with
    // a.txt and a.doc in turn.
    for (const FolderItem& item : items) {
        auto match = std::find(names.begin(), names.end(), item.displayName);
        if (match == names.end()) continue;
        newText += quoted(item.displayName);
        chosen_.push_back(item.path);
        names.erase(match);
    }
    return true;
}

void CMultiFileDialogEx::OnSelChange(ExplorerDialogView& view) {
    chosen_.clear();
    std::wstring boxText = view.fileNameText();
    std::vector<std::wstring> names = view.selectedDisplayNames();
    for (auto& name : names) {
        if (name.size() > kDisplayNameChars) name.resize(kDisplayNameChars);
    }
    if (names.empty()) {
        emptyFileNameBox(view);
        return;
    }
    std::wstring newText;
    // The box goes first because its names can carry the extension that the view hides. If a and b
    // are selected and the box holds "a.txt", this call takes a and the next one finds b in the
    // folder.
    matchBoxNames(boxText, names, newText);
    if (!matchFolderItems(view, names, newText)) {
        // matchBoxNames may already have added paths, so a refused selection has to be cleared
        // again.
        chosen_.clear();
        emptyFileNameBox(view);
        return;
    }
    view.setFileNameText(newText);
    view.enableOkButton(!newText.empty());
    if (newText.empty()) chosen_.clear();
}

}  // namespace Orvane
