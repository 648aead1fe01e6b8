/*
 * Queues work under one mutex and runs it outside that mutex, so running work may itself post or
 * close without deadlock.
 */
#include "ui/transfers/InterfaceThreadQueue.h"

#include "platform/win32/Messages.h"

namespace Orvane {

bool InterfaceThreadQueue::post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed) return false;
        m_work.push_back(std::move(work));
    }
    PostMessageW(m_window, m_message, 0, 0);
    return true;
}

int InterfaceThreadQueue::runQueued() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ready.swap(m_work);
    }
    int ran = 0;
    for (std::function<void()>& work : ready) {
        {
            // A close during earlier work stops the rest of this batch, which close cannot clear
            // because it was swapped out of m_work.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_closed) break;
        }
        work();
        ++ran;
    }
    return ran;
}

void InterfaceThreadQueue::close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
    m_work.clear();
}

}  // namespace Orvane
