#pragma once
// The clipboard and the movable global memory it takes, in the Win32 stand-in. One
// process-wide clipboard: one window (or thread, with a null window) has it open at a
// time. Text is kept as CF_UNICODETEXT; the host desktop's clipboard is not touched.
// Tests can make OpenClipboard fail. Thread-safe.
#include <string>

#include "platform/win32/Types.h"

typedef HANDLE HGLOBAL;

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

#define CF_TEXT 1
#define CF_UNICODETEXT 13

// Global memory: a block of bytes behind a handle. GlobalLock answers its address (null
// for an unknown handle); GlobalFree answers null on success, the handle on failure.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
SIZE_T GlobalSize(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);

// FALSE with ERROR_ACCESS_DENIED while another owner has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Only while this owner has it open.
BOOL EmptyClipboard();
// Takes ownership of memory (the caller must not free it); null on failure.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// The clipboard's own block (do not free it); null when the format is not there.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

namespace win32 {

// The CF_UNICODETEXT text on the clipboard (up to its terminating zero), empty when none.
std::wstring clipboardText();
// While set, OpenClipboard fails with ERROR_ACCESS_DENIED, as when another program has
// the clipboard open.
void setClipboardBusy(bool busy);

}  // namespace win32
