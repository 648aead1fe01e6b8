#pragma once
// The one thread of the scan controller or of the upload feeder. One thread at a time
// starts it (the main loop, or the owner's destructor once that loop has ended); callers on
// other threads stop it meanwhile. A thread stopped without waiting winds down by itself and
// is joined by the next start.
#include <atomic>
#include <boost/thread/thread.hpp>
#include <functional>
#include <mutex>

#include "foundation/StepHook.h"

class VaultineWorkerThread {
public:
    VaultineWorkerThread() = default;
    // Stops the thread and waits for it.
    ~VaultineWorkerThread();
    VaultineWorkerThread(const VaultineWorkerThread&) = delete;
    VaultineWorkerThread& operator=(const VaultineWorkerThread&) = delete;

    // Joins a thread that was stopped or has ended, outside the lock: a caller that stops
    // meanwhile must not wait for a thread that may itself be waiting for that caller (a
    // folder announcement waits for the interface thread).
    void joinEnded();
    // joinEnded, then runs body on a new thread unless one runs.
    void start(std::function<void()> body);
    // Interrupts the running thread; unless noWait, waits for its end.
    void stop(bool noWait);
    // A thread was started and has not ended.
    bool isRunning() const { return running_.load(); }

    // Test seam: "join ended" just before an ended or stopped thread is joined.
    static StepHook& steps();

private:
    std::mutex lock_;
    boost::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopped_{false};
};
