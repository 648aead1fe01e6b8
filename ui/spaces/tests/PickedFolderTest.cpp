/*
 * Checks how a chosen folder is kept for each owner and how the folder picker behaves over real
 * data sources. A picker test builds a picker on a plain parent window, queues its answer with
 * AnswerNextModal, and only then calls pickFolder, which runs the modal. The queued callback works
 * the tree and the buttons while the modal is open, and the expectations on the result follow once
 * it has closed. The kept choices are reached through the free function pickedFolders and not held
 * by the fixture, so TearDown empties them for the next test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/spaces/MyFileCommonFileDialogNotify.h"
#include "ui/spaces/PickedFolder.h"
#include "ui/spaces/SaveToMyFileDialogNotify.h"
#include "ui/spaces/TeamspaceCommonFileDialogNotify.h"
#include "ui/spaces/TransToTeamspaceDialogNotify.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/spaces/tests/SpacesCloudFixture.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/CommonFileDialogImpl.h"
#include "ui/toolkit/CommonFileDialogTreeNode.h"
#include "ui/toolkit/tests/PlainWindows.h"

namespace Orvane::testing {
namespace {

constexpr int kEnglish = 2057;
const wchar_t kPickerClass[] = L"PickedFolderTestPicker";

class PickedFolderTest : public SpacesCloudFixture {
protected:
    void SetUp() override {
        SpacesCloudFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // asked for here before a window is opened on a half-built fixture.
        if (HasFatalFailure()) return;
        parent_ = openPlainWindow(L"PickedFolderParent", 0, 0, 900, 700);
    }
    void TearDown() override {
        // The picker goes before the window it was created on; the other way round it would be
        // destroyed after its parent.
        picker_.reset();
        // IsWindow also covers a SetUp that stopped early, where parent_ is still null and there
        // is nothing to destroy.
        if (::IsWindow(parent_)) ::DestroyWindow(parent_);
        driver_.Pump();
        for (PickedFolderOwner owner : {PickedFolderOwner::MessageCentre, PickedFolderOwner::TeamSpaces,
                                        PickedFolderOwner::MyFiles}) {
            // A choice left in place would be found by the next test, and checks such as the empty
            // list for TeamSpaces would then depend on the order in which the tests run.
            pickedFolders(owner).clear();
        }
        SpacesCloudFixture::TearDown();
    }
    // Replaces any picker from an earlier step. Callers pass a newly made source each time, so no
    // state of a previous source reaches the next showing.
    void makePicker(ICommonFileDialogNotify* source, const std::wstring& okText = L"") {
        picker_.reset();
        CommonFileDialog::create(picker_, L"skin\\en\\", parent_, okText, kPickerClass, L"Pick", L"", L"");
        // With this flag the tree is expected to list folders alone: notes.txt, made at the root
        // in the data source test, appears in none of the expected rows.
        picker_->setFlags(CommonFileDialog::kFoldersOnly);
        picker_->setNotify(source);
    }
    CommonFileDialog::Impl& impl() { return *picker_->impl(); }
    HWND hwnd() { return impl().GetHWND(); }
    // Searches the whole tree in order and returns the first row with that name, so names must be
    // unique within a test. Items that are not picker rows are passed over; the result is null
    // when there is no tree or no match.
    CommonFileDialogTreeNode* node(const std::wstring& name) {
        DuiLib::CTreeViewUI* tree = impl().tree();
        for (int i = 0; tree != nullptr && i < tree->GetCount(); ++i) {
            auto* row = static_cast<CommonFileDialogTreeNode*>(tree->GetItemAt(i)->GetInterface(L"CommonFileDialogTreeNode"));
            if (row != nullptr && row->row()->name == name) return row;
        }
        return nullptr;
    }
    void expand(const std::wstring& name) {
        // The assertion ends expand only, not the callback that called it; the name is narrowed
        // for the message, which suits the plain ASCII names used here.
        ASSERT_NE(node(name), nullptr) << std::string(name.begin(), name.end());
        driver_.Click(node(name)->FindSubControl(L"CommonFileDialogTreeViewItem_expand"));
        // Expanding changes which rows show, so the layout is renewed at once and the next click
        // or picture does not work with old positions.
        impl().GetPaintManager()->UpdateLayout();
    }
    void select(const std::wstring& name) {
        ASSERT_NE(node(name), nullptr);
        impl().tree()->SelectItem(impl().tree()->GetItemIndex(node(name)));
    }
    CommonFileDialogItemPtr item(const std::wstring& name, const std::wstring& path) {
        auto made = std::make_shared<st_CommonFileDialogItem>();
        made->name = name;
        made->path = path;
        return made;
    }

    DuiLib::CUITestDriver driver_;
    HWND parent_ = nullptr;
    std::unique_ptr<CommonFileDialog> picker_;
};

// Storing {docs} keeps it, then {docs, other} and {} are both ignored, so one entry remains. The
// comparison is between shared pointers: the very same item must come back, not an equal copy.
TEST_F(PickedFolderTest, OnlyASingleChoiceReplacesTheKeptOne) {
    const CommonFileDialogItemPtr docs = item(L"Docs", L"\\Docs");
    const CommonFileDialogItemPtr other = item(L"Other", L"\\Other");
    storePickedFolder(PickedFolderOwner::MyFiles, {docs});
    storePickedFolder(PickedFolderOwner::MyFiles, {docs, other});
    storePickedFolder(PickedFolderOwner::MyFiles, {});
    ASSERT_EQ(1u, pickedFolders(PickedFolderOwner::MyFiles).size());
    EXPECT_EQ(docs, pickedFolders(PickedFolderOwner::MyFiles).front());
    // Each caller keeps its own.
    EXPECT_TRUE(pickedFolders(PickedFolderOwner::TeamSpaces).empty());
    storePickedFolder(PickedFolderOwner::TeamSpaces, {other});
    EXPECT_EQ(other, pickedFolders(PickedFolderOwner::TeamSpaces).front());
    EXPECT_EQ(docs, pickedFolders(PickedFolderOwner::MyFiles).front());
}

TEST_F(PickedFolderTest, AShowingThatIsNotConfirmedNeverHandsBackTheChoiceOfAnEarlierOne) {
    folder(0, L"Docs");
    makePicker(new MyFileCommonFileDialogNotify(ctx(), kEnglish));
    CommonFileDialogItemPtr chosen;
    // The answer is queued first because pickFolder does not return until the modal has closed.
    driver_.AnswerNextModal(kPickerClass, [this](DuiLib::CWindowWnd&) {
        expand(L"My files");
        select(L"Docs");
        driver_.Click(hwnd(), L"CommonFileDialog_button_copy");
    });
    EXPECT_EQ(CommonFileDialog::kResultConfirmed,
              pickFolder(*picker_, PickedFolderOwner::MyFiles, CommonFileDialog::kModeCopyMove, chosen));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(L"\\Docs", chosen->path);
    EXPECT_EQ(CommonFileDialog::kOperationCopy, picker_->getOperation());
    ASSERT_NE(MyFileCommonFileDialogNotify::itemData(chosen), nullptr);
    // The root is id 0 in these tests, so an id above 0 shows that the item stands for the folder
    // itself.
    EXPECT_LT(0, MyFileCommonFileDialogNotify::itemData(chosen)->id);

    // The first showing has left both a kept choice and a filled chosen. The second uses a new
    // picker and is cancelled, so anything handed back now could only be left over from the first;
    // both must end up empty.
    makePicker(new MyFileCommonFileDialogNotify(ctx(), kEnglish));
    driver_.AnswerNextModal(kPickerClass, DuiLib::CUITestDriver::ClickControl(L"CommonFileDialog_button_cancel"));
    EXPECT_EQ(CommonFileDialog::kResultCancel,
              pickFolder(*picker_, PickedFolderOwner::MyFiles, CommonFileDialog::kModeCopyMove, chosen));
    EXPECT_EQ(nullptr, chosen);
    EXPECT_TRUE(pickedFolders(PickedFolderOwner::MyFiles).empty());
}

TEST_F(PickedFolderTest, EachDataSourceShowsItsTreeInThePicker) {
    folder(0, L"Docs");
    FILE_DIR_INFO computer;
    ASSERT_EQ(0, fs()->createFolderEx(pathOf(0), L"MYPC", computer, 3, 1, 1));
    file(0, L"notes.txt");
    const int64_t bob = otherAccount("bob");
    const int64_t alphaId = teamSpace("Alpha", account().id);
    // The account is only a viewer in Viewed, and no case lists that space among its rows, while
    // Beta, where it is an editor, is offered.
    join(teamSpace("Viewed", bob), account().id, "viewer");
    join(teamSpace("Beta", bob), account().id, "editor");
    UserContext* alpha = teamContext(alphaId, L"Alpha");
    PathRecord alphaRoot = alpha->getPathMgr()->makePath();
    // Id 0 addresses the root of the space, so Plans becomes a direct child of Alpha.
    alphaRoot.id = 0;
    FILE_DIR_INFO plans;
    ASSERT_EQ(0, alpha->getSyncFileSystemMgr()->createFolder(alphaRoot, L"Plans", plans, 3));

    const struct {
        const char* picture;
        // A function rather than a ready object, so that a source is built only when its own case
        // runs.
        std::function<ICommonFileDialogNotify*()> make;
        std::wstring okText;
        // Expanded in this order, so a parent must precede its child: the row Alpha can be found
        // only after Team spaces is open.
        std::vector<std::wstring> open;
        std::wstring selected;
        // The complete list of visible rows from top to bottom; an extra, missing or reordered row
        // fails the case.
        std::vector<std::wstring> rows;
        std::vector<const wchar_t*> buttons;  // shown with the selection
        int mode;
    } cases[] = {
        {"picker_myfiles", [&] { return new MyFileCommonFileDialogNotify(ctx(), kEnglish); }, L"",
         {L"My files"}, L"Docs", {L"My files", L"Docs", L"MYPC"},
         {L"CommonFileDialog_button_create", L"CommonFileDialog_button_copy", L"CommonFileDialog_button_move"},
         CommonFileDialog::kModeCopyMove},
        {"picker_savetomyfiles", [&] { return new SaveToMyFileDialogNotify(ctx(), kEnglish); }, L"Save",
         {L"My files"}, L"Docs", {L"My files", L"Docs", L"MYPC"},
         {L"CommonFileDialog_button_create", L"CommonFileDialog_button_ok"}, CommonFileDialog::kModeOk},
        {"picker_teamspaces", [&] { return new TeamspaceCommonFileDialogNotify(ctx(), kEnglish, 0); }, L"",
         {L"Team spaces", L"Alpha"}, L"Plans", {L"Team spaces", L"Alpha", L"Plans", L"Beta"},
         {L"CommonFileDialog_button_create", L"CommonFileDialog_button_copy"}, CommonFileDialog::kModeCopyMove},
        {"picker_currentteamspace", [&] { return new TeamspaceCommonFileDialogNotify(alpha, kEnglish, 1); }, L"",
         {L"Team spaces(Alpha)"}, L"Team spaces(Alpha)", {L"Team spaces(Alpha)", L"Plans"},
         {L"CommonFileDialog_button_create", L"CommonFileDialog_button_move"}, CommonFileDialog::kModeCopyMove},
        {"picker_transtoteamspace", [&] { return new TransToTeamspaceDialogNotify(ctx(), kEnglish, 0); }, L"Save",
         {L"Team spaces", L"Beta"}, L"Beta", {L"Team spaces", L"Alpha", L"Beta"},
         {L"CommonFileDialog_button_create", L"CommonFileDialog_button_ok"}, CommonFileDialog::kModeOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        makePicker(c.make(), c.okText);
        std::vector<std::wstring> shown;
        // Filled in by the callback and checked after the modal. Starting at false makes the case
        // fail if the callback never gets as far as painting.
        bool painted = false;
        driver_.AnswerNextModal(kPickerClass, [&](DuiLib::CWindowWnd&) {
            for (const std::wstring& name : c.open) expand(name);
            select(c.selected);
            for (int i = 0; i < impl().tree()->GetCount(); ++i) {
                auto* row = static_cast<CommonFileDialogTreeNode*>(
                    impl().tree()->GetItemAt(i)->GetInterface(L"CommonFileDialogTreeNode"));
                // The tree may hold rows that it does not show; only what a user would see is
                // compared.
                if (row->IsVisible()) shown.push_back(row->row()->name);
            }
            for (const wchar_t* button : c.buttons) {
                DuiLib::CControlUI* control = DuiLib::CUITestDriver::Find(hwnd(), button);
                EXPECT_TRUE(control != nullptr && control->IsVisible()) << std::string(button, button + wcslen(button));
            }
            painted = DuiLib::CUITestDriver::PaintPicture(hwnd(), c.picture);
            // Cancelling comes last, since the rows, the buttons and the picture all need the open
            // window, and pickFolder returns only once it closes.
            driver_.Click(hwnd(), L"CommonFileDialog_button_cancel");
        });
        CommonFileDialogItemPtr chosen;
        EXPECT_EQ(CommonFileDialog::kResultCancel, pickFolder(*picker_, PickedFolderOwner::MyFiles, c.mode, chosen));
        EXPECT_EQ(c.rows, shown);
        EXPECT_TRUE(painted);
    }
}

}  // namespace
}  // namespace Orvane::testing
