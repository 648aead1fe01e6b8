// Pictures of the backup page in each state, the tree dialog and the error dialog, written
// into the test's folder for people to look at; each must paint.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/DriveTable.h"
#include "testing/TestEnvironment.h"
#include "ui/transfers/BackupDialogs.h"
#include "ui/transfers/BackupGuide.h"
#include "ui/transfers/FullBackUpErrorDialog.h"
#include "ui/transfers/FullBackUpTreeDialog.h"
#include "ui/transfers/tests/PanelFixture.h"
#include "ui/transfers/tests/TestDrives.h"

namespace Orvane::testing {
namespace {

using DuiLib::CUITestDriver;

class BackupPicturesTest : public PanelFixture {};

TEST_F(BackupPicturesTest, ThePageInEachState) {
    const char* names[] = {"closed", "running", "paused", "finished", "failures", "offline"};
    // The state is also the index into the names, so the loop's bound and the array must change
    // together.
    for (int state = 0; state <= 5; ++state) {
        VaultineTaskInfo info;
        info.state = state;
        info.rootPath = L"Backup of desk";
        info.remoteId = 9;
        info.totalSize = 8 << 20;
        info.totalCount = 420;
        info.runSize = 6 << 20;
        info.runCount = 300;
        // Only the running and paused states have work left. There the 6 MiB done and the 2 MiB
        // left add up to the total of 8 MiB; the other states show nothing left.
        info.leftSize = state == 1 || state == 2 ? 2 << 20 : 0;
        info.leftCount = state == 1 || state == 2 ? 80 : 0;
        info.leftTime = 95;
        info.curRunTime = 3725;
        info.curStartTime = 1767225600;
        info.failedCount = state == 4 ? 3 : 0;
        info.dayNumber = 12;
        info.curPath = state == 1 ? L"C:\\Users\\ada\\Documents\\report.docx" : L"";
        // The page draws what the engine holds at the moment of the refresh, so the record is
        // replaced first.
        engine_->info = info;
        panel_->refresh();
        EXPECT_TRUE(CUITestDriver::WritePicture(hwnd(), std::string("backup_page_") + names[state] + ".png"));
    }
}

TEST_F(BackupPicturesTest, TheDialogs) {
    // Leaves the table with little more than the drive added below, so the picture does not depend
    // on the host's drives.
    keepOnlyInstallDrive(install_.windowsPath());
    orvane::testing::TempDir disk("c");
    win32::DriveInfo drive;
    drive.letter = L'C';
    drive.hostRoot = disk.path();
    drive.label = L"System";
    win32::DriveTable::instance().set(drive);
    for (const char* folder : {"Users/ada/Documents", "Users/ada/Pictures", "Program Files", "Data"}) {
        std::filesystem::create_directories(disk.file(folder));
    }
    // The stored selection has to be there before the dialog is created, since the tree takes its
    // checks from it. The drive is included with one folder excluded, so the picture shows both
    // kinds of row.
    engine_->storedInclude = {L"C:"};
    engine_->storedExclude = {L"C:\\Program Files"};
    {
        FullBackUpTreeDialog tree(context(), hwnd(), false);
        ASSERT_NE(tree.Create(hwnd(), L"FullBackUpTreeDialog", kBackupDialogStyle, kBackupDialogExStyle), nullptr);
        // Lets the rows arrive before the picture is taken; the dialog runs no modal loop that
        // would do it.
        driver_.Pump();
        EXPECT_TRUE(CUITestDriver::WritePicture(tree.GetHWND(), "backup_tree_dialog.png"));
        driver_.SendNotify(CUITestDriver::Find(tree.GetHWND(), L"fullBackUpTree_next"), L"click");
        EXPECT_TRUE(CUITestDriver::WritePicture(tree.GetHWND(), "backup_tree_dialog_remote.png"));
        // The window is destroyed while its C++ object still exists, which ends at the closing
        // brace.
        DestroyWindow(tree.GetHWND());
    }
    // Two failed uploads of files, file0.docx and file1.docx, and one folder, C:\Data, that could
    // not be created, so that the list shows both kinds. Each gets its own row id.
    for (int i = 0; i < 3; ++i) {
        VaultineLocalNode node;
        node.path = i == 2 ? L"C:\\Data" : L"C:\\Users\\ada\\Documents\\file" + std::to_wstring(i) + L".docx";
        node.type = i == 2 ? 0 : 1;
        node.op_type = i == 2 ? OP_CREATE : OP_UPLOAD;
        node.error_code = -9300;
        node.row_id = i;
        engine_->failures.push_back(node);
    }
    // Kept equal to the number of failures stored above, so the count and the list the dialog may
    // read agree.
    engine_->info.failedCount = 3;
    {
        FullBackUpErrorDialog errors(context());
        ASSERT_NE(errors.Create(hwnd(), L"FullBackUpErrorDialog", kBackupDialogStyle, kBackupDialogExStyle), nullptr);
        EXPECT_TRUE(CUITestDriver::WritePicture(errors.GetHWND(), "backup_error_dialog.png"));
        DestroyWindow(errors.GetHWND());
    }
    // Both guides are opened with Create instead of showModal, which would block until someone
    // closed them and leave no moment for the picture.
    CBackupGuideInstall install;
    ASSERT_NE(install.Create(hwnd(), CBackupGuideInstall::kClassName, kBackupDialogStyle, kBackupDialogExStyle), nullptr);
    EXPECT_TRUE(CUITestDriver::WritePicture(install.GetHWND(), "backup_guide_install.png"));
    DestroyWindow(install.GetHWND());
    CBackupGuideUpgrade upgrade;
    ASSERT_NE(upgrade.Create(hwnd(), CBackupGuideUpgrade::kClassName, kBackupDialogStyle, kBackupDialogExStyle), nullptr);
    EXPECT_TRUE(CUITestDriver::WritePicture(upgrade.GetHWND(), "backup_guide_upgrade.png"));
    DestroyWindow(upgrade.GetHWND());
    // The table still names the temporary folder, which is removed when the test returns.
    win32::DriveTable::instance().reset();
}

}  // namespace
}  // namespace Orvane::testing
