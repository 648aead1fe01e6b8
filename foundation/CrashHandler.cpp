#include "foundation/CrashHandler.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "foundation/PathUtil.h"
#include "platform/win32/Threads.h"

namespace {

// The captured context: reserved up front, as nothing may be allocated while crashing.
EXCEPTION_RECORD g_capturedRecord;
CONTEXT g_capturedContext;
EXCEPTION_POINTERS g_capturedPointers;

[[noreturn]] void endProcess() {
    TerminateProcess(GetCurrentProcess(), 1);
    std::_Exit(1);  // not reached: the current process always ends above
}

void dumpCapturedAndEnd() {
    EXCEPTION_POINTERS* pointers = nullptr;
    CCrashHandler::getExceptionPointers(&pointers);
    CCrashHandler::writeMiniDump(pointers);
    endProcess();
}

// std::new_handler takes no size; a handler that returns would only make new retry.
void onNewFailure() {
    if (CCrashHandler::onOutOfMemory(0) == 0) throw std::bad_alloc();
}

}  // namespace

CCrashHandler::~CCrashHandler() = default;

void CCrashHandler::setProcessHandlers() {
    std::wstring folder = getDataFolderPath();
    win32::prepareCrashDumps(folder);
    SetUnhandledExceptionFilter(&CCrashHandler::onUnhandledException);
    // A pure virtual call ends in std::terminate here, and the bounds-checked functions
    // report bad arguments by their result, so neither needs its own handler.
    std::set_new_handler(&onNewFailure);
    for (int signal : {SIGABRT, SIGINT, SIGTERM}) win32::setSignalHandler(signal, &CCrashHandler::onSignal);
}

void CCrashHandler::setThreadHandlers() {
    // std::unexpected no longer exists: a throw through noexcept reaches std::terminate.
    std::set_terminate(&CCrashHandler::onFatalError);
    win32::setSignalHandler(SIGFPE, &CCrashHandler::onFaultSignal);
    win32::setSignalHandler(SIGILL, &CCrashHandler::onSignal);
    win32::setSignalHandler(SIGSEGV, &CCrashHandler::onFaultSignal);
}

__attribute__((noinline)) void CCrashHandler::getExceptionPointers(EXCEPTION_POINTERS** pointers) {
    void* returnAddress = __builtin_return_address(0);
    void** frame = static_cast<void**>(__builtin_frame_address(0));
    RtlCaptureContext(&g_capturedContext);
    g_capturedContext.ContextFlags = CONTEXT_CONTROL;
    g_capturedContext.Rip = reinterpret_cast<DWORD64>(returnAddress);
    g_capturedContext.Rsp = reinterpret_cast<DWORD64>(frame + 1);  // where the return address lies
    g_capturedContext.Rbp = reinterpret_cast<DWORD64>(frame[0]);    // the caller's frame
    std::memset(&g_capturedRecord, 0, sizeof g_capturedRecord);
    g_capturedRecord.ExceptionAddress = returnAddress;
    g_capturedPointers.ExceptionRecord = &g_capturedRecord;
    g_capturedPointers.ContextRecord = &g_capturedContext;
    *pointers = &g_capturedPointers;
}

void CCrashHandler::writeMiniDump(EXCEPTION_POINTERS* pointers) {
    win32::writeMiniDump(pointers, GetCurrentThreadId());
}

LONG CCrashHandler::onUnhandledException(EXCEPTION_POINTERS* pointers) {
    if (!pointers) return EXCEPTION_EXECUTE_HANDLER;
    writeMiniDump(pointers);
    endProcess();
}

void CCrashHandler::onFatalError() { dumpCapturedAndEnd(); }

int CCrashHandler::onOutOfMemory(size_t) {
    EXCEPTION_POINTERS* pointers = nullptr;
    getExceptionPointers(&pointers);
    if (!pointers) return 0;
    writeMiniDump(pointers);
    endProcess();
}

void CCrashHandler::onSignal(int) { dumpCapturedAndEnd(); }

void CCrashHandler::onFaultSignal(int) {
    EXCEPTION_POINTERS* pointers = win32::faultExceptionPointers();
    if (!pointers) return;
    writeMiniDump(pointers);
    endProcess();
}
