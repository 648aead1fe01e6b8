#include "platform/win32/CommonDialogs.h"

#include <mutex>
#include <string>


namespace {

std::mutex& chooserMutex() {
    static std::mutex mutex;
    return mutex;
}

win32::SaveFileChooser& chooser() {
    static win32::SaveFileChooser current;
    return current;
}

}  // namespace

BOOL GetSaveFileNameW(OPENFILENAMEW* request) {
    if (request == nullptr || request->lpstrFile == nullptr || request->nMaxFile == 0) return FALSE;
    win32::SaveFileChooser choose;
    {
        std::lock_guard<std::mutex> lock(chooserMutex());
        choose = chooser();
    }
    std::wstring path;
    if (!choose || !choose(*request, path)) return FALSE;
    if (path.size() + 1 > request->nMaxFile) return FALSE;
    path.copy(request->lpstrFile, path.size());
    request->lpstrFile[path.size()] = L'\0';
    return TRUE;
}

namespace win32 {

void setSaveFileChooser(SaveFileChooser next) {
    std::lock_guard<std::mutex> lock(chooserMutex());
    chooser() = std::move(next);
}

}  // namespace win32
