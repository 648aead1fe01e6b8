/*
 * Runs shell commands with their output captured in the sandbox, and polls for conditions that
 * other processes bring about.
 */
#include "testing/ProcessRuns.h"

#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "testing/TestEnvironment.h"

namespace orvane::testing {

int runShell(const std::string& command, std::string* out) {
    // Each run overwrites this one file, so calls must not overlap.
    const std::string capture = sandboxDir() + "/command.out";
    int status = std::system((command + " >'" + capture + "' 2>&1").c_str());
    if (out != nullptr) *out = readFile(capture);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string desktopDataFolder() { return std::string(std::getenv("HOME")) + "/.local/share/Orvane_Desk"; }

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so even a zero limit checks it once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace orvane::testing
