// Every deliverable loaded into one process reaches the same Win32 and volume stand-ins.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ntfs/MemoryVolume.h"
#include "platform/ntfs/Volume.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Time.h"

namespace {

const std::vector<std::string> kDeliverables = {ORVANE_DELIVERABLES};

struct StandInEntry {
    const char* symbol;
    const char* library;
};

// The entry points of the process state each library would use.
const StandInEntry kEntries[] = {
    {"_ZN5win3210DriveTable8instanceEv", ORVANE_WIN32_LIBRARY},
    {"_ZN5win3212currentClockEv", ORVANE_WIN32_LIBRARY},
    {"_ZN4ntfs13mountedVolumeEw", ORVANE_NTFS_LIBRARY},
};

std::string definingFile(void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return "";
    }
    return info.dli_fname;
}

// The libraries stay loaded until the process ends, as a program's would: they register
// exit handlers of their own.
class OneStandInPerProcess : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& path : kDeliverables) {
            void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            ASSERT_NE(handle, nullptr) << dlerror();
            handles_.push_back(handle);
        }
    }

    std::vector<void*> handles_;
};

TEST_F(OneStandInPerProcess, EveryDeliverableBindsTheStandInsOwnState) {
    size_t bound = 0;
    for (size_t i = 0; i < handles_.size(); ++i) {
        for (const StandInEntry& entry : kEntries) {
            // A library's own handle finds its own definition before its dependencies';
            // none means the library does not use that stand-in at all.
            void* address = dlsym(handles_[i], entry.symbol);
            if (address == nullptr) {
                continue;
            }
            ++bound;
            EXPECT_EQ(definingFile(address), entry.library)
                << kDeliverables[i] << " resolves " << entry.symbol;
        }
    }
    EXPECT_GT(bound, handles_.size());
}

TEST_F(OneStandInPerProcess, OneDriveTableAndOneClockAndOneSetOfVolumes) {
    win32::ManualClock clock;
    win32::setClock(&clock);
    auto volume = std::make_shared<ntfs::MemoryVolume>();
    ntfs::mountVolume(L'Q', volume);
    for (size_t i = 0; i < handles_.size(); ++i) {
        auto driveTable = reinterpret_cast<win32::DriveTable& (*)()>(
            dlsym(handles_[i], "_ZN5win3210DriveTable8instanceEv"));
        auto currentClock =
            reinterpret_cast<win32::Clock& (*)()>(dlsym(handles_[i], "_ZN5win3212currentClockEv"));
        auto mountedVolume = reinterpret_cast<std::shared_ptr<ntfs::Volume> (*)(wchar_t)>(
            dlsym(handles_[i], "_ZN4ntfs13mountedVolumeEw"));
        if (driveTable != nullptr) {
            EXPECT_EQ(&driveTable(), &win32::DriveTable::instance()) << kDeliverables[i];
        }
        if (currentClock != nullptr) {
            EXPECT_EQ(&currentClock(), &clock) << kDeliverables[i];
        }
        if (mountedVolume != nullptr) {
            EXPECT_EQ(mountedVolume(L'Q'), volume) << kDeliverables[i];
        }
    }
    ntfs::unmountVolume(L'Q');
    win32::resetClock();
}

}  // namespace
