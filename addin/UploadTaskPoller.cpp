/*
 * Follows one upload task by reading it through hooks and turning its state into window messages.
 * The wait comes before each read, so a stop request ends the loop there without any message. A
 * status that ends the task reports first and then, unless the task is paused, deletes it.
 */
#include "addin/UploadTaskPoller.h"

#include <chrono>

#include "foundation/StrUtil.h"

namespace Orvane {

namespace {
constexpr int32_t kStatusDone = 4;
constexpr int32_t kStatusPaused = 8;
constexpr int32_t kStatusFailed = 16;
}  // namespace

bool StopSignal::waitFor(int milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopped_.load(); });
}

void StopSignal::stop() {
    {
        // The flag changes under the mutex, so a waiter cannot miss the wake-up between testing
        // the flag and going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

int UploadTaskPoller::percentOf(int64_t transferred, int64_t size) {
    if (size == 0) return 0;
    // 999 of 1000 gives 99, so 100 is not shown early by rounding.
    return static_cast<int>(static_cast<float>(transferred) / static_cast<float>(size) * 100.0f);
}

void UploadTaskPoller::run(const std::wstring& group) {
    int budget = kRetries;
    while (budget > 0) {
        if (!hooks_.wait(kPeriodMs)) return;
        OrvaneThriftService::TransTask_RootNode task;
        if (hooks_.getTask(group, task) != 0) {
            // A failed read may only mean that the task has left the list, which counts as done
            // and not as a lost try.
            if (hooks_.isTaskExist(group) == kTaskGone) {
                hooks_.report(kTaskDoneMessage, 0, 0);
                return;
            }
            if (--budget == 0) hooks_.report(kTaskFailedMessage, 0, kPollTimedOut);
            continue;
        }
        // An answered read restores all five tries, so only failures in a row add up.
        budget = kRetries;
        switch (task.status) {
            case kStatusDone:
                hooks_.report(kTaskDoneMessage, 0, 0);
                hooks_.delTask(utf8ToWide(task.group));
                return;
            case kStatusFailed:
                hooks_.report(kTaskFailedMessage, 0, task.errorCode != 0 ? task.errorCode : -1);
                hooks_.delTask(utf8ToWide(task.group));
                return;
            case kStatusPaused:
                hooks_.report(kTaskFailedMessage, 0, task.errorCode != 0 ? task.errorCode : kInterrupted);
                return;
            default:
                hooks_.report(kTaskProgressMessage, static_cast<WPARAM>(percentOf(task.transedSize, task.size)), 0);
        }
    }
}

}  // namespace Orvane
