#pragma once
// The desktop program's last-chance handlers. Whatever fatal condition the process meets
// (a fault signal, abort, Ctrl+C, SIGTERM, std::terminate, a failed allocation) writes a
// dump "<tick count>.dmp" into the data folder "Orvane_Desk" of the local application data
// folder and ends the process with exit code 1. Nothing is logged.
//
// Only the desktop program installs them: the run function keeps one instance for the life
// of the process and calls setProcessHandlers, then setThreadHandlers, once, at start-up.
// On this platform signal dispositions, std::terminate and the new handler belong to the
// whole process, so the "thread" handlers also cover threads started later. The handlers
// never allocate; they may run on any thread and lock nothing.
#include <cstddef>

#include "platform/win32/CrashDump.h"

class CCrashHandler {
public:
    CCrashHandler() = default;
    // Does nothing: the handlers stay until the process ends.
    virtual ~CCrashHandler();

    // Prepares the dump folder and the crash path, then: unhandled exceptions (fault
    // signals), the new handler, SIGABRT, SIGINT and SIGTERM.
    void setProcessHandlers();
    // std::terminate, SIGFPE, SIGILL and SIGSEGV.
    void setThreadHandlers();

    // A captured context for handlers the system gives no exception information: exception
    // code 0 at the return address of this call, the registers as they are. The blocks are
    // static (never allocated), so the latest capture wins.
    static void getExceptionPointers(EXCEPTION_POINTERS** pointers);
    // Writes the dump; reports nothing (no dump when the debug-help library is absent).
    static void writeMiniDump(EXCEPTION_POINTERS* pointers);

    // Null pointers: returns EXCEPTION_EXECUTE_HANDLER without a dump. Otherwise dumps and
    // ends the process.
    static LONG onUnhandledException(EXCEPTION_POINTERS* pointers);
    static void onFatalError();
    // Returns 0 only if no context could be captured; otherwise never returns.
    static int onOutOfMemory(size_t size);
    static void onSignal(int signal);
    // Dumps with the exception pointers of the fault being handled; returns when there are
    // none (the stand-in then ends the process, never resuming the faulting code).
    static void onFaultSignal(int signal);
};
