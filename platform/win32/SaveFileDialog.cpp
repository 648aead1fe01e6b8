#include "platform/win32/SaveFileDialog.h"

#include <algorithm>
#include <mutex>

#include "platform/win32/Files.h"

namespace {

struct ChooserState {
    std::mutex mutex;
    win32::SaveFileChooser chooser;
};

ChooserState& state() {
    static ChooserState chosen;
    return chosen;
}

win32::SaveFileChooser currentChooser() {
    ChooserState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.chooser;
}

bool passesChecks(const std::wstring& path, DWORD flags) {
    if (path.empty()) return false;
    if ((flags & OFN_FILEMUSTEXIST) != 0 && !PathFileExistsW(path.c_str())) return false;
    if ((flags & OFN_PATHMUSTEXIST) != 0) {
        const size_t cut = path.find_last_of(L"\\/");
        if (cut == std::wstring::npos) return false;
        const DWORD attributes = GetFileAttributesW(path.substr(0, cut).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
    }
    return true;
}

}  // namespace

BOOL GetSaveFileNameW(OPENFILENAMEW* request) {
    if (request == nullptr || request->lpstrFile == nullptr || request->nMaxFile == 0) return FALSE;
    const win32::SaveFileChooser chooser = currentChooser();
    std::wstring chosen;
    if (!chooser || !chooser(*request, chosen) || !passesChecks(chosen, request->Flags)) return FALSE;
    const size_t length = std::min<size_t>(chosen.size(), request->nMaxFile - 1);
    chosen.copy(request->lpstrFile, length);
    request->lpstrFile[length] = L'\0';
    return TRUE;
}

namespace win32 {

void setSaveFileChooser(SaveFileChooser chooser) {
    ChooserState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.chooser = std::move(chooser);
}

}  // namespace win32
