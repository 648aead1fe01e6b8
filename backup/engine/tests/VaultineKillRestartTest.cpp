// A backup killed with SIGKILL at a named step of its uploads and started again: the second
// process finishes the run from what the first left, without uploading any file twice, and
// the cloud then matches the folder byte for byte with exactly one blob per version.
//
// The test forks while it is still single-threaded; the child runs the first backup and is
// killed from inside when the step is reached, the parent is the restarted program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "backup/engine/BackupTransNotify.h"
#include "backup/engine/VaultineMgrImpl.h"
#include "backup/engine/tests/BackedUpTree.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineTaskDb.h"
#include "backup/storage/tests/DbFolderFixture.h"
#include "foundation/StrUtil.h"
#include "platform/ntfs/Volume.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/TransferStepHook.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/SqlStatement.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Time.h"
#include "testing/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using engine_test::Tree;

constexpr wchar_t kDrive = L'H';
constexpr wchar_t kRootName[] = L"Kill PC";
constexpr char kLogin[] = "kim";
constexpr char kPassword[] = "killed and restarted";
constexpr int64_t kMainWindowId = 0x6b11;
constexpr auto kRunLimit = std::chrono::seconds(120);
constexpr int kNotKilled = 3;

// Where the child is killed: the hit-th time the step is reached.
struct KillCase {
    const char* step;
    int hit;
};

void PrintTo(const KillCase& kill, std::ostream* out) { *out << kill.step << " #" << kill.hit; }

int threadCount() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

void killAt(const KillCase& kill) {
    auto hits = std::make_shared<std::atomic<int>>(0);
    auto hook = [kill, hits](const std::string& step) {
        if (step == kill.step && ++*hits == kill.hit) ::kill(::getpid(), SIGKILL);
    };
    tomrel::transferSteps().set(hook);
    BackupTransNotify::steps().set(hook);
}

// One program's engine over the shared folders: signed in, its node databases in dbFolder,
// drive H: on the backed-up folder, the transfer workers started.
class BackupProgram {
public:
    BackupProgram(const std::string& tree, const std::wstring& dbFolder) {
        win32::setClock(&clock_);
        win32::DriveInfo drive;
        drive.letter = kDrive;
        drive.hostRoot = tree;
        drive.serialNumber = 0x6b1;
        win32::DriveTable::instance().set(drive);
        ctx_ = UserContextMgr::getInstance()->createUserContext(kMainWindowId);
        EXPECT_EQ(0, ctx_->getUserInfoMgr()->login(utf8ToWide(kLogin), utf8ToWide(kPassword)));
        Configure configure = ctx_->getConfigureMgr()->getConfigure();
        configure.backupDbFolder = removeSuffix(dbFolder, L"\\");
        ctx_->getConfigureMgr()->setConfigure(configure);
        EXPECT_EQ(0, ctx_->getAsyncTaskMgr()->init());
        VaultineEngineParts parts;
        // Engine time moves as the real time slept, so its 60 s stall detector (which puts
        // unanswered uploads back to be uploaded again) cannot fire within the test's run.
        parts.wait = [this](unsigned ms) {
            const unsigned step = std::min(ms, 20u);
            std::this_thread::sleep_for(std::chrono::milliseconds(step));
            clock_.advanceMs(step);
        };
        engine_ = std::make_unique<VaultineMgrImpl>(ctx_, std::move(parts));
    }

    ~BackupProgram() {
        engine_.reset();
        ntfs::unmountVolume(kDrive);
        win32::DriveTable::instance().remove(kDrive);
        win32::resetClock();
    }

    VaultineMgrImpl& engine() { return *engine_; }
    UserContext* ctx() { return ctx_; }

    // The run's record once it has finished, or the last one seen at the limit.
    VaultineTaskInfo waitForFinishedRun() {
        const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
        VaultineTaskInfo info;
        while (std::chrono::steady_clock::now() < deadline) {
            info = engine_->getTaskInfoSnapshot();
            if (info.leftCount == 0 && (info.state == VAULTINE_TASK_FINISHED ||
                                        info.state == VAULTINE_TASK_FINISHED_WITH_FAILURES)) {
                return info;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "no finished run: state " << info.state << ", left " << info.leftCount
                      << " of " << info.totalCount;
        return info;
    }

private:
    win32::ManualClock clock_;
    UserContext* ctx_ = nullptr;
    std::unique_ptr<VaultineMgrImpl> engine_;
};

class VaultineKillRestartTest : public ::testing::TestWithParam<KillCase> {
protected:
    void SetUp() override {
        orvane::testing::setEnv("ORVANE_CLOUD_DIR", cloud_.path().c_str());
        makeTree();
        int result = 0;
        std::shared_ptr<tomrel::cloud::CloudStore> store =
            tomrel::cloud::CloudStore::open(cloud_.path(), result);
        ASSERT_EQ(0, result);
        ASSERT_EQ(0, store->createAccount(kLogin, "Kim Example", kPassword, account_));
    }

    void TearDown() override {
        UserContextMgr::releaseInstance();
        orvane::testing::setEnv("ORVANE_CLOUD_DIR", nullptr);
    }

    // 4 folders of 40 files, one of 3 MB that is still being copied at most kills.
    void makeTree() {
        size_t variant = 0;
        for (int folder = 0; folder < 4; ++folder) {
            for (int file = 0; file < 40; ++file) {
                const std::string name =
                    "folder " + std::to_string(folder) + "/file" + std::to_string(file) + ".txt";
                orvane::testing::writeFile(tree_.file(name), engine_test::contentOf(name, ++variant));
            }
        }
        orvane::testing::writeFile(tree_.file("big.bin"), std::string(3 << 20, 'b') + "end");
    }

    // Runs the first backup in a child process that dies at the step; false when it did not.
    bool firstBackupKilledAt(const KillCase& kill) {
        EXPECT_EQ(1, threadCount()) << "fork needs a single-threaded process";
        const pid_t child = ::fork();
        if (child == 0) {
            killAt(kill);
            {
                BackupProgram program(tree_.path(), db_.windows());
                program.engine().setBackupTask({std::wstring(1, kDrive) + L":\\"}, {}, 0, L"",
                                               kRootName);
                program.waitForFinishedRun();
            }
            ::_exit(kNotKilled);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    Tree cloudTree(BackupProgram& program, const std::shared_ptr<tomrel::cloud::CloudStore>& store) {
        VaultineTaskDbNode row;
        EXPECT_EQ(0, VaultineDbMgr::getInstance(program.ctx())->getTaskDb()->getNode(row));
        tomrel::cloud::NodeRow drive;
        EXPECT_EQ(0, tomrel::cloud::NodeTable(store).findChild(account_.id, row.remote_id,
                                                               std::wstring(1, kDrive), drive));
        Tree tree;
        engine_test::addCloudFolder(store, account_.id, drive.id, "", tree);
        return tree;
    }

    // Every file has one version, and the store holds exactly the blobs the versions name.
    void expectOneBlobPerVersion(const std::shared_ptr<tomrel::cloud::CloudStore>& store) {
        std::set<std::string> named;
        {
            tomrel::cloud::CloudStore::Lock lock(*store);
            tomrel::cloud::SqlStatement twice(
                lock.db(), "SELECT n.name FROM node_versions v JOIN nodes n ON n.id = v.node_id"
                           " GROUP BY v.node_id HAVING COUNT(*) > 1");
            std::string again;
            while (twice.step()) again += " " + twice.textAt(0);
            EXPECT_EQ("", again) << "files uploaded again after the restart";
            tomrel::cloud::SqlStatement blobs(lock.db(), "SELECT blob_id FROM node_versions");
            while (blobs.step()) named.insert(std::to_string(blobs.int64At(0)));
        }
        std::set<std::string> stored;
        for (const auto& entry : fs::directory_iterator(cloud_.path() + "/blobs"))
            stored.insert(entry.path().filename().string());
        EXPECT_EQ(named, stored);
    }

    orvane::testing::TempDir cloud_{"cloud"};
    orvane::testing::TempDir tree_{"backed-up"};
    dbfolder_test::DriveCFolder db_{"db"};
    tomrel::cloud::AccountRecord account_;
};

TEST_P(VaultineKillRestartTest, TheRestartFinishesTheRunWithEveryFileOnceAndByteForByte) {
    ASSERT_TRUE(firstBackupKilledAt(GetParam())) << "the child never reached the step";

    BackupProgram program(tree_.path(), db_.windows());
    const VaultineTaskInfo info = program.waitForFinishedRun();
    EXPECT_EQ(VAULTINE_TASK_FINISHED, info.state);
    EXPECT_EQ(0, info.failedCount);
    int result = 0;
    std::shared_ptr<tomrel::cloud::CloudStore> store =
        tomrel::cloud::CloudStore::open(cloud_.path(), result);
    ASSERT_EQ(0, result);
    const Tree expected = engine_test::hostTree(tree_.path());
    const Tree actual = cloudTree(program, store);
    EXPECT_TRUE(expected == actual) << engine_test::differences(expected, actual);
    expectOneBlobPerVersion(store);
}

std::string stepName(const ::testing::TestParamInfo<KillCase>& info) {
    std::string name;
    for (const char* c = info.param.step; *c; ++c) {
        if (*c != ' ') name += *c;
    }
    return name + std::to_string(info.param.hit);
}

INSTANTIATE_TEST_SUITE_P(Steps, VaultineKillRestartTest,
                         ::testing::Values(KillCase{"blob written", 40},
                                           KillCase{"version stored", 40},
                                           KillCase{"result queued", 90},
                                           KillCase{"results stored", 1}),
                         stepName);

}  // namespace
