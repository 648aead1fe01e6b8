#pragma once
// Window and thread timers of the Win32 stand-in, over the stand-in's clock (Time.h:
// win32::setClock with a ManualClock makes them virtual; tests move the clock and pump).
//
// A timer belongs to the thread that set it (for a window: its owner thread; SetTimer on
// another thread's window fails with ERROR_ACCESS_DENIED). As on Windows, WM_TIMER is not
// queued: GetMessageW/PeekMessageW make one when the queue holds no posted message and a
// timer is due, then schedule that timer one interval after the current time (missed
// intervals are not caught up). An interval below 10 ms counts as 10 ms. Thread-safe.
#include "platform/win32/Messages.h"
#include "platform/win32/Types.h"

#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// With a window: (re)starts the window's timer id and answers id (non-zero). Without a
// window: a new thread timer; its id is the answer and WM_TIMER comes with hwnd null.
// proc, when given, is called by DispatchMessageW instead of the window procedure.
// 0 with ERROR_INVALID_WINDOW_HANDLE for an unknown window.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
// FALSE when there is no such timer.
BOOL KillTimer(HWND hwnd, UINT_PTR id);

namespace win32 {

// Whether hwnd (null: a thread timer of the calling thread) has a timer id running, and
// the milliseconds until it is due (0 when due now).
bool timerPending(HWND hwnd, UINT_PTR id, uint64_t* dueInMs = nullptr);

}  // namespace win32
