/*
 * Numbers threads from an atomic counter at their first request; process ids come from getpid.
 */
#include "platform/win32/Threads.h"

#include <unistd.h>

#include <atomic>

DWORD GetCurrentThreadId() {
    static std::atomic<DWORD> next{1};
    thread_local DWORD id = next.fetch_add(1);
    return id;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
