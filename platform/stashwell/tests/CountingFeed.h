#pragma once
// A message feed that counts its polls, so that a test can wait for the listener's.
#include <condition_variable>
#include <mutex>

#include "platform/stashwell/MsgListener.h"

namespace stashwell::testing {

class CountingFeed : public MessageFeed {
public:
    void poll(UserContext* ctx) override {
        pollCloud(ctx);
        std::lock_guard<std::mutex> lock(mutex_);
        ++polls_;
        polled_.notify_all();
    }
    void waitForPolls(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        polled_.wait(lock, [&] { return polls_ >= count; });
    }
    int count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return polls_;
    }

protected:
    // What a poll does before it is counted; nothing here.
    virtual void pollCloud(UserContext*) {}

private:
    std::mutex mutex_;
    std::condition_variable polled_;
    int polls_ = 0;
};

}  // namespace stashwell::testing
