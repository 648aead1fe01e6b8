#pragma once
// The progress window's polling of one upload task, on a thread of its own: once a period
// it reads the task and reports through posted messages only (never touching the window),
// until the task is done, failed, paused or gone, the retries run out, or stop is asked.
//   done (4), or gone (-9301)   -> kDone, and a done task is deleted
//   failed (16)                 -> kFailed with its code (-1 when it gave none), deleted
//   paused (8)                  -> kFailed with its code (kInterrupted when none), kept
//                                  for the user to resume
//   five reads in a row without answer -> kFailed with -1500
//   any other status            -> kProgress with the percent in wParam
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "OrvaneThriftService_types.h"
#include "platform/win32/Types.h"

namespace Orvane {

// The progress window's private messages.
constexpr UINT kTaskFailedMessage = 204;  // lParam: the code
constexpr UINT kTaskDoneMessage = 205;
constexpr UINT kTaskProgressMessage = 206;  // wParam: percent

constexpr int32_t kTaskGone = -9301;
constexpr int32_t kPollTimedOut = -1500;
// A cancelled, closed or paused upload.
constexpr int32_t kInterrupted = -100;

// Wakes a waiting poller early; thread-safe.
class StopSignal {
public:
    // False when stop was asked before or during the wait.
    bool waitFor(int milliseconds);
    void stop();
    bool stopped() const { return stopped_; }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopped_{false};
};

struct TaskPollHooks {
    std::function<int32_t(const std::wstring& group, OrvaneThriftService::TransTask_RootNode& task)> getTask;
    std::function<int32_t(const std::wstring& group)> isTaskExist;
    std::function<int32_t(const std::wstring& group)> delTask;
    // The pause between reads: false ends the polling (stop asked).
    std::function<bool(int milliseconds)> wait;
    std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> report;
};

class UploadTaskPoller {
public:
    static constexpr int kRetries = 5;
    static constexpr int kPeriodMs = 1000;

    explicit UploadTaskPoller(TaskPollHooks hooks) : hooks_(std::move(hooks)) {}
    void run(const std::wstring& group);

    // Percent of a task, truncated; 0 for a size of 0.
    static int percentOf(int64_t transferred, int64_t size);

private:
    TaskPollHooks hooks_;
};

}  // namespace Orvane
