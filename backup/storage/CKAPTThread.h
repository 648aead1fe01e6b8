#pragma once
// A worker of the task pool run by hand: ManualExecute() runs doThreadWorker() on the
// calling thread and records how it ended. Kill() asks the body to stop (it waits with
// WaitForKill); a body ended by boost::thread interruption counts as killed, and the
// interruption goes on to end the thread. Every accessor takes the object's mutex for one
// read or write; no lock is held while a virtual body runs.
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <cstdint>
#include <string>

#include "backup/storage/VaultineExport.h"

class VAULTINE_API CKAPTThread {
public:
    enum THREADSTATE : int32_t {
        THREADSTATE_INIT = 0,  // not run yet
        THREADSTATE_RUNNING = 1,
        THREADSTATE_SUCCESS = 2,
        THREADSTATE_ERROR = 3,
        THREADSTATE_CANCEL = 4,
    };

    CKAPTThread();
    virtual ~CKAPTThread();
    CKAPTThread(const CKAPTThread&) = delete;
    CKAPTThread& operator=(const CKAPTThread&) = delete;

    bool IsStartup() const;
    bool IsKilled() const;
    bool IsError() const;
    bool IsRunning() const;
    bool IsCompleted() const;
    bool IsCompletedWithSuccess() const;
    bool IsCompletedWithError() const;
    bool IsCompletedWithCancel() const;
    THREADSTATE GetThreadState() const;
    int GetErrorCode() const;
    std::string GetErrorMessage() const;
    void SetErrorMessage(const std::string& message);
    void SetErrorAndMessage(int code, const std::string& message);
    // Milliseconds of the last run.
    int64_t GetRuningTime() const;
    void Broadcast();

    // Runs the body once on this thread: state 1 during the run, then 4 when killed, 3
    // with an error code, else 2. A CKAPTException of the body sets the error code and
    // text; boost::thread_interrupted is rethrown after the bookkeeping.
    void ManualExecute();

    // Sets the killed flag and wakes the body.
    void Kill();
    // For the body: waits up to timeoutMs for Kill(); true when killed. Interruptible.
    bool WaitForKill(int64_t timeoutMs);
    // Waits until a started run has ended (state past running). Interruptible.
    void WaitForCompletion();

protected:
    virtual void doEnterThreadWorker() {}
    virtual void doThreadWorker() = 0;
    virtual void doLeaveThreadWorker() {}

private:
    using Lock = boost::mutex::scoped_lock;

    void beginRun();
    void endRun(int64_t startMs);

    mutable boost::mutex mutex_;
    boost::condition_variable condition_;
    THREADSTATE state_;
    bool startup_;
    bool killed_;
    int errorCode_;
    std::string errorMessage_;
    int64_t runningTimeMs_;
};
