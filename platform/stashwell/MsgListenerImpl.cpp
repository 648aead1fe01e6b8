/*
 * Runs one polling thread per listener and lets other threads start, stop and retune it. The loop
 * holds the state mutex except while it polls or waits, and a condition variable cuts the wait
 * short on a stop or a new interval. A second mutex puts start and stop in sequence.
 */
#include "platform/stashwell/MsgListenerImpl.h"

#include <system_error>

#include "platform/stashwell/ContextInstances.h"

namespace {

ContextInstances<MsgListener>& instances() {
    static ContextInstances<MsgListener> all;
    return all;
}

}  // namespace

MsgListener* MsgListener::getInstance(UserContext* ctx) {
    return instances().get(ctx, [](UserContext* owner) -> std::unique_ptr<MsgListener> {
        return std::make_unique<MsgListenerImpl>(owner);
    });
}

// Each destructor joins its thread.
void MsgListener::releaseInstances() { instances().releaseAll(); }

MsgListenerImpl::MsgListenerImpl(UserContext* ctx) : ctx_(ctx), feed_(createMessageFeed()) {}

MsgListenerImpl::~MsgListenerImpl() { stop(); }

int MsgListenerImpl::start() {
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
    if (thread_.joinable()) {
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Must be cleared before the thread starts: after an earlier stop it is still true, and
        // the new loop would end without polling.
        stopRequested_ = false;
    }
    try {
        thread_ = std::thread(&MsgListenerImpl::run, this);
    } catch (const std::system_error&) {
        // thread_ is still not joinable here, so a later start can try again.
        return -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = true;
    return 0;
}

int MsgListenerImpl::stop() {
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
    if (!thread_.joinable()) {
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    // mutex_ must be free here, since run needs it to see the request and leave. The join also
    // waits out a poll in progress, so a feed must not call stop from poll: a thread cannot join
    // itself.
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    return 0;
}

bool MsgListenerImpl::isRunning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_ && !stopRequested_;
}

void MsgListenerImpl::setFeed(std::shared_ptr<MessageFeed> feed) {
    std::lock_guard<std::mutex> lock(mutex_);
    feed_ = std::move(feed);
}

void MsgListenerImpl::setPollInterval(std::chrono::milliseconds interval) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        interval_ = interval;
        ++intervalChanges_;
    }
    wake_.notify_all();
}

void MsgListenerImpl::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopRequested_) {
        // A new interval ends the wait after this poll, so it takes effect at once, also
        // when it came while the poll ran.
        const uint64_t changes = intervalChanges_;
        // This copy keeps the feed alive during the unlocked poll even if setFeed replaces it.
        std::shared_ptr<MessageFeed> feed = feed_;
        if (feed) {
            lock.unlock();
            feed->poll(ctx_);
            lock.lock();
        }
        // The condition is tested before sleeping, so a stop requested during the poll is not
        // missed.
        wake_.wait_for(lock, interval_,
                       [&] { return stopRequested_ || intervalChanges_ != changes; });
    }
}
