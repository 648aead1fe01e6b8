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
#include <cstdio>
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
    // Entering the queue, running or completion also stamps the matching times.
    void SetTaskState(TASKSTATE state) {
        Lock lock(mutex_);
        const int64_t now = nowMs();
        if (state == TASKSTATE_QUEUE) {
            queueBegMs_ = now;
        } else if (state == TASKSTATE_RUNNING) {
            queueEndMs_ = now;
            runBegMs_ = now;
        } else if (state >= TASKSTATE_COMPLETED_SUCCESS) {
            runEndMs_ = now;
        }
        state_ = state;
    }
    // Times as UTC system-time texts ("YYYY-MM-DD hh:mm:ss.mmm", empty when not reached)
    // and spans in milliseconds (up to now while the phase lasts, 0 before it began).
    std::string GetTaskQueueSysBegTime() const { return timeText(stamp(queueBegMs_)); }
    std::string GetTaskQueueSysEndTime() const { return timeText(stamp(queueEndMs_)); }
    int64_t GetTaskQueueTime() const { return span(queueBegMs_, queueEndMs_); }
    std::string GetTaskRunningSysBegTime() const { return timeText(stamp(runBegMs_)); }
    std::string GetTaskRunningSysEndTime() const { return timeText(stamp(runEndMs_)); }
    int64_t GetTaskRunningTime() const { return span(runBegMs_, runEndMs_); }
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

    int64_t stamp(const int64_t& member) const {
        Lock lock(mutex_);
        return member;
    }
    int64_t span(const int64_t& begin, const int64_t& end) const {
        Lock lock(mutex_);
        if (begin == 0) {
            return 0;
        }
        return (end != 0 ? end : nowMs()) - begin;
    }
    // Civil date from days since 1970 (proleptic Gregorian), without the C library's clock.
    static std::string timeText(int64_t ms) {
        if (ms <= 0) {
            return std::string();
        }
        const int64_t days = ms / 86400000;
        const int64_t dayMs = ms % 86400000;
        const int64_t z = days + 719468;
        const int64_t era = z / 146097;
        const int64_t doe = z - era * 146097;
        const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const int64_t mp = (5 * doy + 2) / 153;
        const int64_t day = doy - (153 * mp + 2) / 5 + 1;
        const int64_t month = mp < 10 ? mp + 3 : mp - 9;
        const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
        char text[64];
        std::snprintf(text, sizeof(text), "%04lld-%02lld-%02lld %02lld:%02lld:%02lld.%03lld",
                      static_cast<long long>(year), static_cast<long long>(month),
                      static_cast<long long>(day), static_cast<long long>(dayMs / 3600000),
                      static_cast<long long>(dayMs / 60000 % 60),
                      static_cast<long long>(dayMs / 1000 % 60),
                      static_cast<long long>(dayMs % 1000));
        return text;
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
    int64_t queueBegMs_ = 0;
    int64_t queueEndMs_ = 0;
    int64_t runBegMs_ = 0;
    int64_t runEndMs_ = 0;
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
