/*
 * Keeps a pool's counters and flags behind one mutex; it starts no threads and queues nothing
 * itself. A derived engine reports its numbers through the protected setters, and the queries
 * answer from them. Each call locks on its own, so two calls in a row may see different moments.
 */
#include "backup/storage/CKAPTThreadPool.h"

#include "backup/storage/VaultineUtility.h"

CKAPTThreadPool::CKAPTThreadPool(int capacity)
    : capacity_(capacity), queuedTasks_(0), runningTasks_(0), threads_(0), runningThreads_(0),
      workingThreads_(0), startup_(false), hangup_(false), killed_(false) {}

CKAPTThreadPool::~CKAPTThreadPool() = default;

bool CKAPTThreadPool::IsFull() const {
    Lock lock(mutex_);
    // With capacity 4, three queued and one running task make it full. With capacity 0 a new pool
    // is full and empty at once, as 0 + 0 >= 0.
    return queuedTasks_ + runningTasks_ >= capacity_;
}

bool CKAPTThreadPool::IsEmpty() const {
    Lock lock(mutex_);
    return queuedTasks_ + runningTasks_ == 0;
}

bool CKAPTThreadPool::IsIdle() const {
    Lock lock(mutex_);
    // Looks at working threads only, so a pool with queued tasks can still be idle.
    return workingThreads_ == 0;
}

bool CKAPTThreadPool::IsHangup() const {
    Lock lock(mutex_);
    return hangup_;
}

bool CKAPTThreadPool::IsStartup() const {
    Lock lock(mutex_);
    return startup_;
}

bool CKAPTThreadPool::IsKilled() const {
    Lock lock(mutex_);
    return killed_;
}

int CKAPTThreadPool::GetQueueTaskNumber() const {
    Lock lock(mutex_);
    return queuedTasks_;
}

int CKAPTThreadPool::GetRunningTaskNumber() const {
    Lock lock(mutex_);
    return runningTasks_;
}

int CKAPTThreadPool::GetPoolCapacity() const {
    Lock lock(mutex_);
    return capacity_;
}

int CKAPTThreadPool::GetThreadsNumber() const {
    Lock lock(mutex_);
    return threads_;
}

int CKAPTThreadPool::GetRunningThreads() const {
    Lock lock(mutex_);
    return runningThreads_;
}

int CKAPTThreadPool::GetWorkingThreads() const {
    Lock lock(mutex_);
    return workingThreads_;
}

void CKAPTThreadPool::Broadcast() {
    // The setters do not notify, so an engine whose waiters depend on a changed value has to call
    // this afterwards.
    condition_.notify_all();
}

void CKAPTThreadPool::SetQueueTaskNumber(int count) {
    // The mutex is not recursive: a derived class must not hold it when calling this or another
    // member that locks.
    Lock lock(mutex_);
    queuedTasks_ = count;
}

void CKAPTThreadPool::SetRunningTaskNumber(int count) {
    Lock lock(mutex_);
    runningTasks_ = count;
}

void CKAPTThreadPool::SetThreadCounts(int threads, int running, int working) {
    Lock lock(mutex_);
    threads_ = threads;
    runningThreads_ = running;
    workingThreads_ = working;
}

void CKAPTThreadPool::SetStartup(bool startup) {
    Lock lock(mutex_);
    startup_ = startup;
}

void CKAPTThreadPool::SetHangup(bool hangup) {
    Lock lock(mutex_);
    hangup_ = hangup;
}

void CKAPTThreadPool::SetKilled(bool killed) {
    Lock lock(mutex_);
    killed_ = killed;
}

boost::xtime CKAPTThreadPool::GetAbsoluteTime(int64_t milliseconds) {
    // A negative wait counts as zero and gives the present time.
    const int64_t whenMs = Vaultine::currentTimeMs() + (milliseconds > 0 ? milliseconds : 0);
    boost::xtime when;
    when.sec = whenMs / 1000;
    // The rest below a second goes into nanoseconds: 12345 ms becomes 12 s and 345000000 ns.
    when.nsec = static_cast<boost::xtime::xtime_nsec_t>((whenMs % 1000) * 1000000);
    return when;
}
