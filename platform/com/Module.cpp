#include "platform/com/Module.h"

#include <dlfcn.h>

namespace com {

std::unique_ptr<LoadedModule> LoadedModule::load(const std::string& hostPath, std::string& error) {
    void* handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* message = dlerror();
        error = message ? message : "cannot load " + hostPath;
        return nullptr;
    }
    return std::unique_ptr<LoadedModule>(new LoadedModule(handle));
}

LoadedModule::~LoadedModule() { dlclose(handle_); }

void* LoadedModule::symbol(const char* name) const { return dlsym(handle_, name); }

std::string modulePathOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::string();
    return info.dli_fname;
}

}  // namespace com
