#pragma once
// In-process servers as the host loads them: a library opened by its path, its exports
// looked up by name, and the path of the library that holds a given address (what
// GetModuleFileName gives a library about itself).
#include <memory>
#include <string>

namespace com {

// A library once loaded stays in the process (its static state and thread-local storage
// with it); unloading only drops the handle.
class LoadedModule {
public:
    // Null with the loader's message in error when the library cannot be opened.
    static std::unique_ptr<LoadedModule> load(const std::string& hostPath, std::string& error);
    ~LoadedModule();
    // Null when the library has no such export.
    void* symbol(const char* name) const;

private:
    explicit LoadedModule(void* handle) : handle_(handle) {}
    void* handle_;
};

// The host path of the library (or program) whose code or data holds address; empty when
// none is found.
std::string modulePathOf(const void* address);

}  // namespace com
