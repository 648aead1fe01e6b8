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
    listener->setPollInterval(std::chrono::milliseconds(0));
    feed->waitForPolls(5);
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
