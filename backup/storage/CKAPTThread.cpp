/*
 * Runs a worker body on the calling thread and keeps its state, error and duration under one
 * mutex. A run goes through beginRun(), the enter hook and the body to endRun(), which derives the
 * final state from the killed flag and the error code. Kill() and both state changes notify one
 * condition variable, shared by the two waiting methods.
 */
#include "backup/storage/CKAPTThread.h"

#include <boost/thread/thread.hpp>

#include "backup/storage/CKAPTException.h"
#include "backup/storage/VaultineUtility.h"

CKAPTThread::CKAPTThread()
    : state_(THREADSTATE_INIT), startup_(false), killed_(false), errorCode_(0),
      runningTimeMs_(0) {}

CKAPTThread::~CKAPTThread() = default;

bool CKAPTThread::IsStartup() const {
    Lock lock(mutex_);
    return startup_;
}

bool CKAPTThread::IsKilled() const {
    Lock lock(mutex_);
    return killed_;
}

bool CKAPTThread::IsError() const {
    Lock lock(mutex_);
    return errorCode_ != 0;
}

bool CKAPTThread::IsRunning() const {
    return GetThreadState() == THREADSTATE_RUNNING;
}

bool CKAPTThread::IsCompleted() const {
    // Relies on the order of the enum: success, error and cancel are 2, 3 and 4. A new unfinished
    // state must be numbered below 2.
    return GetThreadState() >= THREADSTATE_SUCCESS;
}

bool CKAPTThread::IsCompletedWithSuccess() const {
    return GetThreadState() == THREADSTATE_SUCCESS;
}

bool CKAPTThread::IsCompletedWithError() const {
    return GetThreadState() == THREADSTATE_ERROR;
}

bool CKAPTThread::IsCompletedWithCancel() const {
    return GetThreadState() == THREADSTATE_CANCEL;
}

CKAPTThread::THREADSTATE CKAPTThread::GetThreadState() const {
    Lock lock(mutex_);
    return state_;
}

int CKAPTThread::GetErrorCode() const {
    Lock lock(mutex_);
    return errorCode_;
}

std::string CKAPTThread::GetErrorMessage() const {
    Lock lock(mutex_);
    return errorMessage_;
}

// The code stays as it is, so a message alone does not turn a run into an error.
void CKAPTThread::SetErrorMessage(const std::string& message) {
    Lock lock(mutex_);
    errorMessage_ = message;
}

void CKAPTThread::SetErrorAndMessage(int code, const std::string& message) {
    Lock lock(mutex_);
    errorCode_ = code;
    errorMessage_ = message;
}

int64_t CKAPTThread::GetRuningTime() const {
    Lock lock(mutex_);
    return runningTimeMs_;
}

void CKAPTThread::Broadcast() {
    // Waiters for a kill and for completion share this variable, so waking just one could wake the
    // wrong one.
    condition_.notify_all();
}

void CKAPTThread::Kill() {
    {
        Lock lock(mutex_);
        // Set under the mutex, so a waiter cannot miss it between testing the flag and going to
        // sleep.
        killed_ = true;
    }
    Broadcast();
}

bool CKAPTThread::WaitForKill(int64_t timeoutMs) {
    Lock lock(mutex_);
    return condition_.wait_for(lock, boost::chrono::milliseconds(timeoutMs),
                               [this] { return killed_; });
}

void CKAPTThread::WaitForCompletion() {
    Lock lock(mutex_);
    // Before the first run the state is INIT, so this waits for a run to start as well as to end.
    condition_.wait(lock, [this] { return startup_ == false && state_ >= THREADSTATE_SUCCESS; });
}

void CKAPTThread::beginRun() {
    {
        Lock lock(mutex_);
        // The killed flag is left alone: a Kill() made before the run still ends it as CANCEL.
        state_ = THREADSTATE_RUNNING;
        startup_ = true;
    }
    Broadcast();
}

void CKAPTThread::endRun(int64_t startMs) {
    {
        Lock lock(mutex_);
        // A kill outranks an error: killed with code -1 gives CANCEL, not ERROR.
        state_ = killed_ ? THREADSTATE_CANCEL
                         : (errorCode_ != 0 ? THREADSTATE_ERROR : THREADSTATE_SUCCESS);
        startup_ = false;
    }
    Broadcast();
    try {
        doLeaveThreadWorker();
    } catch (...) {
        // The run is over; a failing clean-up must not leave it marked as running.
    }
    Lock lock(mutex_);
    runningTimeMs_ = Vaultine::currentTimeMs() - startMs;
}

void CKAPTThread::ManualExecute() {
    beginRun();
    const int64_t startMs = Vaultine::currentTimeMs();
    try {
        doEnterThreadWorker();
        doThreadWorker();
    } catch (const boost::thread_interrupted&) {
        {
            Lock lock(mutex_);
            // Set before endRun() picks the state, or an interrupted run would count as a success.
            // The inner scope releases the mutex, which endRun() locks again.
            killed_ = true;
        }
        endRun(startMs);
        throw;
    } catch (const CKAPTException& error) {
        // Code 0 would read as success, so it becomes -1; a code such as 7 is kept. This handler
        // must precede the one for std::exception, the base class.
        SetErrorAndMessage(error.code() != 0 ? error.code() : -1, error.what());
    } catch (const std::exception& error) {
        SetErrorAndMessage(-1, error.what());
    } catch (...) {
        SetErrorAndMessage(-1, "unknown exception");
    }
    endRun(startMs);
}
