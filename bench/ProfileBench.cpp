// The INI profile calls on a Config.ini of typical size (four sections, about 40 keys):
// one read of a key, one key listing, and one write (lock, re-read, atomic replace).
// Every call opens and parses the file anew, as the settings code relies on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/win32/DriveTable.h"
#include "platform/win32/Profile.h"

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kDrive = L'B';
const wchar_t kFile[] = L"B:\\Config.ini";

// A scratch folder mapped to drive B: for the life of the program.
class ScratchDrive {
public:
    ScratchDrive() {
        folder_ = fs::temp_directory_path() / ("orvane-profile-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder_);
        win32::DriveInfo drive;
        drive.letter = kDrive;
        drive.hostRoot = folder_.string();
        win32::DriveTable::instance().set(drive);
        std::ofstream out(folder_ / "Config.ini", std::ios::binary);
        for (const char* section : {"SETTINGS", "TRANSTASK", "NETWORK", "USERINFO"}) {
            out << "[" << section << "]\r\n";
            for (int i = 0; i < 10; ++i) out << "Key" << i << "=value number " << i << "\r\n";
        }
    }
    ~ScratchDrive() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

private:
    fs::path folder_;
};

ScratchDrive& scratch() {
    static ScratchDrive drive;
    return drive;
}

void ReadKey(benchmark::State& state) {
    scratch();
    wchar_t buffer[1024];
    for (auto _ : state) {
        DWORD n = GetPrivateProfileStringW(L"USERINFO", L"Key9", L"", buffer, 1024, kFile);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(ReadKey);

void ListKeys(benchmark::State& state) {
    scratch();
    wchar_t buffer[1024];
    for (auto _ : state) {
        DWORD n = GetPrivateProfileStringW(L"NETWORK", nullptr, L"", buffer, 1024, kFile);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(ListKeys);

void WriteKey(benchmark::State& state) {
    scratch();
    int i = 0;
    for (auto _ : state) {
        std::wstring value = std::to_wstring(i++);
        benchmark::DoNotOptimize(
            WritePrivateProfileStringW(L"SETTINGS", L"Key5", value.c_str(), kFile));
    }
}
BENCHMARK(WriteKey);

}  // namespace

BENCHMARK_MAIN();
