#pragma once
// Events of the Win32 stand-in. A named event is also visible to other processes of the
// same user: it exists while some process holds a handle to it, which is a shared lock on
// a file named after it in the runtime folder (RuntimeFolder.h), so a process that ends,
// however it ends, lets go of it. Signalling (SetEvent, ResetEvent, WaitForSingleObject)
// works between the handles of one process. Handles close with CloseHandle. Thread-safe.
#include "platform/win32/Files.h"
#include "platform/win32/Types.h"

#define EVENT_ALL_ACCESS 0x1F0003
#define EVENT_MODIFY_STATE 0x0002
#define SYNCHRONIZE 0x00100000L

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

// A new or existing event; for an existing named one the last error is
// ERROR_ALREADY_EXISTS (its manual-reset and initial state are then left as they are).
// Null on failure (ERROR_PATH_NOT_FOUND without a runtime folder).
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name);
// The named event if some process holds it, else null with ERROR_FILE_NOT_FOUND.
HANDLE OpenEventW(DWORD access, BOOL inheritHandle, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Waits in real time (INFINITE: without end); an auto-reset event is reset by the wait it
// ends. WAIT_FAILED with ERROR_INVALID_HANDLE for a handle that is no event.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
