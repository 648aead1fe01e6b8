#pragma once
// Windows that other processes of the same user can reach. A process publishes a window
// and gets a handle for other processes (what the program keeps in the registry value
// "hWnd"). That handle is reached through a Unix socket of the owning process in the
// per-user runtime folder and carries three requests only:
//   - show: the window is restored or shown and brought to the foreground;
//   - quit: WM_QUIT with an exit code is posted to the window's thread;
//   - copy data: WM_COPYDATA, sent to the window on its thread, whose answer is returned.
// The owner serves one request at a time and accepts a peer only when it runs as the same
// user. A published window is unpublished when it is destroyed. Thread-safe.
//
// Wire format (native byte order, both ends on one machine): a request is the magic
// 0x5756524F ("ORVW"), the kind (uint32: 1 show, 2 quit, 3 copy data), a 64-bit value (the
// exit code, or dwData), the byte count (uint32, at most kMaxCopyDataBytes) and the bytes;
// the answer is a status (uint32, 0 = delivered) and the 64-bit result.
#include <cstdint>
#include <string>

#include "platform/win32/Messages.h"
#include "platform/win32/RuntimeFolder.h"
#include "platform/win32/Types.h"

namespace win32 {

constexpr uint32_t kMaxCopyDataBytes = 1u << 20;

// Publishes hwnd (a window of this process) and answers its handle for other processes;
// publishing it again answers the same handle. 0 on failure: ERROR_INVALID_WINDOW_HANDLE
// for no window, else the socket's error.
DWORD publishWindow(HWND hwnd);
// Stops serving hwnd; nothing when it is not published.
void unpublishWindow(HWND hwnd);

// Requests to a published handle, answered by its owner (which may be this process).
// FALSE with ERROR_INVALID_WINDOW_HANDLE when nobody serves the handle (or the window is
// gone), ERROR_INVALID_PARAMETER for more than kMaxCopyDataBytes.
BOOL showPublishedWindow(DWORD handle);
BOOL quitPublishedWindow(DWORD handle, int exitCode);
BOOL copyDataToPublishedWindow(DWORD handle, const COPYDATASTRUCT& data, LRESULT* result);
// Whether some process serves the handle now.
bool isPublishedWindowAlive(DWORD handle);

}  // namespace win32
