// Pictures of the transfer page and its error list in their main states, written where
// ORVANE_PICTURE_DIR says (else into the test's sandbox), to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/duilib/UIOption.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/win32/Drives.h"
#include "ui/transfers/tests/PageFixture.h"

namespace Orvane::testing {
namespace {

class TransTaskPicturesTest : public PageFixtureOn<tomrel::testing::CloudFixture> {
protected:
    // The page and its window are released before the base class takes down the environment they
    // were opened in.
    void TearDown() override {
        page_.reset();
        window_.reset();
        tomrel::testing::CloudFixture::TearDown();
    }
    static std::string picturePath(const std::string& name) {
        const char* folder = std::getenv("ORVANE_PICTURE_DIR");
        return (folder != nullptr ? std::string(folder) : orvane::testing::sandboxDir()) + "/" + name;
    }
    // Fails only if the picture can't be written; its contents are compared with nothing.
    void write(HWND window, const std::string& name) {
        EXPECT_TRUE(DuiLib::CUITestDriver::WritePicture(window, picturePath(name))) << name;
    }
    // The option the user clicked, then its notification as the main window hands it on.
    void choose(const wchar_t* option, const std::wstring& key) {
        // The false keeps the option from raising its own event, so the page gets just the one
        // notification sent below.
        dynamic_cast<DuiLib::COptionUI*>(find(option))->Selected(true, false);
        notifyPage(key, find(option));
    }
    void fill() {
        // The program runs in its install folder, where the dialog finds its images.
        SetCurrentDirectoryW(install_.windowsPath().c_str());
        // One row for each state: waiting, running at 100 of 250 (40 percent), paused, a failed
        // folder and a failed file. The order matters, as the test reaches the folder as row 3.
        TaskPtr waiting = ctx_.tasks.add(L"quarterly report", 1, 1, 1, 3 << 20);
        TaskPtr running = ctx_.tasks.add(L"holiday photos", 2, 0, 2, 250 << 20, 100 << 20);
        TaskPtr paused = ctx_.tasks.add(L"design draft", 1, 1, 8, 12 << 20, 9 << 20);
        TaskPtr failed = ctx_.tasks.add(L"project archive", 2, 0, 16, 40 << 20, 30 << 20);
        TaskPtr single = ctx_.tasks.add(L"budget", 1, 1, 16, 5000, 2000);
        failed->parent = L"C:\\Downloads";
        // Twelve entries for the failed folder. Those with i equal to 3, 7 and 11 are folders and
        // so have no extension; the rest are documents. The error codes alternate so that both
        // appear in the dialog.
        for (int i = 0; i < 12; ++i) {
            auto error = std::make_shared<st_AsyncTransErrorNode>();
            error->name = L"chapter " + std::to_wstring(i + 1) + (i % 4 == 3 ? L"" : L".docx");
            error->fileType = i % 4 == 3 ? 0 : 1;
            error->path = std::to_wstring(500 + i);
            error->parent = L"C:\\Downloads\\project archive\\drafts";
            error->size = 18000 + i * 1000;
            error->errorCode = i % 2 == 0 ? -1 : -100;
            error->task = failed;
            ctx_.tasks.errors[failed->group].push_back(error);
        }
        // Entries 0 and 3 are downloads and the other four uploads, with completion times one hour
        // apart.
        for (int i = 0; i < 6; ++i) {
            auto done = std::make_shared<st_AsyncTransCompleteNode>();
            done->group = L"done" + std::to_wstring(i);
            done->name = i % 2 == 0 ? L"minutes " + std::to_wstring(i) + L".pdf" : L"slides " + std::to_wstring(i) + L".pptx";
            done->type = i % 3 == 0 ? 2 : 1;
            done->fileType = 1;
            done->size = (i + 1) * 700000;
            done->completeTime = 1767200000 + i * 3600;
            ctx_.tasks.completed.push_back(done);
        }
        // The pointers lead to the manager's own records, so renaming here reaches the rows,
        // provided it happens before init() builds them. Files get an extension and folders keep
        // the bare id.
        for (TaskPtr task : {waiting, paused, single}) task->name = task->group + L".docx";
        for (TaskPtr task : {running, failed}) task->name = task->group;
        open();
        dynamic_cast<DuiLib::COptionUI*>(find(L"leftRegion_transfersList"))->Selected(true, false);
        page_->init();
        page_->updateSpeed(420000, 1900000);
        // These notices give the failed rows their count text and link: 12 failed for the folder,
        // 1 for the file.
        page_->updateStatus(failed->group, 16);
        page_->updateStatus(single->group, 16);
    }
};

// The steps build on each other: the completed list is pictured full before it is cleared, and the
// error dialog needs the running tab with its rows.
TEST_F(TransTaskPicturesTest, ThePageAndTheErrorListInTheirMainStates) {
    fill();
    write(window_->GetHWND(), "transfers_running.png");
    choose(L"transTask_completeTable", L"completeTable_selectchanged");
    write(window_->GetHWND(), "transfers_completed.png");
    notifyPage(L"complete_clearAll_click", find(L"transTask_complete_clearAll"));
    write(window_->GetHWND(), "transfers_completed_empty.png");
    choose(L"transTask_uploadTable", L"uploadTable_selectchanged");
    // Set up before the dialog opens, since the call below blocks while it is shown. The handler
    // takes the picture during that time and then closes the dialog.
    driver_.AnswerNextModal(L"TransTaskShowErrorDialog", [this](DuiLib::CWindowWnd& dialog) {
        write(dialog.GetHWND(), "transfers_error_dialog.png");
        DuiLib::CUITestDriver::ClickNamed(dialog.GetHWND(), L"BackUpError_cancel");
    });
    // The clicked control travels as a pointer in the WPARAM; here it is the failure text of the
    // failed folder.
    page_->showErrorDialog(0, reinterpret_cast<WPARAM>(row(3)->FindSubControl(L"transTask_item_status_describe")));
    write(window_->GetHWND(), "transfers_failed.png");
}

}  // namespace
}  // namespace Orvane::testing
