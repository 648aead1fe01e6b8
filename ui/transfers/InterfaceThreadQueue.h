#pragma once
// Work that other threads hand to the interface thread: post queues it and posts the
// queue's message to the window; the window's thread calls runQueued when the message
// arrives. Once closed (by the owner, on the interface thread, before it goes away) the
// queue drops what waits and refuses new work, so a thread that still holds the queue
// never reaches its owner. post is thread-safe; runQueued and close belong to the
// interface thread.
#include <deque>
#include <functional>
#include <mutex>

#include "platform/win32/Window.h"

namespace Orvane {

class InterfaceThreadQueue {
public:
    InterfaceThreadQueue(HWND window, UINT message) : m_window(window), m_message(message) {}

    // False when closed (the work is dropped).
    bool post(std::function<void()> work);
    // Runs the work queued before the call, in order; answers how much ran.
    int runQueued();
    void close();
    UINT message() const { return m_message; }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_work;
    bool m_closed = false;
    HWND m_window;
    UINT m_message;
};

}  // namespace Orvane
