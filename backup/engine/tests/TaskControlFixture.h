#pragma once
// An engine for the task operations: scan, feeder and executor fakes that count what the
// operations ask of them, a transfer manager that records the group calls, a notifier that
// counts message 242, a fixed clock, and a wait that records which threads run a main loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backup/engine/VaultineLocalFile.h"
#include "backup/engine/VaultineMgrImpl.h"
#include "backup/engine/VaultineProcess.h"
#include "backup/engine/VaultineScan.h"
#include "backup/engine/tests/CallLog.h"
#include "backup/engine/tests/ScanFixture.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "backup/storage/tests/DbFolderFixture.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/win32/Time.h"

namespace control_test {

const int64_t kNow = 1700000000;  // the fixed clock, in seconds

struct Calls {
    std::atomic<int> scanStops{0};
    std::atomic<int> reloads{0};
    std::atomic<int> feederStops{0};
    std::atomic<bool> scanRunning{false};  // a scan that never ends keeps a run going
};

class FakeScan : public VaultineScan {
public:
    explicit FakeScan(Calls& calls) : calls_(calls) {}
    int start() override { return 0; }
    int stop(bool) override {
        ++calls_.scanStops;
        return 0;
    }
    bool isRunning() override { return calls_.scanRunning.load(); }
    void reloadFilter() override { ++calls_.reloads; }

private:
    Calls& calls_;
};

class FakeProcess : public VaultineProcess {
public:
    explicit FakeProcess(Calls& calls) : calls_(calls) {}
    int stop(bool) override {
        ++calls_.feederStops;
        return 0;
    }
    int start(bool) override { return 0; }
    bool isRunning() override { return false; }

private:
    Calls& calls_;
};

// Makes remote folders with ids from 700 on, or fails with result.
class FakeLocalFile : public VaultineLocalFile {
public:
    explicit FakeLocalFile(std::vector<std::wstring>& made, const int& result)
        : made_(made), result_(result) {}
    int createRemoteFolder(int64_t&, VaultineLocalNode& node) override {
        if (result_ != 0) return result_;
        made_.push_back(node.path);
        node.remote_id = 700 + static_cast<int64_t>(made_.size());
        return 0;
    }
    int backup(VaultineLocalDb*, VaultineLocalNode&) override { return 0; }
    int buildPathFromRoot(const std::wstring&, int64_t&) override { return 0; }

private:
    std::vector<std::wstring>& made_;
    const int& result_;
};

class GroupTransfers : public scan_test::RecordingTransfers {
public:
    int pauseTask(const std::wstring& id) override { return log_.note(L"pause " + id); }
    int resumeTask(const std::wstring& id) override { return log_.note(L"resume " + id); }
    int removeErrorNode(const std::wstring& id, const std::wstring& path) override {
        return log_.note(L"remove " + id + L" " + path);
    }
    std::vector<std::wstring> groupCalls() { return log_.calls(); }

private:
    engine_test::CallLog<std::wstring> log_;
};

class ControlContext : public scan_test::ScanContextWith<GroupTransfers>, public NotifyMgr {
public:
    using ScanContextWith::ScanContextWith;
    std::atomic<int> stateMessages{0};

    NotifyMgr* getNotifyMgr() override { return this; }
    int notify(NotifyCommand& command) override {
        if (command.code == 242) ++stateMessages;
        return 0;
    }
    int addNotify(int64_t) override { return 0; }
    int removeNotify(int64_t) override { return 0; }
    int addReceiver(NotifyReceiver*) override { return 0; }
    int removeReceiver(NotifyReceiver*) override { return 0; }
};

// Threads that called the engine's wait, and how often.
class WaitLog {
public:
    void record() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            threads_.insert(std::this_thread::get_id());
            ++calls_;
        }
        changed_.notify_all();
        std::this_thread::yield();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        threads_.clear();
        calls_ = 0;
    }
    // Blocks until count waits were made since the last clear; false when no main loop
    // makes them.
    bool awaitCalls(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return calls_ >= count; });
    }
    size_t threadCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return threads_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::thread::id> threads_;
    int calls_ = 0;
};

class TaskControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_.setUnixSeconds(kNow);
        win32::setClock(&clock_);
    }
    void TearDown() override {
        engine_.reset();
        win32::resetClock();
    }

    VaultineTaskDb* taskDb() { return VaultineDbMgr::getInstance(&ctx_)->getTaskDb(); }
    VaultineLocalDb* localDb(const std::wstring& drive) {
        return VaultineDbMgr::getInstance(&ctx_)->getLocalDb(drive);
    }

    VaultineMgrImpl& engine() {
        if (!engine_) {
            VaultineEngineParts parts;
            parts.wait = [this](unsigned) { waits_.record(); };
            parts.makeScan = [this] { return new FakeScan(calls_); };
            parts.makeProcess = [this] { return new FakeProcess(calls_); };
            parts.makeLocalFile = [this] { return new FakeLocalFile(madeFolders_, folderResult_); };
            engine_ = std::make_unique<VaultineMgrImpl>(&ctx_, parts);
        }
        return *engine_;
    }
    // An engine whose main loop has ended (no task, or a closed one): the test may then set
    // the live record through its pointer.
    VaultineMgrImpl& quietEngine() {
        VaultineMgrImpl& built = engine();
        while (built.isMainLoopRunning()) std::this_thread::yield();
        return built;
    }

    // A stored task row with a remote root folder.
    void storeTask(int status, int64_t nextStart = kNow + 600) {
        VaultineTaskDbNode row;
        row.remote_id = 42;
        row.status = status;
        row.next_start_time = nextStart;
        ASSERT_EQ(0, taskDb()->addNode(row));
    }
    VaultineTaskDbNode storedRow() {
        VaultineTaskDbNode row;
        EXPECT_EQ(0, taskDb()->getNode(row));
        return row;
    }
    std::pair<std::set<std::wstring>, std::set<std::wstring>> storedSelection() {
        std::set<std::wstring> include, exclude;
        EXPECT_EQ(0, taskDb()->getPathInfo(include, exclude));
        return {include, exclude};
    }
    // volume -> status of every stored volume.
    std::map<std::wstring, int> storedVolumes() {
        std::map<std::wstring, int> out;
        for (int status = 0; status <= 2; ++status) {
            std::map<std::wstring, int64_t> volumes;
            taskDb()->getVolumeInfo(volumes, status);
            for (const auto& volume : volumes) out[volume.first] = status;
        }
        return out;
    }
    std::list<std::wstring> checkPaths(const std::wstring& drive) {
        std::list<std::wstring> paths;
        EXPECT_EQ(0, localDb(drive)->getCheckPath(paths));
        return paths;
    }

    // count failed error rows under folder (a full path such as "C:\data").
    void addFailures(const std::wstring& folder, int count) {
        for (int i = 0; i < count; ++i) {
            VaultineLocalNode node;
            node.local_id = -1;
            node.local_parent = -1;
            node.type = 0;
            node.path = folder + L"\\f" + std::to_wstring(i);
            node.error_code = 5;
            ASSERT_EQ(0, localDb(folder)->addRootNode(node));
        }
    }

    win32::ManualClock clock_;
    dbfolder_test::DriveCFolder dir_{"control"};
    ControlContext ctx_{removeSuffix(dir_.windows(), L"\\")};
    Calls calls_;
    WaitLog waits_;
    std::vector<std::wstring> madeFolders_;
    int folderResult_ = 0;
    std::unique_ptr<VaultineMgrImpl> engine_;
};

}  // namespace control_test
