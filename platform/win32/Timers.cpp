#include "platform/win32/Timers.h"

#include <algorithm>

#include "platform/win32/LastError.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowSystem.h"

namespace win32::detail {

// Picks the timer overdue the longest, so a short interval cannot starve the others; on a tie the
// first in the list wins. A null filter accepts every timer.
Timer* dueTimerLocked(ThreadQueue& queue, HWND filter, uint64_t now) {
    Timer* earliest = nullptr;
    for (Timer& timer : queue.timers) {
        if (filter && timer.hwnd != filter) continue;
        if (timer.dueMs > now) continue;
        if (!earliest || timer.dueMs < earliest->dueMs) earliest = &timer;
    }
    return earliest;
}

// Returns -1 when there are no timers, and 0 when one is already due.
int64_t nextTimerInLocked(const ThreadQueue& queue, uint64_t now) {
    int64_t next = -1;
    for (const Timer& timer : queue.timers) {
        int64_t in = timer.dueMs > now ? static_cast<int64_t>(timer.dueMs - now) : 0;
        if (next < 0 || in < next) next = in;
    }
    return next;
}

}  // namespace win32::detail

using namespace win32::detail;

namespace {

UINT_PTR nextThreadTimerId() {
    // A plain static is enough because SetTimer calls this with stateMutex held. The first id
    // handed out is 0x7FF1.
    static UINT_PTR next = 0x7FF0;
    return ++next;
}

Timer* findTimerLocked(ThreadQueue& queue, HWND hwnd, UINT_PTR id) {
    for (Timer& timer : queue.timers) {
        if (timer.hwnd == hwnd && timer.id == id) return &timer;
    }
    return nullptr;
}

// The queue that holds hwnd's timers (the owner's), or the caller's for thread timers.
ThreadQueue* timerQueueLocked(HWND hwnd) {
    if (!hwnd) return &currentQueueLocked();
    auto record = findWindowLocked(hwnd);
    return record ? queueOfThreadLocked(record->thread) : nullptr;
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    std::lock_guard<std::mutex> lock(stateMutex());
    if (hwnd) {
        auto record = findWindowLocked(hwnd);
        if (!record) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (record->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    // For a window, the check above makes the caller its owner, so this is also the queue
    // timerQueueLocked will find.
    ThreadQueue& queue = currentQueueLocked();
    elapseMs = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    Timer* timer = findTimerLocked(queue, hwnd, id);
    if (!timer) {
        // Reached only when no entry matches: a null window with the id of a running thread timer
        // restarts that timer and keeps its id.
        if (!hwnd) id = nextThreadTimerId();
        queue.timers.push_back(Timer{hwnd, id, 0, 0, nullptr});
        timer = &queue.timers.back();
    }
    timer->elapseMs = elapseMs;
    timer->dueMs = nowMs() + elapseMs;
    timer->proc = proc;
    queue.wake.notify_all();
    return id ? id : 1;
}

// Unlike SetTimer, this may stop a window's timer from another thread, as the lookup goes to the
// owner's queue.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    std::lock_guard<std::mutex> lock(stateMutex());
    ThreadQueue* queue = timerQueueLocked(hwnd);
    if (!queue) return win32::failWith(ERROR_INVALID_WINDOW_HANDLE);
    auto& timers = queue->timers;
    auto found = std::find_if(timers.begin(), timers.end(),
                              [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (found == timers.end()) return win32::failWith(ERROR_INVALID_PARAMETER);
    timers.erase(found);
    return TRUE;
}

namespace win32 {

bool timerPending(HWND hwnd, UINT_PTR id, uint64_t* dueInMs) {
    std::lock_guard<std::mutex> lock(stateMutex());
    ThreadQueue* queue = timerQueueLocked(hwnd);
    if (!queue) return false;
    Timer* timer = findTimerLocked(*queue, hwnd, id);
    if (!timer) return false;
    if (dueInMs) {
        uint64_t now = nowMs();
        *dueInMs = timer->dueMs > now ? timer->dueMs - now : 0;
    }
    return true;
}

}  // namespace win32
