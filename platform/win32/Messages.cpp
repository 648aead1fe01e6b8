#include "platform/win32/Messages.h"

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <memory>
#include <vector>

#include "platform/win32/Display.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"
#include "platform/win32/WindowSystem.h"

namespace win32::detail {

namespace {

// Never destroyed: threads may still end (and clean up) while statics are torn down.
std::map<DWORD, std::unique_ptr<ThreadQueue>>& queueTable() {
    static auto* table = new std::map<DWORD, std::unique_ptr<ThreadQueue>>();
    return *table;
}

void completeCallLocked(SentCall& call, LRESULT result) {
    call.result = result;
    call.done = true;
    if (call.sender) call.sender->wake.notify_all();
}

// A window whose thread ended goes with it; nothing can run its procedure any more.
void forgetThreadLocked(DWORD thread) {
    auto& queues = queueTable();
    auto found = queues.find(thread);
    if (found == queues.end()) return;
    for (auto& call : found->second->sent) completeCallLocked(*call, 0);
    auto& windows = windowTable();
    std::vector<HWND> owned;
    for (auto& [id, record] : windows) {
        if (record->thread == thread) owned.push_back(record->hwnd);
    }
    for (HWND hwnd : owned) {
        dropWindowMessagesLocked(hwnd);
        auto record = windows.find(reinterpret_cast<UINT_PTR>(hwnd));
        if (record != windows.end()) {
            if (record->second->windowClass) record->second->windowClass->windows--;
            windows.erase(record);
        }
    }
    queues.erase(found);
}

struct QueueOwner {
    DWORD thread = 0;
    ~QueueOwner() {
        if (thread == 0) return;
        std::lock_guard<std::mutex> lock(stateMutex());
        forgetThreadLocked(thread);
    }
};

thread_local QueueOwner t_queueOwner;

}  // namespace

std::mutex& stateMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

ThreadQueue& currentQueueLocked() {
    DWORD thread = GetCurrentThreadId();
    auto& queues = queueTable();
    auto found = queues.find(thread);
    if (found != queues.end()) return *found->second;
    auto queue = std::make_unique<ThreadQueue>();
    queue->thread = thread;
    ThreadQueue& result = *queue;
    queues.emplace(thread, std::move(queue));
    t_queueOwner.thread = thread;
    return result;
}

ThreadQueue* queueOfThreadLocked(DWORD thread) {
    auto& queues = queueTable();
    auto found = queues.find(thread);
    return found == queues.end() ? nullptr : found->second.get();
}

uint64_t nowMs() { return currentClock().tickCountMs(); }

namespace {

void handleSentCallsLocked(std::unique_lock<std::mutex>& lock, ThreadQueue& queue) {
    while (!queue.sent.empty()) {
        std::shared_ptr<SentCall> call = queue.sent.front();
        queue.sent.pop_front();
        queue.handlingSent++;
        lock.unlock();
        LRESULT result = call->run();
        lock.lock();
        queue.handlingSent--;
        completeCallLocked(*call, result);
    }
}

bool isSelfOrDescendantLocked(HWND hwnd, HWND ancestor) {
    for (int depth = 0; hwnd && depth < 256; ++depth) {
        if (hwnd == ancestor) return true;
        auto record = findWindowLocked(hwnd);
        hwnd = record ? record->parent : nullptr;
    }
    return false;
}

// hwnd (HWND)-1 takes thread messages only, as on Windows.
bool matchesWindowLocked(HWND msgWindow, HWND filter) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return msgWindow == nullptr;
    return isSelfOrDescendantLocked(msgWindow, filter);
}

bool matchesRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

DWORD cursorPos() {
    POINT pt{0, 0};
    GetCursorPos(&pt);
    return static_cast<DWORD>(MAKELONG(pt.x, pt.y));
}

enum class Take { Message, Quit, Nothing };

Take takeLocked(ThreadQueue& queue, MSG* msg, HWND filter, UINT filterMin, UINT filterMax,
                bool remove) {
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!matchesWindowLocked(it->hwnd, filter) || !matchesRange(it->message, filterMin, filterMax)) continue;
        *msg = *it;
        if (remove) {
            queue.posted.erase(it);
            queue.lastTime = static_cast<LONG>(msg->time);
            queue.lastPos = static_cast<DWORD>(MAKELONG(msg->pt.x, msg->pt.y));
        }
        return msg->message == WM_QUIT ? Take::Quit : Take::Message;
    }
    if (queue.quit) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {0, 0}};
        if (remove) queue.quit = false;
        return Take::Quit;
    }
    if (!matchesRange(WM_TIMER, filterMin, filterMax)) return Take::Nothing;
    uint64_t now = nowMs();
    Timer* timer = dueTimerLocked(queue, filter, now);
    if (!timer) return Take::Nothing;
    *msg = MSG{timer->hwnd, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->proc),
               static_cast<DWORD>(now), {0, 0}};
    if (remove) {
        timer->dueMs = now + timer->elapseMs;
        queue.lastTime = static_cast<LONG>(msg->time);
    }
    return Take::Message;
}

// While a timer is pending the wait is cut short now and then, so that a manual clock
// moved by another thread is noticed even without wakeMessageThreads.
constexpr int64_t kTimerPollMs = 50;

void waitLocked(std::unique_lock<std::mutex>& lock, ThreadQueue& queue) {
    int64_t next = nextTimerInLocked(queue, nowMs());
    if (next < 0) {
        queue.wake.wait(lock);
    } else {
        int64_t ms = std::clamp<int64_t>(next, 1, kTimerPollMs);
        queue.wake.wait_for(lock, std::chrono::milliseconds(ms));
    }
}

// The common body of GetMessageW, PeekMessageW and WaitMessage.
Take fetch(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove, bool wait,
           bool* badWindow) {
    std::unique_lock<std::mutex> lock(stateMutex());
    ThreadQueue& queue = currentQueueLocked();
    bool threadOnly = filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
    if (filter && !threadOnly && !findWindowLocked(filter)) {
        *badWindow = true;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return Take::Nothing;
    }
    for (;;) {
        handleSentCallsLocked(lock, queue);
        Take taken = takeLocked(queue, msg, filter, filterMin, filterMax, remove);
        if (taken != Take::Nothing || !wait) return taken;
        waitLocked(lock, queue);
    }
}

bool postLocked(ThreadQueue& queue, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD pos) {
    MSG posted{hwnd, msg, wParam, lParam, GetTickCount(), {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)}};
    queue.posted.push_back(posted);
    queue.wake.notify_all();
    return true;
}

}  // namespace

LRESULT runOnOwner(HWND hwnd, std::function<LRESULT()> fn) {
    std::unique_lock<std::mutex> lock(stateMutex());
    auto record = findWindowLocked(hwnd);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    ThreadQueue& mine = currentQueueLocked();
    if (record->thread == mine.thread) {
        lock.unlock();
        return fn();
    }
    ThreadQueue* target = queueOfThreadLocked(record->thread);
    if (!target) return 0;
    auto call = std::make_shared<SentCall>();
    call->hwnd = hwnd;
    call->run = std::move(fn);
    call->sender = &mine;
    target->sent.push_back(call);
    target->wake.notify_all();
    while (!call->done) {
        if (!mine.sent.empty()) {
            handleSentCallsLocked(lock, mine);
            continue;
        }
        mine.wake.wait(lock);
    }
    return call->result;
}

LRESULT callWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        auto record = findWindowLocked(hwnd);
        if (!record) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        proc = record->proc;
    }
    return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProcW(hwnd, msg, wParam, lParam);
}

void dropWindowMessagesLocked(HWND hwnd) {
    for (auto& [thread, queue] : queueTable()) {
        auto& posted = queue->posted;
        posted.erase(std::remove_if(posted.begin(), posted.end(),
                                    [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                     posted.end());
        auto& timers = queue->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                     timers.end());
        auto& sent = queue->sent;
        for (auto it = sent.begin(); it != sent.end();) {
            if ((*it)->hwnd == hwnd) {
                completeCallLocked(**it, 0);
                it = sent.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace win32::detail

using namespace win32::detail;

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD pos = cursorPos();
    std::lock_guard<std::mutex> lock(stateMutex());
    if (!hwnd) return postLocked(currentQueueLocked(), nullptr, msg, wParam, lParam, pos);
    auto record = findWindowLocked(hwnd);
    ThreadQueue* queue = record ? queueOfThreadLocked(record->thread) : nullptr;
    if (!queue) return win32::failWith(ERROR_INVALID_WINDOW_HANDLE);
    return postLocked(*queue, hwnd, msg, wParam, lParam, pos);
}

BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD pos = cursorPos();
    std::lock_guard<std::mutex> lock(stateMutex());
    ThreadQueue* queue = threadId == GetCurrentThreadId() ? &currentQueueLocked()
                                                          : queueOfThreadLocked(threadId);
    if (!queue) return win32::failWith(ERROR_INVALID_THREAD_ID);
    return postLocked(*queue, nullptr, msg, wParam, lParam, pos);
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return runOnOwner(hwnd, [=] { return callWindowProc(hwnd, msg, wParam, lParam); });
}

namespace {

// Runs direct() at once on the window's own thread; from another thread queues the call
// makeQueued() gives on the owner's queue and returns without waiting for it.
template <typename Direct, typename MakeQueued>
BOOL notifyOwner(HWND hwnd, Direct direct, MakeQueued makeQueued) {
    std::unique_lock<std::mutex> lock(stateMutex());
    auto record = findWindowLocked(hwnd);
    if (!record) return win32::failWith(ERROR_INVALID_WINDOW_HANDLE);
    ThreadQueue& mine = currentQueueLocked();
    if (record->thread == mine.thread) {
        lock.unlock();
        direct();
        return TRUE;
    }
    ThreadQueue* target = queueOfThreadLocked(record->thread);
    if (!target) return win32::failWith(ERROR_INVALID_WINDOW_HANDLE);
    auto call = std::make_shared<SentCall>();
    call->hwnd = hwnd;
    call->waited = false;
    call->run = makeQueued();
    target->sent.push_back(call);
    target->wake.notify_all();
    return TRUE;
}

}  // namespace

BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto call = [=] { return callWindowProc(hwnd, msg, wParam, lParam); };
    return notifyOwner(hwnd, call, [&] { return call; });
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    bool badWindow = false;
    Take taken = fetch(msg, hwnd, filterMin, filterMax, true, true, &badWindow);
    if (badWindow) return -1;
    return taken == Take::Quit ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    bool badWindow = false;
    Take taken = fetch(msg, hwnd, filterMin, filterMax, (removeMsg & PM_REMOVE) != 0, false, &badWindow);
    return taken == Take::Nothing ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd) return 0;
    return runOnOwner(msg->hwnd, [m = *msg] { return callWindowProc(m.hwnd, m.message, m.wParam, m.lParam); });
}

void PostQuitMessage(int exitCode) {
    std::lock_guard<std::mutex> lock(stateMutex());
    ThreadQueue& queue = currentQueueLocked();
    queue.quit = true;
    queue.quitCode = exitCode;
}

BOOL WaitMessage() {
    MSG msg;
    bool badWindow = false;
    fetch(&msg, nullptr, 0, 0, false, true, &badWindow);
    return TRUE;
}

BOOL InSendMessage() {
    std::lock_guard<std::mutex> lock(stateMutex());
    return currentQueueLocked().handlingSent > 0 ? TRUE : FALSE;
}

LONG GetMessageTime() {
    std::lock_guard<std::mutex> lock(stateMutex());
    return currentQueueLocked().lastTime;
}

DWORD GetMessagePos() {
    std::lock_guard<std::mutex> lock(stateMutex());
    return currentQueueLocked().lastPos;
}

UINT RegisterWindowMessageW(LPCWSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    static std::mutex mutex;
    static std::map<std::wstring, UINT> ids;
    std::wstring key(name);
    for (auto& ch : key) ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
    std::lock_guard<std::mutex> lock(mutex);
    auto found = ids.find(key);
    if (found != ids.end()) return found->second;
    if (ids.size() > 0x3FFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    UINT id = 0xC000 + static_cast<UINT>(ids.size());
    ids.emplace(key, id);
    return id;
}

namespace win32 {

BOOL sendNotifyCopyData(HWND hwnd, WPARAM wParam, const COPYDATASTRUCT& data) {
    auto direct = [&] {
        COPYDATASTRUCT local = data;
        return callWindowProc(hwnd, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&local));
    };
    // The sender's block may be gone before the owner runs the call: it takes its own copy.
    auto makeQueued = [&] {
        const char* bytes = static_cast<const char*>(data.lpData);
        auto copy = std::make_shared<std::vector<char>>(bytes, bytes + (bytes ? data.cbData : 0));
        ULONG_PTR code = data.dwData;
        return [hwnd, wParam, code, copy] {
            COPYDATASTRUCT owned{code, static_cast<DWORD>(copy->size()), copy->empty() ? nullptr : copy->data()};
            return callWindowProc(hwnd, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&owned));
        };
    };
    return notifyOwner(hwnd, direct, makeQueued);
}

int pumpPendingMessages() {
    int handled = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) break;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        if (msg.message == WM_QUIT) {
            // A sent call queued a quit in between; put it back for the loop to see.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++handled;
    }
    return handled;
}

bool quitPending(int* exitCode) {
    std::lock_guard<std::mutex> lock(stateMutex());
    ThreadQueue& queue = currentQueueLocked();
    for (const MSG& msg : queue.posted) {
        if (msg.message == WM_QUIT) {
            if (exitCode) *exitCode = static_cast<int>(msg.wParam);
            return true;
        }
    }
    if (queue.quit && exitCode) *exitCode = queue.quitCode;
    return queue.quit;
}

void wakeMessageThreads() {
    std::lock_guard<std::mutex> lock(stateMutex());
    for (auto& [thread, queue] : queueTable()) queue->wake.notify_all();
}

}  // namespace win32
