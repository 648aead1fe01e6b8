#pragma once
// CommonLoadingFrame runs a task (a function without arguments or result) on a thread of
// its own and shows a modal loading window while it runs, so the interface thread keeps
// pumping messages (other windows repaint, timers fire) until the task has ended.
// create is called on the interface thread; the task must not touch windows (it may post
// messages). The task's thread holds the task and what it binds until the task ends, also
// when the user closed the window early.
#include <functional>
#include <memory>
#include <string>

#include "platform/win32/Window.h"

namespace Orvane {

class CommonLoadingFrame {
public:
    typedef std::function<void()> Task;

    // What create answers.
    enum Result {
        kTaskDone = 0,      // the task ran to its end and the window closed
        kTaskFailed = -1,   // the task was empty or threw, or the window could not be made
                            // (then the task never ran)
        kClosedEarly = 1,   // the window was closed before the task ended; it still runs
    };

    // Runs task behind a loading window centred on parent; returns once the task ended
    // and the window closed (or the user closed it first).
    static int create(std::shared_ptr<CommonLoadingFrame>& frame, const std::wstring& skinFolder,
                      HWND parent, Task task);
    // The same with the window centred over rect (parent-client coordinates).
    static int createInRect(std::shared_ptr<CommonLoadingFrame>& frame, const std::wstring& skinFolder,
                            HWND parent, const RECT& rect, Task task);

    class Impl;
    ~CommonLoadingFrame();

private:
    CommonLoadingFrame() = default;
    static int run(std::shared_ptr<CommonLoadingFrame>& frame, const std::wstring& skinFolder, HWND parent,
                   const RECT* rect, Task task);

    std::shared_ptr<Impl> impl_;
};

}  // namespace Orvane
