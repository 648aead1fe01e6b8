#pragma once
// An engine whose main loop runs on a manual clock: every wait of the loop moves the clock
// instead of sleeping, lets the test act at that step and can park the loop until the test
// has looked. Scan controller and feeder are fakes that record what the loop asks of them;
// message 242 is recorded with the state the engine shows at that moment.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backup/engine/VaultineMgrImpl.h"
#include "backup/engine/VaultineProcess.h"
#include "backup/engine/VaultineScan.h"
#include "backup/engine/tests/CallLog.h"
#include "backup/engine/tests/ScanFixture.h"
#include "backup/storage/VaultineUtility.h"
#include "platform/ntfs/Volume.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/WorkModeMgr.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Time.h"

namespace loop_test {

using scan_test::kVolume;

// Records the engine's state at each message 242.
class StateNotifier : public NotifyMgr {
public:
    std::function<int()> currentState;

    int notify(NotifyCommand& command) override {
        if (command.code != 242) return 0;
        std::lock_guard<std::mutex> guard(lock_);
        states_.push_back(currentState ? currentState() : -1);
        return 0;
    }
    int addNotify(int64_t) override { return 0; }
    int removeNotify(int64_t) override { return 0; }
    int addReceiver(NotifyReceiver*) override { return 0; }
    int removeReceiver(NotifyReceiver*) override { return 0; }

    size_t count() {
        std::lock_guard<std::mutex> guard(lock_);
        return states_.size();
    }
    // The states announced, runs of one state shown once.
    std::vector<int> stateChanges() {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<int> out;
        for (int state : states_)
            if (out.empty() || out.back() != state) out.push_back(state);
        return out;
    }

private:
    std::mutex lock_;
    std::vector<int> states_;
};

class TestWorkMode : public WorkModeMgr {
public:
    std::atomic<int> mode{kOnline};

    int init(int* out) override {
        if (out) *out = mode.load();
        return 0;
    }
    int getWorkMode() override { return mode.load(); }
    int setWorkMode(int value) override {
        mode.store(value);
        return 0;
    }
};

class LoopContext : public scan_test::ScanContext {
public:
    using ScanContext::ScanContext;
    StateNotifier notifier;
    TestWorkMode modes;

    NotifyMgr* getNotifyMgr() override { return &notifier; }
    WorkModeMgr* getWorkmodeMgr() override { return &modes; }
};

// Each start runs onStart (the items the scan "finds") and then reports running for the
// next runningPolls questions.
class FakeScan : public VaultineScan {
public:
    std::function<void(int start)> onStart;
    std::atomic<int> runningPolls{0};
    std::atomic<int> starts{0};
    std::atomic<int> stops{0};

    int start() override {
        const int number = ++starts;
        if (onStart) onStart(number);
        return 0;
    }
    int stop(bool) override {
        ++stops;
        return 0;
    }
    bool isRunning() override {
        if (runningPolls.load() <= 0) return false;
        --runningPolls;
        return true;
    }
    void reloadFilter() override {}
};

// Records "start 0", "start 1" (restart) and "stop wait" / "stop nowait".
class FakeProcess : public VaultineProcess {
public:
    int start(bool restart) override { return log_.note(restart ? "start 1" : "start 0"); }
    int stop(bool noWait) override { return log_.note(noWait ? "stop nowait" : "stop wait"); }
    bool isRunning() override { return false; }

    std::vector<std::string> calls() { return log_.calls(); }

private:
    engine_test::CallLog<std::string> log_;
};

// The loop's wait: moves the clock, runs the test's step and parks when the test asks.
// onWait and parkWhen run on the loop's thread; the test changes them only before the
// engine exists or while the loop is parked. The first wait holds until open(), when the
// test has its engine in hand.
class LoopScript {
public:
    using Step = std::function<void(unsigned ms)>;
    using Condition = std::function<bool(unsigned ms)>;

    explicit LoopScript(win32::ManualClock& clock) : clock_(clock) {}

    Step onWait;
    Condition parkWhen;

    void open() {
        boost::unique_lock<boost::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

    // The next engine's first wait holds again until open().
    void close() {
        boost::unique_lock<boost::mutex> lock(mutex_);
        open_ = false;
        parked_ = false;
    }

    void wait(unsigned ms) {
        {
            boost::unique_lock<boost::mutex> lock(mutex_);
            while (!open_) changed_.wait(lock);
        }
        clock_.advanceMs(ms);
        ++waits_;
        if (onWait) onWait(ms);
        boost::unique_lock<boost::mutex> lock(mutex_);
        if (!parkWhen || !parkWhen(ms)) return;
        parked_ = true;
        changed_.notify_all();
        // An interruption point: stopping the engine ends the loop here.
        while (parked_) changed_.wait(lock);
    }

    // True once the loop is parked; false after a generous real-time guard.
    bool waitParked() {
        boost::unique_lock<boost::mutex> lock(mutex_);
        return changed_.wait_for(lock, boost::chrono::seconds(60), [this] { return parked_; });
    }
    // Lets the loop go on until next holds.
    void release(Condition next) {
        boost::unique_lock<boost::mutex> lock(mutex_);
        parkWhen = std::move(next);
        parked_ = false;
        changed_.notify_all();
    }

    int waits() const { return waits_.load(); }

private:
    win32::ManualClock& clock_;
    boost::mutex mutex_;
    boost::condition_variable changed_;
    bool open_ = false;
    bool parked_ = false;
    std::atomic<int> waits_{0};
};

class MainLoopTest : public scan_test::ScanTest {
protected:
    void SetUp() override {
        win32::setClock(&clock_);
        ScanTest::SetUp();
    }
    void TearDown() override {
        stopEngine();
        // The engine mounts the host volumes of the other drives; their watchers end here.
        for (const win32::DriveInfo& drive : win32::DriveTable::instance().drives())
            ntfs::unmountVolume(drive.letter);
        ScanTest::TearDown();
        win32::resetClock();
    }

    // Stores the task row's state and the next start, seconds from now.
    void storeTask(int status, int64_t startsIn, int periodType = VAULTINE_PERIOD_INTERVAL) {
        VaultineTaskDbNode row = taskRow();
        row.status = status;
        row.first_start_time = Vaultine::currentTimeSeconds() - 86400;
        ASSERT_EQ(0, taskDb()->setStartInfo(row));
        row.type = periodType;
        row.next_start_time = Vaultine::currentTimeSeconds() + startsIn;
        ASSERT_EQ(0, taskDb()->setPeriodInfo(row));
    }
    VaultineTaskDbNode storedTask() {
        VaultineTaskDbNode row;
        EXPECT_EQ(0, taskDb()->getNode(row));
        return row;
    }

    void startEngine() {
        VaultineEngineParts parts;
        parts.wait = [this](unsigned ms) { script_.wait(ms); };
        parts.makeScan = [this] {
            scan_ = new FakeScan;
            scan_->onStart = [this](int start) {
                if (scanFinds) scanFinds(start);
            };
            return scan_;
        };
        parts.makeProcess = [this] {
            process_ = new FakeProcess;
            return process_;
        };
        loopCtx_.notifier.currentState = [this] {
            VaultineMgrImpl* engine = running_.load();
            return engine ? engine->getTaskInfoSnapshot().state : -1;
        };
        engine_ = std::make_unique<VaultineMgrImpl>(&loopCtx_, parts);
        running_.store(engine_.get());
        script_.open();
    }
    void stopEngine() {
        running_.store(nullptr);
        engine_.reset();
        script_.close();
    }
    void parkAndCheck() { ASSERT_TRUE(script_.waitParked()) << "the main loop never got there"; }

    // A pending file of the volume, as a scan stores it.
    void addPendingFile(int64_t localId, const std::wstring& name, int64_t size = 10) {
        VaultineTaskBaseNode node;
        node.local_id = localId;
        node.local_parent = VAULTINE_ROOT_LOCAL_ID;
        node.type = 1;
        node.path = name;
        node.size = size;
        node.op_type = OP_UPLOAD;
        ASSERT_EQ(0, localDb()->addNode(node));
    }
    // Every pending row uploaded; the counters read again.
    void uploadAll() {
        markAllUploaded();
        localDb()->resetTotalInfo();
    }
    // The row of localId failed with code, the others uploaded.
    void uploadAllBut(int64_t localId, int code) {
        CppSQLite3DB db;
        db.open(dir_.file("local_M.db").c_str());
        db.execDML(("UPDATE tb_LocalInfo SET error_code=" + std::to_string(code) +
                    ", op_type=op_type&1 WHERE local_id=" + std::to_string(localId))
                       .c_str());
        uploadAll();
    }

    static bool runStep(unsigned ms) { return ms == VaultineMgrImpl::kRunStepMs; }
    static bool waitStep(unsigned ms) { return ms == VaultineMgrImpl::kWaitStepMs; }
    // True from the n-th wait of ms milliseconds on, counted from now.
    static LoopScript::Condition nthWait(unsigned ms, int n) {
        auto seen = std::make_shared<int>(0);
        return [ms, n, seen](unsigned waited) { return waited == ms && ++*seen >= n; };
    }
    int state() { return engine_->getTaskInfoSnapshot().state; }

    win32::ManualClock clock_;
    LoopContext loopCtx_{removeSuffix(dir_.windows(), L"\\")};
    LoopScript script_{clock_};
    std::function<void(int start)> scanFinds;
    FakeScan* scan_ = nullptr;        // owned by the engine
    FakeProcess* process_ = nullptr;  // owned by the engine
    std::unique_ptr<VaultineMgrImpl> engine_;
    std::atomic<VaultineMgrImpl*> running_{nullptr};
};

}  // namespace loop_test
