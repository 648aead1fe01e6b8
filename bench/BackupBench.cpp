// The whole backup engine over a host folder of 100,000 small files in 1,000 folders,
// uploading into the embedded cloud, beside `cp -r` of the same tree on the same disk.
//   Backup/FirstRun        setBackupTask until the run ends finished (state 3): full scan,
//                          remote folders, every file uploaded, results stored
//   Backup/CpRecursive     `cp -r` of the tree
//   Backup/SecondRun       after 1,000 changes (300 new files, 400 edits, 200 renames,
//                          100 deletes), the next start: the change journal read, the
//                          changed files uploaded, until finished again
// Each runs once, in this order (Release build; figures vary with the disk's cache). The
// tree is made in a temporary folder and removed at exit. BACKUP_BENCH_FOLDERS=100 runs a
// tenth of it (10,000 files, a tenth of the changes).
#include <benchmark/benchmark.h>

#include <atomic>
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
#include "platform/win32/Time.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFilesPerFolder = 100;
constexpr wchar_t kLetter = L'S';

// The real clock, moved forward on demand so the next start comes without waiting.
class ShiftedClock : public win32::Clock {
public:
    explicit ShiftedClock(win32::Clock& real) : real_(real) {}
    void shiftSeconds(int64_t seconds) { shiftMs_ += seconds * 1000; }
    int64_t fileTimeNow() override { return real_.fileTimeNow() + shiftMs_.load() * 10000; }
    uint64_t tickCountMs() override { return real_.tickCountMs() + shiftMs_.load(); }
    void sleepMs(DWORD ms) override { real_.sleepMs(ms); }

private:
    win32::Clock& real_;
    std::atomic<int64_t> shiftMs_{0};
};

// Every time call uses the clock while this lives.
class ClockInPlace {
public:
    explicit ClockInPlace(win32::Clock& clock) { win32::setClock(&clock); }
    ~ClockInPlace() { win32::resetClock(); }
    ClockInPlace(const ClockInPlace&) = delete;
    ClockInPlace& operator=(const ClockInPlace&) = delete;
};

// 1,000 unless BACKUP_BENCH_FOLDERS names a count from 10 to 1,000.
int folderCount() {
    static const int count = [] {
        const char* text = std::getenv("BACKUP_BENCH_FOLDERS");
        const int wanted = text ? std::atoi(text) : 0;
        return wanted >= 10 && wanted <= 1000 ? wanted : 1000;
    }();
    return count;
}

int fileCount() { return folderCount() * kFilesPerFolder; }

std::string folderName(int folder) {
    return "group" + std::to_string(folder / 50) + "/folder" + std::to_string(folder);
}

std::string fileName(int folder, int file) {
    return folderName(folder) + "/file" + std::to_string(file) + ".txt";
}

// Home (drive C:) with the database folder, the cloud with one signed-in account, and the
// tree on drive S:.
class Scratch {
public:
    Scratch() : clock_(win32::currentClock()), cloud_("orvane-backup-bench-") {
        fs::create_directories(cloud_.home() / "db");
        win32::DriveTable::instance().reset();
        makeTree();
        win32::DriveInfo drive;
        drive.letter = kLetter;
        drive.hostRoot = tree().string();
        drive.serialNumber = 0xbe9c;
        win32::DriveTable::instance().set(drive);

        tomrel::cloud::AccountRecord account;
        const auto store = cloud_.createAccount(account);
        context_ = cloud_.signIn();
        Configure configure = context_->getConfigureMgr()->getConfigure();
        configure.backupDbFolder = L"C:\\db";
        context_->getConfigureMgr()->setConfigure(configure);
        context_->getAsyncTaskMgr()->init();
    }

    // cloud_ releases the contexts while the clock is still in place.
    ~Scratch() { engine_.reset(); }

    fs::path tree() const { return cloud_.root() / "tree"; }
    const fs::path& root() const { return cloud_.root(); }
    ShiftedClock& clock() { return clock_; }

    VaultineMgrImpl& engine() {
        if (!engine_) engine_ = std::make_unique<VaultineMgrImpl>(context_);
        return *engine_;
    }

    void write(const std::string& relative, const std::string& content) {
        std::ofstream(tree() / relative, std::ios::binary) << content;
    }

private:
    void makeTree() {
        for (int folder = 0; folder < folderCount(); ++folder) {
            fs::create_directories(tree() / folderName(folder));
            for (int file = 0; file < kFilesPerFolder; ++file)
                write(fileName(folder, file), "content of " + fileName(folder, file) + "\n");
        }
    }

    ShiftedClock clock_;
    ClockInPlace clockInPlace_{clock_};
    bench::ScratchCloud cloud_;
    UserContext* context_ = nullptr;
    std::unique_ptr<VaultineMgrImpl> engine_;
};

// Made on first use, ended by main: the engine's end still uses process-wide statics, which
// are gone by the time statics of this file would be destroyed.
std::unique_ptr<Scratch> scratchInstance;

Scratch& scratch() {
    if (!scratchInstance) scratchInstance = std::make_unique<Scratch>();
    return *scratchInstance;
}


void report(benchmark::State& state, const VaultineTaskInfo& info) {
    state.counters["state"] = info.state;
    state.counters["items"] = info.runCount;
    state.counters["failed"] = info.failedCount;
    state.counters["items/s"] = benchmark::Counter(info.runCount, benchmark::Counter::kIsRate);
}

int64_t firstRunStart = 0;

void BM_FirstRun(benchmark::State& state) {
    scratch();
    for (auto _ : state) {
        VaultineMgrImpl& engine = scratch().engine();
        if (engine.setBackupTask({L"S:\\"}, {}, 0, L"", L"Bench PC") != 0) {
            state.SkipWithError("setBackupTask failed");
            return;
        }
        const VaultineTaskInfo info = bench::waitForFinishedRun(engine, 0);
        firstRunStart = info.curStartTime;
        report(state, info);
    }
}

void BM_CpRecursive(benchmark::State& state) {
    for (auto _ : state) {
        const fs::path target = scratch().root() / "copy";
        if (!bench::copyRecursively(scratch().tree(), target)) state.SkipWithError("cp failed");
    }
    state.counters["items/s"] = benchmark::Counter(fileCount(), benchmark::Counter::kIsRate);
}

// 300 new files, 400 edits, 200 renames and 100 deletes, spread over the folders (scaled
// with the folder count).
void changeTree() {
    Scratch& s = scratch();
    const int scale = folderCount();
    for (int i = 0; i < 300 * scale / 1000; ++i)
        s.write(folderName(i * 3) + "/new" + std::to_string(i) + ".txt", "new");
    for (int i = 0; i < 400 * scale / 1000; ++i)
        s.write(fileName(i * 2 + 1, 1), "edited, longer than before\n");
    for (int i = 0; i < 200 * scale / 1000; ++i) {
        fs::rename(s.tree() / fileName(i * 5, 2), s.tree() / (folderName(i * 5) + "/renamed.txt"));
    }
    for (int i = 0; i < 100 * scale / 1000; ++i) fs::remove(s.tree() / fileName(i * 7, 3));
}

void BM_SecondRun(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        changeTree();
        state.ResumeTiming();
        // The next start of period type 0 is ten minutes after the first run.
        scratch().clock().shiftSeconds(601);
        report(state, bench::waitForFinishedRun(scratch().engine(), firstRunStart));
    }
}

BENCHMARK(BM_FirstRun)
    ->Name("Backup/FirstRun")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(BM_CpRecursive)
    ->Name("Backup/CpRecursive")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SecondRun)
    ->Name("Backup/SecondRun")
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench::runThenEnd(argc, argv, scratchInstance); }
