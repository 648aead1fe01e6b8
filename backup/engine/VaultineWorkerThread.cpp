#include "backup/engine/VaultineWorkerThread.h"

StepHook& VaultineWorkerThread::steps() {
    static StepHook hook;
    return hook;
}

VaultineWorkerThread::~VaultineWorkerThread() {
    try {
        stop(false);
        joinEnded();
    } catch (...) {
    }
}

void VaultineWorkerThread::joinEnded() {
    std::unique_lock<std::mutex> lock(lock_);
    if (!stopped_ && (running_ || !thread_.joinable())) return;
    boost::thread ended = std::move(thread_);
    lock.unlock();
    steps().reach("join ended");
    try {
        if (ended.joinable()) ended.join();
    } catch (const boost::thread_interrupted&) {
        // The caller was stopped while it waited: the thread stays to be joined later.
        lock.lock();
        if (!thread_.joinable()) thread_ = std::move(ended);
        if (ended.joinable()) ended.detach();
        throw;
    }
    lock.lock();
    // Only the thread just joined was running: a thread started meanwhile is left alone.
    if (!thread_.joinable()) {
        running_ = false;
        stopped_ = false;
    }
}

void VaultineWorkerThread::start(std::function<void()> body) {
    joinEnded();
    std::lock_guard<std::mutex> lock(lock_);
    if (running_ || stopped_) return;
    running_ = true;
    try {
        thread_ = boost::thread([this, body] {
            try {
                body();
            } catch (const boost::thread_interrupted&) {
            }
            running_ = false;
        });
    } catch (...) {
        running_ = false;  // no thread: the next start tries again
        throw;
    }
}

void VaultineWorkerThread::stop(bool noWait) {
    std::lock_guard<std::mutex> lock(lock_);
    if (!running_ || stopped_) return;
    thread_.interrupt();
    if (noWait) {
        stopped_ = true;
        return;
    }
    thread_.join();
    running_ = false;
}
