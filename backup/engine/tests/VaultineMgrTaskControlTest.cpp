// The task operations: a new task with its root folder, the stored selection and its
// changes, close, pause, resume and restart, the failed list and ignoring failures, and
// the operations coming from other threads while a run goes on.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backup/engine/tests/EngineCloudFixture.h"
#include "backup/engine/tests/TaskControlFixture.h"
#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/CppSQLite3Query.h"
#include "backup/storage/tests/SqlHook.h"
#include "platform/win32/tests/ChildProcess.h"
#include "testing/TestEnvironment.h"

namespace control_test {
namespace {

using engine_test::CloudEngineTest;

using Paths = std::set<std::wstring>;

class SelectionTest : public TaskControlTest {
protected:
    // A run that starts goes on, so it never rewrites the volumes' scan status.
    void SetUp() override {
        TaskControlTest::SetUp();
        calls_.scanRunning = true;
    }

    // A finished task (its main loop waits for the next start) with a stored selection.
    void storeFinishedTask(const std::list<std::wstring>& include,
                           const std::list<std::wstring>& exclude) {
        storeTask(VAULTINE_TASK_FINISHED);
        ASSERT_EQ(0, taskDb()->updatePathInfo(include, exclude, {}, {}));
        std::set<std::wstring> drives;
        for (const std::wstring& path : include) drives.insert(path.substr(0, 2));
        ASSERT_EQ(0, taskDb()->updateVolumeInfo(drives, {}));
        for (const std::wstring& drive : drives) ASSERT_EQ(0, taskDb()->updateVolumeUsn(drive));
        ASSERT_EQ(0, taskDb()->updateFilterChange(false));
    }

    // Runs the sql on the task database file beside the engine's connection.
    void onTaskDbFile(const char* sql) {
        taskDb();
        CppSQLite3DB db;
        db.open(dir_.file("vaultineTaskInfo.db").c_str());
        db.execDML(sql);
    }
};

TEST_F(SelectionTest, EmptyIncludeListClosesTheTask) {
    storeFinishedTask({L"C:\\data"}, {});
    VaultineMgrImpl& mgr = engine();
    ASSERT_TRUE(waits_.awaitCalls(1));

    EXPECT_EQ(0, mgr.setBackupTask({}, {L"C:\\data\\tmp"}, 0, L"_08:30", L"Office PC"));

    EXPECT_FALSE(mgr.isMainLoopRunning());
    EXPECT_EQ(VAULTINE_TASK_CLOSED, mgr.getTaskInfoSnapshot().state);
    EXPECT_EQ(VAULTINE_TASK_CLOSED, storedRow().status);
    EXPECT_EQ(42, storedRow().remote_id);  // the root folder stays for a later start
    EXPECT_EQ(std::make_pair(Paths{}, Paths{}), storedSelection());
    EXPECT_EQ(std::vector<std::wstring>{L"pause vaultine_group"}, ctx_.testTransfers.groupCalls());
    EXPECT_EQ(1, ctx_.stateMessages.load());
}

TEST_F(SelectionTest, FirstTaskMakesTheRootFolderStartsAndStoresTheSelection) {
    VaultineMgrImpl& mgr = quietEngine();

    ASSERT_EQ(0, mgr.setBackupTask({L"c:/data/", L"D:\\"}, {L"C:\\data\\tmp"}, 0, L"_08:30",
                                   L"Office PC"));

    EXPECT_EQ(std::vector<std::wstring>{L"Office PC"}, madeFolders_);
    const VaultineTaskDbNode row = storedRow();
    EXPECT_EQ(701, row.remote_id);
    EXPECT_EQ(VAULTINE_TASK_RUNNING, row.status);
    EXPECT_EQ(kNow, row.first_start_time);
    EXPECT_EQ(kNow, row.cur_start_time);
    EXPECT_EQ(0, row.cur_run_time);
    EXPECT_EQ(0, row.type);
    EXPECT_EQ(L"_08:30", row.user_define);
    EXPECT_EQ(kNow + 600, row.next_start_time);
    EXPECT_TRUE(row.is_filter_change);
    EXPECT_EQ(std::make_pair(Paths{L"C:\\data", L"D:\\"}, Paths{L"C:\\data\\tmp"}),
              storedSelection());
    EXPECT_EQ((std::map<std::wstring, int>{{L"C:", 0}, {L"D:", 0}}), storedVolumes());
    EXPECT_EQ(std::list<std::wstring>{L"C:\\data"}, checkPaths(L"C:"));
    EXPECT_EQ(std::list<std::wstring>{L"D:\\"}, checkPaths(L"D:"));
    EXPECT_EQ(3, localDb(L"C:")->getScanStatus());
    EXPECT_GE(calls_.scanStops.load(), 1);
    EXPECT_GE(calls_.feederStops.load(), 1);
    EXPECT_TRUE(mgr.isMainLoopRunning());
}

TEST_F(SelectionTest, FirstTaskWithoutItsRootFolderStoresNoRow) {
    struct Case {
        const char* what;
        std::list<std::wstring> include, exclude;
        std::wstring rootName;
        int folderResult;
        int expected;
    };
    const Case cases[] = {
        {"no root name", {L"C:\\data"}, {}, L"", 0, -1},
        {"folder refused", {L"C:\\data"}, {}, L"Office PC", -9005, -9005},
        {"relative include", {L"data"}, {}, L"Office PC", 0, VaultineMgrImpl::kBadSelectPath},
        {"drive-relative", {L"C:data"}, {}, L"Office PC", 0, VaultineMgrImpl::kBadSelectPath},
        {"dot-dot", {L"C:\\a\\..\\b"}, {}, L"Office PC", 0, VaultineMgrImpl::kBadSelectPath},
        {"network exclude",
         {L"C:\\a"},
         {L"\\\\host\\share"},
         L"Office PC",
         0,
         VaultineMgrImpl::kBadSelectPath},
        {"empty exclude", {L"C:\\a"}, {L""}, L"Office PC", 0, VaultineMgrImpl::kBadSelectPath},
    };
    VaultineMgrImpl& mgr = quietEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folderResult_ = c.folderResult;
        EXPECT_EQ(c.expected, mgr.setBackupTask(c.include, c.exclude, 0, L"_08:30", c.rootName));
        VaultineTaskDbNode row;
        EXPECT_EQ(VAULTINE_DB_NOT_FOUND, taskDb()->getNode(row));
        EXPECT_TRUE(madeFolders_.empty());
        EXPECT_EQ(std::make_pair(Paths{}, Paths{}), storedSelection());
    }
    EXPECT_FALSE(mgr.isMainLoopRunning());
}

TEST_F(SelectionTest, SameListsAgainChangeNothingButThePeriod) {
    storeFinishedTask({L"C:\\data", L"D:\\"}, {L"C:\\data\\tmp"});
    VaultineMgrImpl& mgr = engine();
    ASSERT_TRUE(waits_.awaitCalls(1));

    EXPECT_EQ(0, mgr.setBackupTask({L"D:\\", L"C:\\data"}, {L"C:\\data\\tmp"}, 1, L"_09:15",
                                   L"Office PC"));

    EXPECT_EQ(0, calls_.scanStops.load());
    EXPECT_EQ(0, calls_.feederStops.load());
    const VaultineTaskDbNode row = storedRow();
    EXPECT_FALSE(row.is_filter_change);
    EXPECT_EQ(VAULTINE_TASK_FINISHED, row.status);
    EXPECT_EQ(1, row.type);
    EXPECT_EQ(L"_09:15", row.user_define);
    EXPECT_EQ(VAULTINE_TASK_FINISHED, mgr.getTaskInfoSnapshot().state);
    EXPECT_EQ((std::map<std::wstring, int>{{L"C:", 1}, {L"D:", 1}}), storedVolumes());
    EXPECT_TRUE(madeFolders_.empty());
}

TEST_F(SelectionTest, PathsInsideAnotherChosenPathOfTheirKindAreDropped) {
    storeFinishedTask({L"C:\\data"}, {});
    VaultineMgrImpl& mgr = engine();

    EXPECT_EQ(0,
              mgr.setBackupTask({L"C:\\data", L"C:\\data\\photos", L"D:\\", L"D:\\stuff"},
                                {L"C:\\data\\tmp", L"C:\\data\\tmp\\old", L"E:\\x"}, 0, L"", L""));

    EXPECT_EQ(std::make_pair(Paths{L"C:\\data", L"D:\\"}, Paths{L"C:\\data\\tmp"}),
              storedSelection());
    EXPECT_EQ((std::map<std::wstring, int>{{L"C:", 0}, {L"D:", 0}}), storedVolumes());
}

TEST_F(SelectionTest, NewDriveIsAddedAndADroppedOneHandedOver) {
    storeFinishedTask({L"C:\\data", L"D:\\work"}, {L"D:\\work\\tmp"});
    ASSERT_EQ(0, taskDb()->updateVolumeInfo({L"C:", L"D:"}, {{L"F:", 0}}));
    VaultineMgrImpl& mgr = engine();
    ASSERT_TRUE(waits_.awaitCalls(1));

    EXPECT_EQ(0, mgr.setBackupTask({L"D:\\work", L"E:\\x"}, {}, 0, L"", L""));

    EXPECT_EQ(std::make_pair(Paths{L"D:\\work", L"E:\\x"}, Paths{}), storedSelection());
    // C: is no longer chosen; F:, handed over before, is not forgotten.
    EXPECT_EQ((std::map<std::wstring, int>{{L"C:", 2}, {L"D:", 0}, {L"E:", 0}, {L"F:", 2}}),
              storedVolumes());
    EXPECT_EQ(std::list<std::wstring>{L"D:\\work\\tmp"}, checkPaths(L"D:"));
    EXPECT_EQ(std::list<std::wstring>{L"E:\\x"}, checkPaths(L"E:"));
    // A finished task's volumes are marked for the next run's scan.
    EXPECT_EQ(1, localDb(L"D:")->getScanStatus());
    EXPECT_EQ(1, localDb(L"E:")->getScanStatus());
    EXPECT_TRUE(storedRow().is_filter_change);
    EXPECT_GE(calls_.scanStops.load(), 1);
    EXPECT_GE(calls_.feederStops.load(), 1);
    EXPECT_EQ(VAULTINE_TASK_RUNNING, mgr.getTaskInfoSnapshot().state);
}

TEST_F(SelectionTest, ChangedSelectionOfAPausedTaskKeepsItPaused) {
    storeFinishedTask({L"C:\\data"}, {});
    VaultineMgrImpl& mgr = engine();
    ASSERT_EQ(0, mgr.pauseBackupTask());

    EXPECT_EQ(0, mgr.setBackupTask({L"C:\\data", L"C:\\more"}, {}, 0, L"", L""));

    EXPECT_EQ(VAULTINE_TASK_PAUSED, mgr.getTaskInfoSnapshot().state);
    EXPECT_EQ(VAULTINE_TASK_PAUSED, storedRow().status);
    EXPECT_EQ(3, localDb(L"C:")->getScanStatus());
    EXPECT_EQ(std::list<std::wstring>{L"C:\\more"}, checkPaths(L"C:"));
}

TEST_F(SelectionTest, AnUnstoredSelectionIsReturnedAndLeavesTheRestAlone) {
    VaultineMgrImpl& mgr = quietEngine();
    onTaskDbFile(
        "CREATE TRIGGER refuse BEFORE INSERT ON tb_vaultinePath BEGIN SELECT RAISE(ABORT, "
        "'refused'); END;");

    EXPECT_EQ(VAULTINE_DB_FAILED, mgr.setBackupTask({L"C:\\data"}, {}, 0, L"", L"Office PC"));

    // The task row stays started, with its main loop; the selection changed nothing.
    EXPECT_EQ(VAULTINE_TASK_RUNNING, storedRow().status);
    EXPECT_FALSE(storedRow().is_filter_change);
    EXPECT_EQ(std::make_pair(Paths{}, Paths{}), storedSelection());
    EXPECT_TRUE(storedVolumes().empty());
    EXPECT_EQ(0, calls_.scanStops.load());
    EXPECT_TRUE(mgr.isMainLoopRunning());
}

TEST_F(SelectionTest, AnUnreadableTaskRowIsAFailure) {
    VaultineMgrImpl& mgr = quietEngine();
    onTaskDbFile("DROP TABLE tb_vaultineTaskInfo");

    EXPECT_EQ(VAULTINE_DB_FAILED, mgr.setBackupTask({L"C:\\data"}, {}, 0, L"", L"Office PC"));

    EXPECT_TRUE(madeFolders_.empty());
    EXPECT_EQ(std::make_pair(Paths{}, Paths{}), storedSelection());
    EXPECT_FALSE(mgr.isMainLoopRunning());
}

TEST_F(SelectionTest, ReadingTheSelectionReloadsTheScanFilter) {
    storeFinishedTask({L"C:\\data"}, {L"C:\\data\\tmp"});
    VaultineMgrImpl& mgr = engine();
    Paths include, exclude;
    EXPECT_EQ(0, mgr.getPathInfo(include, exclude));
    EXPECT_EQ(Paths{L"C:\\data"}, include);
    EXPECT_EQ(Paths{L"C:\\data\\tmp"}, exclude);
    EXPECT_EQ(1, calls_.reloads.load());
}

class FirstStartTest : public TaskControlTest {
protected:
    // A stored task without root folder, added once the engine's first main loop ended.
    VaultineTaskDbNode storeTaskWithoutRoot() {
        VaultineTaskDbNode row;
        row.status = VAULTINE_TASK_RUNNING;
        EXPECT_EQ(0, taskDb()->addNode(row));
        return storedRow();
    }
};

TEST_F(FirstStartTest, MakesTheDefaultRootFolderAndStartsTheTask) {
    VaultineMgrImpl& mgr = quietEngine();
    VaultineTaskDbNode row = storeTaskWithoutRoot();
    mgr.setRootName(L"Office PC");

    EXPECT_EQ(0, mgr.startFirstTime(row));

    EXPECT_TRUE(mgr.isStartFirstTime());
    EXPECT_EQ(std::vector<std::wstring>{L"Office PC"}, madeFolders_);
    EXPECT_EQ(701, row.remote_id);
    const VaultineTaskDbNode stored = storedRow();
    EXPECT_EQ(701, stored.remote_id);
    EXPECT_EQ(VAULTINE_TASK_RUNNING, stored.status);
    EXPECT_EQ(kNow, stored.first_start_time);
    EXPECT_EQ(kNow, stored.cur_start_time);
    EXPECT_EQ(701, mgr.getTaskInfoSnapshot().remoteId);
    EXPECT_EQ(1, ctx_.stateMessages.load());
}

TEST_F(FirstStartTest, WithoutDefaultNameOrFolderTheTaskStaysAsStored) {
    VaultineMgrImpl& mgr = quietEngine();
    VaultineTaskDbNode row = storeTaskWithoutRoot();

    EXPECT_EQ(-1, mgr.startFirstTime(row));
    EXPECT_TRUE(mgr.isStartFirstTime());
    mgr.setRootName(L"Office PC");
    folderResult_ = -9005;
    EXPECT_EQ(-9005, mgr.startFirstTime(row));

    EXPECT_TRUE(madeFolders_.empty());
    EXPECT_EQ(-1, storedRow().remote_id);
    EXPECT_EQ(0, storedRow().first_start_time);
    EXPECT_EQ(0, ctx_.stateMessages.load());
}

class FailedListTest : public TaskControlTest {
protected:
    // A closed task (no main loop) whose live record the test sets.
    VaultineMgrImpl& engineWithVolumes(const std::set<std::wstring>& drives) {
        storeTask(VAULTINE_TASK_CLOSED);
        EXPECT_EQ(0, taskDb()->updateVolumeInfo(drives, {}));
        return quietEngine();
    }
    std::list<VaultineLocalNode> failedList(VaultineMgrImpl& mgr, int offset, int limit) {
        std::list<VaultineLocalNode> out;
        EXPECT_EQ(0, mgr.getFailedList(out, offset, limit));
        return out;
    }
    static std::vector<std::wstring> pathsOf(const std::list<VaultineLocalNode>& nodes) {
        std::vector<std::wstring> out;
        for (const VaultineLocalNode& node : nodes) out.push_back(node.path);
        return out;
    }
};

TEST_F(FailedListTest, LimitIsFilledVolumeByVolumeAndTheFullListSetsTheCount) {
    VaultineMgrImpl& mgr = engineWithVolumes({L"C:", L"D:"});
    addFailures(L"C:\\data", 80);
    addFailures(L"D:\\data", 80);

    const std::list<VaultineLocalNode> page = failedList(mgr, 0, 100);
    ASSERT_EQ(100u, page.size());
    int onC = 0;
    for (const VaultineLocalNode& node : page) onC += node.path.compare(0, 2, L"C:") == 0;
    EXPECT_EQ(80, onC);
    EXPECT_EQ(0, page.back().path.compare(0, 2, L"D:"));
    EXPECT_EQ(0, ctx_.stateMessages.load());

    EXPECT_EQ(160u, failedList(mgr, 0, -1).size());
    EXPECT_EQ(160, mgr.getTaskInfoSnapshot().failedCount);
    EXPECT_EQ(1, ctx_.stateMessages.load());
    EXPECT_EQ(160u, failedList(mgr, 0, -1).size());
    EXPECT_EQ(1, ctx_.stateMessages.load());
}

TEST_F(FailedListTest, NothingFailedAnyMoreFinishesATaskWithFailures) {
    VaultineMgrImpl& mgr = engineWithVolumes({L"C:"});
    addFailures(L"C:\\data", 1);
    mgr.getTaskInfo()->state = VAULTINE_TASK_FINISHED_WITH_FAILURES;
    mgr.getTaskInfo()->failedCount = 1;
    // Empty pages that do not start at the first failure say nothing about the rest.
    EXPECT_TRUE(failedList(mgr, 100, 100).empty());
    EXPECT_TRUE(failedList(mgr, 0, 0).empty());
    EXPECT_EQ(VAULTINE_TASK_FINISHED_WITH_FAILURES, mgr.getTaskInfoSnapshot().state);
    EXPECT_EQ(0, ctx_.stateMessages.load());
    const std::list<VaultineLocalNode> failed = failedList(mgr, 0, 100);
    ASSERT_EQ(1u, failed.size());
    ASSERT_EQ(0, localDb(L"C:")->ignoreError(failed.front().row_id));  // gone elsewhere

    EXPECT_TRUE(failedList(mgr, 0, 100).empty());

    EXPECT_EQ(VAULTINE_TASK_FINISHED, mgr.getTaskInfoSnapshot().state);
    EXPECT_EQ(0, mgr.getTaskInfoSnapshot().failedCount);
    EXPECT_EQ(VAULTINE_TASK_FINISHED, storedRow().status);
    EXPECT_EQ(1, ctx_.stateMessages.load());
}

TEST_F(FailedListTest, IgnoringTheLastFailureDuringARunFinishesTheTask) {
    VaultineMgrImpl& mgr = engineWithVolumes({L"C:"});
    addFailures(L"C:\\data", 2);
    mgr.getTaskInfo()->state = VAULTINE_TASK_RUNNING;
    const std::list<VaultineLocalNode> failed = failedList(mgr, 0, -1);
    ASSERT_EQ(2u, failed.size());
    ASSERT_EQ(2, mgr.getTaskInfoSnapshot().failedCount);
    const int messages = ctx_.stateMessages.load();

    VaultineLocalNode unlisted = failed.front();  // not read from a failed list
    unlisted.row_id = -1;
    VaultineLocalNode noPath = failed.front();
    noPath.path.clear();
    for (const VaultineLocalNode& bad : {unlisted, noPath}) {
        EXPECT_EQ(0, mgr.ignoreFailedNode(bad));
    }
    EXPECT_EQ(2, mgr.getTaskInfoSnapshot().failedCount);
    EXPECT_EQ(messages, ctx_.stateMessages.load());

    EXPECT_EQ(0, mgr.ignoreFailedNode(failed.front()));
    EXPECT_EQ(1, mgr.getTaskInfoSnapshot().failedCount);
    EXPECT_EQ(VAULTINE_TASK_RUNNING, mgr.getTaskInfoSnapshot().state);
    EXPECT_EQ(messages + 1, ctx_.stateMessages.load());
    // Error rows share local_id -1: only the one row is ignored.
    EXPECT_EQ(std::vector<std::wstring>{failed.back().path}, pathsOf(failedList(mgr, 0, -1)));

    EXPECT_EQ(0, mgr.ignoreFailedNode(failed.back()));
    EXPECT_EQ(0, mgr.getTaskInfoSnapshot().failedCount);
    EXPECT_EQ(VAULTINE_TASK_FINISHED, mgr.getTaskInfoSnapshot().state);
    EXPECT_EQ(VAULTINE_TASK_FINISHED, storedRow().status);
    EXPECT_EQ(messages + 2, ctx_.stateMessages.load());
    EXPECT_EQ((std::vector<std::wstring>{L"remove vaultine_group " + failed.front().path,
                                         L"remove vaultine_group " + failed.back().path}),
              ctx_.testTransfers.groupCalls());

    EXPECT_EQ(0, mgr.ignoreFailedNode(failed.back()));  // nothing counted: nothing changes
    EXPECT_EQ(VAULTINE_TASK_FINISHED, mgr.getTaskInfoSnapshot().state);
    EXPECT_EQ(messages + 2, ctx_.stateMessages.load());
}

TEST_F(TaskControlTest, RestartWhilePausedStartsNoThreadUntilResumed) {
    storeTask(VAULTINE_TASK_PAUSED);
    ASSERT_EQ(0, taskDb()->updateVolumeInfo({L"C:"}, {}));
    VaultineMgrImpl& mgr = engine();
    ASSERT_TRUE(waits_.awaitCalls(1));  // a paused task's loop waits for its next start
    EXPECT_EQ(0, mgr.pauseBackupTask());
    ASSERT_FALSE(mgr.isMainLoopRunning());
    mgr.getTaskInfo()->runCount = 5;
    mgr.getTaskInfo()->runSize = 500;
    const int messages = ctx_.stateMessages.load();

    EXPECT_EQ(0, mgr.restartBackupTask());

    const VaultineTaskInfo info = mgr.getTaskInfoSnapshot();
    EXPECT_EQ(VAULTINE_TASK_RUNNING, info.state);
    EXPECT_EQ(0, info.runCount);
    EXPECT_EQ(0, info.runSize);
    EXPECT_EQ(VAULTINE_TASK_RUNNING, storedRow().status);
    EXPECT_EQ(messages + 1, ctx_.stateMessages.load());
    EXPECT_FALSE(mgr.isMainLoopRunning());

    EXPECT_EQ(0, mgr.resumeBackupTask());
    EXPECT_TRUE(mgr.isMainLoopRunning());
    EXPECT_EQ((std::vector<std::wstring>{L"pause vaultine_group", L"resume vaultine_group"}),
              ctx_.testTransfers.groupCalls());
}

TEST_F(TaskControlTest, PauseResumeAndCloseFromOtherThreadsDuringARun) {
    storeTask(VAULTINE_TASK_RUNNING);
    ASSERT_EQ(0, taskDb()->updatePathInfo({L"C:\\data"}, {}, {}, {}));
    ASSERT_EQ(0, taskDb()->updateVolumeInfo({L"C:"}, {}));
    calls_.scanRunning = true;  // the run goes on until it is stopped
    VaultineMgrImpl& mgr = engine();
    ASSERT_TRUE(waits_.awaitCalls(3));

    std::thread([&] { EXPECT_EQ(0, mgr.pauseBackupTask()); }).join();
    EXPECT_FALSE(mgr.isMainLoopRunning());
    EXPECT_EQ(VAULTINE_TASK_PAUSED, mgr.getTaskInfoSnapshot().state);
    EXPECT_EQ(VAULTINE_TASK_PAUSED, storedRow().status);

    std::vector<std::thread> resumers;
    for (int i = 0; i < 4; ++i) {
        resumers.emplace_back([&] { EXPECT_EQ(0, mgr.resumeBackupTask()); });
    }
    for (std::thread& resumer : resumers) resumer.join();
    waits_.clear();
    ASSERT_TRUE(waits_.awaitCalls(50));
    EXPECT_EQ(1u, waits_.threadCount());  // one main loop, however many resumed
    EXPECT_EQ(VAULTINE_TASK_RUNNING, storedRow().status);

    std::thread([&] { EXPECT_EQ(0, mgr.closeBackupTask()); }).join();
    EXPECT_FALSE(mgr.isMainLoopRunning());
    EXPECT_EQ(VAULTINE_TASK_CLOSED, mgr.getTaskInfoSnapshot().state);
    EXPECT_EQ(VAULTINE_TASK_CLOSED, storedRow().status);
    std::set<std::wstring> include, exclude;
    EXPECT_EQ(0, taskDb()->getPathInfo(include, exclude));
    EXPECT_TRUE(include.empty());
    const std::vector<std::wstring> calls = ctx_.testTransfers.groupCalls();
    EXPECT_EQ(L"pause vaultine_group", calls.front());
    EXPECT_EQ(L"pause vaultine_group", calls.back());
    EXPECT_EQ(6u, calls.size());
}

// The root folder of a new task lands at the top of the user's files in the cloud.
class TaskControlCloudTest : public CloudEngineTest {
protected:
    void TearDown() override {
        engine_.reset();
        CloudEngineTest::TearDown();
    }

    Calls calls_;
    std::unique_ptr<VaultineMgrImpl> engine_;
};

TEST_F(TaskControlCloudTest, NewTaskRootFolderIsMadeInTheCloudOnce) {
    VaultineEngineParts parts;
    parts.wait = [](unsigned) { std::this_thread::yield(); };
    parts.makeScan = [this] { return new FakeScan(calls_); };
    parts.makeProcess = [this] { return new FakeProcess(calls_); };
    engine_ = std::make_unique<VaultineMgrImpl>(ctx(), parts);

    ASSERT_EQ(0, engine_->setBackupTask({L"C:\\data"}, {}, 0, L"_08:30", L"Office PC"));
    ASSERT_EQ(0,
              engine_->setBackupTask({L"C:\\data", L"C:\\more"}, {}, 0, L"_08:30", L"Office PC"));

    const std::vector<int64_t> folders = childFolders(0, L"Office PC");
    ASSERT_EQ(1u, folders.size());
    VaultineTaskDbNode row;
    ASSERT_EQ(0, VaultineDbMgr::getInstance(ctx())->getTaskDb()->getNode(row));
    EXPECT_EQ(folders.front(), row.remote_id);
}

// ---- a process killed inside setBackupTask --------------------------------------------

namespace killed_test {

// Where the child dies: a trigger on the table the step writes, run inside that write.
struct KillStep {
    const char* name;
    const char* file;  // "task" or "node" database
    const char* trigger;
};

const KillStep kKillSteps[] = {
    {"TaskRow", "task", "AFTER INSERT ON tb_vaultineTaskInfo"},
    {"StartInfo", "task", "AFTER UPDATE OF status ON tb_vaultineTaskInfo WHEN NEW.status=1"},
    {"ScanStatus", "node", "AFTER UPDATE OF status ON tb_IncInfo"},
    {"CheckPaths", "node", "AFTER INSERT ON tb_CheckExistInfo"},
    {"SelectionRow", "task", "AFTER INSERT ON tb_vaultinePath"},
    {"VolumeRow", "task", "AFTER INSERT ON tb_vaultineVolume"},
    {"FilterChange", "task",
     "AFTER UPDATE OF is_filter_change ON tb_vaultineTaskInfo WHEN NEW.is_filter_change=1"},
};

void PrintTo(const KillStep& step, std::ostream* out) { *out << step.name; }

const std::list<std::wstring> kInclude = {L"C:\\data"};

std::string fileOf(const std::string& folder, const std::string& which) {
    return folder + (which == std::string("task") ? "/vaultineTaskInfo.db" : "/local_C.db");
}

// The parent: a first setBackupTask killed at the step in a child process, then the same
// call again after the "restart".
class KilledSetBackupTask : public SelectionTest,
                            public ::testing::WithParamInterface<KillStep> {};

TEST_P(KilledSetBackupTask, TheSameSelectionAgainCompletesTheTask) {
    const KillStep& step = GetParam();
    taskDb();
    localDb(L"C:");  // both files with their tables
    sqlhook_test::execOn(fileOf(dir_.path(), step.file),
                         std::string("CREATE TRIGGER kill ") + step.trigger +
                             " BEGIN SELECT test_hook('kill'); END;");
    const pid_t child = win32::testing::spawnTest(
        "KilledSetBackupTaskChild.DISABLED_RunsSetBackupTask",
        {"ORVANE_TEST_PARENT_HOME=" + orvane::testing::sandboxDir() + "/home",
         "ORVANE_TEST_DB_FOLDER=" + wideToUtf8(removeSuffix(dir_.windows(), L"\\"))});
    ASSERT_EQ(-1, win32::testing::waitTest(child)) << "the child was not killed at " << step.name;
    sqlhook_test::execOn(fileOf(dir_.path(), step.file), "DROP TRIGGER kill");
    for (const char* which : {"task", "node"}) {
        CppSQLite3DB db;
        db.open(fileOf(dir_.path(), which).c_str());
        CppSQLite3Query check = db.execQuery("PRAGMA integrity_check");
        EXPECT_STREQ("ok", check.getStringField(0)) << which;
    }

    VaultineMgrImpl& mgr = engine();
    EXPECT_EQ(0, mgr.setBackupTask(kInclude, {}, 0, L"", L"Office PC"));
    EXPECT_EQ(std::make_pair(Paths{L"C:\\data"}, Paths{}), storedSelection());
    EXPECT_EQ((std::map<std::wstring, int>{{L"C:", 0}}), storedVolumes());
    const VaultineTaskDbNode row = storedRow();
    EXPECT_TRUE(row.is_filter_change);
    EXPECT_EQ(VAULTINE_TASK_RUNNING, row.status);
    EXPECT_NE(-1, row.remote_id);
    EXPECT_EQ(std::list<std::wstring>{L"C:\\data"}, checkPaths(L"C:"));
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledSetBackupTask, ::testing::ValuesIn(kKillSteps),
                         [](const ::testing::TestParamInfo<KillStep>& info) {
                             return std::string(info.param.name);
                         });

// The child: only ever run by the test above. It takes the parent's home as drive C:, so
// the database folder is the parent's, and dies at the trigger.
class KilledSetBackupTaskChild : public ::testing::Test {
protected:
    KilledSetBackupTaskChild() {
        orvane::testing::setEnv("HOME", std::getenv("ORVANE_TEST_PARENT_HOME"));
        sqlhook_test::installKillHook();
    }
};

TEST_F(KilledSetBackupTaskChild, DISABLED_RunsSetBackupTask) {
    const char* folder = std::getenv("ORVANE_TEST_DB_FOLDER");
    ASSERT_NE(nullptr, folder);
    ControlContext ctx(utf8ToWide(folder));
    Calls calls;
    std::vector<std::wstring> made;
    const int folderResult = 0;
    VaultineEngineParts parts;
    parts.wait = [](unsigned) { std::this_thread::yield(); };
    parts.makeScan = [&] { return new FakeScan(calls); };
    parts.makeProcess = [&] { return new FakeProcess(calls); };
    parts.makeLocalFile = [&] { return new FakeLocalFile(made, folderResult); };
    VaultineMgrImpl engine(&ctx, parts);
    engine.setBackupTask(kInclude, {}, 0, L"", L"Office PC");
}

}  // namespace killed_test
}  // namespace
}  // namespace control_test
