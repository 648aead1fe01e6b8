#pragma once
// The task classes that the transfer manager runs and hands to its receivers. CKAPTTask is
// the base of every pool task (also exported by the backup library, which includes this
// header rather than defining its own); TransTask is one transfer item. Every query and
// setter holds the task's mutex; no lock is held while a virtual body runs.
#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

struct st_AsyncTransDetailNode;
class CKAPTTask;

// Receives the life events of pool tasks; the bodies do nothing by default.
class CKAPTNotify {
public:
    virtual ~CKAPTNotify() = default;
    virtual void TaskQueueNotify(boost::shared_ptr<CKAPTTask>) {}
    virtual void TaskRunningNotify(boost::shared_ptr<CKAPTTask>) {}
    virtual void TaskCompleteNotify(boost::shared_ptr<CKAPTTask>) {}
    virtual void TaskCustomNotiry(boost::shared_ptr<CKAPTTask>) {}
};

class CKAPTTask : public boost::enable_shared_from_this<CKAPTTask> {
public:
    enum TASKSTATE : int32_t {
        TASKSTATE_INIT = 0,
        TASKSTATE_QUEUE = 1,
        TASKSTATE_RUNNING = 2,
        TASKSTATE_COMPLETED_SUCCESS = 3,
        TASKSTATE_COMPLETED_ERROR = 4,
        TASKSTATE_COMPLETED_CANCEL = 5,
    };
    enum : int32_t { kCancelledByUser = -8023 };

    CKAPTTask() : createTimeMs_(nowMs()) {}
    virtual ~CKAPTTask() = default;
    CKAPTTask(const CKAPTTask&) = delete;
    CKAPTTask& operator=(const CKAPTTask&) = delete;

    // The task body.
    virtual void Run() = 0;
    virtual void doEnterQueue() {}
    virtual void doEnterRunning() {}
    virtual void doEnterComplete() {}

    bool IsInit() const { return GetTaskState() == TASKSTATE_INIT; }
    bool IsQueue() const { return GetTaskState() == TASKSTATE_QUEUE; }
    bool IsRunning() const { return GetTaskState() == TASKSTATE_RUNNING; }
    bool IsCompleted() const { return GetTaskState() >= TASKSTATE_COMPLETED_SUCCESS; }
    bool IsCompletedWithSuccess() const { return GetTaskState() == TASKSTATE_COMPLETED_SUCCESS; }
    bool IsCompletedWithError() const { return GetTaskState() == TASKSTATE_COMPLETED_ERROR; }
    bool IsCompletedWithCancel() const { return GetTaskState() == TASKSTATE_COMPLETED_CANCEL; }
    bool IsInPool() const { return IsQueue() || IsRunning(); }
    bool IsCancel() const {
        Lock lock(mutex_);
        return cancel_;
    }
    bool IsError() const {
        Lock lock(mutex_);
        return errorCode_ != 0;
    }
    int32_t GetErrorCode() const {
        Lock lock(mutex_);
        return errorCode_;
    }
    std::string GetErrorMessage() const {
        Lock lock(mutex_);
        return errorMessage_;
    }
    TASKSTATE GetTaskState() const {
        Lock lock(mutex_);
        return state_;
    }
    void SetTaskState(TASKSTATE state) {
        Lock lock(mutex_);
        state_ = state;
    }
    void SetTaskKey(const std::string& key) {
        Lock lock(mutex_);
        key_ = key;
    }
    std::string GetTaskKey() const {
        Lock lock(mutex_);
        return key_;
    }
    void SetTaskNotify(const boost::shared_ptr<CKAPTNotify>& notify) {
        Lock lock(mutex_);
        notify_ = notify;
    }
    boost::shared_ptr<CKAPTNotify> GetTaskNotify() const {
        Lock lock(mutex_);
        return notify_;
    }
    void SetErrorMessage(const std::string& message) {
        Lock lock(mutex_);
        errorMessage_ = message;
    }
    void SetErrorAndMessage(int32_t code, const std::string& message) {
        Lock lock(mutex_);
        errorCode_ = code;
        errorMessage_ = message;
    }
    int64_t GetCreateTime() const { return createTimeMs_; }
    void Signal() { condition_.notify_one(); }
    void Broadcast() { condition_.notify_all(); }
    void CancelTask() {
        {
            Lock lock(mutex_);
            cancel_ = true;
            errorCode_ = kCancelledByUser;
            errorMessage_ = "user interrupt the task";
        }
        Broadcast();
    }

protected:
    using Lock = boost::mutex::scoped_lock;

    static int64_t nowMs() {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }

    mutable boost::mutex mutex_;
    boost::condition_variable condition_;

private:
    std::string key_;
    int32_t errorCode_ = 0;
    std::string errorMessage_;
    TASKSTATE state_ = TASKSTATE_INIT;
    bool cancel_ = false;
    boost::shared_ptr<CKAPTNotify> notify_;
    int64_t createTimeMs_ = 0;
};

// One transfer item (a file) of a task. getTaskNode() gives the item's record: its local
// path, name, size and, through `root`, the task it belongs to (type, group).
class TransTask : public CKAPTTask {
public:
    explicit TransTask(std::shared_ptr<st_AsyncTransDetailNode> node) : node_(std::move(node)) {}

    std::shared_ptr<st_AsyncTransDetailNode> getTaskNode() const { return node_; }
    // The manager runs items itself; a pool that calls Run directly gets nothing done.
    void Run() override {}

private:
    std::shared_ptr<st_AsyncTransDetailNode> node_;
};
