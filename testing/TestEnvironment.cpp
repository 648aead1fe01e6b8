/*
 * Makes the private sandbox of the process, points the environment into it and offers temporary
 * folders and file helpers to tests. initSandbox() must run first: sandboxDir() and TempDir build
 * on the path it stores, which is empty until then.
 */
#include "testing/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace orvane::testing {

namespace {
std::string& sandboxStorage() {
    static std::string dir;
    return dir;
}
}  // namespace

void initSandbox() {
    // mkdtemp() writes the real name over the X's in place, so the pattern must be a writable
    // string and is the sandbox's path afterwards.
    std::string pattern = (fs::temp_directory_path() / "orvane-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the test sandbox");
    sandboxStorage() = pattern;
    for (const char* sub : {"home", "registry", "run"}) fs::create_directories(pattern + "/" + sub);
    setEnv("HOME", (pattern + "/home").c_str());
    setEnv("ORVANE_REGISTRY_DIR", (pattern + "/registry").c_str());
    setEnv("ORVANE_RUNTIME_DIR", (pattern + "/run").c_str());
    for (const char* name : {"ORVANE_DRIVES", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        setEnv(name, nullptr);
}

void removeSandbox() {
    std::error_code ignored;
    // An empty path means no sandbox was made.
    if (!sandboxStorage().empty()) fs::remove_all(sandboxStorage(), ignored);
}

const std::string& sandboxDir() { return sandboxStorage(); }

std::string sourceDir() {
    const char* dir = std::getenv("ORVANE_SOURCE_DIR");
    return dir ? dir : ".";
}

TempDir::TempDir(const std::string& label) {
    static int counter = 0;
    // The counter is shared by all labels, so "a" then "b" give "a-1" and "b-2", and a repeated
    // label gets a new folder.
    path_ = sandboxDir() + "/" + label + "-" + std::to_string(++counter);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Does not follow links, so a dangling link counts as existing.
bool fileExists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

void setEnv(const char* name, const char* value) {
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

}  // namespace orvane::testing
