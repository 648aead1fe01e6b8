// The backup page end to end: a folder chosen in the tree dialog is backed up by the real
// engine into the embedded cloud on a compressed clock, the page follows the run to its
// end, and a file nobody can read shows in the error dialog and in its export.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "backup/engine/VaultineMgrImpl.h"
#include "backup/engine/tests/EngineCloudFixture.h"
#include "platform/duilib/UICheckBox.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/ntfs/Volume.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/win32/SaveFileDialog.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Time.h"
#include "testing/TestEnvironment.h"
#include "platform/duilib/UIOption.h"
#include "ui/transfers/BackupDialogs.h"
#include "ui/transfers/FullBackUpErrorDialog.h"
#include "ui/transfers/FullBackUpTreeDialog.h"
#include "ui/transfers/tests/PanelFixture.h"

namespace Orvane::testing {
namespace {

using DuiLib::CUITestDriver;
constexpr wchar_t kDrive = L'H';
// Measured on the steady clock, not on the manual clock the engine waits by, so it bounds the real
// time a hanging run can cost.
constexpr auto kRunLimit = std::chrono::seconds(120);

// Root reads every regular file; a socket is a file that nobody can open for reading.
void makeUnreadableFile(const std::string& path) {
    // Binding the socket is what creates the entry at path. The entry stays after the descriptor
    // is closed, so the engine later meets a file that it cannot open.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because copy() below adds no terminator: the zero that ends the path comes
    // from the zero-filled address and needs one byte of room.
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << path;
    ::close(fd);
}

// Joins the real engine, a mapped drive H: and the page over one manual clock. SetUp builds them
// in the order in which they depend on each other, and TearDown takes them apart from the page
// downwards.
class BackupEndToEndTest : public engine_test::CloudStoreEngineTest {
protected:
    void SetUp() override {
        engine_test::CloudStoreEngineTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before anything is built on top.
        if (HasFatalFailure()) return;
        win32::setClock(&clock_);
        engine_test::mapHostDrive(kDrive, folder_.path());
        for (int i = 0; i < 6; ++i) {
            orvane::testing::writeFile(folder_.file("docs/note" + std::to_string(i) + ".txt"), std::string(100 + i, 'n'));
        }
        orvane::testing::writeFile(folder_.file("photos/sea.jpg"), std::string(4000, 'p'));
        // The one entry expected to fail, beside seven readable files: six notes of 100 to 105
        // bytes and one photo of 4000.
        makeUnreadableFile(folder_.file("docs/locked.dat"));
        ASSERT_EQ(0, ctx()->getAsyncTaskMgr()->init());

        VaultineEngineParts parts;
        // The engine's waits get the same clock that win32 time was given above. With two
        // different clocks the waits and the times read would drift apart.
        parts.wait = engine_test::compressedWait(clock_);
        // Put in place before the page is fetched below, so that the page works with this engine
        // and its shortened waits. The page releases it in TearDown.
        VaultineMgr::instance_ = new VaultineMgrImpl(ctx(), std::move(parts));

        window_ = std::make_unique<PanelWindow>();
        ASSERT_NE(window_->Create(nullptr, L"OrvaneUIFrame", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0), nullptr);
        pm_ = CUITestDriver::ManagerOf(window_->GetHWND());
        if (auto* tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(find(L"tb_listView"))) tabs->SelectItem(5);
        panel_ = FullBackUpMgr::getInstance(ctx(), pm_);
        window_->panel = panel_;
    }

    // The order matters. The backup stops before the page and its engine are deleted, the window
    // outlives the page that holds its paint manager, and the drive and the clock go only when no
    // engine uses them. The null check covers a SetUp that ended early.
    void TearDown() override {
        win32::setSaveFileChooser(nullptr);
        if (panel_ != nullptr) panel_->stopBackup();
        delete panel_;  // releases the engine
        window_.reset();
        ntfs::unmountVolume(kDrive);
        win32::DriveTable::instance().remove(kDrive);
        win32::resetClock();
        engine_test::CloudStoreEngineTest::TearDown();
    }

    HWND hwnd() const { return window_->GetHWND(); }
    DuiLib::CControlUI* find(const wchar_t* name) { return CUITestDriver::Find(hwnd(), name); }
    std::wstring stateText() { return find(L"fullBackup_state_des")->GetText().GetData(); }

    // Calls the page's handler directly instead of going through the window. Cutting 11 characters
    // removes "fullBackup_", so "fullBackup_start" becomes the key "start_click"; a control name
    // without that prefix would give a wrong key.
    void click(const wchar_t* name) {
        DuiLib::TNotifyUI msg;
        msg.sType = L"click";
        msg.pSender = find(name);
        const std::wstring key = std::wstring(name).substr(11) + L"_click";
        panel_->executeFunc(key, msg);
    }

    // Chooses only drive H: and finishes the wizard.
    static void chooseDriveH(DuiLib::CWindowWnd& window, CUITestDriver& driver) {
        driver.Pump();  // the loader's expand requests
        auto& dialog = dynamic_cast<FullBackUpTreeDialog&>(window);
        BackupTreeNode* drive = nullptr;
        for (BackupTreeNode* node : dialog.nodes()) {
            if (node->data().item->path == L"H:") drive = node;
        }
        ASSERT_NE(drive, nullptr) << "drive H: is listed";
        // The check box is searched below the drive's own row, since a search of the whole window
        // by this name could find the box of another row.
        auto* check = static_cast<DuiLib::CCheckBoxUI*>(
            CUITestDriver::ManagerOf(window.GetHWND())->FindSubControlByName(drive, L"fullBackup_treeItem_check"));
        // Activate toggles, so a drive that is already checked must be left alone or it would be
        // cleared.
        if (!check->GetCheck()) check->Activate();
        driver.SendNotify(CUITestDriver::Find(window.GetHWND(), L"fullBackUpTree_next"), L"click");
        EXPECT_TRUE(CUITestDriver::Find(window.GetHWND(), L"fullBackUpTree_remotePath")->IsVisible());
        driver.SendNotify(CUITestDriver::Find(window.GetHWND(), L"fullBackUpTree_finish"), L"click");
    }

    // Refreshes the page as the engine's reports would until the run ended.
    VaultineTaskInfo followRun(bool& sawRunning) {
        const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
        VaultineTaskInfo info;
        while (std::chrono::steady_clock::now() < deadline) {
            // Taken before the refresh, so the page is never older than the snapshot that is
            // returned.
            info = VaultineMgr::getInstance(ctx())->getTaskInfoSnapshot();
            panel_->refresh();
            driver_.Pump();
            // rfind at position 0 is a prefix test. Snapshot and page text must both show the run,
            // and the flag keeps the picture to the first such moment.
            if (info.state == VAULTINE_TASK_RUNNING && stateText().rfind(L"Backing up ", 0) == 0 && !sawRunning) {
                sawRunning = true;
                CUITestDriver::WritePicture(hwnd(), "backup_e2e_running.png");
            }
            // A task that has not counted its files yet also has nothing left, so a total above
            // zero is needed to tell the end of a run from its beginning.
            if (info.leftCount == 0 && info.totalCount > 0 &&
                (info.state == VAULTINE_TASK_FINISHED || info.state == VAULTINE_TASK_FINISHED_WITH_FAILURES)) {
                return info;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Running out of time is a non-fatal failure: the caller goes on with the last snapshot,
        // and its own checks then show how far the run got.
        ADD_FAILURE() << "no finished run: state " << info.state << ", left " << info.leftCount;
        return info;
    }

    // Members are destroyed in reverse order, so the toolkit, the driver, the clock and the folder
    // all outlive the window.
    ToolkitInstall install_;
    DuiLib::CUITestDriver driver_;
    win32::ManualClock clock_;
    orvane::testing::TempDir folder_{"backed-up"};
    std::unique_ptr<PanelWindow> window_;
    DuiLib::CPaintManagerUI* pm_ = nullptr;
    FullBackUpMgr* panel_ = nullptr;
};

TEST_F(BackupEndToEndTest, AChosenDriveIsBackedUpAndItsUnreadableFileIsListedAndExported) {
    panel_->init();
    EXPECT_TRUE(find(L"fullBackup_noTask")->IsVisible());

    // Queued before the click because the click does not return until the modal dialog has closed.
    driver_.AnswerNextModal(FullBackUpTreeDialog::kClassName,
                            [this](DuiLib::CWindowWnd& window) { chooseDriveH(window, driver_); });
    click(L"fullBackup_start");
    // Zero shows that the dialog really opened and was answered. Without it there is no task to
    // follow, hence the fatal check.
    ASSERT_EQ(driver_.PendingAnswers(), 0);
    EXPECT_TRUE(find(L"fullBackup_haveTask")->IsVisible()) << "the page shows the new task";

    bool sawRunning = false;
    const VaultineTaskInfo info = followRun(sawRunning);
    panel_->refresh();
    EXPECT_TRUE(sawRunning) << "the page showed the run going";
    // The socket alone turns the result from finished into finished with failures; the readable
    // files do not hide it.
    EXPECT_EQ(info.state, VAULTINE_TASK_FINISHED_WITH_FAILURES);
    EXPECT_EQ(info.failedCount, 1);
    EXPECT_EQ(stateText(), L"Finished with failures");
    EXPECT_EQ(std::wstring(find(L"fullBackup_failed_count")->GetText().GetData()), L"1");
    EXPECT_NE(std::wstring(find(L"fullBackup_remotePath")->GetText().GetData()).find(L"My files\\"), std::wstring::npos);
    CUITestDriver::WritePicture(hwnd(), "backup_e2e_failures.png");
    // The readable files are in the cloud under the root folder.
    EXPECT_EQ(childFolders(0, info.rootPath).size(), 1u) << "one remote root folder " << std::string(info.rootPath.begin(), info.rootPath.end());

    std::wstring rowName;
    // The chosen path has no extension, so the export adds one: "H:\failures" becomes failures.csv
    // in the host folder behind H:, where it is read below.
    win32::setSaveFileChooser([&](const OPENFILENAMEW&, std::wstring& path) {
        path = L"H:\\failures";
        return true;
    });
    driver_.AnswerNextModal(FullBackUpErrorDialog::kClassName, [&](DuiLib::CWindowWnd& window) {
        auto* list = static_cast<DuiLib::CListUI*>(CUITestDriver::Find(window.GetHWND(), L"FullBackUpError_ListView"));
        // With any other number of rows the name stays empty and the check after the dialog fails,
        // so the dialog is still closed properly.
        if (list->GetCount() == 1) {
            rowName = CUITestDriver::ManagerOf(window.GetHWND())
                          ->FindSubControlByName(list->GetItemAt(0), L"fullBackupError_item_fileName")
                          ->GetText()
                          .GetData();
        }
        CUITestDriver::WritePicture(window.GetHWND(), "backup_e2e_error_dialog.png");
        driver_.SendNotify(CUITestDriver::Find(window.GetHWND(), L"FullBackUpError_export"), L"click");
        // The export must be complete before the dialog is cancelled, as the file is read right
        // after the click returns.
        dynamic_cast<FullBackUpErrorDialog&>(window).waitForExport();
        driver_.SendNotify(CUITestDriver::Find(window.GetHWND(), L"FullBackUpError_cancel"), L"click");
    });
    click(L"fullBackup_failed_count");
    EXPECT_EQ(driver_.PendingAnswers(), 0);
    EXPECT_EQ(rowName, L"locked.dat");
    const std::string csv = orvane::testing::readFile(folder_.file("failures.csv"));
    // The file starts with the three bytes of the UTF-8 byte order mark.
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    // The second column holds the folder with its closing backslash, not the full path of the
    // file.
    EXPECT_NE(csv.find("\"locked.dat\",\"H:\\docs\","), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n"), std::string::npos);

    // A second wizard finds the backup folder in my files and offers it, or a new name.
    FullBackUpTreeDialog wizard(ctx(), hwnd(), false);
    // Created without a modal loop, so the test itself has to pump the messages that fill the
    // wizard and destroy the window at the end.
    ASSERT_NE(wizard.Create(hwnd(), L"FullBackUpTreeDialog", kBackupDialogStyle, kBackupDialogExStyle), nullptr);
    driver_.Pump();
    const HWND dialog = wizard.GetHWND();
    driver_.SendNotify(CUITestDriver::Find(dialog, L"fullBackUpTree_next"), L"click");
    auto* exist = static_cast<DuiLib::COptionUI*>(CUITestDriver::Find(dialog, L"fullBackUpTree_exist"));
    auto* remoteList = static_cast<DuiLib::CListUI*>(CUITestDriver::Find(dialog, L"fullBackUpTree_remotePathList"));
    // The first run left one root folder in the cloud, so the wizard preselects the existing
    // folder and lists just that one.
    EXPECT_TRUE(exist->IsSelected());
    ASSERT_EQ(remoteList->GetCount(), 1);
    EXPECT_EQ(std::wstring(CUITestDriver::ManagerOf(dialog)
                               ->FindSubControlByName(remoteList->GetItemAt(0), L"fullBackup_ItemInfo")
                               ->GetText()
                               .GetData()),
              L"My files\\" + info.rootPath);
    EXPECT_TRUE(CUITestDriver::Find(dialog, L"fullBackUpTree_finish")->IsEnabled());
    CUITestDriver::WritePicture(dialog, "backup_e2e_tree_existing.png");
    // Choosing a new folder must avoid the name in use, so a root "X" is proposed as "X(1)".
    driver_.SendNotify(CUITestDriver::Find(dialog, L"fullBackUpTree_create"), L"click");
    EXPECT_EQ(std::wstring(CUITestDriver::Find(dialog, L"fullBackUpTree_remotePath")->GetText().GetData()),
              L"My files\\" + info.rootPath + L"(1)");
    DestroyWindow(dialog);
}

}  // namespace
}  // namespace Orvane::testing
