#pragma once
// Looking at the windows of a running Orvane Desk from another process, since no screen
// shows them here. The requester sends an inspection code through the published window
// with the window's class or title in p0 and a token of its own (decimal digits) in p1; the
// program writes the window's control tree ("inspect-<token>.txt") or its PNG picture
// ("inspect-<token>.png") into the per-user runtime folder and answers 0, or 1 when no
// window has that class or title, 2 when the token is no plain number or the file cannot
// be written. The requester takes the file away. A click request names a control in p2:
// the program answers 0 and clicks it once the messages queued before it are handled (a
// click that opens a modal window must not hold the answer), or 3 when the window has no
// shown control of that name.
#include <string>

#include "platform/tomrel/TomrelRecords.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Types.h"

namespace Orvane {

// dwData of the inspection requests; far from every NotifyCommand code.
constexpr int kInspectTreeCode = 0x4F520001;
constexpr int kInspectPictureCode = 0x4F520002;
constexpr int kInspectClickCode = 0x4F520003;

inline bool isInspectionCode(int code) {
    return code == kInspectTreeCode || code == kInspectPictureCode || code == kInspectClickCode;
}

// The program's side: publishes the window that answers requests and commands ("hWnd" of
// the setting key) for other processes; a failure is logged.
void publishToOtherProcesses(HWND hwnd, const char* module);
// Answers one request (interface thread).
LRESULT answerInspection(const NotifyCommand& request);
// The same for a window whose WM_COPYDATA carries only inspection requests; 0 for others.
LRESULT answerInspectionCopyData(const COPYDATASTRUCT* data);

// The requester's side: the control tree of the window of that class or title in the
// running program. 0 and the tree; ERROR_FILE_NOT_FOUND (2) when no program runs,
// ERROR_INVALID_WINDOW_HANDLE when no window matches, else a Win32 error.
DWORD requestControlTree(const std::wstring& window, std::wstring& tree);
// The PNG picture of that window, written to pngPath (a host path); the same results.
DWORD requestPicture(const std::wstring& window, const std::string& pngPath);
// Clicks the named control of that window as a user would; the same results, and
// ERROR_NOT_FOUND when the window shows no control of that name.
DWORD requestClick(const std::wstring& window, const std::wstring& control);

}  // namespace Orvane
