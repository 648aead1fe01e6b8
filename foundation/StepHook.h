#pragma once
// A test seam at named steps of a piece of work: a test installs a function that hears each
// step as it is reached (to kill the process exactly there, say). Nothing happens without
// one. Thread-safe; the function runs on the thread that reaches the step.
#include <functional>
#include <mutex>
#include <string>

class StepHook {
public:
    using Function = std::function<void(const std::string& step)>;

    // Null removes the function.
    void set(Function function) {
        std::lock_guard<std::mutex> lock(mutex_);
        function_ = std::move(function);
    }

    void reach(const std::string& step) {
        Function current;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            current = function_;
        }
        if (current) current(step);
    }

private:
    std::mutex mutex_;
    Function function_;
};
