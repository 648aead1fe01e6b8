/*
 * Runs the folder picker against an in-memory folder tree and checks its results, buttons,
 * listing, naming, hints and lifetime. FakeSource answers the picker's questions and records them;
 * the fixture builds a fresh picker and source for each test and finds rows by their names. Modal
 * tests pass an action that runs inside the picker's loop and has to end it, while modeless tests
 * pump messages themselves and destroy the window before they finish. The source belongs to the
 * picker after setNotify, so source_ is good only as long as the picker keeps it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/duilib/UILib.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Time.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Tooltips.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/CommonFileDialogImpl.h"
#include "ui/toolkit/CommonFileDialogTreeNode.h"
#include "ui/toolkit/tests/PlainWindows.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane::testing {
namespace {

// A folder tree in memory: children by parent path ("" = the roots); names ending in ".txt"
// are files. Counts what the picker asks.
class FakeSource : public ICommonFileDialogNotify {
public:
    // The counter must outlive the source, whose destructor adds one to it; without a counter the
    // deletion goes unrecorded.
    explicit FakeSource(int* deleted = nullptr) : deleted_(deleted) {}
    ~FakeSource() override {
        if (deleted_ != nullptr) ++*deleted_;
    }
    // A null parent stands for the root level, filed under the empty path. Each call is counted
    // and its thread noted, which is how the tests tell a fresh listing from a kept one and a
    // background listing from one on the interface thread.
    int listChildren(const CommonFileDialogItemPtr& parent, CommonFileDialogItemList& out) override {
        const std::wstring path = parent == nullptr ? L"" : parent->path;
        ++listings[path];
        listingThreads.push_back(std::this_thread::get_id());
        // Asking for a path the map does not know adds an empty entry, so such a folder simply has
        // no children.
        for (const std::wstring& name : tree[path]) out.push_back(make(path, name));
        return 0;
    }
    std::wstring getIcon(const CommonFileDialogItemPtr&) override { return L"icon.png"; }
    CommonFileDialogItemPtr createFolder(const CommonFileDialogItemPtr& parent) override {
        if (!canCreate) return nullptr;
        return make(parent->path, L"New folder");
    }
    int renameItem(const CommonFileDialogItemPtr& item, const std::wstring& name) override {
        renames.push_back(item->name + L">" + name);
        return renameAnswer;
    }
    // The answer is a bit test: with visibleButtons at 0xF the four lowest button bits pass, with
    // kButtonOk only that one.
    bool isButtonVisible(const CommonFileDialogItemPtr&, int button) override { return (visibleButtons & button) != 0; }
    int deleteItem(const CommonFileDialogItemPtr& item) override {
        deletes.push_back(item->name);
        return deleteAnswer;
    }
    bool isRenamable(const CommonFileDialogItemPtr&) override { return true; }

    // Builds a row as the picker expects it: Docs under the empty root path gets the path \Docs,
    // and 2026 below that gets \Docs\2026. The type is 1 for a name ending in .txt with something
    // before the dot, otherwise 0. The row points back to this source without owning it.
    CommonFileDialogItemPtr make(const std::wstring& parentPath, const std::wstring& name) {
        auto row = std::make_shared<st_CommonFileDialogItem>();
        row->name = name;
        row->path = parentPath + L"\\" + name;
        row->type = name.size() > 4 && name.substr(name.size() - 4) == L".txt" ? 1 : 0;
        row->notify = this;
        return row;
    }

    std::map<std::wstring, std::vector<std::wstring>> tree;
    std::map<std::wstring, int> listings;
    std::vector<std::thread::id> listingThreads;
    std::vector<std::wstring> renames, deletes;
    int renameAnswer = 0;
    // Deleting fails unless a test sets 0.
    int deleteAnswer = -4;
    int visibleButtons = 0xF;
    bool canCreate = true;

private:
    int* deleted_;
};

// Holds one picker over a plain parent window, with counters and copies of what its callback
// received, so that tests can look at them after the picker has closed.
class CommonFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = openPlainWindow(L"PickerParent", 0, 0, 800, 600);
        make();
    }
    // The picker goes before its parent window, and the last pump lets messages still queued be
    // handled while the fixture exists.
    void TearDown() override {
        picker_.reset();
        if (::IsWindow(parent_)) ::DestroyWindow(parent_);
        driver_.Pump();
    }
    // A new picker over a new data source with two roots, a folder and a file.
    void make(const std::wstring& okText = L"Keep here") {
        picker_.reset();
        source_ = new FakeSource(&deleted_);
        source_->tree[L""] = {L"Docs", L"notes.txt"};
        source_->tree[L"\\Docs"] = {L"2026", L"plan.txt"};
        source_->tree[L"\\Docs\\2026"] = {L"Q1"};
        CommonFileDialog::create(picker_, L"skin\\en\\", parent_, okText, L"CommonFileDialogTest", L"Pick",
                                 L"Pick a folder", L"Where it goes");
        // From here the picker owns the source; source_ stays behind as a plain pointer for
        // changing answers and reading records.
        picker_->setNotify(source_);
    }
    CommonFileDialog::Impl& impl() { return *picker_->impl(); }
    HWND hwnd() { return impl().GetHWND(); }
    DuiLib::CControlUI* find(LPCTSTR name) { return DuiLib::CUITestDriver::Find(hwnd(), name); }
    bool visible(LPCTSTR name) { return find(name) != nullptr && find(name)->IsVisible(); }
    // The rows shown, in order, as their names.
    std::vector<std::wstring> rows() {
        std::vector<std::wstring> out;
        DuiLib::CTreeViewUI* tree = impl().tree();
        for (int i = 0; tree != nullptr && i < tree->GetCount(); ++i) out.push_back(node(i)->row()->name);
        return out;
    }
    CommonFileDialogTreeNode* node(int index) {
        // GetInterface hands out an untyped pointer, so the name asked for and the type cast to
        // have to agree.
        return static_cast<CommonFileDialogTreeNode*>(impl().tree()->GetItemAt(index)->GetInterface(L"CommonFileDialogTreeNode"));
    }
    // Gives the first row of that name, or null when the tree shows none; tests use the null to
    // check that a row has gone.
    CommonFileDialogTreeNode* node(const std::wstring& name) {
        for (int i = 0; i < impl().tree()->GetCount(); ++i) {
            if (node(i)->row()->name == name) return node(i);
        }
        return nullptr;
    }
    // Works only for a row the tree shows at that moment, so a child needs its parent expanded
    // first.
    void select(const std::wstring& name) { impl().tree()->SelectItem(impl().tree()->GetItemIndex(node(name))); }
    // Runs the picker modally with the action inside its loop.
    int runModal(int mode, std::function<void()> action) {
        // The action is armed before showModal, which returns only after the loop has ended. An
        // action that neither clicks a closing button nor calls Close would leave the test
        // waiting.
        driver_.AnswerNextModal(L"CommonFileDialogTest", [action](DuiLib::CWindowWnd&) { action(); });
        return picker_->showModal([this](const CommonFileDialogItemList& chosen) {
            ++calls_;
            // Only paths are copied out, so the checks need no rows after the picker has let them
            // go.
            chosen_.clear();
            for (const auto& row : chosen) chosen_.push_back(row->path);
        }, mode);
    }
    // The modeless picker, up and pumped.
    void showModeless() {
        // Here the call comes back with the window still open; the pump lets its queued work
        // finish before the test looks at rows.
        picker_->show([this](const CommonFileDialogItemList&) { ++calls_; });
        driver_.Pump();
    }

    ToolkitInstall install_;
    DuiLib::CUITestDriver driver_;
    HWND parent_ = nullptr;
    FakeSource* source_ = nullptr;  // owned by the picker
    // Declared before picker_, so it is destroyed after it: a source deleted along with the picker
    // still has a counter to write to.
    int deleted_ = 0;
    std::unique_ptr<CommonFileDialog> picker_;
    int calls_ = 0;
    std::vector<std::wstring> chosen_;
};

TEST_F(CommonFileDialogTest, OutcomesOfEachButtonAndTheCallbackCalledOnceOnConfirmation) {
    // Cancel and close give -1 and no callback. The three confirming buttons give 0 and exactly
    // one callback; the operation then tells copy (0) from move (1), and stays -1 for the plain OK
    // button.
    const struct {
        const wchar_t* button;
        int mode;
        int result, operation, calls;
    } cases[] = {
        {L"CommonFileDialog_button_cancel", 3, -1, -1, 0},
        {L"CommonFileDialog_button_close", 3, -1, -1, 0},
        {L"CommonFileDialog_button_ok", 3, 0, -1, 1},
        {L"CommonFileDialog_button_copy", 2, 0, 0, 1},
        {L"CommonFileDialog_button_move", 2, 0, 1, 1},
    };
    for (const auto& c : cases) {
        // All cases share one fixture, so the count starts again for each.
        calls_ = 0;
        const int result = runModal(c.mode, [&] {
            select(L"Docs");
            DuiLib::CUITestDriver::ClickNamed(hwnd(), c.button);
        });
        EXPECT_EQ(result, c.result) << c.button;
        EXPECT_EQ(picker_->getOperation(), c.operation) << c.button;
        EXPECT_EQ(calls_, c.calls) << c.button;
        if (c.calls == 1) {
            EXPECT_EQ(chosen_, std::vector<std::wstring>{L"\\Docs"}) << c.button;
        }
    }
}

TEST_F(CommonFileDialogTest, FlagsAndButtonModesSetTheFirstButtonsAndAnEmptyCallbackIsRefused) {
    EXPECT_EQ(impl().flags(), 14);
    const struct {
        int flags, mode;
        bool ok, copy, move, cancel;
    } cases[] = {
        {14, 2, false, true, true, true}, {1, 3, true, false, false, true},
        {1, 4, false, false, false, true}, {1, 5, true, false, false, false},
        {14, 5, true, false, false, true},
    };
    for (const auto& c : cases) {
        picker_->setFlags(c.flags);
        runModal(c.mode, [&] {
            // Checked inside the loop, since the controls exist only while the window is open;
            // Close then ends the loop without a button.
            EXPECT_EQ(visible(L"CommonFileDialog_button_ok"), c.ok) << c.flags << "/" << c.mode;
            EXPECT_EQ(visible(L"CommonFileDialog_button_copy"), c.copy) << c.flags << "/" << c.mode;
            EXPECT_EQ(visible(L"CommonFileDialog_button_move"), c.move) << c.flags << "/" << c.mode;
            EXPECT_EQ(visible(L"CommonFileDialog_button_cancel"), c.cancel) << c.flags << "/" << c.mode;
            EXPECT_EQ(std::wstring(find(L"CommonFileDialog_button_ok")->GetText().GetData()), L"Keep here");
            EXPECT_EQ(std::wstring(find(L"CommonFileDialog_label_title")->GetToolTip().GetData()), L"Where it goes");
            impl().Close(0);
        });
    }
    // An empty callback is refused with its own result. No action is armed for this call, so a
    // picker that did open would have nothing to close it.
    EXPECT_EQ(picker_->showModal(CommonFileDialog::Callback(), 3), CommonFileDialog::kResultNoWindow);
    EXPECT_EQ(driver_.PendingAnswers(), 0);

    // An empty button text falls back to Save.
    make(L"");
    runModal(3, [&] {
        EXPECT_EQ(std::wstring(find(L"CommonFileDialog_button_ok")->GetText().GetData()), L"Save");
        impl().Close(0);
    });
}

TEST_F(CommonFileDialogTest, SettingTheDataSourceAgainDeletesTheFirstAndResultsStartAfreshEachShowing) {
    // Each replacement deletes the source held before, also when the new one is null: the count
    // goes to 1 and then to 2.
    picker_->setNotify(new FakeSource(&deleted_));
    EXPECT_EQ(deleted_, 1);
    picker_->setNotify(nullptr);
    EXPECT_EQ(deleted_, 2);

    make();
    runModal(2, [&] {
        select(L"Docs");
        DuiLib::CUITestDriver::ClickNamed(hwnd(), L"CommonFileDialog_button_move");
    });
    EXPECT_EQ(picker_->getOperation(), 1);
    // The code given to Close does not come back as the result: 7 gives -1 like any other
    // unconfirmed end. The operation returns to -1 as well, so the move of the showing before does
    // not linger.
    EXPECT_EQ(runModal(2, [&] { impl().Close(7); }), -1);
    EXPECT_EQ(picker_->getOperation(), -1);
}

TEST_F(CommonFileDialogTest, FileRowsAreHiddenUnderFoldersOnlyAndShownWithoutAnExpandButtonOtherwise) {
    // With flag 1 only folders are listed; the second half uses 0, where notes.txt appears too.
    picker_->setFlags(1);
    showModeless();
    EXPECT_EQ(rows(), std::vector<std::wstring>{L"Docs"});
    ::DestroyWindow(hwnd());
    driver_.Pump();

    make();
    picker_->setFlags(0);
    showModeless();
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Docs", L"notes.txt"}));
    DuiLib::CControlUI* fileExpand = node(L"notes.txt")->FindSubControl(L"CommonFileDialogTreeViewItem_expand");
    EXPECT_FALSE(fileExpand->IsVisible());
    // The file's row is indented further by exactly the width of the expand button it does not
    // show, which makes up for the missing space.
    EXPECT_EQ(node(L"notes.txt")->GetTreeNodeHoriznotal()->GetPadding().left -
                  node(L"Docs")->GetTreeNodeHoriznotal()->GetPadding().left,
              fileExpand->GetFixedWidth());
    EXPECT_TRUE(node(L"Docs")->FindSubControl(L"CommonFileDialogTreeViewItem_expand")->IsVisible());
    // So the icons of files and folders stand in one column.
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd(), "picker-files-and-folders"));
    auto iconLeft = [&](const wchar_t* row) {
        return node(row)->FindSubControl(L"CommonFileDialogTreeViewItem_icon")->GetPos().left;
    };
    EXPECT_EQ(iconLeft(L"notes.txt"), iconLeft(L"Docs"));
    ::DestroyWindow(hwnd());
    driver_.Pump();
}

TEST_F(CommonFileDialogTest, ExpandingListsAgainEachTimeAndTheLoadingFrameListsOffTheInterfaceThread) {
    picker_->setFlags(1);
    showModeless();
    DuiLib::CControlUI* expand = node(L"Docs")->FindSubControl(L"CommonFileDialogTreeViewItem_expand");
    EXPECT_EQ(L"+", expand->GetText().str());
    // The first click opens the folder, the second removes its child rows, and the third lists the
    // children again rather than reusing the first answer, so the source counts two listings.
    driver_.Click(expand);
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Docs", L"2026"}));
    EXPECT_EQ(L"-", expand->GetText().str());
    driver_.Click(expand);
    EXPECT_EQ(rows(), std::vector<std::wstring>{L"Docs"});
    EXPECT_EQ(L"+", expand->GetText().str());
    driver_.Click(expand);
    EXPECT_EQ(source_->listings[L"\\Docs"], 2);
    EXPECT_EQ(source_->listingThreads.back(), std::this_thread::get_id());

    // The child row was only just added; the layout gives it its place before the driver
    // double-clicks it.
    impl().GetPaintManager()->UpdateLayout();
    EXPECT_TRUE(driver_.DoubleClick(node(L"2026")));
    driver_.Pump();
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Docs", L"2026", L"Q1"}));
    // The button listed on the test's own thread; the double click takes the way through the
    // loading frame, whose listing runs on another thread.
    EXPECT_NE(source_->listingThreads.back(), std::this_thread::get_id());
    EXPECT_TRUE(node(L"2026")->isLoaded());
    ::DestroyWindow(hwnd());
    driver_.Pump();
}

TEST_F(CommonFileDialogTest, AnAutoExpandRowOpensWhenItsTimerFiresUnlessItIsGone) {
    // A still clock: a slow pump under load must not fire the timer before the row is
    // removed.
    win32::ManualClock clock;
    win32::setClock(&clock);
    for (bool removeFirst : {false, true}) {
        picker_.reset();
        // Built by hand instead of through make, because the root row with autoExpand has to be
        // passed to create.
        source_ = new FakeSource(&deleted_);
        source_->tree[L"\\Docs"] = {L"2026"};
        auto root = source_->make(L"", L"Docs");
        root->autoExpand = true;
        CommonFileDialog::create(picker_, L"skin\\en\\", parent_, L"", L"CommonFileDialogTest", L"Pick", L"", L"", root);
        picker_->setNotify(source_);
        picker_->setFlags(1);
        showModeless();
        EXPECT_TRUE(node(L"Docs")->IsSelected());
        // Empties the tree while the timer is still running, so the timer fires for a row that no
        // longer exists.
        if (removeFirst) impl().tree()->RemoveAll();
        EXPECT_TRUE(win32::timerPending(hwnd(), CommonFileDialog::Impl::kAutoExpandTimer));
        // Nothing may be listed before the timer fires; afterwards the folder is listed once if
        // its row is there, and not at all if it was removed.
        EXPECT_EQ(source_->listings[L"\\Docs"], 0) << removeFirst;
        driver_.FireWindowTimer(hwnd(), CommonFileDialog::Impl::kAutoExpandTimer);
        driver_.Pump();
        EXPECT_EQ(source_->listings[L"\\Docs"], removeFirst ? 0 : 1) << removeFirst;
        ::DestroyWindow(hwnd());
        driver_.Pump();
    }
    // The manual clock is a local of this test, so the normal one has to be back in place before
    // it is destroyed.
    win32::resetClock();
}

TEST_F(CommonFileDialogTest, ButtonsFollowTheClickedRowAndTwoSelectedRowsHideCreate) {
    source_->tree[L""] = {L"Docs", L"Photos"};
    showModeless();
    // A changed answer shows only after the next click on a row, as that is when the buttons are
    // asked for again.
    source_->visibleButtons = ICommonFileDialogNotify::kButtonOk;
    driver_.Click(node(L"Docs"));
    EXPECT_FALSE(visible(L"CommonFileDialog_button_create"));
    EXPECT_TRUE(visible(L"CommonFileDialog_button_ok"));
    source_->visibleButtons = 0xF;
    driver_.Click(node(L"Photos"));
    EXPECT_TRUE(visible(L"CommonFileDialog_button_create"));
    EXPECT_TRUE(visible(L"CommonFileDialog_button_copy"));
    node(L"Photos")->Select(true, false);
    node(L"Docs")->Select(true, false);
    // Sent directly rather than by a click, so the selection of two rows made above stays as it
    // is.
    impl().GetPaintManager()->SendNotify(node(L"Docs"), DUI_MSGTYPE_ITEMCLICK);
    EXPECT_FALSE(visible(L"CommonFileDialog_button_create"));
    ::DestroyWindow(hwnd());
    driver_.Pump();
}

TEST_F(CommonFileDialogTest, NamingRenamesOnceReportsFailuresAndTakesBackAFailedNewFolderAfterItsNotification) {
    picker_->setFlags(1);
    showModeless();
    DuiLib::CPaintManagerUI* manager = impl().GetPaintManager();
    // Ends the naming the way a user does by leaving the field; the pump then handles what the
    // picker put off until after the notification.
    auto name = [&](const std::wstring& row, const std::wstring& text) {
        DuiLib::CRichEditUI* edit = node(row)->nameEdit();
        edit->SetText(text.c_str());
        manager->SendNotify(edit, DUI_MSGTYPE_KILLFOCUS);
        driver_.Pump();
    };
    // A name that differs only in letter case starts no rename.
    name(L"Docs", L"DOCS");
    EXPECT_TRUE(source_->renames.empty());
    name(L"Docs", L"Papers");
    EXPECT_EQ(source_->renames, std::vector<std::wstring>{L"Docs>Papers"});
    EXPECT_EQ(std::wstring(node(L"Docs")->nameEdit()->GetToolTip().GetData()), L"Papers");
    // The tooltip takes the new name, but the row keeps Docs because this source records renames
    // without changing the row; the later lookups by Docs depend on that.
    EXPECT_EQ(node(L"Docs")->row()->name, L"Docs");

    source_->renameAnswer = -1;
    name(L"Docs", L"Drafts");
    EXPECT_TRUE(visible(L"mianFrame_NoticeArea"));
    EXPECT_NE(std::wstring(find(L"text_simpleNoticeMsg")->GetText().GetData()).find(L"renamed"), std::wstring::npos);
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd(), "picker-notice"));

    select(L"Docs");
    // The new folder goes under the selected row, so it stands right after Docs, at index 1.
    driver_.ClickNamed(hwnd(), L"CommonFileDialog_button_create");
    driver_.Pump();
    ASSERT_NE(node(L"New folder"), nullptr);
    EXPECT_TRUE(node(L"New folder")->newFolder);
    EXPECT_EQ(rows()[1], L"New folder");
    // Renames still fail here, so the picker tries to delete the folder it has just made. The
    // first attempt is refused and the row stays; once deleting succeeds, the row goes and the
    // notice speaks of creating.
    name(L"New folder", L"Taken");  // deleteItem answers -4: the row stays
    EXPECT_NE(node(L"New folder"), nullptr);
    source_->deleteAnswer = 0;
    name(L"New folder", L"Taken again");
    EXPECT_EQ(node(L"New folder"), nullptr);
    EXPECT_EQ(source_->deletes, (std::vector<std::wstring>{L"New folder", L"New folder"}));
    EXPECT_NE(std::wstring(find(L"text_simpleNoticeMsg")->GetText().GetData()).find(L"created"), std::wstring::npos);
    ::DestroyWindow(hwnd());
    driver_.Pump();
}

TEST_F(CommonFileDialogTest, ConfirmationRenamesChangedRowsAndARefusedNameKeepsTheOldNameAndPath) {
    picker_->setFlags(1);
    for (int answer : {0, -1}) {
        source_->renameAnswer = answer;
        runModal(3, [&] {
            // The child is listed anew at each showing, so the second round starts again from the
            // name 2026.
            driver_.Click(node(L"Docs")->FindSubControl(L"CommonFileDialogTreeViewItem_expand"));
            select(L"2026");
            // The field is left unfinished: no lost focus reports it, so the rename has to come
            // from the OK button. If it is refused, the callback still runs, with the old path.
            node(L"2026")->nameEdit()->SetText(L"2027");
            DuiLib::CUITestDriver::ClickNamed(hwnd(), L"CommonFileDialog_button_ok");
        });
        EXPECT_EQ(chosen_, std::vector<std::wstring>{answer == 0 ? L"\\Docs\\2027" : L"\\Docs\\2026"}) << answer;
    }
}

TEST_F(CommonFileDialogTest, NameHintsShowABalloonOverTheEditAndHideItAgain) {
    showModeless();
    DuiLib::CRichEditUI* edit = node(L"Docs")->nameEdit();
    // The notification carries the edges of the field in its two parameters: 10 and 90 come back
    // as left and right, and 40 as bottom.
    impl().GetPaintManager()->SendNotify(edit, L"richeditcharacterexcced", MAKEWPARAM(10, 90), MAKELPARAM(20, 40));
    ASSERT_NE(impl().hintWindow(), nullptr);
    win32::TooltipState state;
    ASSERT_TRUE(win32::tooltipState(impl().hintWindow(), state));
    EXPECT_TRUE(state.active);
    ASSERT_EQ(state.tools.size(), 1u);
    EXPECT_EQ(state.tools[0].rect.left, 10);
    EXPECT_EQ(state.tools[0].rect.right, 90);
    EXPECT_EQ(state.tools[0].rect.bottom, 40);
    EXPECT_EQ(state.tools[0].text, L"The name is too long.");
    impl().GetPaintManager()->SendNotify(edit, L"richeditrestornormal");
    // The hint window is kept and only switched off, so it can still be asked for its state.
    ASSERT_TRUE(win32::tooltipState(impl().hintWindow(), state));
    EXPECT_FALSE(state.active);
    ::DestroyWindow(hwnd());
    driver_.Pump();
}

TEST_F(CommonFileDialogTest, AModelessPickerFreesItsWindowObjectOnceWhicheverEndsFirst) {
    showModeless();
    // Picker first: the open window keeps the source alive until it is destroyed. hwnd() goes
    // through the picker and is no use from here on, so the window is looked up by its class name.
    picker_.reset();
    EXPECT_EQ(deleted_, 0);  // the window still shows its rows
    driver_.Pump();
    ::DestroyWindow(DuiLib::CUITestDriver::ManagerOf(::FindWindowW(L"CommonFileDialogTest", nullptr))
                        ->GetPaintWindow());
    driver_.Pump();
    EXPECT_EQ(deleted_, 1);

    make();
    showModeless();
    ::DestroyWindow(hwnd());
    driver_.Pump();
    // Window first: now the picker keeps the source, and the count rises to 2 only when the picker
    // itself goes, so neither order deletes it twice.
    EXPECT_EQ(deleted_, 1);
    picker_.reset();
    EXPECT_EQ(deleted_, 2);
}

}  // namespace
}  // namespace Orvane::testing
