// The backup error dialog over a fake engine: rows and count, reasons, opening a location,
// dropping rows, retry, window commands, and the CSV export on its thread.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/SaveFileDialog.h"
#include "foundation/LangText.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Launcher.h"
#include "testing/TestEnvironment.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/transfers/BackupDialogs.h"
#include "ui/transfers/BackupFailureText.h"
#include "ui/transfers/FullBackUpErrorDialog.h"
#include "ui/transfers/tests/PanelFixture.h"

namespace Orvane::testing {
namespace {

using DuiLib::CUITestDriver;

// Rows in one list need different row ids, because the fake engine drops failures by row id and
// would remove all that share one. The tests pass type 1 for files and 0 for a drive or a folder.
VaultineLocalNode failure(const std::wstring& path, int type, int op, int code, int64_t row) {
    VaultineLocalNode node;
    node.path = path;
    node.type = type;
    node.op_type = op;
    node.error_code = code;
    node.row_id = row;
    return node;
}

// Compares byte for byte with a stored file. With ORVANE_UPDATE_GOLDENS=1 it stores the actual
// text instead and returns, so such a run compares nothing.
void expectMatchesGoldenText(const std::string& actual, const std::string& name) {
    const std::string golden = orvane::testing::sourceDir() + "/ui/transfers/tests/golden/" + name;
    const char* update = std::getenv("ORVANE_UPDATE_GOLDENS");
    if (update != nullptr && std::string(update) == "1") {
        orvane::testing::writeFile(golden, actual);
        return;
    }
    // Binary mode keeps Windows from turning CR LF into LF, which would hide a difference in line
    // endings.
    std::ifstream in(golden, std::ios::binary);
    ASSERT_TRUE(in) << "no golden file " << golden << " (ORVANE_UPDATE_GOLDENS=1 writes it)";
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(actual, bytes.str());
}

TEST(BackupFailureTextTest, NamesAndReasons) {
    ToolkitInstall install;
    // A bare drive has no last path part to show, so its letter is the name, with or without the
    // backslash.
    EXPECT_EQ(backupFailureName(L"D:"), L"D");
    EXPECT_EQ(backupFailureName(L"D:\\"), L"D");
    EXPECT_EQ(backupFailureName(L"C:\\a\\b.txt"), L"b.txt");
    const std::wstring reason = L"Error code: -9300 Cause: The local database could not be read or written. "
                                L"Advice: Restart Orvane Desk. If the problem persists, reinstall it.";
    struct Case {
        int op;
        std::wstring text;
    };
    // The operation is a set of bits, and one of them picks the opening sentence. Creating wins
    // over moving, and moving over uploading, so upload, create and move together read as a failed
    // setup. The filtered bit adds no text, and 0 leaves the reason alone.
    const Case cases[] = {
        {0, reason},
        {OP_CREATE, L"Setting up the backup failed. " + reason},
        {OP_RENAME, L"Renaming failed. " + reason},
        {OP_MOVE, L"Moving failed. " + reason},
        {OP_UPLOAD, L"Uploading failed. " + reason},
        {OP_UPLOAD | OP_CREATE | OP_MOVE, L"Setting up the backup failed. " + reason},
        {OP_UPLOAD | OP_MOVE | OP_FILTERED, L"Moving failed. " + reason},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(backupFailureDescription(failure(L"C:\\x", 1, c.op, -9300, 1)), c.text) << c.op;
    }
}

class FullBackUpErrorDialogTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        win32::DriveInfo drive;
        drive.letter = L'C';
        // Maps drive C to the temporary folder: C:\docs\report.txt is docs/report.txt there. Tests
        // can thus use fixed Windows paths, and only files written below it exist.
        drive.hostRoot = disk_.path();
        win32::DriveTable::instance().set(drive);
        orvane::testing::writeFile(disk_.file("docs/report.txt"), std::string(1536, 'x'));
        win32::setLauncher(&launcher_);
    }
    void TearDown() override {
        // Goes first because it joins an export that may still run, and that thread needs the
        // engine and the drive mapping, which are taken down further on.
        closeDialog();
        win32::setSaveFileChooser(nullptr);
        win32::resetLauncher();
        PanelFixture::TearDown();
        win32::DriveTable::instance().reset();
    }

    // Row ids start at 10, so they differ from the row numbers in the list. The count is taken
    // from the whole list, which keeps the record in step when failures were there before.
    void addFailures(int count) {
        for (int i = 0; i < count; ++i) {
            engine_->failures.push_back(failure(L"C:\\docs\\file" + std::to_wstring(i) + L".txt", 1, OP_UPLOAD, -5, i + 10));
        }
        engine_->info.failedCount = static_cast<int32_t>(engine_->failures.size());
        engine_->info.state = VAULTINE_TASK_FINISHED_WITH_FAILURES;
    }

    void openDialog() {
        // The fixture owns the dialog object. An earlier one must have gone through closeDialog(),
        // or this assignment would lose it.
        dialog_ = new FullBackUpErrorDialog(context());
        ASSERT_NE(dialog_->Create(hwnd(), L"FullBackUpErrorDialog", kBackupDialogStyle, kBackupDialogExStyle), nullptr);
        // Kept apart from the dialog so that a test can still ask IsWindow() about the handle
        // after the window has closed itself.
        dialogWindow_ = dialog_->GetHWND();
    }
    void closeDialog() {
        if (dialog_ == nullptr) return;
        // Retry, cancel and the last dropped row close the window on their own, so it may be gone
        // while the object still has to be deleted. Clearing the pointer afterwards makes the
        // second call, from TearDown, do nothing.
        if (IsWindow(dialogWindow_)) DestroyWindow(dialogWindow_);
        delete dialog_;
        dialog_ = nullptr;
    }

    DuiLib::CListUI* list() { return static_cast<DuiLib::CListUI*>(CUITestDriver::Find(dialogWindow_, L"FullBackUpError_ListView")); }
    DuiLib::CControlUI* rowControl(int row, const wchar_t* name) {
        // Each row holds controls with the same names, so the search starts at the row's own item
        // and not at the window.
        return CUITestDriver::ManagerOf(dialogWindow_)->FindSubControlByName(list()->GetItemAt(row), name);
    }
    std::wstring countText() { return CUITestDriver::Find(dialogWindow_, L"FullBackUpError_count")->GetText().GetData(); }
    DuiLib::CControlUI* exportButton() { return CUITestDriver::Find(dialogWindow_, L"FullBackUpError_export"); }

    orvane::testing::TempDir disk_{"disk"};
    // Installed by address, so TearDown resets the launcher before this member is destroyed.
    win32::RecordingLauncher launcher_;
    FullBackUpErrorDialog* dialog_ = nullptr;
    HWND dialogWindow_ = nullptr;
};

TEST_F(FullBackUpErrorDialogTest, RowsShowNameLocationReasonAndTheCount) {
    engine_->failures = {failure(L"C:\\docs\\report.txt", 1, OP_UPLOAD, -9300, 1), failure(L"D:", 0, OP_CREATE, -9300, 2)};
    engine_->info.failedCount = 2;
    openDialog();
    ASSERT_EQ(list()->GetCount(), 2);
    EXPECT_EQ(std::wstring(rowControl(0, L"fullBackupError_item_fileName")->GetText().GetData()), L"report.txt");
    EXPECT_EQ(std::wstring(rowControl(1, L"fullBackupError_item_fileName")->GetText().GetData()), L"D");
    EXPECT_EQ(std::wstring(rowControl(0, L"fullBackupError_item_filePath")->GetToolTip().GetData()),
              globalLangText().getMsgDesc(L"transtask_msg_open_source") + L" C:\\docs\\");
    // A search from the end limited to position 0 can only match at the start, so this checks the
    // opening sentence and leaves the rest open.
    EXPECT_EQ(std::wstring(rowControl(0, L"fullBackupError_item_desc")->GetText().GetData()).rfind(L"Uploading failed. ", 0), 0u);
    EXPECT_FALSE(std::wstring(rowControl(0, L"fullBackupError_item_fileIcon")->GetBkImage()).empty());
    EXPECT_EQ(countText(), L"{f 13}{c #000000}2{/c}{/f} {c #666666}item(s) could not be backed up{/c}");
    // The list is filled from the first 100 failures, not from all of them.
    EXPECT_NE(engine_->calls().find("getFailedList(0,100)"), std::string::npos);
}

TEST_F(FullBackUpErrorDialogTest, AHundredFailuresOrMoreShow99Plus) {
    // The record says 150, but the list asks for 100 and the fake stops there. The label therefore
    // has to come out as 99+ while the list holds 100 rows.
    addFailures(150);
    openDialog();
    EXPECT_EQ(list()->GetCount(), 100);
    EXPECT_EQ(countText().rfind(L"{f 13}{c #000000}99+{/c}{/f}", 0), 0u);
}

TEST_F(FullBackUpErrorDialogTest, DroppingRowsAsksIgnoresAndUpdatesThePanel) {
    addFailures(3);
    // Shows the count of 3 in the panel first, so that the 2 expected there later must come from
    // the drop.
    panel_->refresh();
    openDialog();
    // The answer is set up before the click, since the click opens a modal notice and does not
    // return until it is answered.
    driver_.AnswerNextModal(NoticeFrame::kClassName, CUITestDriver::ClickControl(L"btn_cancel"));
    driver_.SendNotify(rowControl(0, L"fullBackupError_item_delete"), L"click");
    EXPECT_EQ(list()->GetCount(), 3);
    EXPECT_EQ(engine_->calls().find("ignore"), std::string::npos);

    engine_->ignoreResult = -9300;
    driver_.AnswerNextModal(NoticeFrame::kClassName, CUITestDriver::ClickControl(L"btn_ok"));
    driver_.SendNotify(rowControl(0, L"fullBackupError_item_delete"), L"click");
    EXPECT_EQ(list()->GetCount(), 3) << "a failed ignore keeps the row";
    EXPECT_EQ(dialog_->failedCount(), 3);

    engine_->ignoreResult = 0;
    driver_.AnswerNextModal(NoticeFrame::kClassName, CUITestDriver::ClickControl(L"btn_ok"));
    // Drops the middle one of file0, file1 and file2. File2 moves up to row 1, which the name
    // check below relies on to prove that the right row went.
    driver_.SendNotify(rowControl(1, L"fullBackupError_item_delete"), L"click");
    EXPECT_EQ(list()->GetCount(), 2);
    EXPECT_EQ(dialog_->failedCount(), 2);
    EXPECT_EQ(textOf(L"fullBackup_failed_count"), L"2");
    EXPECT_EQ(countText().rfind(L"{f 13}{c #000000}2{/c}", 0), 0u);
    EXPECT_EQ(std::wstring(rowControl(1, L"fullBackupError_item_fileName")->GetText().GetData()), L"file2.txt");

    // Row 0 is dropped each time because the rows move up: file0 goes first, then file2.
    for (int left = 2; left > 0; --left) {
        driver_.AnswerNextModal(NoticeFrame::kClassName, CUITestDriver::ClickControl(L"btn_ok"));
        driver_.SendNotify(rowControl(0, L"fullBackupError_item_delete"), L"click");
    }
    driver_.Pump();
    EXPECT_FALSE(IsWindow(dialogWindow_)) << "the last drop closes the dialog";
    // Ignoring the last failure makes the fake set its state to finished, and the panel must have
    // read the record again to show it.
    EXPECT_EQ(textOf(L"fullBackup_state_des"), L"Backup finished") << "and the panel shows the engine's state";
}

TEST_F(FullBackUpErrorDialogTest, ALocationOpensItsFolderOrTellsItIsGone) {
    // SetUp wrote only report.txt, so the second path leads to nothing on the mapped drive.
    engine_->failures = {failure(L"C:\\docs\\report.txt", 1, OP_UPLOAD, -5, 1),
                         failure(L"C:\\docs\\gone.txt", 1, OP_UPLOAD, -5, 2)};
    openDialog();
    driver_.SendNotify(rowControl(0, L"fullBackupError_item_filePath"), L"click");
    ASSERT_EQ(launcher_.requests().size(), 1u);
    EXPECT_EQ(launcher_.requests()[0].kind, win32::LaunchRequest::Kind::SelectPath);
    EXPECT_EQ(launcher_.requests()[0].arguments.at(0), L"C:\\docs\\report.txt");
    std::wstring shownText;
    driver_.AnswerNextModal(NoticeFrame::kClassName, [&](DuiLib::CWindowWnd& w) {
        // The text has to be read while the notice is open, before the click on OK takes its
        // controls away.
        shownText = CUITestDriver::Find(w.GetHWND(), L"text_noticemsg")->GetText().GetData();
        CUITestDriver::ClickNamed(w.GetHWND(), L"btn_ok");
    });
    driver_.SendNotify(rowControl(1, L"fullBackupError_item_filePath"), L"click");
    // No answer left over proves that the notice really opened.
    EXPECT_EQ(driver_.PendingAnswers(), 0);
    EXPECT_EQ(shownText, globalLangText().getMsgDesc(L"msg_tanserror_noexit"));
    EXPECT_FALSE(shownText.empty());
    // Still the one request from the first click: a missing file launches nothing.
    EXPECT_EQ(launcher_.requests().size(), 1u);
}

TEST_F(FullBackUpErrorDialogTest, RetryRestartsAndCloseEmptiesTheList) {
    addFailures(2);
    openDialog();
    driver_.SendNotify(CUITestDriver::Find(dialogWindow_, L"FullBackUpError_retry"), L"click");
    driver_.Pump();
    EXPECT_FALSE(IsWindow(dialogWindow_));
    EXPECT_NE(engine_->calls().find("restart"), std::string::npos);
    // The window is already closed, but the object must be freed before openDialog() makes the
    // next one.
    closeDialog();

    openDialog();
    // Sent as a system command, the way the window menu would do it, so the swap of the two
    // buttons is tested without clicking either.
    SendMessageW(dialogWindow_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(CUITestDriver::Find(dialogWindow_, L"FullBackUpError_max_btn")->IsVisible());
    EXPECT_TRUE(CUITestDriver::Find(dialogWindow_, L"FullBackUpError_restore_btn")->IsVisible());
    SendMessageW(dialogWindow_, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(CUITestDriver::Find(dialogWindow_, L"FullBackUpError_max_btn")->IsVisible());
    EXPECT_FALSE(CUITestDriver::Find(dialogWindow_, L"FullBackUpError_restore_btn")->IsVisible());
    driver_.SendNotify(CUITestDriver::Find(dialogWindow_, L"FullBackUpError_cancel"), L"click");
    // Read before the pump, because the list goes away with the window once the close is handled.
    EXPECT_EQ(list()->GetCount(), 0);
    driver_.Pump();
    EXPECT_FALSE(IsWindow(dialogWindow_));
}

TEST_F(FullBackUpErrorDialogTest, TheCaptionDragsOverLabelsOnly) {
    openDialog();
    CUITestDriver::Picture(dialogWindow_);  // lays the window out
    auto hitAt = [&](const wchar_t* name) {
        const RECT pos = CUITestDriver::Find(dialogWindow_, name)->GetPos();
        POINT pt{(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2};
        // Control positions are relative to the window's client area, while WM_NCHITTEST takes
        // screen coordinates.
        ClientToScreen(dialogWindow_, &pt);
        return SendMessageW(dialogWindow_, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    };
    EXPECT_EQ(hitAt(L"FullBackUpError_title"), HTCAPTION);
    // The button lies in the caption band but must count as client area, or a press on it would
    // drag the window.
    EXPECT_EQ(hitAt(L"FullBackUpError_close_btn"), HTCLIENT);
    EXPECT_EQ(hitAt(L"FullBackUpError_count"), HTCLIENT) << "below the caption band";
}

TEST_F(FullBackUpErrorDialogTest, ExportWritesEveryFailureToTheChosenFile) {
    engine_->failures = {failure(L"C:\\docs\\report.txt", 1, OP_UPLOAD, -9300, 1),
                         failure(L"C:\\docs\\gone.txt", 1, OP_UPLOAD, -9300, 2),
                         failure(L"C:\\docs", 0, OP_CREATE, -9300, 3)};
    engine_->info.failedCount = 3;
    openDialog();
    std::wstring preset;
    DWORD flags = 0;
    // Takes the place of the system's save dialog: it records what was asked for, then names a
    // file. Returning true means that a file was chosen.
    win32::setSaveFileChooser([&](const OPENFILENAMEW& request, std::wstring& path) {
        preset = request.lpstrFile;
        flags = request.Flags;
        path = L"C:\\errors.txt";
        return true;
    });
    driver_.SendNotify(exportButton(), L"click");
    EXPECT_FALSE(exportButton()->IsEnabled()) << "off while the export runs";
    // The wait covers the export thread only. The pump then handles what is left for the window,
    // so the button is checked after both.
    dialog_->waitForExport();
    driver_.Pump();
    EXPECT_TRUE(exportButton()->IsEnabled());
    // The suggested name with its backslash is 20 characters long, so only the end is compared and
    // the folder before it may vary.
    EXPECT_EQ(preset.substr(preset.size() - 20), L"\\fullBackupErrorList");
    EXPECT_EQ(flags & OFN_FILEMUSTEXIST, 0u) << "a new file may be named";
    // The export reads the failures again without a limit, so it is not held to the 100 rows of
    // the list.
    EXPECT_NE(engine_->calls().find("getFailedList(0,-1)"), std::string::npos);
    // The chosen name was errors.txt, and the export adds .csv to it instead of replacing the
    // ending.
    expectMatchesGoldenText(orvane::testing::readFile(disk_.file("errors.txt.csv")), "backup_errors.csv");

    // Cancelled, or a file that cannot be written: the button comes back, nothing is written.
    for (const wchar_t* chosen : {L"", L"C:\\no such folder\\x.csv"}) {
        win32::setSaveFileChooser([&](const OPENFILENAMEW&, std::wstring& path) {
            path = chosen;
            return !path.empty();
        });
        driver_.SendNotify(exportButton(), L"click");
        dialog_->waitForExport();
        driver_.Pump();
        EXPECT_TRUE(exportButton()->IsEnabled());
    }
}

TEST_F(FullBackUpErrorDialogTest, ARunningExportIsWaitedForWhenTheDialogGoes) {
    addFailures(5);
    openDialog();
    win32::setSaveFileChooser([&](const OPENFILENAMEW&, std::wstring& path) {
        path = L"C:\\late.csv";
        return true;
    });
    driver_.SendNotify(exportButton(), L"click");
    closeDialog();  // destroys the window and joins the export
    driver_.Pump();
    // These three bytes are the UTF-8 byte order mark. Nothing waited for the export, so finding
    // them shows that closing the dialog let the thread write its file first.
    EXPECT_EQ(orvane::testing::readFile(disk_.file("late.csv")).substr(0, 3), "\xEF\xBB\xBF");
}

}  // namespace
}  // namespace Orvane::testing
