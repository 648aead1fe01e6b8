/*
 * Runs the file version dialog modally against a cloud space in memory and a scripted folder
 * chooser. The fixture gives one file three versions, and run() passes a test's action to the
 * driver, which performs it inside the dialog's modal loop. The action clicks rows and reads
 * controls, and after the loop the tests check what the dialog asked for in the recorders of the
 * fakes and in downloads_.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/StrUtil.h"
#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/spaces/FileVersionDialog.h"
#include "ui/spaces/SpaceTransfers.h"
#include "ui/spaces/tests/FakeSpace.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/toolkit/FileDialogBackend.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/TeamSpaceManageElements.h"
#include "ui/toolkit/tests/PlainWindows.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane::testing {
namespace {

using DuiLib::CUITestDriver;
constexpr int kAllRights = SyncFileSystemMgr::kRightDownload | SyncFileSystemMgr::kRightDelete;
const wchar_t kFolder[] = L"C:\\Downloads";

// The folder chooser: answers one folder (or cancels) and runs an action while it shows.
class ScriptedFolderChooser : public FileDialogBackend {
public:
    // Keeps a reference to the chooser, which therefore has to outlive the dialogs it creates.
    class Dialog : public FileOpenDialog {
    public:
        explicit Dialog(ScriptedFolderChooser& owner) : owner_(owner) {}
        HRESULT setTitle(const std::wstring&) override { return S_OK; }
        HRESULT setFileTypes(const std::vector<FileTypeEntry>&) override { return S_OK; }
        HRESULT setFileTypeIndex(UINT) override { return S_OK; }
        HRESULT getOptions(DWORD& options) override {
            // Starting from zero means that a bit found later in owner_.options was added by the
            // code under test.
            options = 0;
            return S_OK;
        }
        HRESULT setOptions(DWORD options) override {
            owner_.options = options;
            return S_OK;
        }
        HRESULT show(HWND) override {
            // Runs at the point where a real chooser would be open, so the action can click in the
            // version dialog while the first click is still being handled.
            if (owner_.whileShown) owner_.whileShown();
            return owner_.confirm ? S_OK : kDialogCancelled;
        }
        HRESULT getResult(std::wstring& path) override {
            path = kFolder;
            return S_OK;
        }
        // The answer is available from getResult alone; code that asked for a multiple selection
        // would get a failure.
        HRESULT getResults(std::vector<std::optional<std::wstring>>&) override { return E_FAIL; }

    private:
        ScriptedFolderChooser& owner_;
    };
    std::unique_ptr<FileOpenDialog> createFileOpenDialog() override {
        // Counts cancelled choosers as well, since it goes up before show() is called.
        ++created;
        return std::make_unique<Dialog>(*this);
    }
    void runExplorerDialog(CMultiFileDialogEx&, const OpenFileRequest&) override {}

    bool confirm = true;
    std::function<void()> whileShown;
    int created = 0;
    DWORD options = 0;
};

// The arguments of one call to the download starter, copied because the starter receives the nodes
// and folder by reference.
struct StartedDownload {
    std::list<UIFileNode> nodes;
    std::wstring folder;
    bool openAfter = true;
};

class FileVersionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = openPlainWindow(L"VersionsParent", 0, 0, 900, 700);
        setFileDialogBackend(&chooser_);
        SpaceTransferStarters starters;
        // Stands in for the real transfer: it records the request and reports 0, so no file is
        // written.
        starters.download = [this](const std::list<UIFileNode>& nodes, const std::wstring& folder, bool openAfter) {
            downloads_.push_back({nodes, folder, openAfter});
            return 0;
        };
        setSpaceTransfers(starters);
        file_.fileData.id = 42;
        file_.fileData.name = L"plan.docx";
        file_.fileData.type = 1;
        file_.userContext = &space_;
        space_.files.rights = kAllRights;
        // Counts down, so the cloud lists the newest version first: ids 703, 702, 701 with sizes
        // 3000, 2000, 1000.
        for (int i = 3; i >= 1; --i) {
            VersionRecord version;
            version.id = 700 + i;
            version.parentId = 9;
            version.name = L"plan v" + std::to_wstring(i) + L".docx";
            version.size = 1000 * i;
            // A higher i gives a later time, so V3 is the newest by time as well as by position.
            version.time = 133000000000000000LL + i * 10000000LL * 3600;
            space_.files.versions.push_back(version);
        }
    }
    // The starter captures this and the backend points to chooser_, so both are taken back before
    // the members are destroyed.
    void TearDown() override {
        clearSpaceTransfers();
        resetFileDialogBackend();
        if (::IsWindow(parent_)) ::DestroyWindow(parent_);
        driver_.Pump();
    }
    // Runs the dialog with the action inside its loop; the action closes it (or Escape does).
    int run(FileVersionDialog& dialog, std::function<void(HWND)> action) {
        // The answer has to be queued before showModal, which does not return until the dialog is
        // closed. If the action has not closed the window, it is closed here with 0, so a test
        // that forgets to close cannot hang.
        driver_.AnswerNextModal(FileVersionDialog::kClassName, [action](DuiLib::CWindowWnd& window) {
            action(window.GetHWND());
            if (::IsWindow(window.GetHWND())) window.Close(0);
        });
        return dialog.showModal(parent_);
    }
    static DuiLib::CListUI* list(HWND hwnd) {
        return static_cast<DuiLib::CListUI*>(CUITestDriver::Find(hwnd, L"fileVersion_ListView"));
    }
    static FileVersionListContainerElement* row(HWND hwnd, int index) {
        return dynamic_cast<FileVersionListContainerElement*>(list(hwnd)->GetItemAt(index));
    }
    static DuiLib::CControlUI* part(HWND hwnd, int index, const wchar_t* name) {
        // The search stays inside one row, because the same control names occur in each row.
        return row(hwnd, index)->FindSubControl(name);
    }
    static bool shown(HWND hwnd, int index, const wchar_t* name) { return part(hwnd, index, name)->IsVisible(); }
    static std::wstring text(DuiLib::CControlUI* control) { return control->GetText().GetData(); }

    // Declared first, so it is constructed before the driver and the fakes and destroyed after
    // them.
    ToolkitInstall install_;
    CUITestDriver driver_;
    HWND parent_ = nullptr;
    FakeSpace space_;
    UIFileNode file_;
    ScriptedFolderChooser chooser_;
    std::vector<StartedDownload> downloads_;
};

TEST_F(FileVersionDialogTest, RowsAreNumberedNewestFirstAndOnlyOlderOnesCanGo) {
    FileVersionDialog dialog(&space_, file_, 77);
    run(dialog, [&](HWND hwnd) {
        // A failed ASSERT leaves just this lambda. run() then closes the dialog, and the checks
        // after it still run.
        ASSERT_EQ(3, list(hwnd)->GetCount());
        // The quoted name is that of the newest version, not the plan.docx of file_.
        EXPECT_EQ(L"Versions of \u201Cplan v3.docx\u201D", text(CUITestDriver::Find(hwnd, L"fileVersion_title")));
        const wchar_t* labels[] = {L"V3", L"V2", L"V1"};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(labels[i], text(part(hwnd, i, L"fileVersion_item_version")));
            // Index i shows version 3 - i, so index 1 is V2 with 2000 bytes and id 702.
            EXPECT_EQ(formatFileSize(1000 * (3 - i)), text(part(hwnd, i, L"fileVersion_item_size")));
            EXPECT_FALSE(text(part(hwnd, i, L"fileVersion_item_time")).empty());
            // The newest version is the file's present content, so it offers neither delete nor
            // restore.
            EXPECT_EQ(i > 0, shown(hwnd, i, L"fileVersion_item_delete"));
            EXPECT_EQ(i > 0, shown(hwnd, i, L"fileVersion_item_restore"));
            EXPECT_TRUE(shown(hwnd, i, L"fileVersion_item_down"));
            EXPECT_EQ(i > 0, std::wstring(part(hwnd, i, L"fileVersion_item_version")->GetBkImage()).find(L"ic_popup_view_version.png") != std::wstring::npos);
            EXPECT_EQ(703 - i, row(hwnd, i)->version().id);
            EXPECT_EQ(&space_, row(hwnd, i)->userContext());
        }
        EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd, "file_versions"));
    });
    // The versions are asked for by the file's id, the rights for the user id given to the
    // constructor.
    EXPECT_EQ(42, space_.files.listedId);
    EXPECT_EQ(1, space_.files.listedMode);
    EXPECT_EQ(77, space_.files.askedUser);
    EXPECT_EQ(3, dialog.versionCount());
    EXPECT_TRUE(dialog.isOtherSpace());  // nobody is signed in
}

TEST_F(FileVersionDialogTest, TheButtonsFollowTheRightsOnTheFile) {
    const struct {
        // Unset differs from 0: resolveNode then reports success without writing its result, and
        // the dialog must not read that as a grant.
        std::optional<int> rights;
        bool download, remove;
    } cases[] = {
        {kAllRights, true, true},
        {SyncFileSystemMgr::kRightDownload, true, false},
        {SyncFileSystemMgr::kRightDelete, false, true},
        {0, false, false},
        {std::nullopt, false, false},  // rights never written count as none
    };
    for (const auto& c : cases) {
        space_.files.rights = c.rights;
        FileVersionDialog dialog(&space_, file_, 77);
        run(dialog, [&](HWND hwnd) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(c.download, shown(hwnd, i, L"fileVersion_item_down")) << i;
                // Delete needs the right and an older row. With both rights, index 0 still has no
                // delete button, while download is offered there.
                EXPECT_EQ(c.remove && i > 0, shown(hwnd, i, L"fileVersion_item_delete")) << i;
            }
        });
    }
}

TEST_F(FileVersionDialogTest, AFileWithoutVersionsShowsAnEmptyList) {
    space_.files.versions.clear();
    FileVersionDialog dialog(&space_, file_, 77);
    run(dialog, [&](HWND hwnd) {
        EXPECT_EQ(0, list(hwnd)->GetCount());
        // The title takes its name from the newest version, so without versions the bare word is
        // left, although file_ has a name.
        EXPECT_EQ(L"Versions", text(CUITestDriver::Find(hwnd, L"fileVersion_title")));
    });
}

TEST_F(FileVersionDialogTest, EitherCloseButtonEndsTheDialogWithOne) {
    for (const wchar_t* button : {L"fileVersion_close_btn", L"fileVersion_close_icon_btn"}) {
        FileVersionDialog dialog(&space_, file_, 77);
        // The queued action does nothing but click, so a result of 1 can come only from the
        // button; run() would close with 0.
        driver_.AnswerNextModal(FileVersionDialog::kClassName, CUITestDriver::ClickControl(button));
        EXPECT_EQ(1, dialog.showModal(parent_));
    }
}

TEST_F(FileVersionDialogTest, ARowGoesOnlyWhenTheCloudDeletedItsVersion) {
    // Three outcomes: confirmed and deleted, confirmed but refused by the cloud, and cancelled
    // before the cloud is asked.
    const struct {
        const wchar_t* answer;
        int deleteAnswer;
        std::vector<int64_t> deleted;
        std::vector<std::wstring> left;
    } cases[] = {
        {L"btn_ok", 0, {702}, {L"V3", L"V1"}},
        {L"btn_ok", SyncFileSystemMgr::kNoRight, {702}, {L"V3", L"V2", L"V1"}},
        {L"btn_cancel", 0, {}, {L"V3", L"V2", L"V1"}},
    };
    for (const auto& c : cases) {
        // The fake space is shared by the cases, so the record of the case before has to be
        // emptied.
        space_.files.deleted.clear();
        space_.files.deleteModes.clear();
        space_.files.deleteAnswer = c.deleteAnswer;
        FileVersionDialog dialog(&space_, file_, 77);
        run(dialog, [&](HWND hwnd) {
            // The question is a second modal window opened by the click, so its answer must be
            // queued first.
            driver_.AnswerNextModal(NoticeFrame::kClassName, CUITestDriver::ClickControl(c.answer));
            ASSERT_TRUE(driver_.Click(part(hwnd, 1, L"fileVersion_item_delete")));
            std::vector<std::wstring> left;
            // Rows that stay keep their labels: after V2 goes, the list reads V3, V1 and is not
            // renumbered.
            for (int i = 0; i < list(hwnd)->GetCount(); ++i) left.push_back(text(part(hwnd, i, L"fileVersion_item_version")));
            EXPECT_EQ(c.left, left);
        });
        EXPECT_EQ(c.deleted, space_.files.deleted);
        // In the cancelled case no delete went out and there is no mode to compare.
        if (!c.deleted.empty()) {
            EXPECT_EQ(std::vector<int>{1}, space_.files.deleteModes);
        }
    }
}

TEST_F(FileVersionDialogTest, AVersionDownloadsIntoTheOneChosenFolderAndASecondClickWaits) {
    FileVersionDialog dialog(&space_, file_, 77);
    run(dialog, [&](HWND hwnd) {
        // Clicks the same button again while the chooser is open. That nested click must not open
        // another chooser.
        chooser_.whileShown = [&] { driver_.Click(part(hwnd, 1, L"fileVersion_item_down")); };
        ASSERT_TRUE(driver_.Click(part(hwnd, 1, L"fileVersion_item_down")));
        // The hook is taken away so that the next chooser, which is cancelled, runs without a
        // nested click.
        chooser_.whileShown = nullptr;
        chooser_.confirm = false;
        ASSERT_TRUE(driver_.Click(part(hwnd, 2, L"fileVersion_item_down")));
    });
    // One chooser for the first click and one for the cancelled click on V1. A nested click that
    // got through would make it three.
    EXPECT_EQ(2, chooser_.created);
    EXPECT_NE(0u, chooser_.options & FOS_PICKFOLDERS);
    // The cancelled chooser starts nothing, so the single download is that of V2.
    ASSERT_EQ(1u, downloads_.size());
    EXPECT_EQ(kFolder, downloads_[0].folder);
    EXPECT_FALSE(downloads_[0].openAfter);
    ASSERT_EQ(1u, downloads_[0].nodes.size());
    const UIFileNode& node = downloads_[0].nodes.front();
    // The node carries the version's id 702 and not the file's 42, which is what makes the older
    // content come down. Its parent, name and size (1000 * 2) come from the same version record.
    EXPECT_EQ(702, node.fileData.id);
    EXPECT_EQ(9, node.fileData.parentId);
    EXPECT_EQ(L"plan v2.docx", node.fileData.name);
    EXPECT_EQ(1, node.fileData.type);
    EXPECT_EQ(2000, node.fileData.size);
    EXPECT_EQ(&space_, node.userContext);
}

}  // namespace
}  // namespace Orvane::testing
