// A backup killed with SIGKILL at a named step of its uploads and started again: the second
// process finishes the run from what the first left, without uploading any file twice, and
// the cloud then matches the folder byte for byte with exactly one blob per version.
//
// The test forks while it is still single-threaded; the child runs the first backup and is
// killed from inside when the step is reached, the parent is the restarted program.
//
// Engine time stands still in both programs: the 60 s stall detector, which puts unanswered
// uploads back to be uploaded again, never fires, so a restart that does not find every
// unanswered upload at once hangs and fails instead of uploading files a second time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "backup/engine/BackupTransNotify.h"
#include "backup/engine/VaultineMgrImpl.h"
#include "backup/engine/tests/BackedUpTree.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineTaskDb.h"
#include "backup/storage/tests/DbFolderFixture.h"
#include "backup/storage/tests/SqlHook.h"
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
        parts.wait = [](unsigned ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 20u)));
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

class KillRestartFixture : public ::testing::Test {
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

    // Runs the first backup in a child process; arm sets up its death once the program is
    // made, before the backup starts. False when the child was not killed.
    bool firstBackupKilled(const std::function<void(BackupProgram&)>& arm) {
        EXPECT_EQ(1, threadCount()) << "fork needs a single-threaded process";
        const pid_t child = ::fork();
        if (child == 0) {
            {
                BackupProgram program(tree_.path(), db_.windows());
                arm(program);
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

    // The restarted program finishes the run, and the cloud then holds the folder byte for
    // byte, every file once.
    void expectRestartFinishesEveryFileOnce() {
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

    std::string cloudDbFile() const { return cloud_.path() + "/cloud.db"; }
    std::string nodeDbFile() const { return db_.file(std::string("local_") + char(kDrive) + ".db"); }

    orvane::testing::TempDir cloud_{"cloud"};
    orvane::testing::TempDir tree_{"backed-up"};
    dbfolder_test::DriveCFolder db_{"db"};
    tomrel::cloud::AccountRecord account_;
};

class VaultineKillRestartTest : public KillRestartFixture,
                                public ::testing::WithParamInterface<KillCase> {};

TEST_P(VaultineKillRestartTest, TheRestartFinishesTheRunWithEveryFileOnceAndByteForByte) {
    const KillCase kill = GetParam();
    ASSERT_TRUE(firstBackupKilled([kill](BackupProgram&) { killAt(kill); }))
        << "the child never reached the step";
    expectRestartFinishesEveryFileOnce();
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

// A folder's uploads are handed from the node database to the transfer queue in two
// writes, one per database. The kill strikes inside one of them, while the other one may
// be stored already, once every upload of the folder that the queue holds but one has its
// version in the cloud.
struct HandOffCase {
    const char* name;
    const char* database;  // "node" or "cloud"
    const char* trigger;
};

void PrintTo(const HandOffCase& kill, std::ostream* out) { *out << kill.name; }

const HandOffCase kHandOffCases[] = {
    {"MarkingTheRows", "node",
     "AFTER UPDATE OF op_type ON tb_LocalInfo WHEN NEW.op_type=4 AND NEW.path LIKE 'file%'"},
    {"QueueingTheUploads", "cloud",
     "AFTER INSERT ON trans_items WHEN NEW.local_path LIKE '%\\file%'"},
};

// What the child's hook has seen: the versions stored so far.
struct VersionCount {
    std::mutex mutex;
    std::condition_variable stored;
    int versions = 0;
};

VersionCount& versionCount() {
    static VersionCount count;
    return count;
}

// The folder files the transfer queue holds (committed writes only).
int queuedFolderFiles(const std::string& cloudDb) {
    CppSQLite3DB db;
    db.open(cloudDb.c_str());
    return db.execScalar("SELECT COUNT(*) FROM trans_items WHERE local_path LIKE '%\\file%'", 0);
}

class KilledHandOffTest : public KillRestartFixture,
                          public ::testing::WithParamInterface<HandOffCase> {
protected:
    std::string triggerFile(const HandOffCase& kill) const {
        return kill.database == std::string("node") ? nodeDbFile() : cloudDbFile();
    }

    void arm(BackupProgram& program, const HandOffCase& kill) {
        // The node database and its tables exist once the engine has asked for it.
        VaultineDbMgr::getInstance(program.ctx())->getLocalDb(std::wstring(1, kDrive) + L":");
        sqlhook_test::execOn(triggerFile(kill), std::string("CREATE TRIGGER handoff ") +
                                                    kill.trigger +
                                                    " BEGIN SELECT test_hook('hand-off'); END;");
        tomrel::transferSteps().set([](const std::string& step) {
            if (step != "version stored") return;
            VersionCount& count = versionCount();
            std::lock_guard<std::mutex> lock(count.mutex);
            ++count.versions;
            count.stored.notify_all();
        });
    }
};

TEST_P(KilledHandOffTest, TheRestartFinishesTheRunWithEveryFileOnceAndByteForByte) {
    const HandOffCase kill = GetParam();
    const std::string cloudDb = cloudDbFile();
    // Installed before the fork: only connections opened afterwards know the function.
    sqlhook_test::installHook([cloudDb](const std::string&) {
        const int queued = queuedFolderFiles(cloudDb);
        VersionCount& count = versionCount();
        std::unique_lock<std::mutex> lock(count.mutex);
        count.stored.wait(lock, [&] { return count.versions >= queued - 1; });
        ::kill(::getpid(), SIGKILL);
    });
    ASSERT_TRUE(firstBackupKilled([this, kill](BackupProgram& program) { arm(program, kill); }))
        << "the child never reached the hand-off";
    sqlhook_test::execOn(triggerFile(kill), "DROP TRIGGER handoff");
    expectRestartFinishesEveryFileOnce();
}

INSTANTIATE_TEST_SUITE_P(Steps, KilledHandOffTest, ::testing::ValuesIn(kHandOffCases),
                         [](const ::testing::TestParamInfo<HandOffCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
