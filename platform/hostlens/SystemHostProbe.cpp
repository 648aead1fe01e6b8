#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <vector>

#include "platform/hostlens/HostProbe.h"
#include "platform/win32/Unicode.h"

namespace {

class SystemHostProbe final : public HostProbe {
public:
    HostInfo probe() override {
        HostInfo info;
        utsname names{};
        if (uname(&names) == 0) {
            info.hostName = win32::fromUtf8(names.nodename);
            info.osName = win32::fromUtf8(names.sysname);
            info.osVersion = win32::fromUtf8(names.release);
            info.machine = win32::fromUtf8(names.machine);
        }
        info.userName = userName();
        const long processors = sysconf(_SC_NPROCESSORS_ONLN);
        info.processorCount = processors > 0 ? static_cast<uint32_t>(processors) : 0;
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        if (pages > 0 && pageSize > 0) {
            info.memoryBytes = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
        }
        return info;
    }

private:
    static std::wstring userName() {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
            return win32::fromUtf8(found->pw_name);
        }
        return std::wstring();
    }
};

}  // namespace

std::unique_ptr<HostProbe> createSystemHostProbe() { return std::make_unique<SystemHostProbe>(); }
