/*
 * Declares a listener that owns its thread and the state the thread shares with callers; one mutex
 * covers that state, another covers the thread's lifetime.
 */
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "platform/stashwell/MsgListener.h"

class MsgListenerImpl final : public MsgListener {
public:
    explicit MsgListenerImpl(UserContext* ctx);
    ~MsgListenerImpl() override;

    int start() override;
    int stop() override;
    bool isRunning() const override;
    void setFeed(std::shared_ptr<MessageFeed> feed) override;
    void setPollInterval(std::chrono::milliseconds interval) override;

private:
    void run();

    UserContext* const ctx_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::mutex lifecycleMutex_;  // serialises start and stop
    // Touched only under lifecycleMutex_; joinable means started and not yet joined by stop.
    std::thread thread_;
    bool stopRequested_ = false;
    bool running_ = false;
    std::shared_ptr<MessageFeed> feed_;
    std::chrono::milliseconds interval_{30000};
    uint64_t intervalChanges_ = 0;
};
