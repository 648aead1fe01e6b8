/*
 * Tests the dialog that lists the errors of a failed transfer task, from its texts to deleting,
 * retrying and exporting. failedTask() fills the fake manager and opens the page, and inDialog()
 * opens the dialog from the first row and runs the test's action inside it. The dialog is modal,
 * so inDialog() returns only after it closes, and an action has to end by closing it. Message
 * boxes raised inside are modal too, so each answer is arranged before the click that needs it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "foundation/ErrorConfMgr.h"
#include "foundation/LangText.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/SaveFileDialog.h"
#include "ui/transfers/TransTaskShowErrorDialog.h"
#include "ui/transfers/tests/PageFixture.h"

namespace Orvane::testing {
namespace {

// The dialog needs a signed-in user; its task's errors come from the fake manager.
class TransErrorDialogTest : public PageFixtureOn<tomrel::testing::CloudFixture> {
protected:
    void SetUp() override {
        tomrel::testing::CloudFixture::SetUp();
    }
    // The page and the window go here and not in the inherited destructor, because that runs after
    // TearDown, when the cloud fixture below them has already ended. The chooser is removed
    // because one test sets a function that refers to its local variables.
    void TearDown() override {
        win32::setSaveFileChooser(nullptr);
        page_.reset();
        window_.reset();
        tomrel::testing::CloudFixture::TearDown();
    }

    // A failed task of that direction and file type with count errors, its row shown.
    void failedTask(int direction, int fileType, int count, int code = -1) {
        // Status 16 makes this a failed task. Direction 1 is an upload and 2 a download; file type
        // 0 is a folder and 1 a single file.
        TaskPtr task = ctx_.tasks.add(L"t", direction, fileType, 16);
        // Parent and name replace the values from add() and together give the local root
        // C:\dl\tree, from which download locations are worked out.
        task->parent = L"C:\\dl";
        task->name = L"tree";
        task->source = L"42";
        for (int i = 0; i < count; ++i) {
            auto error = std::make_shared<st_AsyncTransErrorNode>();
            error->name = L"item" + std::to_wstring(i) + L".txt";
            error->path = direction == 1 ? L"C:\\up\\tree\\" + error->name : std::to_wstring(100 + i);
            // Less the 10 characters of the root C:\dl\tree this leaves \sub, so a download's
            // location contains \sub/item0.txt.
            error->parent = L"C:\\dl\\tree\\sub";
            error->fileType = 1;
            error->size = 2048;
            error->errorCode = code;
            error->task = task;
            ctx_.tasks.errors[L"t"].push_back(error);
        }
        // The manager is filled before the page exists, so the task is already there when init()
        // reads the list and becomes row 0.
        open();
        page_->init();
    }

    // Opens the error list of the first row and runs the action inside it.
    void inDialog(std::function<void(HWND)> action) {
        // Arranged before the call below, which does not return until the dialog has closed.
        driver_.AnswerNextModal(L"TransTaskShowErrorDialog",
                                [action](DuiLib::CWindowWnd& window) { action(window.GetHWND()); });
        // Passes the row's status control as the second argument, in the form a posted click
        // message carries it.
        page_->showErrorDialog(0, reinterpret_cast<WPARAM>(row(0)->FindSubControl(L"transTask_item_status_describe")));
    }
    static DuiLib::CListUI* errorList(HWND dialog) {
        return dynamic_cast<DuiLib::CListUI*>(DuiLib::CUITestDriver::Find(dialog, L"BackUpError_ListView"));
    }
    // Looks the row up anew each time: after a deletion the rows move up, so index 0 is then the
    // next error.
    static TransErrorListContainerElement* errorRow(HWND dialog, int index) {
        return dynamic_cast<TransErrorListContainerElement*>(errorList(dialog)->GetItemAt(index));
    }
    static std::wstring countText(HWND dialog) {
        return DuiLib::CUITestDriver::Find(dialog, L"BackUpError_count")->GetText().GetData();
    }
    void click(DuiLib::CControlUI* control) { ASSERT_TRUE(driver_.Click(control)); }
    // The location tooltip's lead, as the message file holds it.
    static std::wstring openText() { return globalLangText().getMsgDescFormat(L"transtask_msg_open_source"); }
};

TEST_F(TransErrorDialogTest, SevenErrorsShowSevenRowsWithWhereAndWhy) {
    failedTask(1, 0, 7, -1);
    ErrorConfMgr* errors = ErrorConfMgr::getInstance();
    inDialog([&](HWND dialog) {
        ASSERT_EQ(7, errorList(dialog)->GetCount());
        EXPECT_EQ(L"{f 13}{c #000000}7{/c}{/f} {c #666666}item(s) failed{/c}", countText(dialog));
        TransErrorListContainerElement* first = errorRow(dialog, 0);
        EXPECT_EQ(L"item0.txt", std::wstring(first->FindSubControl(L"backupError_item_fileName")->GetText().GetData()));
        EXPECT_EQ(openText() + L" C:\\up\\tree",
                  std::wstring(first->FindSubControl(L"backupError_item_filePath")->GetToolTip().GetData()));
        // The cause and the advice are taken from ErrorConfMgr, so the test holds the layout of
        // the line and not the wording.
        EXPECT_EQ(L"Upload  Error code: -1  Cause: " + errors->getDescription(-1) + L"  Advice: " + errors->getAdvice(-1),
                  std::wstring(first->FindSubControl(L"backupError_item_desc")->GetText().GetData()));
        DuiLib::CUITestDriver::ClickNamed(dialog, L"BackUpError_cancel");
    });
}

TEST_F(TransErrorDialogTest, AHundredAndFiftyErrorsShowTheFirstHundredAndNinetyNinePlus) {
    failedTask(2, 0, 150);
    // Makes one error with no parent and a name of one character, far shorter than the root
    // C:\dl\tree, to test the cut when there is nothing left after the root.
    ctx_.tasks.errors[L"t"].back()->parent.clear();
    ctx_.tasks.errors[L"t"].back()->name = L"x";
    auto last = std::make_shared<st_AsyncTransErrorNode>(*ctx_.tasks.errors[L"t"].back());
    ctx_.tasks.errors[L"t"].pop_back();
    // Moved from the end to the front, because the last of 150 errors would not be among the rows
    // shown. The error item0 moves to row 1.
    ctx_.tasks.errors[L"t"].push_front(last);
    inDialog([&](HWND dialog) {
        EXPECT_EQ(openText() + L" ", std::wstring(errorRow(dialog, 0)
                                                            ->FindSubControl(L"backupError_item_filePath")
                                                            ->GetToolTip()
                                                            .GetData()))
            << "an item path shorter than the local root adds nothing";
        // The rows stop at 100 while the count above them already stops at 99+, so the two limits
        // are checked separately.
        EXPECT_EQ(100, errorList(dialog)->GetCount());
        EXPECT_EQ(0u, countText(dialog).find(L"{f 13}{c #000000}99+{/c}{/f}"));
        // A download's location: the cloud source's path and the item's part below the
        // local root; a parent shorter than the root is cut at its end.
        EXPECT_NE(std::wstring::npos, std::wstring(errorRow(dialog, 1)
                                                       ->FindSubControl(L"backupError_item_filePath")
                                                       ->GetToolTip()
                                                       .GetData())
                                          .find(L"\\sub/item0.txt"));
        DuiLib::CUITestDriver::ClickNamed(dialog, L"BackUpError_close_btn");
    });
}

TEST_F(TransErrorDialogTest, DeletingAsksThenDropsTheRowAndTheLastRowOfAFolderClosesTheDialog) {
    failedTask(1, 0, 2);
    bool stillOpen = false;
    inDialog([&](HWND dialog) {
        // The first question is cancelled, and both rows must remain; only the second, confirmed
        // one removes a row.
        driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_cancel"));
        click(errorRow(dialog, 0)->FindSubControl(L"backupError_item_delete"));
        EXPECT_EQ(2, errorList(dialog)->GetCount());
        driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_ok"));
        click(errorRow(dialog, 0)->FindSubControl(L"backupError_item_delete"));
        EXPECT_EQ(1, errorList(dialog)->GetCount());
        EXPECT_EQ(0u, countText(dialog).find(L"{f 13}{c #000000}1{/c}"));
        // Read while one error is left, to show that the dialog closes for the last row of a
        // folder and not earlier.
        stillOpen = ::IsWindow(dialog);
        driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_ok"));
        // This click closes the dialog, so nothing after it may touch the dialog's controls.
        click(errorRow(dialog, 0)->FindSubControl(L"backupError_item_delete"));
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(0, ctx_.tasks.getErrorCount(L"t"));
    // Closing reconciles the row: a folder task without errors has completed.
    EXPECT_EQ(0, running()->GetCount());
    // Both lists are checked, so the task has moved over and does not stand in each of them.
    ASSERT_EQ(1u, ctx_.tasks.completed.size());
    EXPECT_EQ(L"t", ctx_.tasks.completed.front()->group);
    EXPECT_TRUE(ctx_.tasks.running.empty());
}

TEST_F(TransErrorDialogTest, DeletingTheErrorOfASingleFileClosesAtOnceAndRetryResumes) {
    failedTask(1, 1, 1);
    inDialog([&](HWND dialog) {
        driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_ok"));
        click(errorRow(dialog, 0)->FindSubControl(L"backupError_item_delete"));
    });
    // With no errors left a folder's row disappears as completed, but the row of a single file
    // must stay, because the file itself was not transferred.
    EXPECT_EQ(1, running()->GetCount()) << "a single file stays";
    // Puts the manager's task back to failed before the dialog is opened a second time for the
    // retry.
    ctx_.tasks.setStatus(L"t", 16);
    inDialog([&](HWND dialog) { DuiLib::CUITestDriver::ClickNamed(dialog, L"BackUpError_retry"); });
    EXPECT_EQ((std::vector<std::wstring>{L"t"}), ctx_.tasks.resumed);
    // The manager sets status 1 on resuming, and the row must have taken it over.
    EXPECT_EQ(1, row(0)->data().status);
}

TEST_F(TransErrorDialogTest, AnUploadErrorShowsItsFileOrSaysItIsGone) {
    failedTask(1, 0, 2);
    orvane::testing::writeFile(std::string(std::getenv("HOME")) + "/up/tree/item0.txt", "x");
    inDialog([&](HWND dialog) {
        click(errorRow(dialog, 0)->FindSubControl(L"backupError_item_filePath"));
        ASSERT_EQ(1u, launcher_.requests().size());
        EXPECT_EQ(win32::LaunchRequest::Kind::SelectPath, launcher_.requests()[0].kind);
        EXPECT_EQ(L"C:\\up\\tree\\item0.txt", launcher_.requests()[0].arguments.at(0));
        driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_ok"));
        click(errorRow(dialog, 1)->FindSubControl(L"backupError_item_filePath"));
        // Still one request: for the missing file the user gets a message and the desktop is not
        // asked for anything.
        EXPECT_EQ(1u, launcher_.requests().size());
        DuiLib::CUITestDriver::ClickNamed(dialog, L"BackUpError_cancel");
    });
}

TEST_F(TransErrorDialogTest, ExportWritesEveryErrorToANewlyNamedFileAndReportsAnUnopenableOne) {
    failedTask(1, 0, 120, -1);
    // A copy of the first error, so it keeps the path of item0.txt and the size 2048; only the
    // name and the type differ. With it there are 121 errors.
    auto folder = std::make_shared<st_AsyncTransErrorNode>(*ctx_.tasks.errors[L"t"].front());
    folder->name = L"a \"quoted\" folder";
    folder->fileType = 0;
    ctx_.tasks.errors[L"t"].push_back(folder);
    // The first name has no extension and ends up as errors.csv. The second lies in a folder that
    // does not exist, so that file cannot be opened.
    std::vector<std::wstring> names = {L"C:\\errors", L"C:\\missing\\x.csv"};
    win32::setSaveFileChooser([&](const OPENFILENAMEW&, std::wstring& chosen) {
        // Hands out the names in turn, one for each export; an empty list at the end shows that
        // both were asked for.
        chosen = names.front();
        names.erase(names.begin());
        return true;
    });
    inDialog([&](HWND dialog) {
        DuiLib::CUITestDriver::ClickNamed(dialog, L"BackUpError_export");
        EXPECT_TRUE(DuiLib::CUITestDriver::Find(dialog, L"BackUpError_export")->IsEnabled());
        // Only the second export needs an answer, since only that one reports a failure.
        driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", DuiLib::CUITestDriver::ClickControl(L"btn_ok"));
        DuiLib::CUITestDriver::ClickNamed(dialog, L"BackUpError_export");
        EXPECT_TRUE(DuiLib::CUITestDriver::Find(dialog, L"BackUpError_export")->IsEnabled());
        DuiLib::CUITestDriver::ClickNamed(dialog, L"BackUpError_cancel");
    });
    EXPECT_TRUE(names.empty());
    const std::string csv = orvane::testing::readFile(std::string(std::getenv("HOME")) + "/errors.csv");
    // The file starts with the UTF-8 byte order mark. The 2048 bytes appear as 2.00 KB, and the
    // parts of the cause are separated by one space where the dialog shows two.
    ASSERT_EQ(0u, csv.find("\xEF\xBB\xBF\"item0.txt\",\"C:\\up\\tree\\item0.txt\",2.00 KB,\"Upload Error code: -1 Cause: "));
    size_t lines = 0;
    // Each search starts 2 characters further on, the length of the line end, so no line end is
    // counted twice.
    for (size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at + 2)) ++lines;
    EXPECT_EQ(121u, lines) << "every error, not only the hundred shown";
    // Quotes inside a field are doubled, and a folder has -- in place of its size, although the
    // copied error still holds 2048.
    EXPECT_NE(std::string::npos, csv.find("\"a \"\"quoted\"\" folder\",\"C:\\up\\tree\\item0.txt\",--,\"Upload"));
}

TEST_F(TransErrorDialogTest, AClickWhoseRowWentBeforeItsMessageArrivedOpensNothing) {
    failedTask(1, 0, 3);
    // A second task is needed so that a row is left at index 0 after the first one has gone.
    ctx_.tasks.add(L"other", 1, 1, 2);
    page_->init();
    // The click only posts its message, with the address of a control in the row; nothing is
    // opened until the pump below.
    notifyPage(L"item_status_describe_click", row(0)->FindSubControl(L"transTask_item_status_describe"));
    // The task ends before the posted message is handled; its row and controls are gone.
    ctx_.tasks.finish(L"t");
    page_->updateStatus(L"t", 4);
    ASSERT_EQ((std::vector<std::wstring>{L"other"}), rowIds());
    // The message arrives now with an address that no longer belongs to a row. Going by the index
    // alone would open the list of the other task, which has moved up to row 0.
    driver_.Pump();
    // No answer for a dialog is arranged in this test, so none may open.
    EXPECT_EQ(nullptr, ::FindWindowW(L"TransTaskShowErrorDialog", nullptr));
    EXPECT_EQ(1, running()->GetCount());
}

}  // namespace
}  // namespace Orvane::testing
