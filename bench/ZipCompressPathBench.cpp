// ZipCompressPath on a generated tree of about 100 MB of mixed text and binary files,
// measured side by side with `zip -9 -r` on the same tree. Counters: time_ratio and
// size_ratio are ours divided by zip's (below 1 means we are faster / smaller).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "foundation/ZipUtil.h"
#include "platform/win32/DriveTable.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kTreeBytes = 100ull << 20;
constexpr wchar_t kDrive = L'B';

const char* const kWords[] = {"upload", "task",  "node",  "folder", "sync",   "error",
                              "retry",  "share", "link",  "user",   "space",  "version",
                              "backup", "scan",  "queue", "done",   "failed", "0x80070005"};

// A log-like text: timestamps, levels and words, as the log folders hold.
std::string textContent(size_t size, std::mt19937& random) {
    std::string text;
    text.reserve(size + 128);
    std::uniform_int_distribution<size_t> word(0, std::size(kWords) - 1);
    std::uniform_int_distribution<int> count(4, 14);
    uint64_t line = 0;
    while (text.size() < size) {
        text += "2026-12-31 10:";
        text += std::to_string(10 + line % 50) + ":" + std::to_string(10 + line % 49);
        text += line % 7 == 0 ? " [ERROR] " : " [INFO] ";
        for (int i = count(random); i > 0; --i) {
            text += kWords[word(random)];
            text += ' ';
        }
        text += std::to_string(random()) + "\n";
        ++line;
    }
    text.resize(size);
    return text;
}

// Binary data: half of each file random, half runs of repeated records, like databases
// and images that compress a little.
std::string binaryContent(size_t size, std::mt19937& random) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        const bool noise = (i / 65536) % 2 == 0;
        data[i] = static_cast<char>(noise ? random() : (i % 64 < 8 ? i / 64 : 0));
    }
    return data;
}

void writeHostFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(content.data(),
                                                static_cast<std::streamsize>(content.size()));
}

// Files of 1 KB to 3 MB, three in five text, spread over nested folders.
uint64_t generateTree(const fs::path& root) {
    std::mt19937 random(20261231);
    std::uniform_int_distribution<size_t> size(1 << 10, 3 << 20);
    uint64_t total = 0;
    for (int i = 0; total < kTreeBytes; ++i) {
        const fs::path folder = root / ("area" + std::to_string(i % 5)) /
                                ("sub" + std::to_string(i % 3)) / ("leaf" + std::to_string(i % 4));
        const size_t bytes = size(random);
        const bool text = i % 5 < 3;
        writeHostFile(folder / ("file" + std::to_string(i) + (text ? ".log" : ".bin")),
                      text ? textContent(bytes, random) : binaryContent(bytes, random));
        total += bytes;
    }
    return total;
}

// Runs zip -9 -r (no shell) from the current folder; false when it cannot run or fails.
bool runZipCommand(const std::string& zipPath, const std::string& tree) {
    std::vector<std::string> args = {"zip", "-9", "-r", "-q", zipPath, tree};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "zip", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename Work>
double secondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class GeneratedTree {
public:
    GeneratedTree() : root_(fs::temp_directory_path() / ("orvane-zipbench-" +
                                                        std::to_string(::getpid()))) {
        bytes_ = generateTree(root_ / "tree");
        win32::DriveInfo drive;
        drive.letter = kDrive;
        drive.hostRoot = root_.string();
        win32::DriveTable::instance().set(drive);
    }
    ~GeneratedTree() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& root() const { return root_; }
    uint64_t bytes() const { return bytes_; }

private:
    fs::path root_;
    uint64_t bytes_ = 0;
};

void BM_ZipCompressPathVsZipCommand(benchmark::State& state) {
    GeneratedTree tree;
    const fs::path previous = fs::current_path();
    fs::current_path(tree.root());
    const std::string ours = "B:\\ours.zip";
    const std::string theirs = (tree.root() / "theirs.zip").string();
    double ourSeconds = 0;
    double theirSeconds = 0;
    bool ok = true;
    for (auto _ : state) {
        const double seconds = secondsOf([&] { ok = ZipCompressPath("B:\\tree", ours, false) && ok; });
        state.SetIterationTime(seconds);
        ourSeconds += seconds;
        fs::remove(theirs);
        theirSeconds += secondsOf([&] { ok = runZipCommand(theirs, "tree") && ok; });
    }
    fs::current_path(previous);
    if (!ok) {
        state.SkipWithError("packing failed (is zip installed?)");
        return;
    }
    const double ourSize = static_cast<double>(fs::file_size(tree.root() / "ours.zip"));
    const double theirSize = static_cast<double>(fs::file_size(theirs));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tree.bytes()));
    state.counters["tree_MB"] = static_cast<double>(tree.bytes()) / (1 << 20);
    state.counters["ours_MB"] = ourSize / (1 << 20);
    state.counters["zip_MB"] = theirSize / (1 << 20);
    state.counters["zip_s"] = theirSeconds / static_cast<double>(state.iterations());
    state.counters["time_ratio"] = ourSeconds / theirSeconds;
    state.counters["size_ratio"] = ourSize / theirSize;
}
BENCHMARK(BM_ZipCompressPathVsZipCommand)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
