#pragma once
// Shared test fixtures. Every test process runs in a private sandbox folder, made by the
// test main before any test: HOME (and so drive C:), the registry store and the runtime
// folder all point into it, so no test ever touches the real user's files.
#include <string>

namespace orvane::testing {

// The sandbox of this test process (a host path, no trailing slash).
const std::string& sandboxDir();
// Removes the sandbox (the test main does at the end); a process about to kill itself
// calls it first.
void removeSandbox();

// The source tree, for tests that read shipped resources.
std::string sourceDir();

// A fresh folder below the sandbox, removed with everything in it on destruction.
class TempDir {
public:
    explicit TempDir(const std::string& label = "tmp");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Host-file helpers for arranging fixtures and checking results.
void writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// Sets (or, with nullptr, unsets) an environment variable for the rest of this process.
void setEnv(const char* name, const char* value);

}  // namespace orvane::testing
