#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backup/engine/VaultineLiveTaskInfo.h"
#include "backup/engine/VaultineProgress.h"
#include "backup/engine/tests/ScanFixture.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/tests/AnsweringFileSystem.h"
#include "platform/win32/Time.h"

namespace {

using scan_test::ScanTest;

const int64_t kStart = 1800000000;  // seconds since 1970
const int64_t kInt64Max = std::numeric_limits<int64_t>::max();

// The record as one flush leaves it before the statistics run.
struct Step {
    int64_t curRunTime;
    int32_t totalCount;
    int32_t leftCount;
    int64_t totalSize;
    int64_t leftSize;
};

struct StatisticsCase {
    const char* name;
    std::vector<Step> steps;
    int64_t leftTime;  // after the last step
    bool recount;
    size_t samples;
    std::string textHas;  // of the last step
};

// The remote file system knows one folder: the backup root.
class RootOnlyFiles : public tomrel::testing::AnsweringFileSystem {
public:
    int getNodeInfo(const PathRecord& path, FILE_DIR_INFO& node, int mode) override {
        askedMode = mode;
        if (path.id != scan_test::kRootRemoteId) return -1;
        node.id = path.id;
        node.name = L"My computer";
        return 0;
    }

    int askedMode = -1;
};

class PlainPaths : public PathMgr {
public:
    PathRecord makePath() override { return PathRecord(); }
};

class RecordingNotifier : public NotifyMgr {
public:
    int notify(NotifyCommand& command) override {
        codes.push_back(command.code);
        return 0;
    }
    int addNotify(int64_t) override { return 0; }
    int removeNotify(int64_t) override { return 0; }
    int addReceiver(NotifyReceiver*) override { return 0; }
    int removeReceiver(NotifyReceiver*) override { return 0; }

    std::vector<int> codes;
};

// The scan context with the remote file system, paths and notifier the progress asks.
class ProgressContext : public scan_test::ScanContext {
public:
    using ScanContext::ScanContext;
    SyncFileSystemMgr* getSyncFileSystemMgr() override { return &files; }
    PathMgr* getPathMgr() override { return &paths; }
    NotifyMgr* getNotifyMgr() override { return &notifier; }

    RootOnlyFiles files;
    PlainPaths paths;
    RecordingNotifier notifier;
};

class ProgressTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        clock_.setUnixSeconds(kStart);
        win32::setClock(&clock_);
        progress_ = VaultineProgress::create(&ctx_, &record_);
    }
    void TearDown() override {
        win32::resetClock();
        ScanTest::TearDown();
    }

    std::string run(const Step& step) {
        record_.update([&](VaultineTaskInfo& info) {
            info.curRunTime = step.curRunTime;
            info.totalCount = step.totalCount;
            info.leftCount = step.leftCount;
            info.totalSize = step.totalSize;
            info.leftSize = step.leftSize;
        });
        std::string text;
        progress_->updateStatistics({{scan_test::kVolume, 0}}, text);
        return text;
    }

    VaultineTaskDbNode storedRow() {
        VaultineTaskDbNode row;
        EXPECT_EQ(0, taskDb()->getNode(row));
        return row;
    }

    win32::ManualClock clock_;
    VaultineLiveTaskInfo record_;
    std::unique_ptr<VaultineProgress> progress_;
};

TEST_F(ProgressTest, UpdateStatisticsTable) {
    const StatisticsCase cases[] = {
        {"under five seconds",
         {{4, 10, 5, 1000, 500}},
         -1,
         false,
         1,
         "curRunTime:4,transCnt:5,transSize:500,"},
        {"nothing sent yet", {{10, 10, 10, 1000, 1000}}, -1, false, 1, "transSize:0,"},
        {"one sample: whole run", {{10, 10, 5, 1000, 600}}, 15, false, 1, "timeInfos size:1,"},
        {"recent rate scaled by item sizes",
         {{10, 10, 8, 1000, 800}, {20, 10, 6, 1000, 400}},
         30,
         false,
         2,
         "timeInfos size:2,"},
        {"fewer pending bytes than recently sent",
         {{10, 10, 8, 1000, 800}, {20, 10, 2, 1000, 100}},
         3,
         false,
         2,
         ""},
        {"no item finished recently: bytes only",
         {{10, 10, 8, 1000, 800}, {20, 10, 8, 1000, 500}},
         16,
         false,
         2,
         ""},
        {"recent rate capped at 10 MiB/s",
         {{10, 10, 8, 1000000000, 900000000}, {11, 10, 8, 1000000000, 100000000}},
         9,
         false,
         2,
         ""},
        {"no time between samples keeps the estimate",
         {{10, 10, 8, 1000, 800}, {10, 10, 8, 1000, 500}},
         40,
         false,
         2,
         ""},
        {"falling progress drops the samples",
         {{10, 10, 8, 1000, 800}, {13, 10, 8, 1000, 900}},
         40,
         false,
         0,
         ""},
        {"still for four seconds: whole run",
         {{10, 10, 8, 1000, 800}, {14, 10, 8, 1000, 800}},
         56,
         false,
         2,
         "noChangeTime:4,"},
        {"still for seven seconds asks a recount",
         {{10, 10, 8, 1000, 800}, {17, 10, 8, 1000, 800}},
         68,
         true,
         2,
         "noChangeTime:7,"},
        {"stalled over a minute with an empty queue",
         {{10, 10, 8, 1000, 800}, {71, 10, 8, 1000, 800}},
         40,
         true,
         0,
         "noChangeTime:61,"},
        {"whole-run product past int64",
         {{10, 10, 5, kInt64Max, kInt64Max - 1}},
         kInt64Max,
         false,
         1,
         ""},
        {"recent-rate product past int64",
         {{10, 1000, 999, kInt64Max, kInt64Max - 1},
          {1000000000000, 1000, 998, kInt64Max, kInt64Max - 3}},
         kInt64Max,
         false,
         2,
         ""},
    };
    for (const StatisticsCase& c : cases) {
        SCOPED_TRACE(c.name);
        progress_ = VaultineProgress::create(&ctx_, &record_);
        record_.update([](VaultineTaskInfo& info) { info.leftTime = 0; });
        std::string text;
        for (const Step& step : c.steps) text = run(step);
        EXPECT_EQ(c.leftTime, record_.snapshot().leftTime);
        EXPECT_EQ(c.recount, progress_->recount());
        EXPECT_EQ(c.samples, progress_->timeInfos().size());
        EXPECT_NE(std::string::npos, text.find(c.textHas)) << text;
    }
}

TEST_F(ProgressTest, AnAbsurdRunTimeStillGivesTheRecentRateEstimate) {
    // leftSize x item size x dt is past even 128 bits; the quotient is not past int64.
    const int64_t leftSize = kInt64Max / 4;
    const int64_t dt = kInt64Max - 20;
    run({10, 1000, 999, kInt64Max, kInt64Max - 1});
    run({10 + dt, 1000, 998, kInt64Max, leftSize});

    const long double dSize = static_cast<long double>(kInt64Max - leftSize) - 1;
    const long double expected = static_cast<long double>(leftSize) * dt / dSize;
    const int64_t leftTime = record_.snapshot().leftTime;
    EXPECT_GT(leftTime, 0);
    EXPECT_NEAR(1.0, static_cast<double>(leftTime / expected), 1e-9);
}

TEST_F(ProgressTest, SamplesKeepTheNewestSixty) {
    for (int64_t second = 1; second <= 70; ++second)
        run({second, 100, 100 - int32_t(second), 1000, 1000 - second});
    ASSERT_EQ(VaultineProgress::kMaxTimeInfos, progress_->timeInfos().size());
    EXPECT_EQ(11, progress_->timeInfos().front().curRunTime);
    EXPECT_EQ(70, progress_->timeInfos().back().curRunTime);
}

TEST_F(ProgressTest, StandingStillClearsTheShownItemOnlyWhenNothingIsSending) {
    for (int64_t sending : {0, 5}) {
        SCOPED_TRACE(sending);
        progress_ = VaultineProgress::create(&ctx_, &record_);
        record_.update([&](VaultineTaskInfo& info) {
            info.curPath = L"M:\\a.txt";
            info.transferringSize = sending;
        });
        run({10, 10, 8, 1000, 800});
        run({13, 10, 8, 1000, 800});
        EXPECT_EQ(L"M:\\a.txt", record_.snapshot().curPath);  // three seconds: not yet
        run({14, 10, 8, 1000, 800});
        EXPECT_EQ(sending == 0, record_.snapshot().curPath.empty());
    }
}

TEST_F(ProgressTest, RunTimeReachesTheTaskRowOnceAMinuteOrWhenForced) {
    progress_->flushRunTime(true);  // no run yet: nothing counted
    EXPECT_EQ(0, record_.snapshot().curRunTime);
    EXPECT_EQ(-1, progress_->runStartTime());

    progress_->startRunTime();
    clock_.setUnixSeconds(kStart + 30);
    progress_->flushRunTime(false);
    EXPECT_EQ(30, record_.snapshot().curRunTime);
    EXPECT_EQ(0, storedRow().cur_run_time);

    clock_.setUnixSeconds(kStart + 70);
    progress_->flushRunTime(false);
    EXPECT_EQ(70, record_.snapshot().curRunTime);
    EXPECT_EQ(70, storedRow().cur_run_time);
    EXPECT_EQ(kStart + 70, progress_->runStartTime());

    clock_.setUnixSeconds(kStart + 75);
    progress_->flushRunTime(true);
    EXPECT_EQ(75, record_.snapshot().curRunTime);
    EXPECT_EQ(75, storedRow().cur_run_time);

    progress_->stopRunTime();
    clock_.setUnixSeconds(kStart + 200);
    progress_->flushRunTime(true);
    EXPECT_EQ(75, record_.snapshot().curRunTime);
    EXPECT_EQ(75, storedRow().cur_run_time);
}

TEST_F(ProgressTest, LoadTaskInfoRebuildsTheRecordFromTheTaskRow) {
    VaultineTaskDbNode row = taskRow();
    row.status = VAULTINE_TASK_PAUSED;
    row.first_start_time = kStart - 2 * 86400 - 5;
    row.cur_start_time = kStart - 100;
    row.cur_run_time = 90;
    ASSERT_EQ(0, taskDb()->setStartInfo(row));
    record_.update([](VaultineTaskInfo& info) {
        info.leftTime = 12;
        info.transferringSize = 7;
        info.curPath = L"M:\\old";
    });
    run({10, 10, 8, 1000, 800});

    progress_->loadTaskInfo();

    const VaultineTaskInfo info = record_.snapshot();
    EXPECT_EQ(VAULTINE_TASK_PAUSED, info.state);
    EXPECT_EQ(scan_test::kRootRemoteId, info.remoteId);
    EXPECT_EQ(90, info.curRunTime);
    EXPECT_EQ(kStart - 100, info.curStartTime);
    EXPECT_EQ(3, info.dayNumber);
    EXPECT_EQ(-1, info.leftTime);
    EXPECT_EQ(0, info.transferringSize);
    EXPECT_TRUE(info.curPath.empty());
    EXPECT_TRUE(progress_->timeInfos().empty());
}

TEST_F(ProgressTest, FlushTaskInfoCountsRunTimeAndNeverShowsNegativeBytesLeft) {
    progress_->startRunTime();
    record_.update([](VaultineTaskInfo& info) { info.transferringSize = 500; });
    clock_.setUnixSeconds(kStart + 3);

    progress_->flushTaskInfo();

    const VaultineTaskInfo info = record_.snapshot();
    EXPECT_EQ(3, info.curRunTime);
    EXPECT_EQ(scan_test::kRootRemoteId, info.remoteId);
    EXPECT_EQ(0, info.leftSize);
    EXPECT_EQ(-1, info.leftTime);  // under five seconds
    EXPECT_EQ(1u, progress_->timeInfos().size());
}

TEST_F(ProgressTest, AStallWithNothingQueuedPutsUploadingFilesBackToUpload) {
    volume_->createFolder(L"data");
    volume_->createFile(L"data\\d.txt", 2, 0);
    select({L"M:\\data"}, {});
    resolveSelection();
    fullScan();
    {
        CppSQLite3DB db;
        db.open(dir_.file("local_M.db").c_str());
        db.execDML("UPDATE tb_LocalInfo SET op_type=(op_type&~8)|4 WHERE type=1");
    }
    ASSERT_EQ(OP_UPLOADING, row("d.txt")->opType);

    run({10, 1, 1, 2, 2});
    run({71, 1, 1, 2, 2});

    EXPECT_EQ(OP_UPLOAD, row("d.txt")->opType);
    EXPECT_TRUE(progress_->timeInfos().empty());
}

TEST_F(ProgressTest, ReadersSeeEveryTextFieldAsOneWriterLeftIt) {
    const std::wstring paths[] = {L"M:\\a", L"M:\\a much longer path\\than the first one.txt"};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            record_.update([&](VaultineTaskInfo& info) {
                info.curPath = paths[i % 2];
                info.rootPath = paths[i % 2];
                info.leftTime = i % 2;
            });
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const VaultineTaskInfo copy = record_.snapshot();
        EXPECT_EQ(copy.curPath, copy.rootPath);
        if (!copy.curPath.empty()) {
            EXPECT_EQ(copy.curPath, paths[copy.leftTime]);
        }
    }
    writer.join();
}

TEST_F(ProgressTest, TheFlushNamesTheRootFolderOnceAndTellsTheWindows) {
    ProgressContext ctx(removeSuffix(dir_.windows(), L"\\"));
    progress_ = VaultineProgress::create(&ctx, &record_);
    progress_->startRunTime();

    progress_->flushTaskInfo();
    EXPECT_EQ(L"My computer", record_.snapshot().rootPath);
    EXPECT_EQ(3, ctx.files.askedMode);
    EXPECT_EQ(std::vector<int>{242}, ctx.notifier.codes);

    // A name already shown is not asked again.
    ctx.files.askedMode = -1;
    progress_->flushTaskInfo();
    EXPECT_EQ(-1, ctx.files.askedMode);
    EXPECT_EQ(2u, ctx.notifier.codes.size());
}

}  // namespace
