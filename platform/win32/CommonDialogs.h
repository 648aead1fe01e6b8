#pragma once
// The save-file dialog of the Win32 stand-in. There is no desktop to show it on: the
// process (a test, or a front end) sets a chooser that plays the user; without one every
// dialog counts as cancelled. Thread-safe: the chooser is called on the caller's thread.
#include <functional>
#include <string>

#include "platform/win32/Types.h"

#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_EXPLORER 0x00080000u

struct OPENFILENAMEW {
    DWORD lStructSize = sizeof(OPENFILENAMEW);
    HWND hwndOwner = nullptr;
    // Pairs of NUL-ended display name and pattern, ended by an empty name.
    LPCWSTR lpstrFilter = nullptr;
    // In: the preset name; out: the chosen full path, NUL-ended, within nMaxFile characters.
    LPWSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    DWORD Flags = 0;
};

// FALSE when the user cancelled, no chooser is set or the chosen path does not fit.
BOOL GetSaveFileNameW(OPENFILENAMEW* request);

namespace win32 {

// Plays the user of a save dialog: true and the chosen path, or false for cancel. The
// request is read-only (lpstrFile holds the preset name).
using SaveFileChooser = std::function<bool(const OPENFILENAMEW& request, std::wstring& path)>;
void setSaveFileChooser(SaveFileChooser chooser);  // an empty one cancels every dialog

}  // namespace win32
