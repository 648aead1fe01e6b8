// The transfer page over the embedded cloud and the real transfer manager: a folder
// upload and a file upload queued from the page, one paused and resumed, a download that
// fails on one file, its error list exported and read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "foundation/StrUtil.h"
#include "platform/tomrel/tests/FileTreeFixture.h"
#include "platform/win32/SaveFileDialog.h"
#include "ui/transfers/TransferStart.h"
#include "ui/transfers/tests/PageFixture.h"

namespace Orvane::testing {
namespace {

std::string home() { return std::getenv("HOME"); }

// Hands the transfer manager's commands to the page on the interface thread, as the main
// window does, and keeps every command.
class Forwarder : public NotifyReceiver {
public:
    // The queue is fetched from the page once, here, so the page must exist before a Forwarder
    // does; start() builds it only after open().
    explicit Forwarder(TransTaskMgrImpl* page) : page_(page), handOff_(page->handOff()) {}
    void onNotify(const NotifyCommand& c) override {
        {
            // Commands can arrive from worker threads while the test thread calls seen(), so the
            // lock covers the list. It is released before anything is posted.
            std::lock_guard<std::mutex> lock(mutex_);
            seen_.push_back(c);
        }
        // Either of the two low bits lets a command through: a p1 of 1, 2 or 3 passes, 4 or 8 does
        // not. The result counts only where a case tests it, since p1 means other things under
        // other codes, such as a file name under 2231.
        const bool transfer = (wstringToInt64(c.p1) & 3) != 0;
        // With a local copy of the pointer, the [=] lambdas below capture the page and not this.
        // They also copy the whole command, because c is a reference that may be gone by the time
        // the queue runs them.
        TransTaskMgrImpl* page = page_;
        switch (c.code) {
            case 202:
                if (transfer) handOff_->post([=] { page->updateProgress(c.p0, wstringToInt64(c.p2), wstringToInt64(c.p3)); });
                break;
            case 203: case 204: case 205: {
                // Code 203 becomes row status 8, 204 becomes 16 and 205 becomes 4. The test waits
                // for 8 after a pause and 16 after a failed download.
                const int status = c.code == 203 ? 8 : (c.code == 204 ? 16 : 4);
                if (transfer) handOff_->post([=] { page->updateStatus(c.p0, status); });
                break;
            }
            // No transfer test here: p0 and p1 are both speed figures, so p1 holds no flag bits.
            case 206: handOff_->post([=] { page->updateSpeed(wstringToInt64(c.p0), wstringToInt64(c.p1)); }); break;
            case 208:
                if (transfer) handOff_->post([=] { page->updateSize(c.p0, wstringToInt64(c.p2)); });
                break;
            default: break;
        }
    }
    // Returns copies made under the lock, so the caller can read them while workers go on adding
    // commands.
    std::vector<NotifyCommand> seen(int code) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<NotifyCommand> found;
        for (const NotifyCommand& c : seen_) {
            if (c.code == code) found.push_back(c);
        }
        return found;
    }

private:
    TransTaskMgrImpl* page_;
    std::shared_ptr<InterfaceThreadQueue> handOff_;
    std::mutex mutex_;
    std::vector<NotifyCommand> seen_;
};

class TransfersEndToEndTest : public PageFixtureOn<tomrel::testing::FileTreeFixture> {
protected:
    void SetUp() override {
        tomrel::testing::FileTreeFixture::SetUp();
        pageContext_ = ctx();
    }
    // The receiver goes first, so no new command reaches the forwarder while the page it points to
    // is destroyed. forwarder_ is still null if a test ends before start(). The chooser is reset
    // so that it does not carry over into a later test.
    void TearDown() override {
        if (forwarder_ != nullptr) ctx()->getNotifyMgr()->removeReceiver(forwarder_.get());
        win32::setSaveFileChooser(nullptr);
        page_.reset();
        window_.reset();
        tomrel::testing::FileTreeFixture::TearDown();
    }
    void start() {
        open();
        page_->init();
        forwarder_ = std::make_unique<Forwarder>(page_.get());
        ctx()->getNotifyMgr()->addReceiver(forwarder_.get());
    }
    // The real workers report from their threads; the page hears of it when the loop runs.
    void pumpUntil(const std::function<bool()>& done, const char* what) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (driver_.Pump() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done()) << what;
    }
    // Gives -1 when no row has the name. Indexes shift as finished rows leave the list, so the
    // test looks a row up afresh each time.
    int rowOf(const std::wstring& name) {
        for (int i = 0; i < running()->GetCount(); ++i) {
            if (row(i)->data().node.name == name) return i;
        }
        return -1;
    }
    // Gives 0 when the manager does not find the task.
    int managerStatus(const std::wstring& id) {
        std::shared_ptr<st_AsyncTransTaskNode> task;
        return ctx()->getAsyncTaskMgr()->getTask(id, task) == 0 ? task->status : 0;
    }
    bool completed(const std::wstring& id) {
        std::shared_ptr<st_AsyncTransCompleteNode> done;
        return ctx()->getAsyncTaskMgr()->getCompleteTask(id, done) == 0;
    }
    int64_t cloudChild(int64_t parent, const std::wstring& name) {
        std::list<FILE_DIR_INFO> children;
        fs()->listRemote(pathOf(parent), children);
        for (const FILE_DIR_INFO& child : children) {
            if (child.name == name) return child.id;
        }
        return -1;
    }

    std::unique_ptr<Forwarder> forwarder_;
};

TEST_F(TransfersEndToEndTest, UploadPauseResumeFailingDownloadAndItsExportedErrors) {
    orvane::testing::writeFile(home() + "/up/tree/one.txt", "1");
    orvane::testing::writeFile(home() + "/up/tree/sub/two.txt", "22");
    orvane::testing::writeFile(home() + "/up/big.bin", std::string(3 << 20, 'b'));
    start();
    UIFileNode root;
    root.fileData.id = 0;
    root.fileData.type = 0;
    root.userContext = ctx();

    // Queued from the page while the workers are not running yet; the file is paused.
    ASSERT_EQ(0, startUpload({L"C:\\up\\tree", L"C:\\up\\big.bin"}, root));
    pumpUntil([&] { return running()->GetCount() == 2; }, "both uploads listed");
    EXPECT_EQ(2, page_->getTaskCount());
    // The row's group serves as the manager's task id. It is read now because the row disappears
    // once the upload completes.
    const std::wstring treeTask = row(rowOf(L"tree"))->data().node.group;
    const std::wstring bigTask = row(rowOf(L"big.bin"))->data().node.group;
    notifyPage(L"item_pause_click", row(rowOf(L"big.bin"))->FindSubControl(L"transTask_item_pause"));
    EXPECT_EQ(8, managerStatus(bigTask));
    EXPECT_EQ(8, row(rowOf(L"big.bin"))->data().status);

    ASSERT_EQ(0, ctx()->getAsyncTaskMgr()->init());
    // Both halves are needed: the manager can record completion on a worker's side before the loop
    // has removed the row.
    pumpUntil([&] { return completed(treeTask) && rowOf(L"tree") < 0; }, "the folder upload done");
    EXPECT_EQ(8, managerStatus(bigTask)) << "the paused upload waits";
    EXPECT_EQ(1, page_->getTaskCount());
    notifyPage(L"item_resume_click", row(rowOf(L"big.bin"))->FindSubControl(L"transTask_item_resume"));
    pumpUntil([&] { return completed(bigTask) && running()->GetCount() == 0; }, "the resumed upload done");
    EXPECT_EQ(0, page_->getTaskCount());

    const int64_t tree = cloudChild(0, L"tree");
    ASSERT_GT(tree, 0);
    const int64_t one = cloudChild(tree, L"one.txt");
    ASSERT_GT(one, 0);

    // A download of the folder: after the clash check, a file is put where one.txt goes.
    UIFileNode folder;
    folder.fileData.id = tree;
    folder.fileData.name = L"tree";
    folder.fileData.type = 0;
    folder.userContext = ctx();
    ASSERT_EQ(0, startDownload({folder}, L"C:\\dl", false));
    // The blocking file makes one.txt fail with Windows error 183, already exists, while two.txt
    // still arrives; hence "1 failed" below.
    orvane::testing::writeFile(home() + "/dl/tree/one.txt", "in the way");
    pumpUntil([&] { return rowOf(L"tree") >= 0 && row(rowOf(L"tree"))->data().status == 16; }, "the download failed");
    DuiLib::CControlUI* status = row(rowOf(L"tree"))->FindSubControl(L"transTask_item_status_describe");
    EXPECT_NE(std::wstring::npos, textOf(status).find(L"1 failed"));
    EXPECT_EQ("22", orvane::testing::readFile(home() + "/dl/tree/sub/two.txt"));

    // The status link opens the error list through the main window's message.
    std::wstring rowName, description;
    // The chosen name has no extension, yet the export is read back as "errors of tree.csv", so
    // the suffix is added after the chooser returns.
    win32::setSaveFileChooser([](const OPENFILENAMEW&, std::wstring& chosen) {
        chosen = L"C:\\exports\\errors of tree";
        return true;
    });
    orvane::testing::writeFile(home() + "/exports/.keep", "");
    // Must be set up before the click that opens the dialog, as the handler runs while the dialog
    // is up. It copies the row's texts into strings that outlive the dialog's controls.
    driver_.AnswerNextModal(L"TransTaskShowErrorDialog", [&](DuiLib::CWindowWnd& window) {
        HWND dialog = window.GetHWND();
        auto* list = dynamic_cast<DuiLib::CListUI*>(DuiLib::CUITestDriver::Find(dialog, L"BackUpError_ListView"));
        ASSERT_EQ(1, list->GetCount());
        auto* errorRow = dynamic_cast<TransErrorListContainerElement*>(list->GetItemAt(0));
        rowName = errorRow->FindSubControl(L"backupError_item_fileName")->GetText().GetData();
        description = errorRow->FindSubControl(L"backupError_item_desc")->GetText().GetData();
        DuiLib::CUITestDriver::ClickNamed(dialog, L"BackUpError_export");
        ASSERT_TRUE(driver_.Click(errorRow->FindSubControl(L"backupError_item_filePath")));
    });
    // A click on the status link, handed on as the main window does.
    window_->ClearNotifications();
    ASSERT_TRUE(driver_.Click(status));
    ASSERT_FALSE(window_->Notifications().empty());
    DuiLib::TNotifyUI clicked = window_->Notifications().back();
    ASSERT_EQ(L"click", std::wstring(clicked.sType.GetData()));
    ASSERT_EQ(status, clicked.pSender);
    page_->executeFunc(L"item_status_describe_click", clicked);
    pumpUntil([&] { return !forwarder_->seen(2231).empty(); }, "the error list ran and went to the location");
    EXPECT_EQ(L"one.txt", rowName);
    EXPECT_NE(std::wstring::npos, description.find(L"Error code: 183")) << description;
    // Keeps front() from being called on an empty list if the wait above timed out.
    ASSERT_FALSE(forwarder_->seen(2231).empty());
    const NotifyCommand location = forwarder_->seen(2231).front();
    EXPECT_EQ(std::to_wstring(tree), location.p0);
    EXPECT_EQ(L"one.txt", location.p1);

    const std::string csv = orvane::testing::readFile(home() + "/exports/errors of tree.csv");
    // Position 0 means the file starts with this text: the UTF-8 byte order mark, then name, cloud
    // id, size and error. The size is 1 B because one.txt was uploaded holding the single
    // character "1". The wording of the cause is left open.
    EXPECT_EQ(0u, csv.find("\xEF\xBB\xBF\"one.txt\",\"" + std::to_string(one) + "\",1 B,\"Download Error code: 183 Cause: "))
        << csv;
    // The first CR LF must be the last two bytes: in a file of 80 bytes it is found at 78. A
    // second line would put the first break earlier.
    EXPECT_EQ(csv.size() - 2, csv.find("\r\n")) << "one line, ended by CR LF";
    // The dialog closed on a failed folder that still has its error: the row stays failed.
    EXPECT_EQ(16, row(rowOf(L"tree"))->data().status);
}

}  // namespace
}  // namespace Orvane::testing
