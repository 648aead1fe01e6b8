// How long a backup takes to finish after a kill -9, beside the same backup uninterrupted.
//   BackupAfterKill/Uninterrupted  a first backup of the tree in a child process, from its
//                                  start to the run finished (state 3)
//   BackupAfterKill/Restart        a first backup in a child process killed with SIGKILL once
//                                  half of the files have a version in the cloud; then this
//                                  process starts the program again and is timed from there
//                                  until the run is finished
// Counters: files (in the tree), uploadedTwice (files with more than one version once the
// run finished: results the kill lost, so the files went up again), state and failed.
// Release build, each once, on the real clock; the tree (BACKUP_KILL_BENCH_FOLDERS folders
// of 100 small files, 50 by default) and the clouds live in temporary folders removed at exit.
// The processes fork while this one is still single-threaded, so the order is fixed.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "backup/engine/VaultineMgrImpl.h"
#include "bench/BenchBackup.h"
#include "bench/BenchCloud.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/win32/DriveTable.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFilesPerFolder = 100;
constexpr wchar_t kLetter = L'S';

int folderCount() {
    const char* text = std::getenv("BACKUP_KILL_BENCH_FOLDERS");
    const int wanted = text ? std::atoi(text) : 0;
    return wanted >= 2 && wanted <= 1000 ? wanted : 50;
}

int fileCount() { return folderCount() * kFilesPerFolder; }

// A cloud with the bench account, the database folder on C: and the tree on S:.
class Scratch {
public:
    Scratch() : cloud_("orvane-kill-bench-") {
        fs::create_directories(cloud_.home() / "db");
        win32::DriveTable::instance().reset();
        for (int folder = 0; folder < folderCount(); ++folder) {
            const fs::path path = tree() / ("folder" + std::to_string(folder));
            fs::create_directories(path);
            for (int file = 0; file < kFilesPerFolder; ++file) {
                std::ofstream(path / ("file" + std::to_string(file) + ".txt"))
                    << "content " << folder << "/" << file << "\n";
            }
        }
        win32::DriveInfo drive;
        drive.letter = kLetter;
        drive.hostRoot = tree().string();
        drive.serialNumber = 0xdead;
        win32::DriveTable::instance().set(drive);
        tomrel::cloud::AccountRecord account;
        cloud_.createAccount(account);
    }
    ~Scratch() { engine_.reset(); }

    fs::path tree() const { return cloud_.root() / "tree"; }

    // Signs in and starts the engine, as the desktop program does.
    VaultineMgrImpl& startProgram() {
        UserContext* context = cloud_.signIn();
        Configure configure = context->getConfigureMgr()->getConfigure();
        configure.backupDbFolder = L"C:\\db";
        context->getConfigureMgr()->setConfigure(configure);
        context->getAsyncTaskMgr()->init();
        engine_ = std::make_unique<VaultineMgrImpl>(context);
        return *engine_;
    }

    // Files with a version in the cloud, and of them those with more than one.
    void countVersions(int64_t& files, int64_t& twice) const {
        int result = 0;
        auto store = tomrel::cloud::CloudStore::open(cloud_.cloudFolder().string(), result);
        tomrel::cloud::CloudStore::Lock lock(*store);
        tomrel::cloud::SqlStatement count(lock.db(),
                                          "SELECT COUNT(*), COALESCE(SUM(n > 1), 0) FROM (SELECT"
                                          " COUNT(*) AS n FROM node_versions GROUP BY node_id)");
        files = count.step() ? count.int64At(0) : 0;
        twice = count.int64At(1);
    }

private:
    bench::ScratchCloud cloud_;
    std::unique_ptr<VaultineMgrImpl> engine_;
};


// A child process that runs the first backup; with exitWhenFinished it ends after the run.
pid_t startFirstBackup(Scratch& scratch, bool exitWhenFinished) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    VaultineMgrImpl& engine = scratch.startProgram();
    engine.setBackupTask({L"S:\\"}, {}, 0, L"", L"Kill Bench PC");
    const VaultineTaskInfo info = bench::waitForFinishedRun(engine, -1);
    if (!exitWhenFinished) std::this_thread::sleep_for(std::chrono::hours(1));
    ::_exit(info.state == VAULTINE_TASK_FINISHED ? 0 : 1);
}

void BM_Uninterrupted(benchmark::State& state) {
    for (auto _ : state) {
        Scratch scratch;
        const auto start = Clock::now();
        int status = 0;
        ::waitpid(startFirstBackup(scratch, true), &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["files"] = fileCount();
        state.counters["state"] = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 3 : -1;
    }
}

// Made by the restart, ended by main: the engine's end still uses process-wide statics.
std::unique_ptr<Scratch> restartScratch;

void BM_Restart(benchmark::State& state) {
    for (auto _ : state) {
        restartScratch = std::make_unique<Scratch>();
        Scratch* scratch = restartScratch.get();
        const pid_t child = startFirstBackup(*scratch, false);
        int64_t files = 0;
        int64_t twice = 0;
        while (files < fileCount() / 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (::waitpid(child, nullptr, WNOHANG) == child) {
                state.SkipWithError("the first backup ended before the kill");
                return;
            }
            scratch->countVersions(files, twice);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const auto start = Clock::now();
        const VaultineTaskInfo info = bench::waitForFinishedRun(scratch->startProgram(), -1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        scratch->countVersions(files, twice);
        state.counters["files"] = fileCount();
        state.counters["uploadedTwice"] = static_cast<double>(twice);
        state.counters["state"] = info.state;
        state.counters["failed"] = info.failedCount;
    }
}

BENCHMARK(BM_Uninterrupted)
    ->Name("BackupAfterKill/Uninterrupted")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseManualTime();
BENCHMARK(BM_Restart)
    ->Name("BackupAfterKill/Restart")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return bench::runThenEnd(argc, argv, restartScratch); }
