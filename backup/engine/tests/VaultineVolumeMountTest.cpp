// Engine start mounts the host volume of each drive that has none, keeps a volume mounted
// before, and skips drives it cannot serve.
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

    EXPECT_EQ(1, Vaultine::mountHostVolumes());

    auto host = std::dynamic_pointer_cast<ntfs::HostVolume>(ntfs::mountedVolume(L'D'));
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->ready());
    EXPECT_EQ(memory, ntfs::mountedVolume(L'E'));
    EXPECT_FALSE(ntfs::mountedVolume(L'F')) << "not an NTFS drive";
    EXPECT_FALSE(ntfs::mountedVolume(L'G')) << "its folder does not exist";

    // A second start (a rebuilt engine) keeps the volumes and their journals.
    EXPECT_EQ(0, Vaultine::mountHostVolumes());
    EXPECT_EQ(host, ntfs::mountedVolume(L'D'));
}

}  // namespace
