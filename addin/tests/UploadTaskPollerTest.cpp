// The progress window's polling of the upload task, on a scripted service and clock.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "addin/UploadTaskPoller.h"

namespace {

using Orvane::TaskPollHooks;
using Orvane::UploadTaskPoller;

// One answer of getTask: a status, or no answer (-1).
struct Read {
    int32_t result;
    int32_t status;
    int32_t errorCode;
    int64_t transferred;
    int64_t size;
};

// Builds a read that got through, with result 0. kNoAnswer differs in its result, and its other
// fields carry no meaning.
Read answer(int32_t status, int32_t errorCode = 0, int64_t transferred = 0, int64_t size = 0) {
    return Read{0, status, errorCode, transferred, size};
}
const Read kNoAnswer{-1, 0, 0, 0, 0};

struct PollRun {
    std::vector<std::string> reports;  // "done", "failed CODE", "progress PERCENT"
    int deletes = 0;
    int waits = 0;
};

// Runs the poller to its end on the calling thread and returns what it did. reads is taken by
// value because the script is used up; a negative stopAfterWaits means that no stop comes.
PollRun poll(std::deque<Read> reads, int32_t taskExists = 0, int stopAfterWaits = -1) {
    PollRun run;
    TaskPollHooks hooks;
    hooks.getTask = [&](const std::wstring& group, OrvaneThriftService::TransTask_RootNode& task) {
        EXPECT_EQ(L"group-1", group);
        // An exhausted script behaves like a service that has fallen silent, so each run ends even
        // without a final status.
        if (reads.empty()) return -1;
        Read read = reads.front();
        reads.pop_front();
        task.group = "group-1";
        task.status = read.status;
        task.errorCode = read.errorCode;
        task.transedSize = read.transferred;
        task.size = read.size;
        return read.result;
    };
    hooks.isTaskExist = [&](const std::wstring&) { return taskExists; };
    hooks.delTask = [&](const std::wstring& group) {
        EXPECT_EQ(L"group-1", group);
        ++run.deletes;
        return 0;
    };
    hooks.wait = [&](int ms) {
        EXPECT_EQ(1000, ms);
        // With a limit of 2 the waits compare 0 < 2, 1 < 2 and 2 < 2, so the third one reports a
        // stop. Waits are not counted when there is no limit.
        return stopAfterWaits < 0 || run.waits++ < stopAfterWaits;
    };
    hooks.report = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        // The failure code travels in lParam and the percentage in wParam. A message that is
        // neither done nor failed is taken as progress.
        if (message == Orvane::kTaskDoneMessage) run.reports.push_back("done");
        else if (message == Orvane::kTaskFailedMessage) run.reports.push_back("failed " + std::to_string(lParam));
        else run.reports.push_back("progress " + std::to_string(wParam));
    };
    UploadTaskPoller(hooks).run(L"group-1");
    return run;
}

TEST(UploadTaskPollerTest, EachEndOfATaskIsReportedOnceAndOnlyFinishedTasksAreDeleted) {
    // Status 4 and status 16 end with a delete; a pause (8) and a vanished task do not. An end
    // without a code still gets a failure value: -1 for 16 and -100 for 8. A read without answer
    // is followed by a look at isTaskExist, where -9301 means gone and so done.
    struct Case {
        const char* name;
        std::deque<Read> reads;
        int32_t taskExists;
        std::vector<std::string> reports;
        int deletes;
    } cases[] = {
        {"done", {answer(2, 0, 50, 200), answer(4)}, 0, {"progress 25", "done"}, 1},
        {"failed", {answer(16, -2006)}, 0, {"failed -2006"}, 1},
        {"failed without a code is no success", {answer(16, 0)}, 0, {"failed -1"}, 1},
        {"paused stays for the user", {answer(8, -2006)}, 0, {"failed -2006"}, 0},
        {"paused without a code is interrupted", {answer(1), answer(8, 0)}, 0, {"progress 0", "failed -100"}, 0},
        {"gone counts as done", {kNoAnswer}, -9301, {"done"}, 0},
        {"five reads without answer", {}, 0, {"failed -1500"}, 0},
    };
    for (const Case& c : cases) {
        PollRun run = poll(c.reads, c.taskExists);
        EXPECT_EQ(c.reports, run.reports) << c.name;
        EXPECT_EQ(c.deletes, run.deletes) << c.name;
    }
}

TEST(UploadTaskPollerTest, AnAnswerGivesTheRetriesBackAndTheProgressIsTruncated) {
    // Five misses in a row end the polling, so four are survived twice here, which works only if
    // the answer between them resets the count. The empty script then supplies the final five. 1
    // of 3 bytes is cut to 33 percent, and a size of 0 gives 0.
    std::deque<Read> reads = {kNoAnswer, kNoAnswer, kNoAnswer, kNoAnswer, answer(2, 0, 1, 3),
                              kNoAnswer, kNoAnswer, kNoAnswer, kNoAnswer, answer(2, 0, 5, 0)};
    PollRun run = poll(reads);
    EXPECT_EQ((std::vector<std::string>{"progress 33", "progress 0", "failed -1500"}), run.reports);
}

TEST(UploadTaskPollerTest, AStopEndsThePollingWithoutAReport) {
    // The poller waits before it reads: two waits let two reads through, and the third ends the
    // run before the finished status is seen.
    PollRun run = poll({answer(2, 0, 10, 100), answer(2, 0, 20, 100), answer(4)}, 0, 2);
    EXPECT_EQ((std::vector<std::string>{"progress 10", "progress 20"}), run.reports);
    EXPECT_EQ(0, run.deletes);
}

TEST(UploadTaskPollerTest, PercentOfTable) {
    // A size of 0 must not be divided by. 999 of 1000 stays at 99, so 100 is not shown before the
    // last byte.
    EXPECT_EQ(0, UploadTaskPoller::percentOf(0, 0));
    EXPECT_EQ(0, UploadTaskPoller::percentOf(10, 0));
    EXPECT_EQ(99, UploadTaskPoller::percentOf(999, 1000));
    EXPECT_EQ(100, UploadTaskPoller::percentOf(1000, 1000));
}

TEST(UploadTaskPollerTest, TheStopSignalWakesAWaitAndStays) {
    Orvane::StopSignal signal;
    // True means that the time ran out without a stop, false that a stop was signalled, before or
    // during the wait.
    EXPECT_TRUE(signal.waitFor(0));
    signal.stop();
    EXPECT_FALSE(signal.waitFor(60000));  // returns at once
    EXPECT_TRUE(signal.stopped());
}

}  // namespace
