#pragma once
// Crash handling of the Win32 stand-in: exception records, the last-chance handlers over
// POSIX signals, ending the process, and the dump writer of the debug-help library.
//
// Everything the crash path needs is made ready by prepareCrashDumps: the dump folder is
// translated once, the alternate signal stack of the calling thread is reserved and the
// unwinder is loaded. From then on the handlers, writeMiniDump and TerminateProcess never
// allocate, lock or load a library, so they are safe inside a signal handler.
//
// A dump is a text file "<GetTickCount()>.dmp" in the prepared folder: the kind of fault
// (signal and exception code), the faulting address, the thread, the captured registers and
// a stack trace. The debug-help library may be absent (setDumpWriterPresent(false)); then no
// dump is written.
#include <string>

#include "platform/win32/Types.h"

#define EXCEPTION_MAXIMUM_PARAMETERS 15
#define EXCEPTION_EXECUTE_HANDLER 1
#define EXCEPTION_CONTINUE_SEARCH 0

// Exception codes the signals translate to.
#define EXCEPTION_ACCESS_VIOLATION 0xC0000005u
#define EXCEPTION_IN_PAGE_ERROR 0xC0000006u
#define EXCEPTION_ILLEGAL_INSTRUCTION 0xC000001Du
#define EXCEPTION_FLT_INVALID_OPERATION 0xC0000090u
#define EXCEPTION_INT_DIVIDE_BY_ZERO 0xC0000094u
#define EXCEPTION_STACK_OVERFLOW 0xC00000FDu

#define CONTEXT_CONTROL 0x00010001u
#define CONTEXT_INTEGER 0x00010002u
#define CONTEXT_SEGMENTS 0x00010004u

struct EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    EXCEPTION_RECORD* ExceptionRecord;
    PVOID ExceptionAddress;
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
};
typedef EXCEPTION_RECORD* PEXCEPTION_RECORD;

// The registers of the host processor under their x64 names (zero where the host has none).
struct CONTEXT {
    DWORD ContextFlags;
    DWORD EFlags;
    WORD SegCs, SegDs, SegEs, SegFs, SegGs, SegSs;
    DWORD64 Rax, Rcx, Rdx, Rbx, Rsp, Rbp, Rsi, Rdi;
    DWORD64 R8, R9, R10, R11, R12, R13, R14, R15;
    DWORD64 Rip;
};
typedef CONTEXT* PCONTEXT;

struct EXCEPTION_POINTERS {
    PEXCEPTION_RECORD ExceptionRecord;
    PCONTEXT ContextRecord;
};
typedef EXCEPTION_POINTERS* PEXCEPTION_POINTERS;

typedef LONG (*LPTOP_LEVEL_EXCEPTION_FILTER)(EXCEPTION_POINTERS* exceptionInfo);

// Fault signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL) that no run-time signal handler takes
// reach the filter with their exception pointers; after the filter the process ends with
// exit code 1. Returns the previous filter.
LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

// The registers of the caller as they are now (the general, segment and flag registers).
void RtlCaptureContext(PCONTEXT context);

// The pseudo handle of the current process.
HANDLE GetCurrentProcess();
// Only the current process can be ended: at once, without running exit handlers, with the
// given exit code. Other handles fail with ERROR_INVALID_HANDLE.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

namespace win32 {

// The run time's signal(): handler receives the signal number; SIG_DFL and SIG_IGN work as
// in C. Returns the previous handler or SIG_ERR for a signal that cannot be caught. Handled
// signals run on the prepared alternate stack where the thread has one. When the handler of
// a fault signal returns, the process ends with exit code 1 instead of faulting again.
using SignalHandler = void (*)(int);
SignalHandler setSignalHandler(int signal, SignalHandler handler);

// The exception pointers of the fault signal the calling code is handling (the run time's
// _pxcptinfoptrs), else null.
EXCEPTION_POINTERS* faultExceptionPointers();

// Makes the crash path ready; call it once at start-up on the thread that installs the
// handlers. dumpFolder is a Windows path; false when it lies on no drive (handlers still
// work, dumps then fail).
bool prepareCrashDumps(const std::wstring& dumpFolder);

// Whether the debug-help library is there; true unless a test says otherwise.
void setDumpWriterPresent(bool present);
bool isDumpWriterPresent();

// MiniDumpWriteDump of the stand-in: writes the dump of the given pointers (null: no
// exception information). False when the library is absent, nothing is prepared, the file
// cannot be created or writing fails (a partial file then stays). Only one thread writes:
// another thread calling meanwhile waits until the process ends, and the writing thread
// calling again (a fault inside the writer) gets false at once.
bool writeMiniDump(const EXCEPTION_POINTERS* pointers, DWORD threadId);

}  // namespace win32
