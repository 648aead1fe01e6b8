#include <gtest/gtest.h>

#include <atomic>
#include <boost/thread/thread.hpp>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "backup/engine/VaultineProcess.h"
#include "backup/engine/VaultineWorkerThread.h"
#include "backup/engine/tests/CallLog.h"
#include "backup/engine/tests/ScanFixture.h"

namespace {

using scan_test::kVolume;

const std::wstring kSecondVolume = L"N:";

class FeederTransfers : public scan_test::RecordingTransfers {
public:
    std::atomic<int> failedItems{0};

    int initGroup(const std::wstring& group, int64_t userId, int taskType) override {
        return log_.note(L"init " + group + L" " + std::to_wstring(userId) + L" " +
                         std::to_wstring(taskType));
    }
    int getGroupTaskCount(const std::wstring&, int status) override {
        return status == 16 ? failedItems.load() : 0;
    }
    int resumeTask(const std::wstring& id) override { return log_.note(L"resume " + id); }
    std::vector<std::wstring> groupCalls() { return log_.calls(); }

private:
    engine_test::CallLog<std::wstring> log_;
};

using FeederContext = scan_test::ScanContextWith<FeederTransfers>;

class VaultineProcessTest : public scan_test::ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        taskDb()->updateVolumeInfo({kVolume, kSecondVolume}, {});
    }
    void TearDown() override {
        feeder_.reset();
        ScanTest::TearDown();
    }

    VaultineLocalDb* db(const std::wstring& volume) { return dbMgr()->getLocalDb(volume); }

    void addPending(const std::wstring& volume, int64_t id, const std::wstring& name,
                    int op = OP_UPLOAD) {
        VaultineTaskBaseNode node;
        node.local_id = id;
        node.local_parent = VAULTINE_ROOT_LOCAL_ID;
        node.type = 1;
        node.path = name;
        node.size = 10;
        node.op_type = op;
        ASSERT_EQ(0, db(volume)->addNode(node));
    }
    void setError(const std::wstring& volume, int64_t id, int code) {
        VaultineLocalNode node;
        ASSERT_EQ(0, db(volume)->getNodeById(id, node));
        node.local_id = id;
        node.error_code = code;
        ASSERT_EQ(0, db(volume)->updateExInfo(node));
    }
    VaultineLocalNode stored(const std::wstring& volume, int64_t id) {
        VaultineLocalNode node;
        db(volume)->getNodeById(id, node);
        return node;
    }

    // Nodes whose id is in stuck_ are left as they were; the others are done.
    VaultineNodeExecutor executor() {
        return [this](VaultineLocalDb* db, VaultineLocalNode& node) {
            {
                std::lock_guard<std::mutex> guard(lock_);
                executed_.push_back(node.local_id);
            }
            if (onExecute_) onExecute_(node);
            if (stuck_.count(node.local_id)) return -1;
            node.op_type = 0;
            node.remote_id = 7000 + node.local_id;
            return db->updateExInfo(node);
        };
    }

    void makeFeeder() {
        feeder_.reset(createProcess(
            &feederCtx_, executor(), [this] { return state_.load(); },
            [this](unsigned ms) {
                boost::this_thread::interruption_point();
                {
                    std::lock_guard<std::mutex> guard(lock_);
                    waits_.push_back(ms);
                }
                if (onWait_) onWait_(ms);
                boost::this_thread::yield();
            }));
    }

    void waitForEnd() {
        while (feeder_->isRunning()) std::this_thread::yield();
    }
    // A first run that finished, then pending row 11 that failed since.
    void finishARunThenFailARow() {
        state_ = VAULTINE_TASK_FINISHED;
        makeFeeder();
        feeder_->start(false);
        waitForEnd();
        addPending(kVolume, 11, L"m1");
        setError(kVolume, 11, -5);
    }
    std::vector<int64_t> executed() {
        std::lock_guard<std::mutex> guard(lock_);
        return executed_;
    }
    int waitsOf(unsigned ms) {
        std::lock_guard<std::mutex> guard(lock_);
        int n = 0;
        for (unsigned w : waits_) n += w == ms;
        return n;
    }

    FeederContext feederCtx_{removeSuffix(dir_.windows(), L"\\")};
    std::atomic<int> state_{VAULTINE_TASK_RUNNING};
    std::mutex lock_;
    std::vector<int64_t> executed_;
    std::vector<unsigned> waits_;
    std::set<int64_t> stuck_;
    std::function<void(const VaultineLocalNode&)> onExecute_;
    std::function<void(unsigned)> onWait_;
    std::unique_ptr<VaultineProcess> feeder_;
};

TEST_F(VaultineProcessTest, FirstRunSetsUpTheGroupAndFeedsEveryVolumeInOrder) {
    addPending(kSecondVolume, 21, L"n1");
    addPending(kVolume, 11, L"m1");
    addPending(kVolume, 12, L"m2", OP_CREATE);
    addPending(kVolume, 13, L"m3");
    setError(kVolume, 13, -5);  // failed in an earlier run: first run takes it up again
    state_ = VAULTINE_TASK_FINISHED;
    makeFeeder();

    feeder_->start(false);
    waitForEnd();

    EXPECT_EQ((std::vector<int64_t>{11, 12, 13, 21}), executed());
    EXPECT_EQ((std::vector<std::wstring>{L"init vaultine_group 1 64", L"resume vaultine_group"}),
              feederCtx_.testTransfers.groupCalls());
    EXPECT_EQ(7013, stored(kVolume, 13).remote_id);
    EXPECT_EQ(1, waitsOf(VaultineProcess::kFilterWaitMs));
}

TEST_F(VaultineProcessTest, LaterRunsResumeTheGroupOnlyOnRestart) {
    finishARunThenFailARow();

    feeder_->start(false);  // a failed row stays failed
    waitForEnd();
    EXPECT_TRUE(executed().empty());
    EXPECT_EQ(2u, feederCtx_.testTransfers.groupCalls().size());

    feeder_->start(true);
    waitForEnd();
    EXPECT_EQ((std::vector<int64_t>{11}), executed());
    EXPECT_EQ(L"resume vaultine_group", feederCtx_.testTransfers.groupCalls().back());
    EXPECT_EQ(3u, feederCtx_.testTransfers.groupCalls().size());
}

TEST_F(VaultineProcessTest, ARestartWithFailedGroupItemsLeavesFailedUploadsToTheGroup) {
    finishARunThenFailARow();
    addPending(kVolume, 12, L"m2", OP_CREATE);
    setError(kVolume, 12, -5);
    feederCtx_.testTransfers.failedItems = 1;

    feeder_->start(true);
    waitForEnd();

    // The failed upload is queued again in the group; the failed folder is fed.
    EXPECT_EQ((std::vector<int64_t>{12}), executed());
    EXPECT_EQ(OP_UPLOADING, stored(kVolume, 11).op_type);
    EXPECT_EQ(0, stored(kVolume, 11).error_code);
}

TEST_F(VaultineProcessTest, WaitsWhileTheSelectionChangeIsPending) {
    addPending(kVolume, 11, L"m1");
    taskDb()->updateFilterChange(true);
    state_ = VAULTINE_TASK_FINISHED;
    int filterWaits = 0;
    onWait_ = [&](unsigned ms) {
        if (ms != VaultineProcess::kFilterWaitMs) return;
        EXPECT_TRUE(executed().empty());
        if (++filterWaits == 3) taskDb()->updateFilterChange(false);
    };
    makeFeeder();

    feeder_->start(false);
    waitForEnd();

    EXPECT_EQ(4, waitsOf(VaultineProcess::kFilterWaitMs));
    EXPECT_EQ((std::vector<int64_t>{11}), executed());
}

TEST_F(VaultineProcessTest, KeepsPassingWhileRunningAndEndsAfterThePassThatSeesTheEnd) {
    addPending(kVolume, 11, L"m1");
    onWait_ = [&](unsigned ms) {
        if (ms != VaultineProcess::kPassWaitMs) return;
        // New work found by the scan meanwhile, then the run ends.
        if (waitsOf(ms) == 2) addPending(kVolume, 12, L"m2");
        if (waitsOf(ms) == 4) state_ = VAULTINE_TASK_FINISHED_WITH_FAILURES;
    };
    makeFeeder();

    feeder_->start(false);
    waitForEnd();

    EXPECT_EQ((std::vector<int64_t>{11, 12}), executed());
    EXPECT_EQ(4, waitsOf(VaultineProcess::kPassWaitMs));
}

TEST_F(VaultineProcessTest, ANodeTheExecutorNeverTakesOnEndsAsAFailure) {
    addPending(kVolume, 11, L"m1");
    addPending(kVolume, 12, L"m2");
    addPending(kSecondVolume, 21, L"n1");
    stuck_ = {11};
    onWait_ = [&](unsigned) {
        if (waits_.size() > 20) state_ = VAULTINE_TASK_FINISHED;  // a spinning feeder
    };
    makeFeeder();

    feeder_->start(false);
    waitForEnd();

    std::vector<int64_t> runs = executed();
    EXPECT_EQ(VaultineProcess::kMaxSubmitAttempts, std::count(runs.begin(), runs.end(), 11));
    EXPECT_EQ(1, std::count(runs.begin(), runs.end(), 12));
    EXPECT_EQ(1, std::count(runs.begin(), runs.end(), 21));
    EXPECT_EQ(VaultineProcess::kSubmitFailed, stored(kVolume, 11).error_code);
    EXPECT_EQ(0, stored(kVolume, 12).op_type);
    // Passes that met only the unchanged node waited longer.
    EXPECT_EQ(VaultineProcess::kMaxSubmitAttempts - 2, waitsOf(VaultineProcess::kIdlePassWaitMs));

    VaultineTaskInfo info;
    db(kVolume)->getTaskInfo(info, true);
    EXPECT_EQ(1, info.failedCount);
}

TEST_F(VaultineProcessTest, AnUnreadableTaskRowEndsTheThreadAndTheNextStartFeeds) {
    addPending(kVolume, 11, L"m1");
    {
        CppSQLite3DB file;
        file.open(dir_.file("vaultineTaskInfo.db").c_str());
        file.execDML("DELETE FROM tb_vaultineTaskInfo");
    }
    state_ = VAULTINE_TASK_FINISHED;
    makeFeeder();

    feeder_->start(false);
    waitForEnd();
    EXPECT_TRUE(executed().empty());
    EXPECT_TRUE(feederCtx_.testTransfers.groupCalls().empty());

    taskDb()->addNode(taskRow());
    feeder_->start(false);
    waitForEnd();
    EXPECT_EQ((std::vector<int64_t>{11}), executed());
    // The first feeding thread still sets the group up.
    EXPECT_EQ(L"init vaultine_group 1 64", feederCtx_.testTransfers.groupCalls().front());
}

TEST_F(VaultineProcessTest, StopFromAnotherThreadInterruptsAndStartBeginsAgain) {
    addPending(kVolume, 11, L"m1");
    std::atomic<bool> inExecutor{false};
    std::atomic<bool> block{true};
    onExecute_ = [&](const VaultineLocalNode&) {
        inExecutor = true;
        // Blocks like the executor waiting for uploads in flight, until interrupted.
        if (block) boost::this_thread::sleep_for(boost::chrono::hours(1));
    };
    makeFeeder();
    feeder_->start(false);
    while (!inExecutor) std::this_thread::yield();

    std::thread closer([&] { feeder_->stop(false); });
    closer.join();
    EXPECT_FALSE(feeder_->isRunning());
    // Before the start: the new thread may reach the executor before this thread goes on.
    inExecutor = false;
    EXPECT_EQ(0, feeder_->start(false));
    EXPECT_EQ(0, feeder_->start(false));  // one feeder thread at a time

    while (!inExecutor) std::this_thread::yield();
    feeder_->stop(true);
    block = false;
    state_ = VAULTINE_TASK_FINISHED;
    feeder_->start(false);  // joins the thread left winding down
    waitForEnd();
    EXPECT_EQ(0, stored(kVolume, 11).op_type);
    EXPECT_EQ((std::vector<int64_t>{11, 11, 11}), executed());
}

// A stopped feeder can be stuck in a folder announcement, which waits for the interface
// thread. While the main loop joins it, that thread stopping the feeder again must not wait.
TEST_F(VaultineProcessTest, AStopWhileTheMainLoopJoinsAStoppedFeederDoesNotWaitForIt) {
    addPending(kVolume, 11, L"m1");
    std::atomic<bool> inExecutor{false};
    std::atomic<bool> announced{false};
    onExecute_ = [&](const VaultineLocalNode&) {
        if (inExecutor.exchange(true)) return;
        while (!announced) std::this_thread::yield();  // deaf to interruption, as a send is
    };
    makeFeeder();
    feeder_->start(false);
    while (!inExecutor) std::this_thread::yield();
    feeder_->stop(true);

    std::atomic<bool> joining{false};
    VaultineWorkerThread::steps().set([&](const std::string& step) {
        if (step == "join ended") joining = true;
    });
    std::thread mainLoop([&] { feeder_->start(false); });
    while (!joining) std::this_thread::yield();
    auto interfaceStop = std::async(std::launch::async, [&] { feeder_->stop(true); });
    const bool returned =
        interfaceStop.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    announced = true;  // ends the wait either way
    mainLoop.join();
    interfaceStop.get();
    VaultineWorkerThread::steps().set(nullptr);
    EXPECT_TRUE(returned);

    state_ = VAULTINE_TASK_FINISHED;
    waitForEnd();
    EXPECT_EQ(0, stored(kVolume, 11).op_type);
}

}  // namespace

namespace {

TEST_F(VaultineProcessTest, AThrowingExecutorEndsTheThreadAndTheNextStartFeeds) {
    addPending(kVolume, 11, L"m1");
    std::atomic<bool> fail{true};
    onExecute_ = [&](const VaultineLocalNode&) {
        if (fail) throw std::runtime_error("remote call failed");
    };
    state_ = VAULTINE_TASK_FINISHED;
    makeFeeder();

    feeder_->start(false);
    waitForEnd();
    EXPECT_NE(0, stored(kVolume, 11).op_type);

    fail = false;
    feeder_->start(false);
    waitForEnd();
    EXPECT_EQ(0, stored(kVolume, 11).op_type);
}

}  // namespace
