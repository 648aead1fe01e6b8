#include "platform/tomrel/internal/TokenFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "foundation/PathUtil.h"
#include "platform/tomrel/internal/DataFolder.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Files.h"

namespace tomrel {
namespace {

constexpr size_t kMaxTokenSize = 256;

std::string tokenHostPath() {
    std::wstring folder = dataFolder();
    if (folder.empty()) {
        return std::string();
    }
    createDirectories(folder);
    win32::makeOwnerOnly(folder.c_str());  // the data folder names the user's files
    std::string host;
    if (win32::toHostPath(folder + L"\\autologin.token", host) != 0) {
        return std::string();
    }
    return host;
}

// A file made here and now, private to the user: an existing file or link at the name
// is neither truncated nor followed.
int createNewFile(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

}  // namespace

bool writeTokenFile(const std::string& token) {
    std::string path = tokenHostPath();
    if (path.empty()) {
        return false;
    }
    std::string temp = path + ".tmp." + std::to_string(::getpid());
    int fd = createNewFile(temp);
    if (fd < 0 && errno == EEXIST) {
        // Left by an earlier run of this process id, or planted: removed, never followed.
        ::unlink(temp.c_str());
        fd = createNewFile(temp);
    }
    if (fd < 0) {
        return false;
    }
    bool ok = ::write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size());
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string readTokenFile() {
    std::string path = tokenHostPath();
    if (path.empty()) {
        return std::string();
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::string();
    }
    char buffer[kMaxTokenSize];
    ssize_t size = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return size > 0 ? std::string(buffer, static_cast<size_t>(size)) : std::string();
}

void removeTokenFile() {
    std::string path = tokenHostPath();
    if (!path.empty()) {
        ::unlink(path.c_str());
    }
}

}  // namespace tomrel
