// The folder window, its picker data source and the progress window, over the stub
// service, as their user drives them. Pictures of their main states go to
// $ORVANE_TEST_PICTURES when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "addin/AddinLanguage.h"
#include "addin/MyFileCommonFileDialogThriftNotify.h"
#include "addin/QuillaneProgressFrame.h"
#include "addin/QuillaneUploadPath.h"
#include "addin/tests/StubService.h"
#include "foundation/StrUtil.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/duilib/UITreeView.h"
#include "ui/toolkit/CommonFileDialogImpl.h"
#include "ui/toolkit/CommonFileDialogTreeNode.h"
#include "testing/TestEnvironment.h"

namespace {

using namespace quillane::testing;
using DuiLib::CUITestDriver;
using Orvane::QuillaneProgressFrame;
using Orvane::QuillaneUploadPath;

std::wstring controlText(HWND window, const wchar_t* name) {
    DuiLib::CControlUI* control = CUITestDriver::Find(window, name);
    // A missing control gives a text that no expectation matches, so the test fails with a
    // readable message instead of following a null pointer.
    return control ? control->GetText().str() : L"(missing)";
}

void picture(HWND window, const std::string& name) {
    const char* folder = std::getenv("ORVANE_TEST_PICTURES");
    // Without the variable the picture is written to the sandbox, so drawing and writing are
    // exercised on every run.
    const std::string path = (folder ? std::string(folder) : orvane::testing::sandboxDir()) + "/" + name + ".png";
    ASSERT_TRUE(CUITestDriver::WritePicture(window, path));
    // The first four bytes of a PNG file. The hex escape ends by itself before the P, which is not
    // a hex digit.
    EXPECT_EQ("\x89PNG", orvane::testing::readFile(path).substr(0, 4));
}

class WindowsTest : public StubServiceFixture {
protected:
    void SetUp() override {
        StubServiceFixture::SetUp();
        // The texts expected by the tests, such as "Upload" and "My files", depend on the language
        // set here, so it is set before a window is made.
        Orvane::setAddinLanguage(Orvane::clientLanguage());
    }
    void TearDown() override {
        // The starter and the wait are static and would carry over to the next test's window. Null
        // brings back the real thread and wait, which the last test of this file relies on.
        QuillaneProgressFrame::setPollStarter(nullptr);
        QuillaneProgressFrame::setPollWait(nullptr);
        StubServiceFixture::TearDown();
    }

    // Runs the folder window with action inside its loop; its result.
    int runFolderWindow(std::function<void(HWND)> action) {
        // The action is queued before run(), because run() returns only when the window has
        // closed. The action therefore has to bring about that closing itself, normally by a
        // click.
        driver_.AnswerNextModal(QuillaneUploadPath::kClassName,
                                [action](DuiLib::CWindowWnd& window) { action(window.GetHWND()); });
        // The window shares request_ with the test, which reads the chosen folder from it after
        // the window is gone.
        QuillaneUploadPath window(L"C:\\Docs\\Report.docx", nullptr, request_);
        return window.run();
    }

    // Starts with parent id -1, an empty path and mode -1; a closed window must leave exactly
    // these.
    std::shared_ptr<Orvane::OfficeUploadInfo> request_ = std::make_shared<Orvane::OfficeUploadInfo>();
    CUITestDriver driver_;
};

TEST_F(WindowsTest, OnFirstUseTheFolderIsOfficePcKnownOnlyByItsPath) {
    serve();
    std::wstring shown;
    EXPECT_EQ(QuillaneUploadPath::kUpload, runFolderWindow([&](HWND window) {
                  // Copied while the window is open, since its controls no longer exist once run()
                  // has returned.
                  shown = controlText(window, L"OfficeShowUploadPath_showPath");
                  EXPECT_EQ(L"Upload", controlText(window, L"OfficeShowUploadPath_label_name"));
                  picture(window, "upload-folder-window");
                  CUITestDriver::ClickNamed(window, L"OfficeShowUploadPath_button_upload");
              }));
    EXPECT_EQ(L"\\Office\\PC", shown);
    // The id -1 says that the folder has no known id yet and has to be made from its path. With no
    // remembered id there is nothing to ask the service for, hence no GetPathName call.
    EXPECT_EQ(-1, request_->parentId);
    EXPECT_EQ(L"\\Office\\PC", request_->parentPath);
    EXPECT_EQ(0, request_->mode);
    EXPECT_EQ(0u, handler_->count("GetPathName"));
}

TEST_F(WindowsTest, ARememberedFolderIsShownByItsPathFromTheService) {
    // The id has to be in the settings before the window is made. Only the id is stored here; the
    // path shown comes from the service's answer.
    writeConfigInt64(L"SETTINGS", L"OfficeOrvanePathId", 42);
    handler_->pathName = "\\Projects\\Q4";
    serve();
    EXPECT_EQ(QuillaneUploadPath::kUpload, runFolderWindow([](HWND window) {
                  EXPECT_EQ(L"\\Projects\\Q4", controlText(window, L"OfficeShowUploadPath_showPath"));
                  CUITestDriver::ClickNamed(window, L"OfficeShowUploadPath_button_upload");
              }));
    EXPECT_EQ(42, request_->parentId);
    EXPECT_EQ(L"\\Projects\\Q4", request_->parentPath);
}

TEST_F(WindowsTest, WithoutTheServiceTheRememberedIdIsKeptWithoutAPath) {
    // serve() is left out on purpose: the path cannot be looked up, but the id alone is enough to
    // name the target, so uploading stays possible with an empty path.
    writeConfigInt64(L"SETTINGS", L"OfficeOrvanePathId", 42);
    EXPECT_EQ(QuillaneUploadPath::kUpload, runFolderWindow([](HWND window) {
                  CUITestDriver::ClickNamed(window, L"OfficeShowUploadPath_button_upload");
              }));
    EXPECT_EQ(42, request_->parentId);
    EXPECT_EQ(L"", request_->parentPath);
}

TEST_F(WindowsTest, ClosingLeavesTheRequestAndACancelledPickerReturnsToTheWindow) {
    serve();
    EXPECT_EQ(QuillaneUploadPath::kClosed, runFolderWindow([&](HWND window) {
                  // The picker's answer is queued before the click, because the click opens the
                  // picker and returns only after it has closed. Closing it with 0 is a cancel,
                  // after which the folder window must be visible with its path unchanged.
                  driver_.AnswerNextModal(QuillaneUploadPath::kPickerClassName, CUITestDriver::CloseWith(0));
                  CUITestDriver::ClickNamed(window, L"OfficeShowUploadPath_button_updatePath");
                  EXPECT_TRUE(::IsWindowVisible(window));
                  EXPECT_EQ(L"\\Office\\PC", controlText(window, L"OfficeShowUploadPath_showPath"));
                  CUITestDriver::ClickNamed(window, L"OfficeShowUploadPath_button_close");
              }));
    EXPECT_EQ(-1, request_->parentId);
    EXPECT_EQ(L"", request_->parentPath);
    EXPECT_EQ(-1, request_->mode);
    // An answer still pending would mean that the picker never opened and that the checks above
    // proved nothing.
    EXPECT_EQ(0, driver_.PendingAnswers());
}

// A folder chosen in the picker is what the upload gets: its path, its id and its kind.
TEST_F(WindowsTest, AFolderChosenInThePickerGoesIntoTheRequest) {
    // Both entries have type 0, a folder, and differ in extraType, which must come back as the
    // mode of the request: 0 for "Office" and 2 for "Disk D".
    OrvaneThriftService::File_Node office, disk;
    office.id = 11, office.name = "Office", office.type = 0, office.extraType = 0;
    disk.id = 14, disk.name = "Disk D", disk.type = 0, disk.extraType = 2;
    handler_->listing = {office, disk};
    serve();
    const struct {
        const wchar_t* folder;
        int64_t id;
        int32_t mode;
    } rows[] = {{L"Office", 11, 0}, {L"Disk D", 14, 2}};
    for (const auto& row : rows) {
        // A new request for each row, so values left from the first folder cannot pass for those
        // of the second.
        request_ = std::make_shared<Orvane::OfficeUploadInfo>();
        EXPECT_EQ(QuillaneUploadPath::kUpload, runFolderWindow([&](HWND window) {
                      // Runs inside the folder window's own action: the picker is a second modal
                      // window, and its answer is waiting when the click further down opens it.
                      driver_.AnswerNextModal(QuillaneUploadPath::kPickerClassName, [&](DuiLib::CWindowWnd& shown) {
                          auto& picker = static_cast<Orvane::CommonFileDialog::Impl&>(shown);
                          DuiLib::CTreeViewUI* tree = picker.tree();
                          auto nodeAt = [tree](int i) {
                              return static_cast<Orvane::CommonFileDialogTreeNode*>(
                                  tree->GetItemAt(i)->GetInterface(L"CommonFileDialogTreeNode"));
                          };
                          // The root "My files" opens by its expand button.
                          driver_.Click(nodeAt(0)->FindSubControl(Orvane::CommonFileDialogTreeNode::kExpandControl));
                          // The row is looked up by name, so the test does not depend on where the
                          // tree places it.
                          int index = -1;
                          for (int i = 0; i < tree->GetCount(); ++i) {
                              if (nodeAt(i)->row()->name == row.folder) index = i;
                          }
                          // Both modal windows would stay open if the test just gave up here. The
                          // picker is cancelled, and the check after the click closes the folder
                          // window in turn.
                          if (index == -1) {
                              ADD_FAILURE() << "no row " << wideToUtf8(row.folder) << " among " << tree->GetCount();
                              CUITestDriver::ClickNamed(picker.GetHWND(), L"CommonFileDialog_button_cancel");
                              return;
                          }
                          tree->SelectItem(index);
                          if (row.mode == 0) picture(picker.GetHWND(), "upload-folder-picker");
                          CUITestDriver::ClickNamed(picker.GetHWND(), L"CommonFileDialog_button_ok");
                      });
                      CUITestDriver::ClickNamed(window, L"OfficeShowUploadPath_button_updatePath");
                      // Choosing a folder with OK ends the folder window as an upload, with no
                      // click on its upload button. If it is still visible, no choice arrived, and
                      // closing it lets run() return so the test can fail.
                      if (::IsWindowVisible(window)) CUITestDriver::ClickNamed(window, L"OfficeShowUploadPath_button_close");
                  }));
        EXPECT_EQ(std::wstring(L"\\") + row.folder, request_->parentPath);
        EXPECT_EQ(row.id, request_->parentId);
        EXPECT_EQ(row.mode, request_->mode);
    }
    EXPECT_EQ(0, driver_.PendingAnswers());
}

TEST_F(WindowsTest, TheDataSourceListsCreatesAndRenamesThroughTheService) {
    OrvaneThriftService::File_Node office, locked, file;
    office.id = 11, office.name = "Office", office.type = 0, office.extraType = 0;
    locked.id = 12, locked.name = "Backup", locked.type = 0, locked.extraType = 1;
    file.id = 13, file.name = "a.txt", file.type = 1;
    // The stub gives this listing for whichever folder is asked, so the rules are tested on three
    // kinds of entry: a plain folder, a folder of kind 1 and a file.
    handler_->listing = {office, locked, file};
    handler_->folderIds = {{"New folder", 21}};
    serve();
    Orvane::MyFileCommonFileDialogThriftNotify source(7, 1, Orvane::addinLanguage());

    Orvane::CommonFileDialogItemList roots;
    // A null parent asks for the top level, which is the single root "My files".
    ASSERT_EQ(0, source.listChildren(nullptr, roots));
    ASSERT_EQ(1u, roots.size());
    auto root = roots.front();
    EXPECT_EQ(L"My files", root->name);
    EXPECT_TRUE(root->autoExpand);
    EXPECT_NE(std::wstring::npos, source.getIcon(root).find(L"ic_pop_myfiles.png"));

    Orvane::CommonFileDialogItemList children;
    // The root stands for folder id 0 of user 7 with type 1, as the recorded call shows.
    ASSERT_EQ(0, source.listChildren(root, children));
    EXPECT_EQ("listRemoteDir 0 7 1", handler_->calls().back());
    ASSERT_EQ(3u, children.size());
    auto folder = children.front();
    auto backup = *std::next(children.begin());
    auto plain = children.back();
    // The path is built from the names on the way down, and the root adds nothing to it:
    // "\Office", not "\My files\Office".
    EXPECT_EQ(L"\\Office", folder->path);
    EXPECT_EQ(11, Orvane::MyFileCommonFileDialogThriftNotify::dataOf(folder)->nodeId);
    EXPECT_TRUE(source.canSelect(folder));
    EXPECT_TRUE(source.isButtonVisible(folder, Orvane::ICommonFileDialogNotify::kButtonCreate));
    EXPECT_TRUE(source.isButtonVisible(folder, Orvane::ICommonFileDialogNotify::kButtonOk));
    EXPECT_FALSE(source.isButtonVisible(folder, Orvane::ICommonFileDialogNotify::kButtonMove));
    EXPECT_FALSE(source.isButtonVisible(folder, Orvane::ICommonFileDialogNotify::kButtonCopy));
    // A folder of kind 1 can be neither chosen nor filled.
    EXPECT_FALSE(source.canSelect(backup));
    EXPECT_FALSE(source.isButtonVisible(backup, Orvane::ICommonFileDialogNotify::kButtonCreate));
    EXPECT_FALSE(source.isButtonVisible(backup, Orvane::ICommonFileDialogNotify::kButtonOk));
    EXPECT_FALSE(source.isButtonVisible(plain, Orvane::ICommonFileDialogNotify::kButtonOk));
    Orvane::CommonFileDialogItemList none;
    EXPECT_EQ(-5, source.listChildren(plain, none));  // a file is not listed

    // Creating takes two answers from the service: a free name ("New folder") and then the id for
    // it, 21. The path joins the parent's path and that name.
    auto made = source.createFolder(folder);
    ASSERT_TRUE(made);
    EXPECT_EQ(L"\\Office\\New folder", made->path);
    EXPECT_EQ(21, Orvane::MyFileCommonFileDialogThriftNotify::dataOf(made)->nodeId);
    EXPECT_EQ(0, source.renameItem(made, L"Q4"));
    // The service is given the id and the bare new name, not a path.
    EXPECT_EQ("renameFolder 21 Q4", handler_->calls().back());
    // An empty name and a missing item are refused with -5, the code that listing a file gave
    // above.
    EXPECT_EQ(-5, source.renameItem(made, L""));
    EXPECT_EQ(-5, source.renameItem(nullptr, L"x"));
    // An empty answer for the free name ends the creation, and the caller gets a null item.
    handler_->newName.clear();
    EXPECT_FALSE(source.createFolder(folder));  // no free name

    service_->stopService();
    // A service that cannot be reached gives -2 and so stays distinct from the -5 of a refused
    // argument; createFolder has no code and returns null in both cases.
    EXPECT_EQ(-2, source.listChildren(folder, none));
    EXPECT_FALSE(source.createFolder(folder));
}

// The progress window, its polling run on the test's thread.
class ProgressWindowTest : public WindowsTest {
protected:
    // Reads allowed before the polling stops.
    void pollOnThisThread(int reads) {
        // The body runs to its end before the starter returns, so nothing happens in parallel. Its
        // reports wait in the window's queue until the test pumps it.
        QuillaneProgressFrame::setPollStarter([](std::function<void()> body) { body(); });
        // The counter is shared because the wait function outlives this call. With reads = 1 the
        // first wait sees 1 > 0 and goes on, and the second sees 0 > 0 and stops the polling.
        auto left = std::make_shared<int>(reads);
        QuillaneProgressFrame::setPollWait([left](Orvane::StopSignal&, int) { return (*left)-- > 0; });
    }
    void pollNever() {
        // Drops the polling altogether, so no getTask or delTask entries mix with the calls a test
        // compares.
        QuillaneProgressFrame::setPollStarter([](std::function<void()>) {});
    }
    int run(QuillaneProgressFrame& frame, std::function<void(HWND)> action) {
        driver_.AnswerNextModal(QuillaneProgressFrame::kClassName,
                                [action](DuiLib::CWindowWnd& window) { action(window.GetHWND()); });
        // A value that none of the tests expects, so a window that could not be created is not
        // mistaken for a result.
        if (!frame.create(nullptr)) return 99;
        return frame.run();
    }
};

// The window's builder makes both list elements its skins may name: the progress row and
// the shaded row of the toolkit.
TEST_F(ProgressWindowTest, ItsBuilderMakesBothListElements) {
    // The using declaration makes CreateControl callable from the test. The window itself is never
    // created, so empty arguments do.
    struct Builder : QuillaneProgressFrame {
        Builder() : QuillaneProgressFrame(L"", L"", 0, L"", 0) {}
        using QuillaneProgressFrame::CreateControl;
    } frame;
    const struct {
        const wchar_t* className;
        const wchar_t* face;
    } rows[] = {
        {L"QuillaneProgressFrameListContainerElement", L"ListContainerElement"},
        {L"ShadeListContainerElement", L"ShadeListContainerElement"},
    };
    for (const auto& row : rows) {
        // The caller owns the control made here. An unknown class name would give null, which the
        // assertion catches before the control is used.
        std::unique_ptr<DuiLib::CControlUI> control(frame.CreateControl(row.className));
        ASSERT_TRUE(control) << wideToUtf8(row.className);
        // A control answers with null to the name of an element it is not, so this tells the two
        // list elements apart.
        EXPECT_NE(nullptr, control->GetInterface(row.face)) << wideToUtf8(row.className);
    }
}

TEST_F(ProgressWindowTest, AFolderKnownByItsPathIsMadeLevelByLevelAndRemembered) {
    handler_->folderIds = {{"Office", 11}, {"PC", 12}};
    serve();
    pollNever();
    // Parent id -1 sends the upload along the path. "Office" is made under 0 and gives 11, "PC" is
    // made under 11 and gives 12, and 12 becomes the upload's parent. The last argument, 1, is
    // handed on as the extra type of each folder made.
    QuillaneProgressFrame frame(L"C:\\Docs\\Report.docx", L"\\Office\\PC", -1, L"g-1", 1);
    ASSERT_TRUE(frame.create(nullptr));
    const std::vector<std::string> expected = {"getCurrentUserId", "createFolderNoSync 7 1 0 Office 1",
                                               "createFolderNoSync 7 1 11 PC 1", "uploadOffice C:\\Docs\\Report.docx 12 g-1"};
    EXPECT_EQ(expected, handler_->calls());
    // The id of the last level is stored in place of the path, so the folder window can start from
    // an id next time. The default -1 would show that nothing was written.
    EXPECT_EQ(12, readConfigInt64(L"SETTINGS", L"OfficeOrvanePathId", -1));
}

TEST_F(ProgressWindowTest, AnEmptyPathIsTheRoot) {
    serve();
    pollNever();
    QuillaneProgressFrame frame(L"C:\\Docs\\Report.docx", L"", -1, L"g-1", 0);
    ASSERT_TRUE(frame.create(nullptr));
    // Without levels there is nothing to make, and the upload goes straight to parent 0. That 0 is
    // stored as a real id, different from the -1 for none.
    EXPECT_EQ(0u, handler_->count("createFolderNoSync"));
    EXPECT_EQ(1u, handler_->count("uploadOffice C:\\Docs\\Report.docx 0 g-1"));
    EXPECT_EQ(0, readConfigInt64(L"SETTINGS", L"OfficeOrvanePathId", -1));
}

TEST_F(ProgressWindowTest, AFolderThatCannotBeMadeStopsTheWalkAndTheUploadIsRefused) {
    handler_->folderIds = {{"Office", 11}};
    serve();
    pollNever();
    QuillaneProgressFrame frame(L"C:\\Docs\\Report.docx", L"\\Office\\PC\\Deep", -1, L"g-1", 0);
    // "Office" gives 11, but "PC" has no entry and gives -1, so "Deep" is never asked for. The
    // parent of -1 is then refused by the client itself with -1000, and for that reason the
    // service sees no uploadOffice call.
    EXPECT_EQ(-1000, run(frame, [](HWND) { ADD_FAILURE() << "the window closes at once"; }));
    EXPECT_EQ(2u, handler_->count("createFolderNoSync"));
    EXPECT_EQ(0u, handler_->count("uploadOffice"));
}

TEST_F(ProgressWindowTest, AServiceAnswerOtherThanZeroClosesTheWindowWithIt) {
    handler_->uploadResult = -1404;
    serve();
    pollNever();
    // A known id, here 5, needs no path.
    QuillaneProgressFrame frame(L"C:\\Docs\\Report.docx", L"", 5, L"g-1", 0);
    // Creating the window succeeds although the upload was refused; the service's code comes out
    // unchanged as the result of run().
    ASSERT_TRUE(frame.create(nullptr));
    EXPECT_EQ(-1404, frame.run());
}

TEST_F(ProgressWindowTest, AFinishedUploadShowsItselfDoneAndClosesAfterTheTimerWithZero) {
    handler_->task.group = "g-1";
    handler_->task.status = 4;
    handler_->task.size = 100;
    serve();
    // One read is enough, since the first one finds status 4 and ends the polling.
    pollOnThisThread(1);
    QuillaneProgressFrame frame(L"C:\\Docs\\Report.docx", L"", 5, L"g-1", 0);
    EXPECT_EQ(0, run(frame, [this](HWND window) {
                  // The polling finished before this action began, but the window learns of it
                  // only when its messages are handled. Without the pump it would still show its
                  // first state.
                  driver_.Pump();  // the poller's report
                  EXPECT_EQ(L"Uploaded", controlText(window, L"QuillaneProgressFrame_item_stats"));
                  EXPECT_FALSE(CUITestDriver::Find(window, L"QuillaneProgressFrame_btn_cancl")->IsVisible());
                  EXPECT_TRUE(CUITestDriver::Find(window, L"QuillaneProgressFrame_item_operations")->IsVisible());
                  picture(window, "progress-window-done");
                  // The timer is fired by hand so the test need not wait for it. It is this
                  // closing that gives the result 0.
                  driver_.FireWindowTimer(window, QuillaneProgressFrame::kCloseTimer);
              }));
    // The finished task is deleted exactly once; closing the window must not ask for it again.
    EXPECT_EQ(1u, handler_->count("delTask g-1"));
}

TEST_F(ProgressWindowTest, ACancelDeletesTheTaskAndIsNoSuccess) {
    handler_->task.group = "g-1";
    handler_->task.status = 2;
    handler_->task.transedSize = 40;
    handler_->task.size = 100;
    serve();
    // One read reports 40 of 100 bytes, and the next wait ends the polling without a final report.
    // The delete counted below therefore comes from the cancel button and not from the poller.
    pollOnThisThread(1);
    QuillaneProgressFrame frame(L"C:\\Docs\\Report.docx", L"", 5, L"g-1", 1);
    EXPECT_EQ(Orvane::kInterrupted, run(frame, [this](HWND window) {
                  driver_.Pump();
                  // The row shows the bare file name, not the full path the window was given.
                  EXPECT_EQ(L"Upload Report.docx to Orvane", controlText(window, L"QuillaneProgressFrame_item_name"));
                  picture(window, "progress-window-running");
                  CUITestDriver::ClickNamed(window, L"QuillaneProgressFrame_btn_cancl");
              }));
    EXPECT_EQ(1u, handler_->count("delTask g-1"));
    EXPECT_EQ(L"\\Office\\PC", getUserConfigString(L"SETTINGS", L"OfficeOrvanePath", L""));
}

TEST_F(ProgressWindowTest, APausedTaskIsNoSuccessAndStaysForTheUser) {
    handler_->task.group = "g-1";
    handler_->task.status = 8;
    serve();
    pollOnThisThread(1);
    QuillaneProgressFrame frame(L"C:\\Docs\\Report.docx", L"", 5, L"g-1", 0);
    // The action presses nothing. Status 8 comes without an error code, and the window's result
    // must still not be a success.
    EXPECT_EQ(Orvane::kInterrupted, run(frame, [](HWND) {}));
    // The prefix has no group behind it, so a delete of any task would be counted.
    EXPECT_EQ(0u, handler_->count("delTask"));
}

TEST_F(ProgressWindowTest, ThePollingThreadEndsWhenTheWindowGoesFirst) {
    handler_->task.group = "g-1";
    handler_->task.status = 2;
    serve();
    // The real thread and wait: closing must stop and join it without a report to a
    // window that is gone.
    QuillaneProgressFrame frame(L"C:\\Docs\\Report.docx", L"", 5, L"g-1", 0);
    EXPECT_EQ(Orvane::kInterrupted, run(frame, [](HWND window) {
                  CUITestDriver::ClickNamed(window, L"QuillaneProgressFrame_button_close");
              }));
}

}  // namespace
