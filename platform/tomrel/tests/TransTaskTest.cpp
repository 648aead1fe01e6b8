// The task base that transfer receivers query: states, cancellation and stamped times.
#include <gtest/gtest.h>

#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/TransTask.h"

namespace {

// Forwards to the timeText it inherits from TransTask, so a test can format a chosen number of
// milliseconds instead of whatever the clock stamped.
class TimeTextProbe : public TransTask {
public:
    TimeTextProbe() : TransTask(nullptr) {}
    static std::string text(int64_t ms) { return timeText(ms); }
};

TEST(TransTaskTest, StatesStampTheirTimes) {
    auto node = std::make_shared<st_AsyncTransDetailNode>();
    node->localPath = L"C:\\a.txt";
    TransTask task(node);
    EXPECT_TRUE(task.IsInit());
    EXPECT_EQ(L"C:\\a.txt", task.getTaskNode()->localPath);
    EXPECT_EQ("", task.GetTaskQueueSysBegTime());
    EXPECT_EQ(0, task.GetTaskRunningTime());

    task.SetTaskState(CKAPTTask::TASKSTATE_QUEUE);
    EXPECT_TRUE(task.IsQueue());
    EXPECT_TRUE(task.IsInPool());
    // A stamp reads like 2026-12-31 23:59:59.999: 10 characters of date, a space, 8 of time, a dot
    // and 3 of milliseconds make 23.
    EXPECT_EQ(23u, task.GetTaskQueueSysBegTime().size());
    // Entering the running state also closes the queue period, so the queue's end time and length
    // are readable from here on.
    task.SetTaskState(CKAPTTask::TASKSTATE_RUNNING);
    EXPECT_FALSE(task.GetTaskQueueSysEndTime().empty());
    EXPECT_GE(task.GetTaskQueueTime(), 0);
    task.SetTaskState(CKAPTTask::TASKSTATE_COMPLETED_ERROR);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsCompletedWithError());
    EXPECT_FALSE(task.IsInPool());
    EXPECT_FALSE(task.GetTaskRunningSysEndTime().empty());
}

TEST(TransTaskTest, CancelSetsTheUserInterruptError) {
    TransTask task(nullptr);
    EXPECT_FALSE(task.IsError());
    // Cancelling sets the state, the error code and the message in one call; no SetTaskState is
    // needed.
    task.CancelTask();
    EXPECT_TRUE(task.IsCancel());
    EXPECT_TRUE(task.IsError());
    EXPECT_EQ(-8023, task.GetErrorCode());
    EXPECT_EQ("user interrupt the task", task.GetErrorMessage());
}

TEST(TransTaskTest, TimeTextsAreUtcCivilTimes) {
    // Zero means no time was stamped and gives an empty text, while 1 is already a real time. In
    // the third case 365 days lead to 1971-01-01, 3723 seconds are 1 h 2 min 3 s, and the added 4
    // is the milliseconds.
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, "1970-01-01 00:00:00.001"},
        {(365LL * 86400 + 3723) * 1000 + 4, "1971-01-01 01:02:03.004"},
        {951782400000LL, "2000-02-29 00:00:00.000"},
        {1798761599999LL, "2026-12-31 23:59:59.999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, TimeTextProbe::text(c.ms)) << c.ms;
    }
}

TEST(TransTaskTest, TransmitKeepsItsTaskReceiversAndStatus) {
    TransTask task(nullptr);
    ITransmit transmit(&task);
    EXPECT_EQ(TRANSMIT_STATUS_INIT, transmit.getStatus());
    EXPECT_EQ(&task, transmit.getTransTask());
    ITransmitNotify receiver;
    transmit.addNotify(&receiver);
    transmit.setStatus(TRANSMIT_STATUS_DONE);
    // The copy takes over the status and the receiver pointers, so both objects name the same
    // receiver, which has to outlive them.
    ITransmit copy(transmit);
    EXPECT_EQ(TRANSMIT_STATUS_DONE, copy.getStatus());
    ASSERT_EQ(1u, copy.getNotifies().size());
    EXPECT_EQ(&receiver, copy.getNotifies().front());
    FILE_DIR_INFO info;
    EXPECT_EQ(0, receiver.notify(&transmit, info, info));
}

}  // namespace
