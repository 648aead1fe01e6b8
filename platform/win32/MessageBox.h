#pragma once
// The system message box of the Win32 stand-in. Nothing is shown: each box is recorded
// and answered by the scripted answer (IDOK unless a test set another). Thread-safe.
#include <string>
#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/Types.h"

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_YESNO 0x00000004L
#define MB_ICONERROR 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONWARNING 0x00000030L
#define MB_ICONINFORMATION 0x00000040L
#define MB_TOPMOST 0x00040000L

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace win32 {

struct MessageBoxRecord {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
};
std::vector<MessageBoxRecord> shownMessageBoxes();
void clearMessageBoxes();
void setMessageBoxAnswer(int answer);

}  // namespace win32
