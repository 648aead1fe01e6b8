#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "foundation/LangText.h"
#include "platform/duilib/UITreeView.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/cloud/TeamSpaceTable.h"
#include "ui/sharing/ShareFrameV2.h"
#include "ui/spaces/OpenFileDbClickDialog.h"
#include "ui/spaces/tests/MyFilePageFixture.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeParam.h"

namespace Orvane::testing {
namespace {

using DuiLib::CUITestDriver;

// The windows behind the page's seam, answered by the driver as a user would.
class SpaceDialogsTest : public MyFilePageFixture {
protected:
    void SetUp() override {
        MyFilePageFixture::SetUp();
        if (HasFatalFailure()) return;
        real_ = SpaceDialogs::create(pm(), ctx());
    }
    void TearDown() override {
        real_.reset();
        MyFilePageFixture::TearDown();
    }
    // A copy-and-move picker request, and its next showing answered by choosing its first row
    // and the button.
    static PickerRequest copyMoveRequest(PickerSource source) {
        PickerRequest request;
        request.source = source;
        request.okText = L"Save";
        request.titleText = globalLangText().getCommonText(L"comment_copymove");
        request.buttonMode = CommonFileDialog::kModeCopyMove;
        return request;
    }
    void chooseFirstRowWith(const PickerRequest& request, const wchar_t* button) {
        driver_.AnswerNextModal(request.titleText.c_str(), [this, button](DuiLib::CWindowWnd& window) {
            auto* tree =
                dynamic_cast<DuiLib::CTreeViewUI*>(CUITestDriver::Find(window.GetHWND(), L"CommonFileDialog_treeView"));
            ASSERT_NE(nullptr, tree);
            ASSERT_GT(tree->GetCount(), 0);
            driver_.Click(tree->GetItemAt(0));
            EXPECT_TRUE(CUITestDriver::ClickNamed(window.GetHWND(), button));
        });
    }
    std::unique_ptr<SpaceDialogs> real_;
};

TEST_F(SpaceDialogsTest, QuestionsAnswerWhatTheUserClicked) {
    driver_.AnswerNextModal(NoticeFrame::kClassName, CUITestDriver::ClickControl(L"btn_ok"));
    EXPECT_TRUE(real_->ask(1, NoticeParam::Confirmation, L"msg_delConfirm_tile", L"msg_delConfirm_notice"));
    driver_.AnswerNextModal(NoticeFrame::kClassName, CUITestDriver::ClickControl(L"btn_cancel"));
    EXPECT_FALSE(real_->ask(1, NoticeParam::Confirmation, L"msg_delConfirm_tile", L"msg_delConfirm_notice"));
    EXPECT_EQ(0, driver_.PendingAnswers());
}

TEST_F(SpaceDialogsTest, TheOpenDialogAnswersOpenOrSave) {
    UIFileNode node;
    node.fileData.id = addFile(L"report.docx");
    node.fileData.name = L"report.docx";
    node.userContext = ctx();
    driver_.AnswerNextModal(OpenFileDbClickDialog::kClassName, CUITestDriver::ClickControl(L"OpenFile_Click_open"));
    EXPECT_EQ(OpenFileDbClickDialog::kOpen, real_->openFileDialog(ctx(), node, true));
    driver_.AnswerNextModal(OpenFileDbClickDialog::kClassName, CUITestDriver::ClickControl(L"OpenFile_Click_save"));
    EXPECT_EQ(OpenFileDbClickDialog::kSave, real_->openFileDialog(ctx(), node, true));
}

TEST_F(SpaceDialogsTest, ATaskRunsOnAThreadOfItsOwnBehindTheLoadingWindow) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool windowShown = false;
    driver_.AnswerNextModal(L"CommonLoadingFrame", [&](DuiLib::CWindowWnd&) {
        windowShown = true;
        release.set_value();
    });
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> elsewhere{false};
    EXPECT_TRUE(real_->runBehindFrame(
        [&] {
            released.wait();  // ends only once the window is up
            elsewhere = std::this_thread::get_id() != caller;
        },
        RECT{0, 0, 400, 300}));
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(elsewhere);
    EXPECT_EQ(0, driver_.PendingAnswers());
}

TEST_F(SpaceDialogsTest, TheShareWindowOpensForTheNodeAndReturnsWhenClosed) {
    UIFileNode node;
    node.fileData.id = addFile(L"plan.txt");
    node.fileData.name = L"plan.txt";
    node.userContext = ctx();
    driver_.AnswerNextModal(ShareFrameV2::kClassName, CUITestDriver::ClickControl(L"btn_close"));
    real_->showShareFrame(ctx(), node);
    EXPECT_EQ(0, driver_.PendingAnswers());
}

TEST_F(SpaceDialogsTest, ThePickerHandsBackTheConfirmedFolderOfThisShowingOnly) {
    const PickerRequest request = copyMoveRequest(PickerSource::MyFiles);
    chooseFirstRowWith(request, L"CommonFileDialog_button_copy");  // the root of my files
    int operation = -1;
    PickedFolder target;
    bool picked = false;
    EXPECT_EQ(CommonFileDialog::kResultConfirmed, real_->pickFolder(ctx(), request, operation, target, picked));
    EXPECT_TRUE(picked);
    EXPECT_EQ(CommonFileDialog::kOperationCopy, operation);
    EXPECT_EQ(0, target.id);
    EXPECT_EQ(ctx(), target.userContext);

    // Cancelled next time: nothing is picked, whatever the last showing chose.
    driver_.AnswerNextModal(request.titleText.c_str(), CUITestDriver::ClickControl(L"CommonFileDialog_button_cancel"));
    picked = true;
    EXPECT_EQ(CommonFileDialog::kResultCancel, real_->pickFolder(ctx(), request, operation, target, picked));
    EXPECT_FALSE(picked);
}

TEST_F(SpaceDialogsTest, TheCurrentTeamSpacePickerBrowsesThatSpaceThroughItsContext) {
    tomrel::cloud::TeamSpaceRow space;
    ASSERT_EQ(0, tomrel::cloud::TeamSpaceTable(store_).create("Alpha", "", account().id, space));
    UserContext* team =
        UserContextMgr::getInstance()->createUserContext(ctx(), space.id, UserContextType_TeamSpace, L"Alpha");
    const PickerRequest request = copyMoveRequest(PickerSource::CurrentTeamSpace);
    chooseFirstRowWith(request, L"CommonFileDialog_button_move");  // the space's root
    int operation = -1;
    PickedFolder target;
    bool picked = false;
    EXPECT_EQ(CommonFileDialog::kResultConfirmed, real_->pickFolder(team, request, operation, target, picked));
    EXPECT_TRUE(picked);
    EXPECT_EQ(CommonFileDialog::kOperationMove, operation);
    EXPECT_EQ(0, target.id);
    EXPECT_EQ(team, target.userContext);
}

TEST_F(SpaceDialogsTest, TransfersWaitForTheTransferPage) {
    UIFileNode folder;
    folder.fileData.id = 0;
    EXPECT_EQ(-1000, real_->startUpload({L"C:\\a.txt"}, folder));
    EXPECT_EQ(-1000, real_->startDownload({folder}, L"C:\\", false));
}

}  // namespace
}  // namespace Orvane::testing
