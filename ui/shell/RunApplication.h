#pragma once
// What the single instance runs once WinMain holds the instance mark: crash handlers,
// current directory, data folder, log, the main window (published for other processes as
// the registry value "hWnd"), the message loop until WM_QUIT, and the shut-down.
#include <string>

#include "platform/win32/Types.h"

namespace Orvane {

// The data folder "Orvane_Desk" of the local application data folder, made with its
// parents when missing. 0 and the folder, else the error code of the failed creation.
int prepareDataFolder(std::wstring& folder);

class MainFrame;

// Creates the main window (its start-up runs inside) and hides it again when the start-up
// did not complete or shown is false: a window whose start-up quit is never left showing.
// Null when the window could not be made.
HWND createMainWindow(MainFrame& frame, bool shown);

// 0 after a normal run, including one whose start-up quit; the data folder's error code
// when it cannot be made (nothing is logged or shown then).
int RunApplication(HINSTANCE instance, bool shown, const std::wstring& first, const std::wstring& second);

}  // namespace Orvane
