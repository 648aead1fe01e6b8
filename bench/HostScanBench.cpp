// Walking a host folder of 200,000 files in 2,000 folders through the host-folder volume,
// side by side with `find DIR -printf '%i %s %T@\n'` over the same tree.
//   HostScan/Find            the host's own walk (ids, sizes, times), output discarded
//   HostScan/VolumeListing   a fresh volume mounted, every folder listed by id (watches
//                            and index built on the way, as a first full scan does)
//   HostScan/FileIdListing   the same walk through CreateFileW and
//                            GetFileInformationByHandleEx(FileIdBothDirectoryInfo)
//   HostScan/FullScan        the engine's full scan of the whole drive into a fresh node
//                            database (one run: the database owner lives for the process)
// The tree is made once in a temporary folder (or ORVANE_BENCH_DIR) and removed at exit.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backup/engine/VaultineFullScan.h"
#include "backup/engine/tests/ScanFixture.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineTaskDb.h"
#include "platform/ntfs/HostVolume.h"
#include "platform/ntfs/VolumeCalls.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Unicode.h"

namespace fs = std::filesystem;

namespace {

// The 50 folders per group is a literal in Tree, Find and FullScan, so a change to the grouping
// has to be made in all three.
constexpr int kFolders = 2000;
constexpr int kFilesPerFolder = 100;
// The letter is also spelled out in FileIdListing's start path, in FullScan's disk arguments and
// in the name local_S.db; these must change together.
constexpr wchar_t kLetter = L'S';

struct Tree {
    std::string root;
    bool owned = false;

    Tree() {
        const char* given = std::getenv("ORVANE_BENCH_DIR");
        root = given && *given ? given : (fs::temp_directory_path() / "orvane-hostscan").string();
        // The "done" marker is written last, so a tree left half-made by an interrupted run lacks
        // it and is built again, while a complete one is reused.
        if (fs::exists(fs::path(root) / "done")) return;
        // Set only when this run builds the tree in the temporary folder; a reused tree or one
        // under ORVANE_BENCH_DIR stays on disk at exit.
        owned = !(given && *given);
        fs::remove_all(root);
        for (int folder = 0; folder < kFolders; ++folder) {
            // Two levels: 40 groups of 50 folders.
            fs::path dir = fs::path(root) / ("group" + std::to_string(folder / 50)) /
                           ("folder" + std::to_string(folder));
            fs::create_directories(dir);
            for (int file = 0; file < kFilesPerFolder; ++file)
                std::ofstream(dir / ("file" + std::to_string(file) + ".txt")) << file;
        }
        std::ofstream(fs::path(root) / "done") << "tree complete";
    }
    ~Tree() {
        if (owned) fs::remove_all(root);
    }
};

// Built on the first call, which each benchmark makes before its timed loop, so making the files
// is never measured.
Tree& tree() {
    static Tree made;
    return made;
}

// Has to run before mountHostVolume, which is given just the letter and no host path.
void mapDrive() {
    win32::DriveInfo drive;
    drive.letter = kLetter;
    drive.hostRoot = tree().root;
    win32::DriveTable::instance().set(drive);
}

// Counts everything below a folder, depth first; a folder that can't be listed adds 0. In the
// generated tree a leaf folder gives 100, a group 50 + 50 * 100 = 5,050, and the root 41 (40
// groups and the marker) + 40 * 5,050 = 202,041.
int64_t walk(ntfs::Volume& volume, uint64_t folder) {
    std::vector<ntfs::EntryInfo> children;
    if (volume.listFolder(folder, children) != ERROR_SUCCESS) return 0;
    int64_t items = static_cast<int64_t>(children.size());
    for (const ntfs::EntryInfo& child : children)
        if (child.isDirectory()) items += walk(volume, child.fileId);
    return items;
}

int64_t walkByHandle(const std::wstring& folder) {
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS.
    HANDLE handle = CreateFileW(folder.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    // The entries hold 64-bit fields, hence the alignment. A folder that doesn't fit in 1,024
    // bytes takes several calls, each continuing where the last one ended.
    alignas(8) BYTE buffer[1024];
    int64_t items = 0;
    std::vector<std::wstring> folders;
    while (GetFileInformationByHandleEx(handle, FileIdBothDirectoryInfo, buffer, sizeof buffer)) {
        for (DWORD at = 0;;) {
            auto* info = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*>(buffer + at);
            // FileNameLength is in bytes and the name has no terminator, so the length is halved
            // to get UTF-16 units.
            std::wstring name =
                win32::fromUtf16(std::u16string(info->FileName, info->FileNameLength / 2));
            if (name != L"." && name != L"..") {
                ++items;
                if (info->FileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    folders.push_back(folder + (folder.back() == L'\\' ? L"" : L"\\") + name);
            }
            // NextEntryOffset counts from the current entry, not from the buffer's start, and is 0
            // in the last entry.
            if (!info->NextEntryOffset) break;
            at += info->NextEntryOffset;
        }
    }
    // Closed before descending, so the recursion holds one handle at a time however deep the tree
    // is.
    CloseHandle(handle);
    for (const std::wstring& child : folders) items += walkByHandle(child);
    return items;
}

// Takes the items of one iteration, not a sum: the invariant rate multiplies by the iteration
// count itself. 200,000 items in 3 iterations taking 6 seconds give 100,000 items/s.
void setRate(benchmark::State& state, int64_t items) {
    state.counters["items"] = static_cast<double>(items);
    state.counters["items/s"] = benchmark::Counter(static_cast<double>(items),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void Find(benchmark::State& state) {
    std::string command = "find '" + tree().root + "' -printf '%i %s %T@\\n' > /dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
    // The output is discarded, so the count comes from the constants.
    setRate(state, kFolders * (kFilesPerFolder + 1) + kFolders / 50);
}

void VolumeListing(benchmark::State& state) {
    mapDrive();
    int64_t items = 0;
    for (auto _ : state) {
        // Constructed and destroyed inside the loop, so both mounting and teardown are part of the
        // measured time.
        ntfs::HostVolume volume(tree().root, 0);
        items = walk(volume, NTFS_ROOT_FILE_REFERENCE);
    }
    setRate(state, items);
}

void FileIdListing(benchmark::State& state) {
    mapDrive();
    int64_t items = 0;
    for (auto _ : state) {
        // Remounting is left out of the time, unlike in VolumeListing, where constructing the
        // volume is measured.
        state.PauseTiming();
        ntfs::unmountVolume(kLetter);
        ntfs::mountHostVolume(kLetter);
        state.ResumeTiming();
        items = walkByHandle(L"S:\\");
    }
    ntfs::unmountVolume(kLetter);
    setRate(state, items);
}

// The node database goes to drive D:, a temporary folder, never the home folder.
struct DatabaseFolder {
    std::string host = (fs::temp_directory_path() / "orvane-hostscan-db").string();
    DatabaseFolder() {
        // Clears what an earlier run may have left, so the scan starts with an empty database
        // folder.
        fs::remove_all(host);
        fs::create_directories(fs::path(host) / "db");
        win32::DriveInfo drive;
        drive.letter = L'D';
        drive.hostRoot = host;
        win32::DriveTable::instance().set(drive);
    }
    ~DatabaseFolder() { fs::remove_all(host); }
};

void FullScan(benchmark::State& state) {
    mapDrive();
    // Must exist before the context below, whose path D:\db resolves through the drive mapping
    // made here. Being static, it keeps the files until the process exits.
    static DatabaseFolder folder;
    scan_test::ScanContext context(L"D:\\db");
    VaultineTaskDb* taskDb = VaultineDbMgr::getInstance(&context)->getTaskDb();
    VaultineTaskDbNode task;
    // The same id is passed to backupDisk as the remote id below.
    task.remote_id = 100;
    taskDb->addNode(task);
    taskDb->updateVolumeInfo({L"S:"}, {});
    taskDb->updatePathInfo({L"S:"}, {}, {}, {});
    int64_t madeFolders = 0;
    // Stands in for creating remote folders: each call succeeds at once and hands out the next id,
    // 1001, 1002 and so on, so no remote work enters the time.
    VaultineRemoteFolderMaker maker = [&madeFolders](int64_t&, VaultineLocalNode& node) {
        node.remote_id = 1000 + ++madeFolders;
        node.error_code = 0;
        return 0;
    };
    for (auto _ : state) {
        state.PauseTiming();
        ntfs::unmountVolume(kLetter);
        ntfs::mountHostVolume(kLetter);
        state.ResumeTiming();
        std::unique_ptr<VaultineFullScan> scan(createFullScan(&context, maker));
        int64_t usn = 0;
        int64_t remote = 100;
        scan->backupDisk(L"S:", usn, remote);
    }
    ntfs::unmountVolume(kLetter);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, so 204,800 becomes 200 MiB. It is the peak of the whole
    // process so far, not of the scan alone.
    state.counters["peakMiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // The host side of D:\db. file_size throws if the scan left no such file.
    state.counters["dbMiB"] =
        static_cast<double>(fs::file_size(fs::path(folder.host) / "db" / "local_S.db")) /
        (1024.0 * 1024.0);
    setRate(state, kFolders * (kFilesPerFolder + 1) + kFolders / 50 + 1);
}

}  // namespace

// Registered first because benchmarks run in registration order by default: the memory peak then
// holds nothing from the other listings.
BENCHMARK(FullScan)
    ->Name("HostScan/FullScan")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
// Wall time is needed here, as find runs in a child process whose CPU time isn't counted in this
// one's.
BENCHMARK(Find)->Name("HostScan/Find")->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(VolumeListing)
    ->Name("HostScan/VolumeListing")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(FileIdListing)
    ->Name("HostScan/FileIdListing")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

BENCHMARK_MAIN();
