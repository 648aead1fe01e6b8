// Scans of a simulated volume: the full scan of 1,000,000 files in 100,000 folders (items
// per second, peak memory, node database size), then incremental scans of 1,000, 10,000
// and 100,000 mixed changes (writes, new files, renames, deletes) read from the change
// journal. Each runs once, in this order, on one database; build in Release.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backup/engine/VaultineFullScan.h"
#include "backup/engine/VaultineIncScan.h"
#include "backup/engine/tests/ScanFixture.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineTaskDb.h"
#include "platform/ntfs/MemoryVolume.h"
#include "platform/win32/DriveTable.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTopFolders = 100;
constexpr int kSubFolders = 999;     // per top folder: 100 + 99,900 = 100,000 folders
constexpr int kFilesPerFolder = 10;  // 1,000,000 files
constexpr LONGLONG kTime = 132000000000000000LL;
const std::wstring kVolume = L"V:";

// Gives a path relative to the volume root. A negative sub means the top folder itself: (3, -1)
// gives top3, and (3, 7) gives top3\sub7.
std::wstring folderPath(int top, int sub) {
    std::wstring path = L"top" + std::to_wstring(top);
    if (sub >= 0) path += L"\\sub" + std::to_wstring(sub);
    return path;
}

// Callers fill a top folder before its subfolders, so the parent exists by the time a child is
// created. File sizes run from 4096 to 4105.
void fillFolder(ntfs::MemoryVolume& volume, const std::wstring& folder) {
    volume.createFolder(folder);
    for (int file = 0; file < kFilesPerFolder; ++file)
        volume.createFile(folder + L"\\file" + std::to_wstring(file) + L".dat", 4096 + file, kTime);
}

struct Setup {
    std::string host = (fs::temp_directory_path() / "orvane-scanbench-db").string();
    std::shared_ptr<ntfs::MemoryVolume> volume = std::make_shared<ntfs::MemoryVolume>();
    std::unique_ptr<scan_test::ScanContext> context;
    int64_t items = 0;
    int64_t changeCounter = 0;

    Setup() {
        // The folder name is fixed, so a database left by an earlier run is cleared first and the
        // full scan starts on an empty one.
        fs::remove_all(host);
        fs::create_directories(fs::path(host) / "db");
        win32::DriveInfo drive;
        drive.letter = L'D';
        drive.hostRoot = host;
        win32::DriveTable::instance().set(drive);
        // The context is given a path on D:, so the drive has to be mapped before this.
        context = std::make_unique<scan_test::ScanContext>(L"D:\\db");

        volume->setJournalling(false);  // as if the tree was there before the journal
        for (int top = 0; top < kTopFolders; ++top) {
            fillFolder(*volume, folderPath(top, -1));
            for (int sub = 0; sub < kSubFolders; ++sub) fillFolder(*volume, folderPath(top, sub));
        }
        // From here on the volume journals, so the incremental scans read the edits made by
        // change() and not the million creations above.
        volume->setJournalling(true);
        // Each folder counts itself and its ten files: 100 * 1,000 * 11 + 1 = 1,100,001.
        items = int64_t(kTopFolders) * (kSubFolders + 1) * (kFilesPerFolder + 1) + 1;
        ntfs::mountVolume(L'V', volume);

        VaultineTaskDb* taskDb = VaultineDbMgr::getInstance(context.get())->getTaskDb();
        VaultineTaskDbNode task;
        // The same id that FullScan passes as its remote folder.
        task.remote_id = 100;
        taskDb->addNode(task);
        taskDb->updateVolumeInfo({kVolume}, {});
        taskDb->updatePathInfo({kVolume}, {}, {}, {});
    }
    ~Setup() {
        ntfs::unmountVolume(L'V');
        fs::remove_all(host);
    }

    // count changes spread over the tree: 40% writes, 20% new files, 20% renames, 20%
    // deletes of files.
    void change(int count) {
        for (int i = 0; i < count; ++i) {
            // The counter runs on across calls, so the new and moved names stay unique over the
            // three incremental runs.
            const int64_t n = changeCounter++;
            const std::wstring folder =
                folderPath(int(n % kTopFolders), int((n / kTopFolders) % kSubFolders));
            // The file index stays 0 until n reaches 100,000. For example, n = 12,345 picks
            // top45\sub123\file0.dat, and n = 100,008 picks top8\sub1\file1.dat. Files directly in
            // a top folder are not touched, as sub is never negative here.
            const std::wstring file =
                folder + L"\\file" + std::to_wstring((n / 100000) % kFilesPerFolder) + L".dat";
            switch (i % 5) {
                case 0:
                case 1:
                    // Sizes from 9000 up differ from those of the initial files, so even n = 0,
                    // which keeps the time at kTime, is a real change.
                    volume->writeFile(file, 9000 + n, kTime + n);
                    break;
                case 2:
                    volume->createFile(folder + L"\\new" + std::to_wstring(n) + L".dat", 1, kTime);
                    break;
                case 3:
                    volume->move(file, folder + L"\\moved" + std::to_wstring(n) + L".dat");
                    break;
                default:
                    volume->remove(file);
                    break;
            }
        }
    }
};

// Built on first use, which both benchmarks make before their timed loop, so filling the volume is
// not measured.
Setup& setup() {
    static Setup made;
    return made;
}

void addMemoryCounters(benchmark::State& state) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB. It is the peak of the whole process and never falls, so it
    // includes the simulated volume and the benchmarks run earlier.
    state.counters["peakMiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const fs::path file = fs::path(setup().host) / "db" / "local_V.db";
    state.counters["dbMiB"] = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    // Pages not yet copied back from the write-ahead log are not in the file yet.
    const fs::path log = file.string() + "-wal";
    state.counters["logMiB"] =
        fs::exists(log) ? static_cast<double>(fs::file_size(log)) / (1024.0 * 1024.0) : 0.0;
}

void setRate(benchmark::State& state, int64_t items) {
    state.counters["items"] = static_cast<double>(items);
    // This flag multiplies the value by the iterations and divides by the elapsed time, so
    // 1,100,001 items in 10 seconds show as about 110,000 per second.
    state.counters["items/s"] = benchmark::Counter(static_cast<double>(items),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void FullScan(benchmark::State& state) {
    Setup& s = setup();
    // Answers at once with one fixed id for every folder, so no remote call enters the timing.
    VaultineRemoteFolderMaker maker = [](int64_t&, VaultineLocalNode& node) {
        node.remote_id = 1001;
        node.error_code = 0;
        return 0;
    };
    for (auto _ : state) {
        std::unique_ptr<VaultineFullScan> scan(createFullScan(s.context.get(), maker));
        int64_t usn = 0;
        int64_t remote = 100;
        scan->backupDisk(kVolume, usn, remote);
    }
    setRate(state, s.items);
    addMemoryCounters(state);
}

void IncrementalScan(benchmark::State& state) {
    Setup& s = setup();
    const int changes = static_cast<int>(state.range(0));
    int result = 0;
    for (auto _ : state) {
        // Making the changes and looking up the start position stay outside the measured time.
        state.PauseTiming();
        s.change(changes);
        std::map<std::wstring, int64_t> volumes;
        VaultineDbMgr::getInstance(s.context.get())->getTaskDb()->getVolumeInfo(volumes);
        // The start position comes from the task database; a volume with no entry would start at
        // 0.
        int64_t usn = volumes[kVolume];
        state.ResumeTiming();
        std::unique_ptr<VaultineIncScan> scan(createIncScan(s.context.get()));
        result = scan->incBackup(kVolume, usn);
    }
    if (result != 0) state.SkipWithError("incremental scan failed");
    setRate(state, changes);
    addMemoryCounters(state);
}

}  // namespace

BENCHMARK(FullScan)
    ->Name("Scan/Full/1M-files")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
// One iteration each, because every run consumes its changes and leaves the database altered for
// the next size.
BENCHMARK(IncrementalScan)
    ->Name("Scan/Incremental")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK_MAIN();
