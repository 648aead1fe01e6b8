// The backup tree dialog over host folders as drives and a fake engine: drives, the stored
// selection opened in advance, checks, expanding, pages, finishing, and posted requests for
// nodes that are gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/duilib/UICheckBox.h"
#include "platform/duilib/UITreeView.h"
#include "platform/win32/DriveTable.h"
#include "testing/TestEnvironment.h"
#include "ui/transfers/BackupDialogs.h"
#include "ui/transfers/FullBackUpTreeDialog.h"
#include "ui/transfers/tests/PanelFixture.h"
#include "ui/transfers/tests/TestDrives.h"

namespace Orvane::testing {
namespace {

using DuiLib::CUITestDriver;

// Refuses one path only, compared whole and case-sensitively, so a folder below C:\Windows is not
// refused by itself, and no attribute refuses anything. SetUp creates that folder on C:, which
// gives each listing of the drive one entry that cannot be chosen.
class RefusingWindows : public SysConfigureMgr {
public:
    bool isBackupDisable(const std::wstring& path) override { return path == L"C:\\Windows"; }
    bool isBackupDisableAttr(uint32_t) override { return false; }
};

class FullBackUpTreeDialogTest : public PanelFixture {
protected:
    // A fatal failure in the base SetUp leaves only that function, so it is asked for here before
    // anything builds on the window and the panel.
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        // This removes every drive but the install folder's, so the test drives have to be added
        // after it; the other way round they would be removed or retyped.
        keepOnlyInstallDrive(install_.windowsPath());
        addDrive(L'C', c_, L"NTFS");
        // The FAT32 drive is there to be left out: the first test expects C: alone below the
        // computer.
        addDrive(L'E', e_, L"FAT32");
        namespace fs = std::filesystem;
        // create_directories makes the parents too, so these five entries give C: the top folders
        // a, top and Windows, with a nested four deep down to a\b\c\d.
        for (const char* folder : {"a/b/c/d", "a/b/x", "a/y", "top/inner", "Windows/System32"}) {
            fs::create_directories(c_.file(folder));
        }
        // The context reads this pointer at each call, so setting it after the panel was made
        // still reaches the dialog, which open() creates later.
        ctx_.config = &config_;
    }
    void TearDown() override {
        // Finishing destroys the window but not the object, so the window is destroyed only if it
        // still exists while the object is deleted in either case. Both happen before the base
        // takes down the panel and the parent window.
        if (dialog_ != nullptr) {
            if (IsWindow(dialog_->GetHWND())) DestroyWindow(dialog_->GetHWND());
            delete dialog_;
        }
        PanelFixture::TearDown();
        // The drive table is one shared instance, so the drives set here would otherwise carry
        // over into the next test.
        win32::DriveTable::instance().reset();
    }

    // Maps the letter to a host folder, so what a test creates in the temporary folder appears as
    // the drive's content. The drive type stays at the default of DriveInfo.
    void addDrive(wchar_t letter, const orvane::testing::TempDir& folder, const wchar_t* fileSystem) {
        win32::DriveInfo drive;
        drive.letter = letter;
        drive.hostRoot = folder.path();
        drive.fileSystem = fileSystem;
        win32::DriveTable::instance().set(drive);
    }

    void open(bool singlePage) {
        // The fixture keeps the object from here on, and TearDown deletes it even when Create
        // fails.
        dialog_ = new FullBackUpTreeDialog(context(), hwnd(), singlePage);
        ASSERT_NE(dialog_->Create(hwnd(), L"FullBackUpTreeDialog", kBackupDialogStyle, kBackupDialogExStyle), nullptr);
        driver_.Pump();  // the loader's expand requests
    }

    // Searches the nodes listed at this moment and gives nullptr for a path not listed, which the
    // tests use to show that a folder has not been read yet. The computer has an empty path, so
    // node(L"") finds it.
    BackupTreeNode* node(const std::wstring& path) {
        for (BackupTreeNode* each : dialog_->nodes()) {
            if (each->data().item->path == path) return each;
        }
        return nullptr;
    }
    // Each tree item holds a check box of this same name, so the search starts at the item's own
    // node. The path has to be listed, and the cast is not checked.
    DuiLib::CCheckBoxUI* check(const std::wstring& path) {
        return static_cast<DuiLib::CCheckBoxUI*>(
            CUITestDriver::ManagerOf(dialog_->GetHWND())->FindSubControlByName(node(path), L"fullBackup_treeItem_check"));
    }
    DuiLib::CControlUI* control(const wchar_t* name) { return CUITestDriver::Find(dialog_->GetHWND(), name); }
    // Keeps the order of nodes(), so comparing the result also checks the order of the tree.
    std::vector<std::wstring> paths() {
        std::vector<std::wstring> all;
        for (BackupTreeNode* each : dialog_->nodes()) all.push_back(each->data().item->path);
        return all;
    }
    // Clicks the check box the way the kit does: its "click" first, then its new state.
    void toggle(const std::wstring& path) { check(path)->Activate(); }
    // Sends the notification straight to the dialog without a mouse click, so it also works while
    // the button is hidden.
    void finish() { driver_.SendNotify(control(L"fullBackUpTree_finish"), L"click"); }

    orvane::testing::TempDir c_{"c"};
    orvane::testing::TempDir e_{"e"};
    // The context holds only a plain pointer to this object, so it has to live as long as the
    // panel and the dialog that ask it.
    RefusingWindows config_;
    FullBackUpTreeDialog* dialog_ = nullptr;
};

TEST_F(FullBackUpTreeDialogTest, TheComputerListsItsFixedNtfsDrives) {
    open(false);
    ASSERT_NE(dialog_->rootNode(), nullptr);
    EXPECT_EQ(dialog_->rootNode()->data().item->name, L"desk");
    EXPECT_EQ(dialog_->defaultRootName(), L"Backup of desk");
    // The computer's empty path comes first. E: is missing for its file system, and the install
    // folder's drive because it counts as a network drive.
    EXPECT_EQ(paths(), (std::vector<std::wstring>{L"", L"C:"}));
    EXPECT_FALSE(check(L"")->IsVisible()) << "the computer has no visible check box";
    EXPECT_FALSE(check(L"C:")->GetCheck()) << "a drive is checked only when it was chosen before";
    EXPECT_TRUE(control(L"fullBackUpTree_next")->IsVisible());
    EXPECT_FALSE(control(L"fullBackUpTree_next")->IsEnabled());
    EXPECT_FALSE(control(L"fullBackUpTree_finish")->IsVisible());
}

TEST_F(FullBackUpTreeDialogTest, TheStoredSelectionOpensDownToADeepExclusion) {
    // To show the exclusion the tree must open C:, a and a\b. The excluded folder c then appears
    // as an entry of a\b, but its own child d stays unread.
    engine_->storedInclude = {L"C:"};
    engine_->storedExclude = {L"C:\\a\\b\\c"};
    open(true);
    ASSERT_NE(node(L"C:\\a\\b\\c"), nullptr) << "opened in advance";
    EXPECT_FALSE(check(L"C:\\a\\b\\c")->GetCheck());
    EXPECT_TRUE(check(L"C:\\a\\b")->GetCheck());
    // The folder x is in neither stored list; it takes its check from the included drive above it.
    EXPECT_TRUE(check(L"C:\\a\\b\\x")->GetCheck());
    EXPECT_TRUE(check(L"C:")->GetCheck());
    EXPECT_EQ(node(L"C:\\a\\b\\c\\d"), nullptr) << "below the selection nothing is listed yet";
    EXPECT_FALSE(check(L"C:\\Windows")->IsEnabled()) << "a refused folder cannot be chosen";
    EXPECT_FALSE(check(L"C:\\Windows")->GetCheck());

    finish();
    // One checked drive stands for all below it, so neither a nor a\b appears. The excluded list
    // has just the unchecked folders under it, the refused one among them, and the order counts in
    // the comparison.
    EXPECT_EQ(engine_->lastInclude, (std::list<std::wstring>{L"C:"}));
    EXPECT_EQ(engine_->lastExclude, (std::list<std::wstring>{L"C:\\Windows", L"C:\\a\\b\\c"}));
    EXPECT_EQ(engine_->lastPeriod, 0);
    EXPECT_EQ(engine_->lastSchedule, L"_08:30");
    EXPECT_EQ(engine_->lastRootName, L"Backup of desk");
    // The window is looked at only after pumping, so that a close which was posted has been
    // carried out.
    driver_.Pump();
    EXPECT_FALSE(IsWindow(dialog_->GetHWND()));
}

TEST_F(FullBackUpTreeDialogTest, ChecksCascadeAndNextFollowsThem) {
    open(false);
    BackupTreeNode* drive = node(L"C:");
    driver_.SendNotify(drive, L"itemdbclick");
    ASSERT_NE(node(L"C:\\a"), nullptr) << "a double click lists the folders from the disk";
    EXPECT_FALSE(check(L"C:\\a")->GetCheck());
    // The folders are already listed, so this shows the check going down to existing nodes; the
    // earlier double click showed an unchecked drive giving unchecked folders.
    toggle(L"C:");
    EXPECT_TRUE(check(L"C:")->GetCheck());
    EXPECT_TRUE(check(L"C:\\a")->GetCheck());
    EXPECT_FALSE(check(L"C:\\Windows")->GetCheck()) << "a refused folder stays unchecked";
    EXPECT_TRUE(control(L"fullBackUpTree_next")->IsEnabled());
    toggle(L"C:");
    EXPECT_FALSE(check(L"C:\\a")->GetCheck());
    EXPECT_FALSE(control(L"fullBackUpTree_next")->IsEnabled()) << "nothing but the computer is checked";
    toggle(L"C:\\top");
    EXPECT_TRUE(control(L"fullBackUpTree_next")->IsEnabled());
    // The drive is still unchecked here, as checking top does not check its parent. This click
    // checks the drive with a and top, and the next one takes a out again, which leaves C:
    // included with a excluded.
    toggle(L"C:");
    toggle(L"C:\\a");

    driver_.SendNotify(control(L"fullBackUpTree_next"), L"click");
    EXPECT_TRUE(control(L"fullBackUpTree_secondPage")->IsVisible());
    EXPECT_FALSE(control(L"fullBackUpTree_selectArea")->IsVisible());
    EXPECT_EQ(std::wstring(control(L"fullBackUpTree_remotePath")->GetText().GetData()), L"My files\\Backup of desk");
    driver_.SendNotify(control(L"fullBackUpTree_previous"), L"click");
    EXPECT_TRUE(control(L"fullBackUpTree_firstPage")->IsVisible());
    EXPECT_FALSE(control(L"fullBackUpTree_finish")->IsVisible());
    // The dialog is back on its first page with the finish button hidden, and the choice made
    // before the page changes has to be intact.
    finish();
    EXPECT_EQ(engine_->lastInclude, (std::list<std::wstring>{L"C:"}));
    EXPECT_EQ(engine_->lastExclude, (std::list<std::wstring>{L"C:\\Windows", L"C:\\a"}));
}

TEST_F(FullBackUpTreeDialogTest, NothingCheckedHandsAnEmptyIncludeListAndErrorsReachThePanel) {
    open(true);
    ASSERT_FALSE(check(L"C:")->GetCheck());
    // Set before finishing, because the fake engine gives this answer when the dialog hands over
    // the task.
    engine_->setTaskResult = -9300;
    finish();
    EXPECT_TRUE(engine_->lastInclude.empty());
    // The unchecked drive is itself handed on as excluded, although nothing is included.
    EXPECT_EQ(engine_->lastExclude, (std::list<std::wstring>{L"C:"}));
    EXPECT_TRUE(shown(L"mianFrame_NoticeArea")) << "the engine's code shows in the notice strip";
}

TEST_F(FullBackUpTreeDialogTest, ARequestForANodeThatIsGoneIsDropped) {
    open(true);
    driver_.SendNotify(node(L"C:"), L"itemdbclick");
    BackupTreeNode* gone = node(L"C:\\top");
    ASSERT_NE(gone, nullptr);
    // After this the pointer serves only as a number in the message below; the test does not
    // follow it again.
    node(L"C:")->RemoveChildNode(gone);
    PostMessageW(dialog_->GetHWND(), FullBackUpTreeDialog::kExpandNodeMessage, reinterpret_cast<WPARAM>(gone), 0);
    driver_.Pump();
    EXPECT_EQ(node(L"C:\\top"), nullptr);
    // The missing child shows that the handler did not expand the removed node, and the missing
    // parent that it did not bring it back.
    EXPECT_EQ(node(L"C:\\top\\inner"), nullptr);
    // The expand button lists a node's children once.
    DuiLib::CControlUI* expand =
        CUITestDriver::ManagerOf(dialog_->GetHWND())->FindSubControlByName(node(L"C:\\a"), L"fullBackup_treeItem_expand");
    static_cast<DuiLib::CCheckBoxUI*>(expand)->Activate();
    ASSERT_NE(node(L"C:\\a\\b"), nullptr);
    // Counted after the first click has read the folder. The two further clicks must leave the
    // number as it is, while a second reading would add b and y again.
    const size_t count = dialog_->nodes().size();
    static_cast<DuiLib::CCheckBoxUI*>(expand)->Activate();
    static_cast<DuiLib::CCheckBoxUI*>(expand)->Activate();
    EXPECT_EQ(dialog_->nodes().size(), count);
}

}  // namespace
}  // namespace Orvane::testing
