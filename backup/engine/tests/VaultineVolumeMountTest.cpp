// While the engine lives, each drive that had no volume has its host volume; a volume
// mounted before is kept, drives the engine cannot serve get none, and at the end only
// what the engine mounted is unmounted.
#include <gtest/gtest.h>

#include <memory>

#include "backup/engine/VaultineVolumeMount.h"
#include "platform/ntfs/HostVolume.h"
#include "platform/ntfs/MemoryVolume.h"
#include "platform/ntfs/Volume.h"
#include "platform/win32/DriveTable.h"
#include "testing/TestEnvironment.h"

namespace {

using orvane::testing::TempDir;

class VolumeMountTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the drives of this test: the default C: is the sandbox's home.
        for (const win32::DriveInfo& drive : win32::DriveTable::instance().drives())
            win32::DriveTable::instance().remove(drive.letter);
    }

    void TearDown() override {
        for (wchar_t letter : {L'D', L'E', L'F', L'G'}) ntfs::unmountVolume(letter);
        win32::DriveTable::instance().reset();
    }

    static void mapDrive(wchar_t letter, const std::string& folder,
                         const std::wstring& fileSystem = L"NTFS") {
        win32::DriveInfo drive;
        drive.letter = letter;
        drive.hostRoot = folder;
        drive.fileSystem = fileSystem;
        win32::DriveTable::instance().set(drive);
    }

    TempDir d_{"d"};
    TempDir e_{"e"};
    TempDir f_{"f"};
};

TEST_F(VolumeMountTest, UnmountedDrivesGetTheirHostVolumeAndMountedOnesKeepTheirs) {
    mapDrive(L'D', d_.path());
    mapDrive(L'E', e_.path());
    mapDrive(L'F', f_.path(), L"FAT32");
    mapDrive(L'G', d_.path() + "/missing");
    auto memory = std::make_shared<ntfs::MemoryVolume>();
    ntfs::mountVolume(L'E', memory);

    std::shared_ptr<ntfs::HostVolume> host;
    {
        VaultineHostVolumes volumes;
        EXPECT_EQ(1u, volumes.count());
        host = std::dynamic_pointer_cast<ntfs::HostVolume>(ntfs::mountedVolume(L'D'));
        ASSERT_TRUE(host);
        EXPECT_TRUE(host->ready());
        EXPECT_EQ(memory, ntfs::mountedVolume(L'E'));
        EXPECT_FALSE(ntfs::mountedVolume(L'F')) << "not an NTFS drive";
        EXPECT_FALSE(ntfs::mountedVolume(L'G')) << "its folder does not exist";

        // A second engine meanwhile mounts nothing and so unmounts nothing.
        { EXPECT_EQ(0u, VaultineHostVolumes().count()); }
        EXPECT_EQ(host, ntfs::mountedVolume(L'D'));
    }
    EXPECT_FALSE(ntfs::mountedVolume(L'D'));
    EXPECT_EQ(memory, ntfs::mountedVolume(L'E'));
}

TEST_F(VolumeMountTest, AVolumeMountedOverTheEnginesOneIsLeftAtTheEnd) {
    mapDrive(L'D', d_.path());
    auto memory = std::make_shared<ntfs::MemoryVolume>();
    {
        VaultineHostVolumes volumes;
        ASSERT_EQ(1u, volumes.count());
        ntfs::mountVolume(L'D', memory);
    }
    EXPECT_EQ(memory, ntfs::mountedVolume(L'D'));
}

}  // namespace
