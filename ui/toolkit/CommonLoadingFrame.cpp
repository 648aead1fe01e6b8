/*
 * Runs a task on a detached thread while a modal window keeps the caller waiting. The window
 * starts the thread once it is initialised, the thread posts WM_CLOSE when the task has ended, and
 * run then reads the outcome. Window and thread meet only in a shared TaskRun, so either may go
 * first.
 */
#include "ui/toolkit/CommonLoadingFrame.h"

#include <exception>
#include <mutex>
#include <thread>

#include "foundation/LogAssist.h"
#include "platform/win32/Time.h"
#include "ui/toolkit/LoadingWindowBase.h"

namespace Orvane {

namespace {

enum TaskState { kRunning = 0, kFinished = 1 };

// Everything the task's thread touches; shared so that it outlives a window closed early.
struct TaskRun {
    // Guards state, failed, started and window. The task itself is set before the thread exists
    // and needs no lock.
    std::mutex mutex;
    int state = kRunning;
    bool failed = false;
    // Stays false when InitWindow was never reached, which outcome reports as a failed task.
    bool started = false;
    CommonLoadingFrame::Task task;
    HWND window = nullptr;
};

void runTask(const std::shared_ptr<TaskRun>& run) {
    {
        std::lock_guard<std::mutex> lock(run->mutex);
        run->state = kRunning;
    }
    bool failed = false;
    // An exception leaving a thread's function would end the process, so both handlers turn it
    // into the failed flag.
    try {
        if (!run->task) throw std::bad_function_call();
        run->task();
    } catch (const std::exception& e) {
        failed = true;
        CLogAssist::WriteLog(__FUNCTION__, __LINE__, "UI", LOG_ERROR, -1, "loading task failed: %s", e.what());
    } catch (...) {
        failed = true;
        CLogAssist::WriteLog(__FUNCTION__, __LINE__, "UI", LOG_ERROR, -1, "loading task failed");
    }
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> lock(run->mutex);
        run->state = kFinished;
        run->failed = failed;
        // Copied out so that the post below happens without the lock.
        window = run->window;
    }
    // A window handle is never reused, so a late post to a closed window just fails.
    if (IsWindow(window)) PostMessageW(window, WM_CLOSE, 0, 0);
}

}  // namespace

class CommonLoadingFrame::Impl : public LoadingWindowBase {
public:
    Impl(const std::wstring& skinFolder, Task task) : LoadingWindowBase(skinFolder), run_(std::make_shared<TaskRun>()) {
        run_->task = std::move(task);
    }

    void InitWindow() override {
        {
            std::lock_guard<std::mutex> lock(run_->mutex);
            // The handle is stored before the thread starts, so even a task that ends at once
            // finds a window to close.
            run_->window = m_hWnd;
            run_->started = true;
        }
        std::thread(runTask, run_).detach();
    }

    int outcome() const {
        std::lock_guard<std::mutex> lock(run_->mutex);
        if (!run_->started) return kTaskFailed;
        // Started but unfinished means the window closed first: kClosedEarly, whatever the task
        // does later.
        if (run_->state != kFinished) return kClosedEarly;
        return run_->failed ? kTaskFailed : kTaskDone;
    }

private:
    std::shared_ptr<TaskRun> run_;
};

CommonLoadingFrame::~CommonLoadingFrame() = default;

int CommonLoadingFrame::create(std::shared_ptr<CommonLoadingFrame>& frame, const std::wstring& skinFolder,
                               HWND parent, Task task) {
    return run(frame, skinFolder, parent, nullptr, std::move(task));
}

int CommonLoadingFrame::createInRect(std::shared_ptr<CommonLoadingFrame>& frame, const std::wstring& skinFolder,
                                     HWND parent, const RECT& rect, Task task) {
    return run(frame, skinFolder, parent, &rect, std::move(task));
}

int CommonLoadingFrame::run(std::shared_ptr<CommonLoadingFrame>& frame, const std::wstring& skinFolder,
                            HWND parent, const RECT* rect, Task task) {
    // The constructor is private, which rules out make_shared here.
    frame.reset(new CommonLoadingFrame());
    frame->impl_ = std::make_shared<Impl>(skinFolder, std::move(task));
    Impl& window = *frame->impl_;
    if (window.createOver(parent)) {
        window.centre(rect);
        window.ShowModal();
    }
    // The outcome is read after this wait, so a task that ends within these 10 ms of an early
    // close still counts as finished.
    Sleep(10);
    return window.outcome();
}

}  // namespace Orvane
