// The engine's main loop on a manual clock: when runs begin, how they end, offline periods,
// runs that count nothing, and stopping or destroying the engine on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "backup/engine/VaultineLocalFile.h"
#include "backup/engine/tests/EngineCloudFixture.h"
#include "backup/engine/tests/MainLoopFixture.h"
#include "platform/ntfs/HostVolume.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "testing/TestEnvironment.h"

namespace {

using engine_test::CloudStoreEngineTest;

using loop_test::MainLoopTest;
using Calls = std::vector<std::string>;
using States = std::vector<int>;

const int kRunStep = VaultineMgrImpl::kRunStepMs / 1000;

class VaultineMgrMainLoopTest : public MainLoopTest {
protected:
    // The scan of the first run finds two files.
    void scanFindsTwoFiles() {
        scanFinds = [this](int start) {
            if (start != 1) return;
            addPendingFile(11, L"a.txt");
            addPendingFile(12, L"b.txt");
        };
    }
    void uploadAtEveryRunStep() {
        script_.onWait = [this](unsigned ms) {
            if (runStep(ms)) uploadAll();
        };
    }
    int volumeScanStatus() { return localDb()->getScanStatus(); }
    // The loop ended by itself (a real-time guard only against a hang).
    bool loopEnds() {
        for (int i = 0; i < 60000 && engine_->isMainLoopRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !engine_->isMainLoopRunning();
    }
};

TEST_F(VaultineMgrMainLoopTest, FinishedTaskWhoseQuietScanFindsFilesRunsAtItsTimeAndEndsFinished) {
    storeTask(VAULTINE_TASK_FINISHED, 600);
    const int64_t due = Vaultine::currentTimeSeconds() + 600;
    scanFindsTwoFiles();
    script_.parkWhen = runStep;
    startEngine();
    parkAndCheck();

    // The run is under way from the moment it was due.
    EXPECT_EQ(VAULTINE_TASK_RUNNING, state());
    VaultineTaskDbNode row = storedTask();
    EXPECT_EQ(VAULTINE_TASK_RUNNING, row.status);
    EXPECT_EQ(due, row.cur_start_time);
    EXPECT_EQ(0, row.cur_run_time);
    EXPECT_EQ(due, engine_->getTaskInfoSnapshot().curStartTime);
    EXPECT_EQ(2, scan_->starts.load());  // the quiet scan, then the run's own
    EXPECT_EQ(Calls{"start 0"}, process_->calls());
    EXPECT_EQ(States{VAULTINE_TASK_RUNNING}, loopCtx_.notifier.stateChanges());

    uploadAtEveryRunStep();
    script_.release(waitStep);
    parkAndCheck();

    const int64_t runTime = 2 * kRunStep;
    row = storedTask();
    EXPECT_EQ(VAULTINE_TASK_FINISHED, state());
    EXPECT_EQ(VAULTINE_TASK_FINISHED, row.status);
    EXPECT_EQ(runTime, row.cur_run_time);
    EXPECT_EQ(runTime, engine_->getTaskInfoSnapshot().curRunTime);
    EXPECT_EQ(due + runTime + 600, row.next_start_time);
    EXPECT_EQ(0, engine_->getTaskInfoSnapshot().leftCount);
    EXPECT_EQ(0, volumeScanStatus());
    EXPECT_EQ((States{VAULTINE_TASK_RUNNING, VAULTINE_TASK_FINISHED}),
              loopCtx_.notifier.stateChanges());
}

TEST_F(VaultineMgrMainLoopTest, PausedTaskOfARebuiltEngineRunsAtItsStoredNextStart) {
    storeTask(VAULTINE_TASK_PAUSED, 600);
    const int64_t due = Vaultine::currentTimeSeconds() + 600;
    script_.parkWhen = runStep;
    startEngine();
    parkAndCheck();
    EXPECT_EQ(due + kRunStep, Vaultine::currentTimeSeconds());
    EXPECT_EQ(VAULTINE_TASK_RUNNING, state());
    EXPECT_EQ(due, storedTask().cur_start_time);
    EXPECT_EQ(1, scan_->starts.load());  // no quiet scan first
}

TEST_F(VaultineMgrMainLoopTest, QuietScanThatFindsNothingKeepsFinishedSilentlyAndLooksAgainLater) {
    storeTask(VAULTINE_TASK_FINISHED, 600);
    const int64_t due = Vaultine::currentTimeSeconds() + 600;
    localDb()->updateScanStatus(1);
    scanFinds = [this](int) { scan_->runningPolls = 5; };
    // Past the quiet scan's five polls, back in the wait.
    script_.parkWhen = [this, due](unsigned ms) {
        return waitStep(ms) && scan_->starts.load() == 1 &&
               Vaultine::currentTimeSeconds() >= due + 1;
    };
    startEngine();
    parkAndCheck();

    VaultineTaskDbNode row = storedTask();
    EXPECT_EQ(VAULTINE_TASK_FINISHED, state());
    EXPECT_EQ(VAULTINE_TASK_FINISHED, row.status);
    EXPECT_EQ(due + 600, row.next_start_time);
    EXPECT_EQ(0, row.cur_start_time);
    EXPECT_EQ(0, volumeScanStatus());
    EXPECT_TRUE(process_->calls().empty());
    EXPECT_EQ(0u, loopCtx_.notifier.count());

    script_.release([this](unsigned) { return scan_->starts.load() == 2; });
    parkAndCheck();
    EXPECT_EQ(due + 600, Vaultine::currentTimeSeconds());
    EXPECT_EQ(0u, loopCtx_.notifier.count());
}

TEST_F(VaultineMgrMainLoopTest, FailuresEndInStateFourAndTheNextRunRetriesThemAfterTheInterval) {
    storeTask(VAULTINE_TASK_FINISHED_WITH_FAILURES, 1);
    const int64_t due = Vaultine::currentTimeSeconds() + 1;
    scanFindsTwoFiles();
    script_.onWait = [this](unsigned ms) {
        if (runStep(ms) && scan_->starts.load() == 1) uploadAllBut(12, -9410);
    };
    script_.parkWhen = [due](unsigned ms) {
        return waitStep(ms) && Vaultine::currentTimeSeconds() >= due + kRunStep;
    };
    startEngine();
    parkAndCheck();

    VaultineTaskDbNode row = storedTask();
    EXPECT_EQ(VAULTINE_TASK_FINISHED_WITH_FAILURES, state());
    EXPECT_EQ(VAULTINE_TASK_FINISHED_WITH_FAILURES, row.status);
    EXPECT_EQ(1, engine_->getTaskInfoSnapshot().failedCount);
    EXPECT_EQ(due + kRunStep + 600, row.next_start_time);
    EXPECT_EQ(1, scan_->starts.load());  // no quiet scan: a task with failures just runs
    EXPECT_EQ(Calls{"start 0"}, process_->calls());

    script_.release(runStep);
    parkAndCheck();
    EXPECT_EQ(due + kRunStep + 600 + kRunStep, Vaultine::currentTimeSeconds());
    EXPECT_EQ(VAULTINE_TASK_RUNNING, state());
    EXPECT_EQ(2, scan_->starts.load());
    EXPECT_EQ((Calls{"start 0", "start 1"}), process_->calls());
    EXPECT_EQ((States{VAULTINE_TASK_RUNNING, VAULTINE_TASK_FINISHED_WITH_FAILURES,
                      VAULTINE_TASK_RUNNING}),
              loopCtx_.notifier.stateChanges());
}

TEST_F(VaultineMgrMainLoopTest, OfflineStopsOnlyTheFeederAndItsTimeIsNotCounted) {
    storeTask(VAULTINE_TASK_FINISHED_WITH_FAILURES, 1);
    scanFindsTwoFiles();
    const int offlineSteps = 600;  // ten minutes
    auto polls = std::make_shared<int>(0);
    script_.onWait = [this, polls](unsigned ms) {
        if (ms == VaultineMgrImpl::kOfflineStepMs && ++*polls == offlineSteps)
            loopCtx_.modes.mode = WorkModeMgr::kOnline;
        if (!runStep(ms)) return;
        if (*polls == 0) loopCtx_.modes.mode = WorkModeMgr::kOffline;
        if (*polls >= offlineSteps) uploadAll();
    };
    script_.parkWhen = [](unsigned ms) { return ms == VaultineMgrImpl::kOfflineStepMs; };
    startEngine();
    parkAndCheck();

    EXPECT_EQ(VAULTINE_TASK_OFFLINE, state());
    EXPECT_EQ((Calls{"start 0", "stop nowait"}), process_->calls());
    EXPECT_EQ(0, scan_->stops.load());
    EXPECT_EQ(kRunStep, storedTask().cur_run_time);  // the time before going offline is kept
    EXPECT_EQ((States{VAULTINE_TASK_RUNNING, VAULTINE_TASK_OFFLINE}),
              loopCtx_.notifier.stateChanges());

    script_.release(waitStep);
    parkAndCheck();
    EXPECT_EQ(VAULTINE_TASK_FINISHED, state());
    EXPECT_EQ(2 * kRunStep, storedTask().cur_run_time);
    EXPECT_EQ(2 * kRunStep, engine_->getTaskInfoSnapshot().curRunTime);
    EXPECT_EQ((Calls{"start 0", "stop nowait", "start 0"}), process_->calls());
    EXPECT_EQ((States{VAULTINE_TASK_RUNNING, VAULTINE_TASK_OFFLINE, VAULTINE_TASK_RUNNING,
                      VAULTINE_TASK_FINISHED}),
              loopCtx_.notifier.stateChanges());
}

class OtherWorkModeTest : public VaultineMgrMainLoopTest,
                          public ::testing::WithParamInterface<int> {};

TEST_P(OtherWorkModeTest, NeitherEntersNorLeavesOffline) {
    const int other = GetParam();
    storeTask(VAULTINE_TASK_FINISHED_WITH_FAILURES, 1);
    scanFindsTwoFiles();
    script_.parkWhen = runStep;
    startEngine();
    parkAndCheck();

    // Online, then the other mode for three steps: still running, feeder untouched.
    loopCtx_.modes.mode = other;
    script_.release(nthWait(VaultineMgrImpl::kRunStepMs, 3));
    parkAndCheck();
    EXPECT_EQ(VAULTINE_TASK_RUNNING, state());
    EXPECT_EQ(Calls{"start 0"}, process_->calls());

    loopCtx_.modes.mode = WorkModeMgr::kOffline;
    script_.release([](unsigned ms) { return ms == VaultineMgrImpl::kOfflineStepMs; });
    parkAndCheck();
    ASSERT_EQ(VAULTINE_TASK_OFFLINE, state());

    // Offline, then the other mode for two steps: still offline, not counted.
    loopCtx_.modes.mode = other;
    script_.release(nthWait(VaultineMgrImpl::kRunStepMs, 2));
    parkAndCheck();
    EXPECT_EQ(VAULTINE_TASK_OFFLINE, state());
    EXPECT_EQ((Calls{"start 0", "stop nowait"}), process_->calls());

    loopCtx_.modes.mode = WorkModeMgr::kOnline;
    uploadAtEveryRunStep();
    script_.release(waitStep);
    parkAndCheck();
    EXPECT_EQ(VAULTINE_TASK_FINISHED, state());
    EXPECT_EQ((4 + 1) * kRunStep, storedTask().cur_run_time);
    EXPECT_EQ((States{VAULTINE_TASK_RUNNING, VAULTINE_TASK_OFFLINE, VAULTINE_TASK_RUNNING,
                      VAULTINE_TASK_FINISHED}),
              loopCtx_.notifier.stateChanges());
}

INSTANTIATE_TEST_SUITE_P(ModesTwoToFour, OtherWorkModeTest,
                         ::testing::Values(WorkModeMgr::kError, WorkModeMgr::kPaused,
                                           WorkModeMgr::kUninitialised));

TEST_F(VaultineMgrMainLoopTest, RunsThatCountNothingRestartAtOnceOnlyAFewTimesInARow) {
    storeTask(VAULTINE_TASK_FINISHED_WITH_FAILURES, 1);
    const int64_t due = Vaultine::currentTimeSeconds() + 1;
    std::vector<int64_t> runStarts;
    scanFinds = [&runStarts](int) { runStarts.push_back(Vaultine::currentTimeSeconds()); };
    const int burst = VaultineMgrImpl::kEmptyRunRestarts + 1;
    script_.parkWhen = [this, burst](unsigned ms) {
        return runStep(ms) && scan_->starts.load() == 2 * burst + 1;
    };
    startEngine();
    parkAndCheck();

    // Each burst of runs of one step each, then one period's wait.
    std::vector<int64_t> expected;
    int64_t at = due;
    for (int round = 0; round < 2; ++round) {
        for (int run = 0; run < burst; ++run, at += kRunStep) expected.push_back(at);
        at += 600;
    }
    expected.push_back(at);
    EXPECT_EQ(expected, runStarts);
    EXPECT_EQ(VAULTINE_TASK_RUNNING, state());
    EXPECT_EQ(VAULTINE_TASK_RUNNING, storedTask().status);
    EXPECT_EQ(States{VAULTINE_TASK_RUNNING}, loopCtx_.notifier.stateChanges());
    EXPECT_EQ(static_cast<size_t>(2 * burst + 1), process_->calls().size());
}

TEST_F(VaultineMgrMainLoopTest, ASelectionChangedDuringARunStartsScanAndFeederAgain) {
    storeTask(VAULTINE_TASK_FINISHED_WITH_FAILURES, 1);
    volume_->createFolder(L"docs");
    scanFindsTwoFiles();
    script_.parkWhen = runStep;
    startEngine();
    parkAndCheck();

    ASSERT_EQ(0, engine_->flushPathInfo({L"M:\\docs"}, {}));
    script_.release(runStep);
    parkAndCheck();
    EXPECT_EQ(VAULTINE_TASK_RUNNING, state());
    EXPECT_EQ(2, scan_->starts.load());
    EXPECT_EQ(1, scan_->stops.load());
    EXPECT_EQ((Calls{"start 0", "stop nowait", "start 0"}), process_->calls());
}

TEST_F(VaultineMgrMainLoopTest, RestartDuringTheWaitRunsAtOnceWithoutAQuietScan) {
    storeTask(VAULTINE_TASK_FINISHED, 86400);
    const int64_t start = Vaultine::currentTimeSeconds();
    script_.parkWhen = nthWait(VaultineMgrImpl::kWaitStepMs, 10);
    startEngine();
    parkAndCheck();

    ASSERT_EQ(0, engine_->restartBackupTask());
    script_.release(runStep);
    parkAndCheck();
    EXPECT_EQ(start + 1 + kRunStep, Vaultine::currentTimeSeconds());
    EXPECT_EQ(VAULTINE_TASK_RUNNING, state());
    EXPECT_EQ(start + 1, storedTask().cur_start_time);
    EXPECT_EQ(1, scan_->starts.load());
}

TEST_F(VaultineMgrMainLoopTest, RestartDuringAQuietScanEndsItsWaitAndRuns) {
    storeTask(VAULTINE_TASK_FINISHED, 1);
    const int64_t due = Vaultine::currentTimeSeconds() + 1;
    scanFinds = [this](int start) {
        if (start == 1) scan_->runningPolls = 100000;
    };
    script_.parkWhen = [this](unsigned ms) { return waitStep(ms) && scan_->starts.load() == 1; };
    startEngine();
    parkAndCheck();

    ASSERT_EQ(0, engine_->restartBackupTask());
    script_.release(runStep);
    parkAndCheck();
    EXPECT_EQ(VAULTINE_TASK_RUNNING, state());
    EXPECT_EQ(due, storedTask().cur_start_time);
    EXPECT_EQ(2, scan_->starts.load());
    EXPECT_EQ(Calls{"start 0"}, process_->calls());
}

TEST_F(VaultineMgrMainLoopTest, StopDuringTheWaitEndsTheLoopAtThatStep) {
    storeTask(VAULTINE_TASK_FINISHED, 86400);
    script_.parkWhen = nthWait(VaultineMgrImpl::kWaitStepMs, 10);
    startEngine();
    parkAndCheck();
    ASSERT_TRUE(engine_->isMainLoopRunning());

    EXPECT_EQ(0, engine_->stop(false));
    EXPECT_FALSE(engine_->isMainLoopRunning());
    EXPECT_EQ(10, script_.waits());
    EXPECT_EQ(0, scan_->starts.load());
    EXPECT_EQ(0u, loopCtx_.notifier.count());
}

TEST_F(VaultineMgrMainLoopTest, EngineDestroyedDuringARunKeepsItsRunTimeAndTheNextOneGoesOn) {
    storeTask(VAULTINE_TASK_FINISHED_WITH_FAILURES, 1);
    scanFinds = [this](int start) {
        if (start == 1) addPendingFile(11, L"a.txt");
    };
    script_.parkWhen = nthWait(VaultineMgrImpl::kRunStepMs, 10);
    startEngine();
    parkAndCheck();
    const int waitsBefore = script_.waits();
    stopEngine();

    const int64_t runTime = 10 * kRunStep;
    EXPECT_EQ(runTime, storedTask().cur_run_time);
    EXPECT_EQ(VAULTINE_TASK_RUNNING, storedTask().status);

    // The program starts again: the run goes on at once, its time counted on.
    scanFinds = nullptr;
    script_.parkWhen = nthWait(VaultineMgrImpl::kRunStepMs, 2);
    startEngine();
    parkAndCheck();
    EXPECT_EQ(waitsBefore + 2, script_.waits());  // no wait before the run
    EXPECT_EQ(VAULTINE_TASK_RUNNING, state());
    EXPECT_EQ(runTime + kRunStep, engine_->getTaskInfoSnapshot().curRunTime);
    EXPECT_EQ(Calls{"start 0"}, process_->calls());

    uploadAtEveryRunStep();
    script_.release(waitStep);
    parkAndCheck();
    EXPECT_EQ(VAULTINE_TASK_FINISHED, state());
    EXPECT_EQ(runTime + 3 * kRunStep, storedTask().cur_run_time);
}

TEST_F(VaultineMgrMainLoopTest, ClosedTaskEndsTheLoopAtOnce) {
    storeTask(VAULTINE_TASK_CLOSED, 0);
    startEngine();
    ASSERT_TRUE(loopEnds());
    EXPECT_EQ(0, script_.waits());
    EXPECT_EQ(0, scan_->starts.load());
    EXPECT_TRUE(process_->calls().empty());
}

// The real scan, feeder, executor and transfer manager, on the real clock: a run backs a
// host folder up into the embedded cloud under the task's root folder.
class MainLoopCloudTest : public CloudStoreEngineTest {
protected:
    void SetUp() override {
        CloudStoreEngineTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(0, ctx()->getWorkmodeMgr()->init(nullptr));
        ASSERT_EQ(WorkModeMgr::kOnline, ctx()->getWorkmodeMgr()->getWorkMode());
        ASSERT_EQ(0, ctx()->getAsyncTaskMgr()->init());

        orvane::testing::writeFile(tree_.file("docs/a.txt"), "first file");
        orvane::testing::writeFile(tree_.file("docs/sub/b.txt"), "second, longer file");
        orvane::testing::writeFile(tree_.file("out/x.txt"), "not chosen");
        win32::DriveInfo drive;
        drive.letter = L'M';
        drive.hostRoot = tree_.path();
        win32::DriveTable::instance().set(drive);
        ASSERT_TRUE(ntfs::mountHostVolume(L'M'));
        storeTask();
    }
    void TearDown() override {
        engine_.reset();
        for (const win32::DriveInfo& drive : win32::DriveTable::instance().drives())
            ntfs::unmountVolume(drive.letter);
        win32::DriveTable::instance().remove(L'M');
        CloudStoreEngineTest::TearDown();
    }

    // A task whose run is due, with its root folder made in the cloud.
    void storeTask() {
        std::unique_ptr<VaultineLocalFile> executor(createLocalFile(ctx()));
        VaultineLocalNode root;
        root.path = L"Office PC";
        int64_t top = 0;
        ASSERT_EQ(0, executor->createRemoteFolder(top, root));
        rootId_ = root.remote_id;
        VaultineTaskDbNode row;
        row.remote_id = rootId_;
        row.status = VAULTINE_TASK_PAUSED;
        row.next_start_time = Vaultine::currentTimeSeconds() - 1;
        VaultineTaskDb* taskDb = VaultineDbMgr::getInstance(ctx())->getTaskDb();
        ASSERT_EQ(0, taskDb->addNode(row));
        ASSERT_EQ(0, taskDb->setStartInfo(row));
        ASSERT_EQ(0, taskDb->setPeriodInfo(row));
        ASSERT_EQ(0, taskDb->updatePathInfo({L"M:\\docs"}, {}, {}, {}));
        ASSERT_EQ(0, taskDb->updateVolumeInfo({L"M:"}, {}));
    }

    // The run has ended (a real-time guard only against a hang).
    bool runEnds() {
        for (int i = 0; i < 1200; ++i) {
            const int state = engine_->getTaskInfoSnapshot().state;
            if (state == VAULTINE_TASK_FINISHED || state == VAULTINE_TASK_FINISHED_WITH_FAILURES)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    std::string content(const tomrel::cloud::NodeRow& file) {
        return orvane::testing::readFile(store_->blobPath(file.blobId));
    }

    orvane::testing::TempDir tree_{"looptree"};
    int64_t rootId_ = -1;
    std::unique_ptr<VaultineMgrImpl> engine_;
};

TEST_F(MainLoopCloudTest, ARunBacksTheChosenFolderUpUnderTheRootFolderAndEndsFinished) {
    engine_ = std::make_unique<VaultineMgrImpl>(ctx());
    ASSERT_TRUE(runEnds());

    const VaultineTaskInfo info = engine_->getTaskInfoSnapshot();
    EXPECT_EQ(VAULTINE_TASK_FINISHED, info.state);
    EXPECT_EQ(0, info.failedCount);
    EXPECT_EQ(0, info.leftCount);
    VaultineTaskDbNode row;
    ASSERT_EQ(0, VaultineDbMgr::getInstance(ctx())->getTaskDb()->getNode(row));
    EXPECT_EQ(VAULTINE_TASK_FINISHED, row.status);
    EXPECT_GT(row.next_start_time, Vaultine::currentTimeSeconds());

    const int64_t drive = remoteChild(rootId_, L"M").id;
    ASSERT_NE(-1, drive);
    const int64_t docs = remoteChild(drive, L"docs").id;
    ASSERT_NE(-1, docs);
    EXPECT_EQ("first file", content(remoteChild(docs, L"a.txt")));
    const int64_t sub = remoteChild(docs, L"sub").id;
    ASSERT_NE(-1, sub);
    EXPECT_EQ("second, longer file", content(remoteChild(sub, L"b.txt")));
    EXPECT_EQ(-1, remoteChild(drive, L"out").id);
}

}  // namespace
