#pragma once
// The calling thread's last-error code, as Win32 keeps it.
#include "platform/win32/Types.h"

DWORD GetLastError();
void SetLastError(DWORD code);

namespace win32 {
// Maps an errno value to the nearest Win32 error code.
DWORD errorFromErrno(int err);
// Sets the last error from errno and returns FALSE, for the common failure path.
BOOL failWithErrno();
// Sets the last error to code and returns FALSE.
BOOL failWith(DWORD code);
}  // namespace win32
