/*
 * Checks the configuration's defaults, its round trip through save(), and which paths and
 * attributes are kept out of backups. A Configure is a copy: a test changes it, hands it back with
 * setConfigure, and other managers see it only once it is saved. The ConfigureMgr tests work
 * without a user context and own what create() returns, while the SysConfigureMgr tests borrow
 * theirs from the signed-in context.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/win32/Files.h"

namespace tomrel::testing {
namespace {

TEST(ConfigureMgrTest, DefaultsCallersRelyOn) {
    std::unique_ptr<ConfigureMgr> config(ConfigureMgr::create(nullptr, L""));
    Configure record = config->getConfigure();
    // Stops the test before the subtraction below could wrap around on a short address; "api/v2"
    // is 6 characters.
    ASSERT_GT(record.serverAddress.size(), 6u);
    EXPECT_EQ(L"api/v2", record.serverAddress.substr(record.serverAddress.size() - 6));
    EXPECT_FALSE(record.backupDbFolder.empty());
    EXPECT_GT(record.loadingDelay, 0);
    EXPECT_GT(record.mailStoreInterval, 0);
    EXPECT_GT(record.uploadThreads, 0);
    EXPECT_EQ(FILE_ATTRIBUTE_REPARSE_POINT, record.backupDisabledAttributes);
}

TEST(ConfigureMgrTest, SavedValuesAreReadBack) {
    std::unique_ptr<ConfigureMgr> config(ConfigureMgr::create(nullptr, L""));
    Configure record = config->getConfigure();
    record.serverAddress = L"https://files.example.test/api/v2";
    record.backupDbFolder = L"C:\\Backup Db";
    record.mailStoreInterval = 90;
    record.loadingDelay = 750;
    record.cloudFolder = L"C:\\CloudHere";
    record.uploadThreads = 5;
    record.backupDisabledAttributes = 0x1400;
    config->setConfigure(record);
    ASSERT_EQ(0, config->save());

    // A second manager has nothing from the first in memory, so these values must come from what
    // save() wrote.
    std::unique_ptr<ConfigureMgr> reread(ConfigureMgr::create(nullptr, L""));
    Configure back = reread->getConfigure();
    EXPECT_EQ(record.serverAddress, back.serverAddress);
    EXPECT_EQ(record.backupDbFolder, back.backupDbFolder);
    EXPECT_EQ(90, back.mailStoreInterval);
    EXPECT_EQ(750, back.loadingDelay);
    EXPECT_EQ(record.cloudFolder, back.cloudFolder);
    EXPECT_EQ(5, back.uploadThreads);
    EXPECT_EQ(0x1400u, back.backupDisabledAttributes);
}

TEST(ConfigureMgrTest, UnsavedChangesStayPrivate) {
    std::unique_ptr<ConfigureMgr> first(ConfigureMgr::create(nullptr, L""));
    Configure record = first->getConfigure();
    record.loadingDelay = 1;
    first->setConfigure(record);
    std::unique_ptr<ConfigureMgr> second(ConfigureMgr::create(nullptr, L""));
    EXPECT_NE(1, second->getConfigure().loadingDelay);
}

using SysConfigureMgrTest = CloudFixture;

TEST_F(SysConfigureMgrTest, SystemFoldersAreNeverBackedUp) {
    // Matching ignores case and a leading \\?\, covers everything below a refused folder, and
    // holds on other drives for the recycle bin. It goes by whole names at the drive's root:
    // C:\Windows.old and a Windows folder inside a user's folder are both allowed. An empty path
    // is not refused.
    struct Case {
        const wchar_t* path;
        bool refused;
    };
    const Case cases[] = {
        {L"C:\\Windows", true},
        {L"c:\\windows\\System32\\drivers", true},
        {L"\\\\?\\C:\\Windows\\Temp", true},
        {L"D:\\$Recycle.Bin\\S-1-5", true},
        {L"C:\\System Volume Information", true},
        {L"C:\\pagefile.sys", true},
        {L"C:\\Windows.old", false},
        {L"C:\\Users\\alice\\Windows", false},
        {L"C:\\Users\\alice\\Documents", false},
        {L"D:\\", false},
        {L"", false},
    };
    SysConfigureMgr* sys = ctx()->getSysConfigureMgr();
    for (const Case& c : cases) {
        EXPECT_EQ(c.refused, sys->isBackupDisable(c.path))
            << std::string(c.path, c.path + wcslen(c.path));
    }
}

TEST_F(SysConfigureMgrTest, RefusesReparsePointsByDefault) {
    SysConfigureMgr* sys = ctx()->getSysConfigureMgr();
    EXPECT_TRUE(sys->isBackupDisableAttr(FILE_ATTRIBUTE_REPARSE_POINT));
    // One refused bit is enough, whatever other attributes are set with it.
    EXPECT_TRUE(sys->isBackupDisableAttr(FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(sys->isBackupDisableAttr(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(sys->isBackupDisableAttr(0));
}

}  // namespace
}  // namespace tomrel::testing
