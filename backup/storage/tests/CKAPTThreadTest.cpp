#include <gtest/gtest.h>

#include <boost/thread/thread.hpp>
#include <functional>

#include "backup/storage/CKAPTException.h"
#include "backup/storage/CKAPTThread.h"
#include "backup/storage/CKAPTThreadPool.h"
#include "platform/tomrel/TransTask.h"
#include "platform/win32/Time.h"

namespace {

// A worker whose body the test chooses; it counts the hooks around the body.
class ScriptedThread : public CKAPTThread {
public:
    explicit ScriptedThread(std::function<void(ScriptedThread&)> body) : body_(std::move(body)) {}

    int entered = 0;
    int left = 0;

protected:
    void doEnterThreadWorker() override { ++entered; }
    void doThreadWorker() override { body_(*this); }
    void doLeaveThreadWorker() override { ++left; }

private:
    std::function<void(ScriptedThread&)> body_;
};

// Waits for Kill() for as long as it takes.
void waitUntilKilled(ScriptedThread& self) {
    while (!self.WaitForKill(60000)) {
    }
}

TEST(CKAPTThread, EndStatesOfAManualRun) {
    struct Case {
        const char* label;
        std::function<void(ScriptedThread&)> body;
        CKAPTThread::THREADSTATE state;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"success", [](ScriptedThread&) {}, CKAPTThread::THREADSTATE_SUCCESS, 0, ""},
        {"error code", [](ScriptedThread& t) { t.SetErrorAndMessage(-5, "bad"); },
         CKAPTThread::THREADSTATE_ERROR, -5, "bad"},
        {"thrown task error", [](ScriptedThread&) { throw CKAPTException(-7, "thrown"); },
         CKAPTThread::THREADSTATE_ERROR, -7, "thrown"},
        {"other exception", [](ScriptedThread&) { throw std::runtime_error("boom"); },
         CKAPTThread::THREADSTATE_ERROR, -1, "boom"},
        {"killed beats error", [](ScriptedThread& t) { t.SetErrorAndMessage(-5, "x"); t.Kill(); },
         CKAPTThread::THREADSTATE_CANCEL, -5, "x"},
    };
    for (const Case& c : cases) {
        ScriptedThread thread(c.body);
        EXPECT_EQ(CKAPTThread::THREADSTATE_INIT, thread.GetThreadState());
        thread.ManualExecute();
        EXPECT_EQ(c.state, thread.GetThreadState()) << c.label;
        EXPECT_EQ(c.code, thread.GetErrorCode()) << c.label;
        EXPECT_EQ(c.message, thread.GetErrorMessage()) << c.label;
        EXPECT_TRUE(thread.IsCompleted()) << c.label;
        EXPECT_FALSE(thread.IsStartup()) << c.label;
        EXPECT_EQ(1, thread.entered) << c.label;
        EXPECT_EQ(1, thread.left) << c.label;
    }
}

TEST(CKAPTThread, RunningStateAndTimeAreRecorded) {
    win32::ManualClock clock;
    win32::setClock(&clock);
    bool sawRunning = false;
    ScriptedThread thread([&](ScriptedThread& self) {
        sawRunning = self.IsRunning() && self.IsStartup();
        clock.advanceMs(1500);
    });
    thread.ManualExecute();
    win32::resetClock();
    EXPECT_TRUE(sawRunning);
    EXPECT_TRUE(thread.IsCompletedWithSuccess());
    EXPECT_EQ(1500, thread.GetRuningTime());
}

TEST(CKAPTThread, KillWakesAWaitingBodyOnAnotherThread) {
    ScriptedThread worker(waitUntilKilled);
    boost::thread runner([&] { worker.ManualExecute(); });
    worker.Kill();
    runner.join();
    EXPECT_TRUE(worker.IsKilled());
    EXPECT_TRUE(worker.IsCompletedWithCancel());
    EXPECT_FALSE(worker.IsError());
}

TEST(CKAPTThread, InterruptionEndsTheRunAsCancelledAndEndsTheThread) {
    // The body waits on an interruptible wait that no Kill() ever ends.
    ScriptedThread worker([](ScriptedThread& self) {
        while (true) {
            self.WaitForKill(60000);
            boost::this_thread::interruption_point();
        }
    });
    bool interruptedOut = false;
    boost::thread runner([&] {
        try {
            worker.ManualExecute();
        } catch (const boost::thread_interrupted&) {
            interruptedOut = true;
            throw;
        }
    });
    runner.interrupt();
    runner.join();
    EXPECT_TRUE(interruptedOut);
    EXPECT_TRUE(worker.IsCompletedWithCancel());
    EXPECT_FALSE(worker.IsStartup());
    EXPECT_EQ(1, worker.left);
}

TEST(CKAPTThread, WaitForCompletionReturnsAfterTheRun) {
    ScriptedThread worker(waitUntilKilled);
    boost::thread runner([&] { worker.ManualExecute(); });
    boost::thread killer([&] { worker.Kill(); });
    worker.WaitForCompletion();
    EXPECT_TRUE(worker.IsCompleted());
    killer.join();
    runner.join();
}

// A task type as the transfer manager's would be.
class NoopTask : public CKAPTTask {
public:
    void Run() override {}
};

TEST(CKAPTTask, CancelSetsTheUserInterruptError) {
    NoopTask task;
    EXPECT_FALSE(task.IsCancel());
    EXPECT_FALSE(task.IsError());
    task.CancelTask();
    EXPECT_TRUE(task.IsCancel());
    EXPECT_TRUE(task.IsError());
    EXPECT_EQ(-8023, task.GetErrorCode());
    EXPECT_EQ("user interrupt the task", task.GetErrorMessage());
}

// A pool engine keeps its counters through the protected setters.
class CountingPool : public CKAPTThreadPool {
public:
    using CKAPTThreadPool::CKAPTThreadPool;
    void set(int queued, int running) {
        SetQueueTaskNumber(queued);
        SetRunningTaskNumber(running);
    }
};

TEST(CKAPTThreadPool, FullAndEmptyFromTheCounts) {
    CountingPool pool(3);
    EXPECT_TRUE(pool.IsEmpty());
    EXPECT_FALSE(pool.IsFull());
    pool.set(2, 1);
    EXPECT_TRUE(pool.IsFull());
    EXPECT_FALSE(pool.IsEmpty());
    EXPECT_EQ(3, pool.GetPoolCapacity());

    win32::ManualClock clock;
    clock.setUnixSeconds(1000);
    win32::setClock(&clock);
    const boost::xtime when = CKAPTThreadPool::GetAbsoluteTime(2500);
    win32::resetClock();
    EXPECT_EQ(1002, when.sec);
    EXPECT_EQ(500000000, when.nsec);
}

}  // namespace
