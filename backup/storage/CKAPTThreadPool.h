#pragma once
// The counters and flags of a task pool. The queueing engine is the transfer manager's
// (Tomrel's AsyncTaskMgr); an engine derived from this class keeps the counters through
// the protected setters. Every accessor takes the pool's mutex for one read or write.
#include <boost/thread/mutex.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/xtime.hpp>
#include <cstdint>

#include "backup/storage/VaultineExport.h"

class VAULTINE_API CKAPTThreadPool {
public:
    explicit CKAPTThreadPool(int capacity = 0);
    virtual ~CKAPTThreadPool();
    CKAPTThreadPool(const CKAPTThreadPool&) = delete;
    CKAPTThreadPool& operator=(const CKAPTThreadPool&) = delete;

    // Queued plus running tasks reach the capacity.
    bool IsFull() const;
    // Nothing queued or running.
    bool IsEmpty() const;
    // No thread is working.
    bool IsIdle() const;
    bool IsHangup() const;
    bool IsStartup() const;
    int GetQueueTaskNumber() const;
    int GetRunningTaskNumber() const;
    int GetPoolCapacity() const;
    int GetThreadsNumber() const;
    int GetRunningThreads() const;
    int GetWorkingThreads() const;
    void Broadcast();

    // The system time milliseconds from now, for timed waits.
    static boost::xtime GetAbsoluteTime(int64_t milliseconds);

protected:
    using Lock = boost::mutex::scoped_lock;

    void SetQueueTaskNumber(int count);
    void SetRunningTaskNumber(int count);
    void SetThreadCounts(int threads, int running, int working);
    void SetStartup(bool startup);
    void SetHangup(bool hangup);
    void SetKilled(bool killed);
    bool IsKilled() const;

    mutable boost::mutex mutex_;
    boost::condition_variable condition_;

private:
    int capacity_;
    int queuedTasks_;
    int runningTasks_;
    int threads_;
    int runningThreads_;
    int workingThreads_;
    bool startup_;
    bool hangup_;
    bool killed_;
};
