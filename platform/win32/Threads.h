#pragma once
// Thread and process ids of the Win32 stand-in. Thread ids are small numbers handed out in
// the order threads first ask, never 0 and never reused in the process. Thread-safe.
#include "platform/win32/Types.h"

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
