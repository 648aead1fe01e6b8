#pragma once
// The save-file dialog of the Win32 stand-in. There is no screen: the process sets a
// chooser (a test scripts one) that plays the user and names the file; without one every
// dialog counts as cancelled. The dialog's own checks hold for the chosen name: with
// OFN_PATHMUSTEXIST its folder must exist and with OFN_FILEMUSTEXIST the file itself, else
// the dialog does not end with that name (FALSE, as after a cancel). Thread-safe.
#include <functional>
#include <string>

#include "platform/win32/Types.h"

#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

struct OPENFILENAMEW {
    DWORD lStructSize = sizeof(OPENFILENAMEW);
    HWND hwndOwner = nullptr;
    // Pairs of display name and pattern, each ending in a NUL, the list in a second NUL.
    LPCWSTR lpstrFilter = nullptr;
    // In: the proposed name; out: the chosen path, cut to nMaxFile - 1 characters.
    LPWSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    LPCWSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
};

BOOL GetSaveFileNameW(OPENFILENAMEW* request);

namespace win32 {

// Given the request (its proposed name in lpstrFile), answers false for a cancel or true
// with the chosen path.
using SaveFileChooser = std::function<bool(const OPENFILENAMEW& request, std::wstring& chosen)>;
void setSaveFileChooser(SaveFileChooser chooser);

}  // namespace win32
