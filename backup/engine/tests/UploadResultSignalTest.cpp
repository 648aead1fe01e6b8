// The wake-up that lets a feeder waiting for upload slots go on once results are stored.
#include <gtest/gtest.h>

#include <boost/thread/thread.hpp>
#include <future>

#include "backup/engine/UploadResultSignal.h"

namespace {

// Long enough that a test only ends in time when the wake-up works.
constexpr unsigned kNeverMs = 600000;

TEST(UploadResultSignalTest, AWaiterWakesWhenAPassIsStored) {
    UploadResultSignal& signal = UploadResultSignal::instance();
    const uint64_t seen = signal.storedPasses();
    std::promise<void> waiting;
    boost::thread waiter([&] {
        waiting.set_value();
        signal.waitPast(seen, kNeverMs);
    });
    waiting.get_future().wait();
    signal.notifyStored();
    waiter.join();
    EXPECT_EQ(seen + 1, signal.storedPasses());
}

TEST(UploadResultSignalTest, APassStoredBeforeTheWaitIsNotMissed) {
    UploadResultSignal& signal = UploadResultSignal::instance();
    const uint64_t seen = signal.storedPasses();
    signal.notifyStored();
    signal.waitPast(seen, kNeverMs);
    EXPECT_GT(signal.storedPasses(), seen);
}

TEST(UploadResultSignalTest, TheWaitEndsAtItsLimitOrAtAnInterruption) {
    UploadResultSignal& signal = UploadResultSignal::instance();
    signal.waitPast(signal.storedPasses(), 1);
    bool interrupted = false;
    boost::thread waiter([&] {
        try {
            signal.waitPast(signal.storedPasses(), kNeverMs);
        } catch (const boost::thread_interrupted&) {
            interrupted = true;
        }
    });
    waiter.interrupt();
    waiter.join();
    EXPECT_TRUE(interrupted);
}

}  // namespace
