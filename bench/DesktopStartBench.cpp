// Start-up and shut-down of orvane-desk as a user meets them, on a scratch home:
//   Start: from running "orvane-desk start" to the main window shown with the local
//          service answering a Thrift call on its published port;
//   Stop:  from running "orvane-desk stop" to the process gone;
//   Spawn: the same program started and ended at once (an unknown verb), the floor that
//          loading the program and its libraries sets.
// Each repetition is one start or stop; run with --benchmark_repetitions for the spread.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/RegistryValues.h"
#include "platform/win32/Unicode.h"
#include "service/tests/ServiceClients.h"
#include <thrift/TOutput.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kBuild = ORVANE_BUILD_DIR;
const std::string kDesk = kBuild + "/ui/shell/orvane-desk";

pid_t spawn(const std::vector<std::string>& arguments, const std::string& input = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// The scratch home with the demo account signed in once (the run command's first use),
// so that each start signs in with the kept token.
class ScratchDesk {
public:
    ScratchDesk() : root_(fs::temp_directory_path() / ("desk-bench-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(root_ / "home");
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("ORVANE_RUNTIME_DIR", (root_ / "run").c_str(), 1);
        unsetenv("ORVANE_REGISTRY_DIR");
        unsetenv("XDG_CONFIG_HOME");
        setenv("ORVANE_DRIVES", ("C=" + (root_ / "home").string() + ";P=" + kBuild + "/install").c_str(), 1);
        std::string setup = "bash '" + std::string(ORVANE_SOURCE_DIR) + "/scripts/start-desk' '" + kBuild +
                            "' >/dev/null && '" + kDesk + "' stop >/dev/null";
        ready_ = std::system(setup.c_str()) == 0;
        log_ = (root_ / "home/.local/share/Orvane_Desk/OrvaneUI.log").string();
        // The first instance must be gone before the benchmark starts one.
        while (ready_ && std::system(("'" + kDesk + "' stop >/dev/null 2>&1").c_str()) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~ScratchDesk() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    bool ready() const { return ready_; }

    // Starts the program; true once its window is shown and the service answers.
    bool start(pid_t& pid) {
        size_t seen = shownCount();
        pid = spawn({kDesk, "start"});
        auto limit = Clock::now() + std::chrono::seconds(30);
        while (shownCount() == seen) {
            if (Clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        while (!serviceAnswers()) {
            if (Clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Stops it; returns when the process has ended.
    void stop(pid_t pid) {
        waitFor(spawn({kDesk, "stop"}));
        waitFor(pid);
    }

private:
    size_t shownCount() const {
        std::ifstream in(log_);
        std::string line;
        size_t count = 0;
        while (std::getline(in, line)) count += line.find("main window shown") != std::string::npos;
        return count;
    }
    static bool serviceAnswers() {
        std::wstring port;
        if (readRegString(HKEY_CURRENT_USER, L"CLSID\\{8E2A4F61-D39C-4B05-9A7E-3F5C1D28B6E4}", L"Port", port) != 0) {
            return false;
        }
        try {
            courivo::testing::ServiceClient client(std::stoi(port), 2000);
            return client->getServiceStatus() == 0;
        } catch (...) {
            return false;
        }
    }

    fs::path root_;
    std::string log_;
    bool ready_ = false;
};

ScratchDesk& desk() {
    // A refused probe before the service listens is expected, not news.
    apache::thrift::GlobalOutput.setOutputFunction([](const char*) {});
    static ScratchDesk instance;
    return instance;
}

void BM_Start(benchmark::State& state) {
    if (!desk().ready()) return state.SkipWithError("the run command's steps failed");
    for (auto _ : state) {
        pid_t pid = 0;
        auto begin = Clock::now();
        bool started = desk().start(pid);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        desk().stop(pid);
        if (!started) return state.SkipWithError("no window or no service");
    }
}

void BM_Stop(benchmark::State& state) {
    if (!desk().ready()) return state.SkipWithError("the run command's steps failed");
    for (auto _ : state) {
        pid_t pid = 0;
        if (!desk().start(pid)) return state.SkipWithError("no window or no service");
        auto begin = Clock::now();
        desk().stop(pid);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    }
}

void BM_Spawn(benchmark::State& state) {
    for (auto _ : state) {
        auto begin = Clock::now();
        waitFor(spawn({kDesk, "no-such-verb"}));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
    }
}

}  // namespace

BENCHMARK(BM_Start)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stop)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spawn)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
