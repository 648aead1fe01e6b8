#pragma once
// Helpers for tests that run the built programs as real processes.
#include <chrono>
#include <functional>
#include <string>

namespace orvane::testing {

// Runs a shell command, its output (stdout and stderr) into out; answers its exit status,
// or -1 when it did not exit normally.
int runShell(const std::string& command, std::string* out = nullptr);

// The desktop program's data folder below the sandbox's home.
std::string desktopDataFolder();

// A real process ends in its own time: waits for the condition, at most the time given.
bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit);

}  // namespace orvane::testing
