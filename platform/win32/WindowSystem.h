#pragma once
// Internal to the Win32 stand-in: the state behind windows, message queues and timers.
// One process-wide mutex guards all of it; window procedures and observers are always
// called with it released.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"

namespace win32::detail {

struct WindowClass {
    std::wstring name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    ATOM atom = 0;
    int windows = 0;
};

struct WindowRecord {
    HWND hwnd = nullptr;
    DWORD thread = 0;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC proc = nullptr;
    std::wstring text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // WS_CHILD windows only
    HWND owner = nullptr;   // top-level windows only
    RECT rect{0, 0, 0, 0};  // screen for top-level, parent-client for children
    RECT normalRect{0, 0, 0, 0};
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    LONG_PTR idSlot = 0;
    double z = 0;
    bool destroying = false;
    LayeredState layered;
};

// A call handed to a window's owner thread; the sender waits until done.
struct SentCall {
    HWND hwnd = nullptr;
    std::function<LRESULT()> run;
    LRESULT result = 0;
    bool done = false;
    bool waited = true;  // false for SendNotifyMessageW
    struct ThreadQueue* sender = nullptr;
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapseMs = 0;
    uint64_t dueMs = 0;
    TIMERPROC proc = nullptr;
};

struct ThreadQueue {
    DWORD thread = 0;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentCall>> sent;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    int handlingSent = 0;
    LONG lastTime = 0;
    DWORD lastPos = 0;
    std::condition_variable wake;
};

// The lock and the tables it guards.
std::mutex& stateMutex();
std::map<UINT_PTR, std::shared_ptr<WindowRecord>>& windowTable();

// Under the lock: the live record of hwnd, or null.
std::shared_ptr<WindowRecord> findWindowLocked(HWND hwnd);
// Under the lock: the calling thread's queue, made on first use.
ThreadQueue& currentQueueLocked();
// Under the lock: the queue of a thread, or null when it has none.
ThreadQueue* queueOfThreadLocked(DWORD thread);

// Without the lock: runs fn on hwnd's owner thread (directly when that is the caller) and
// answers its result; 0 with ERROR_INVALID_WINDOW_HANDLE for an unknown window.
LRESULT runOnOwner(HWND hwnd, std::function<LRESULT()> fn);
// Without the lock: calls the window's procedure on the calling thread.
LRESULT callWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Under the lock: forgets everything queued for a window that is going away (posted
// messages, timers, waiting sent calls, which then answer 0).
void dropWindowMessagesLocked(HWND hwnd);
// Under the lock: the first due timer of the queue that fits the filter, or null.
Timer* dueTimerLocked(ThreadQueue& queue, HWND filter, uint64_t nowMs);
// Under the lock: milliseconds until the next timer of the queue, or -1 without timers.
int64_t nextTimerInLocked(const ThreadQueue& queue, uint64_t nowMs);
uint64_t nowMs();

}  // namespace win32::detail
