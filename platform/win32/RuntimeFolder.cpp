#include "platform/win32/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace win32 {

namespace {

bool makePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    return (st.st_mode & 0077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

}  // namespace

std::string runtimeFolder() {
    std::string folder;
    if (const char* dir = std::getenv("ORVANE_RUNTIME_DIR"); dir && *dir) {
        folder = dir;
    } else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
        folder = std::string(xdg) + "/orvane";
    } else {
        folder = "/tmp/orvane-" + std::to_string(::geteuid());
    }
    return makePrivateFolder(folder) ? folder : std::string();
}

}  // namespace win32
