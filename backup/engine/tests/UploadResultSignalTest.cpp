// The wake-up that lets a feeder waiting for upload slots go on once results are stored.
#include <gtest/gtest.h>

#include <boost/thread/thread.hpp>
#include <future>
#include <mutex>
#include <vector>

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

// Writers learn the fewest results any waiting thread needs, and are woken each time a
// thread starts to wait, until they leave.
TEST(UploadResultSignalTest, WritersAreToldTheFewestResultsAWaiterNeeds) {
    UploadResultSignal& signal = UploadResultSignal::instance();
    const uint64_t seen = signal.storedPasses();
    std::mutex lock;
    std::vector<size_t> wanted;
    std::promise<void> firstWaits, secondWaits;
    const int writer = signal.addWriter([&] {
        std::lock_guard<std::mutex> guard(lock);
        wanted.push_back(signal.resultsWanted());
        if (wanted.size() == 1) firstWaits.set_value();
        if (wanted.size() == 2) secondWaits.set_value();
    });
    boost::thread five([&] { signal.waitPast(seen, kNeverMs, 5); });
    firstWaits.get_future().wait();
    boost::thread two([&] { signal.waitPast(seen, kNeverMs, 2); });
    secondWaits.get_future().wait();
    signal.notifyStored();
    five.join();
    two.join();
    EXPECT_EQ(0u, signal.resultsWanted());
    signal.removeWriter(writer);
    signal.waitPast(signal.storedPasses(), 1, 3);
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ((std::vector<size_t>{5, 2}), wanted);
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
