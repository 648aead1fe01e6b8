/*
 * Checks the life of the listener's polling thread: starting, stopping, restarting, a changed
 * interval and the release of all instances. The feeds stand in for the cloud and count their
 * polls, and the tests wait on that count instead of sleeping. Intervals of an hour or more make
 * sure that a further poll comes from the call under test and not from time passing. The waits
 * have no visible time limit, so a lost wake-up appears as a hang.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "platform/stashwell/MsgListener.h"
#include "platform/stashwell/tests/CountingFeed.h"

namespace {

using stashwell::testing::CountingFeed;

class MsgListenerTest : public ::testing::Test {
protected:
    void TearDown() override { MsgListener::releaseInstances(); }
    // A made-up address that serves to look up the instance. Nothing may dereference it, so the
    // feeds used here must ignore the context.
    UserContext* ctx = reinterpret_cast<UserContext*>(0x10);
};

TEST_F(MsgListenerTest, StartRunsTheThreadAndStopEndsIt) {
    auto feed = std::make_shared<CountingFeed>();
    MsgListener* listener = MsgListener::getInstance(ctx);
    EXPECT_EQ(listener, MsgListener::getInstance(ctx));
    listener->setFeed(feed);
    listener->setPollInterval(std::chrono::hours(1));

    EXPECT_FALSE(listener->isRunning());
    ASSERT_EQ(0, listener->start());
    EXPECT_EQ(0, listener->start());  // already running: still one thread
    EXPECT_TRUE(listener->isRunning());
    feed->waitForPolls(1);

    EXPECT_EQ(0, listener->stop());  // returns although the next poll is an hour away
    EXPECT_FALSE(listener->isRunning());
    EXPECT_EQ(1, feed->count());
    EXPECT_EQ(0, listener->stop());

    ASSERT_EQ(0, listener->start());  // a stopped listener starts again
    feed->waitForPolls(2);
    // Setting the interval wakes the waiting thread, and zero lets polls follow each other without
    // a pause. The count runs on across the restart, from 2 up to 5.
    listener->setPollInterval(std::chrono::milliseconds(0));
    feed->waitForPolls(5);
    EXPECT_EQ(0, listener->stop());
}

// The first poll holds until the test has set a new interval.
class HoldingFeed : public CountingFeed {
public:
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        cv_.notify_all();
    }
    void waitUntilPolling() {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [&] { return polling_; });
    }

protected:
    // One condition variable serves both directions: it reports that the poll has begun, then
    // waits for release(). Waiting gives up the mutex, so release() can get in. released_ stays
    // true, so later polls pass straight through.
    void pollCloud(UserContext*) override {
        std::unique_lock<std::mutex> lock(mutex_);
        polling_ = true;
        cv_.notify_all();
        cv_.wait(lock, [&] { return released_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool polling_ = false;
    bool released_ = false;
};

TEST_F(MsgListenerTest, AnIntervalSetDuringAPollStartsTheNextPollAtOnce) {
    auto feed = std::make_shared<HoldingFeed>();
    MsgListener* listener = MsgListener::getInstance(ctx);
    listener->setFeed(feed);
    listener->setPollInterval(std::chrono::hours(1));
    ASSERT_EQ(0, listener->start());
    // Makes sure the thread is inside the poll, not waiting between polls, when the interval
    // changes.
    feed->waitUntilPolling();
    listener->setPollInterval(std::chrono::hours(2));
    feed->release();
    feed->waitForPolls(2);  // hangs when the new interval is lost
    EXPECT_EQ(0, listener->stop());
}

TEST_F(MsgListenerTest, ReleaseStopsRunningListeners) {
    MsgListener* listener = MsgListener::getInstance(ctx);
    listener->setFeed(nullptr);  // the thread only waits
    ASSERT_EQ(0, listener->start());
    MsgListener::releaseInstances();  // joins; would hang or leak a thread otherwise
    EXPECT_FALSE(MsgListener::getInstance(ctx)->isRunning());
}

}  // namespace
