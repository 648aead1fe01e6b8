#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/win32/DriveTable.h"
#include "ui/spaces/tests/PageProbes.h"
#include "ui/spaces/tests/MyFilePageFixture.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/NoticeParam.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

namespace Orvane::testing {
namespace {

using Strings = std::vector<std::wstring>;
using Ids = std::vector<int64_t>;

class MyFileOperationsTest : public MyFilePageFixture {
protected:
    // The name edit of a row, as the item skins place it.
    DuiLib::CControlUI* nameEdit(CMyFileElementUI* item) {
        DuiLib::CControlUI* edit = item->FindSubControl(L"myFile_listName");
        return edit != nullptr ? edit : item->FindSubControl(L"myFile_name");
    }
    // Types a name into the row's edit and lets it lose the focus.
    void commit(CMyFileElementUI* item, const std::wstring& name) {
        DuiLib::CControlUI* edit = nameEdit(item);
        ASSERT_NE(nullptr, edit);
        edit->SetText(name.c_str());
        send(L"listName_killfocus", edit);
    }
    int64_t idOf(const std::wstring& name) { return row(list(), name)->node().id; }
    // Opens a menu skin over the sender at the point, lets the page prepare it and answers
    // the ids from 0 to lastId left visible; the menu is closed again.
    std::set<int> shownItems(const wchar_t* key, DuiLib::CControlUI* sender, const wchar_t* skin, POINT at, int lastId,
                             bool* menuShown = nullptr) {
        const MenuLook look = lookAtMenu(
            driver_, [&](DuiLib::TNotifyUI& msg) { page_->executeFunc(key, msg); }, sender, skin, at, lastId);
        if (menuShown != nullptr) *menuShown = look.windowShown;
        return look.shownIds;
    }
    // The root of the menu tables: a folder, the backup root and two files.
    void showMenuNodes() {
        addFolder(L"Docs");
        addFolder(L"My computer", 0, L"computer");
        addFile(L"a.txt");
        addFile(L"b.txt");
        page_->init();
    }
    POINT insideRow(const wchar_t* name) {
        DuiLib::CUITestDriver::Picture(hwnd());  // lays the rows out, as showing them does
        const RECT& pos = row(list(), name)->GetPos();
        return POINT{pos.left + 5, pos.top + 5};
    }
    const RestTaskCall& onlyTask() {
        EXPECT_EQ(1u, context_->tasks.calls.size());
        static const RestTaskCall none{};
        return context_->tasks.calls.empty() ? none : context_->tasks.calls.front();
    }
};

TEST_F(MyFileOperationsTest, ANewFolderIsCreatedWhenItsNameIsCommitted) {
    addFolder(L"New folder");
    page_->init();
    send(L"create_click");
    ASSERT_EQ(2, list()->GetCount());
    auto* placeholder = dynamic_cast<CMyFileElementUI*>(list()->GetItemAt(0));
    ASSERT_NE(nullptr, placeholder);
    EXPECT_EQ(-1, placeholder->node().id);
    EXPECT_EQ(0, placeholder->node().flags);  // not shown as synchronised
    EXPECT_NE(L"New folder", placeholder->node().name);  // made free in the folder
    EXPECT_TRUE(page_->selection().empty());

    commit(placeholder, L"Plans\r2027");
    EXPECT_EQ(L"Plans 2027", placeholder->node().name);
    EXPECT_GT(placeholder->node().id, 0);
    EXPECT_EQ((Strings{L"msg_createdir_successful"}), noticeKeys());
    std::list<FILE_DIR_INFO> children;
    PathRecord root = ctx()->getPathMgr()->makePath();
    root.id = 0;
    ctx()->getSyncFileSystemMgr()->listRemote(root, children);
    EXPECT_EQ(2u, children.size());
}

TEST_F(MyFileOperationsTest, CommittingNamesTable) {
    struct Case {
        const wchar_t* existing;  // null: a new folder
        std::wstring typed;
        const wchar_t* notice;    // null: none
        std::wstring nameAfter;
        int rowsAfter;
    } cases[] = {
        {L"a.txt", L"a.txt", nullptr, L"a.txt", 2},                       // unchanged: nothing sent
        {L"a.txt", L"b.txt", L"msg_rename_failed_ex", L"a.txt", 2},       // the name is taken
        {L"a.txt", L"c.txt", L"msg_rename_successful", L"c.txt", 2},
        {nullptr, L"b.txt", L"msg_createdir_failed_ex", L"", 2},          // the placeholder goes
        {nullptr, L"bad/name", L"msg_createdir_failed_ex", L"", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.existing ? "rename " : "create ") + std::string(c.typed.begin(), c.typed.end()));
        TearDown();
        SetUp();
        addFile(L"a.txt");
        addFile(L"b.txt");
        page_->init();
        CMyFileElementUI* item = nullptr;
        if (c.existing != nullptr) {
            item = row(list(), c.existing);
        } else {
            send(L"create_click");
            item = dynamic_cast<CMyFileElementUI*>(list()->GetItemAt(0));
        }
        ASSERT_NE(nullptr, item);
        commit(item, c.typed);
        EXPECT_EQ(c.notice == nullptr ? Strings{} : Strings{c.notice}, noticeKeys());
        EXPECT_EQ(c.rowsAfter, list()->GetCount());
        if (c.existing != nullptr) {
            EXPECT_EQ(c.nameAfter, item->node().name);
            EXPECT_EQ(c.nameAfter, std::wstring(nameEdit(item)->GetText().GetData()));
        }
    }
}

TEST_F(MyFileOperationsTest, DeleteAsksThenHandsTheSelectionToTheServer) {
    const int64_t backup = addFolder(L"My computer", 0, L"computer");
    addFile(L"a.txt");
    addFile(L"b.txt");
    page_->init();
    selectRows(L"a.txt", L"b.txt");
    send(L"listView_itemdelete");  // the user says no
    EXPECT_TRUE(context_->tasks.calls.empty());
    EXPECT_EQ((Strings{L"msg_delConfirm_notice"}), askedTexts());

    dialogs_->answers = {true};
    send(L"listView_itemdelete");
    const RestTaskCall& call = onlyTask();
    EXPECT_EQ(userId(), call.sourceOwnerId);
    EXPECT_EQ(0, call.sourceFolderId);
    EXPECT_EQ((Ids{idOf(L"a.txt"), idOf(L"b.txt")}), call.nodeIds);
    EXPECT_EQ(userId(), call.targetOwnerId);
    EXPECT_EQ(0, call.targetFolderId);
    EXPECT_EQ("delete", call.operation);
    EXPECT_EQ(0, call.flag);

    // The delete keys leave backup folders out, and ask nothing when only those are selected.
    selectRows(L"My computer");
    dialogs_->asked.clear();
    send(L"listView_itemdelete");
    EXPECT_TRUE(dialogs_->asked.empty());
    EXPECT_EQ(1u, context_->tasks.calls.size());
    (void)backup;
}

TEST_F(MyFileOperationsTest, CopyAndMoveGoThroughThePicker) {
    const int64_t docs = addFolder(L"Docs");
    const int64_t target = addFolder(L"Target");
    addFile(L"a.txt", target);
    addFile(L"a.txt");
    page_->init();
    struct Case {
        int operation;
        int64_t target;
        std::vector<bool> answers;
        const char* word;          // null: no task
        const wchar_t* notice;     // null: none
    } cases[] = {
        {CommonFileDialog::kOperationCopy, docs, {}, "copy", nullptr},
        {CommonFileDialog::kOperationMove, docs, {}, "move", nullptr},
        {CommonFileDialog::kOperationMove, 0, {}, nullptr, L"msg_savefile_copymove_fail_key"},  // already there
        {CommonFileDialog::kOperationCopy, 0, {true}, "copy", nullptr},  // copying there is fine (after the name question)
        {CommonFileDialog::kOperationCopy, target, {false}, nullptr, nullptr},  // a name is taken: the user says no
        {CommonFileDialog::kOperationCopy, target, {true}, "copy", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        context_->tasks.calls.clear();
        dialogs_->notices.clear();
        dialogs_->answers.assign(c.answers.begin(), c.answers.end());
        dialogs_->pickResult = CommonFileDialog::kResultConfirmed;
        dialogs_->pickedOne = true;
        dialogs_->pickOperation = c.operation;
        dialogs_->pickTarget = PickedFolder{c.target, context_.get()};
        selectRows(L"a.txt");
        send(L"more_menuitemclick", find(L"myFile_more"), 3, 3);
        ASSERT_FALSE(dialogs_->pickers.empty());
        EXPECT_EQ(PickerSource::MyFiles, dialogs_->pickers.back().source);
        EXPECT_EQ(CommonFileDialog::kModeCopyMove, dialogs_->pickers.back().buttonMode);
        if (c.word == nullptr) {
            EXPECT_TRUE(context_->tasks.calls.empty());
        } else {
            const RestTaskCall& call = onlyTask();
            EXPECT_EQ(c.word, call.operation);
            EXPECT_EQ(c.target, call.targetFolderId);
            EXPECT_EQ(userId(), call.targetOwnerId);
            EXPECT_EQ(1, call.flag);
        }
        EXPECT_EQ(c.notice == nullptr ? Strings{} : Strings{c.notice}, noticeKeys());
    }
    // A cancelled picker, or one without exactly one folder, does nothing.
    context_->tasks.calls.clear();
    dialogs_->pickResult = CommonFileDialog::kResultCancel;
    send(L"listView_menuitemclick", list(), 7, 7);
    dialogs_->pickResult = CommonFileDialog::kResultConfirmed;
    dialogs_->pickedOne = false;
    send(L"listView_menuitemclick", list(), 7, 7);
    EXPECT_TRUE(context_->tasks.calls.empty());
}

TEST_F(MyFileOperationsTest, AMoveIntoTheParentOfAnySelectedNodeIsRefused) {
    const int64_t docs = addFolder(L"Docs");
    addFile(L"a.txt");
    page_->init();
    // The selection holds a node of docs too (the whole-folder selection of a search).
    find<CSearchTxtUI>(L"myFile_searchtxt")->setSearchText(L"a");
    addFile(L"a2.txt", docs);
    send(L"search_click");
    send(L"listItem_itemselectall", searchList());
    send(L"SearchlistView_selectItemChanged", searchList());
    ASSERT_EQ(2u, page_->selection().size());
    dialogs_->pickResult = CommonFileDialog::kResultConfirmed;
    dialogs_->pickedOne = true;
    dialogs_->pickOperation = CommonFileDialog::kOperationMove;
    dialogs_->pickTarget = PickedFolder{docs, context_.get()};
    send(L"SearchlistView_menuitemclick", searchList(), 7, 7);
    EXPECT_TRUE(context_->tasks.calls.empty());
    EXPECT_EQ((Strings{L"msg_savefile_copymove_fail_key"}), noticeKeys());
}

TEST_F(MyFileOperationsTest, SavingNeedsATeamSpaceWhereTheUserIsMoreThanViewer) {
    addFile(L"a.txt");
    page_->init();
    selectRows(L"a.txt");
    UserTeamSpaceNodeInfo viewer;
    viewer.role = "viewer";
    context_->teams.spaces = {viewer};
    send(L"more_menuitemclick", find(L"myFile_more"), 2, 2);
    EXPECT_EQ((Strings{L"msg_notdest_teamspace"}), noticeKeys());
    EXPECT_EQ(100, context_->teams.lastLimit);
    EXPECT_TRUE(dialogs_->pickers.empty());

    UserTeamSpaceNodeInfo editor;
    editor.role = "editor";
    context_->teams.spaces = {viewer, editor};
    dialogs_->pickResult = CommonFileDialog::kResultConfirmed;
    dialogs_->pickedOne = true;
    dialogs_->pickTarget = PickedFolder{0, ctx()};
    dialogs_->answers = {true};  // a.txt is there already
    send(L"listView_menuitemclick", list(), 6, 6);
    ASSERT_EQ(1u, dialogs_->pickers.size());
    EXPECT_EQ(PickerSource::TeamSpacesToSave, dialogs_->pickers[0].source);
    EXPECT_EQ(CommonFileDialog::kModeNone, dialogs_->pickers[0].buttonMode);
    const RestTaskCall& call = onlyTask();
    EXPECT_EQ("save", call.operation);
    EXPECT_EQ(ctx()->getUserInfoMgr()->getUserId(), call.targetOwnerId);
}

TEST_F(MyFileOperationsTest, RefusedServerTasksAreShownOnTheStrip) {
    addFile(L"a.txt");
    page_->init();
    selectRows(L"a.txt");
    context_->tasks.answer = RestTaskMgr::kTaskRunning;
    dialogs_->answers = {true, true};
    send(L"listView_menuitemclick", list(), 8, 8);
    context_->tasks.answer = -9300;
    send(L"listView_menuitemclick", list(), 8, 8);
    ASSERT_EQ(2u, dialogs_->notices.size());
    EXPECT_EQ(L"msg_resttask_doing", dialogs_->notices[0].key);
    EXPECT_EQ(SimpleNoticeFrame::Failure, dialogs_->notices[0].kind);
    EXPECT_EQ(L"msg_resttask_error", dialogs_->notices[1].key);
    EXPECT_EQ(0u, dialogs_->notices[1].text.find(L"Delete"));
}

TEST_F(MyFileOperationsTest, DraggingRowsOntoAFolderMovesThem) {
    addFolder(L"Docs");
    addFile(L"a.txt");
    addFile(L"b.txt");
    page_->init();
    selectRows(L"a.txt", L"b.txt");
    struct Case {
        const wchar_t* onto;  // null: empty space
        bool moves;
    } cases[] = {{nullptr, false}, {L"b.txt", false}, {L"a.txt", false}, {L"Docs", true}};
    for (const Case& c : cases) {
        context_->tasks.calls.clear();
        dialogs_->answers = {true};
        list()->setCurEnter(c.onto == nullptr ? -1 : list()->GetItemIndex(row(list(), c.onto)));
        send(L"listView_itemDragMove", list());
        ASSERT_EQ(c.moves ? 1u : 0u, context_->tasks.calls.size()) << (c.onto ? "row" : "space");
    }
    EXPECT_EQ("move", context_->tasks.calls[0].operation);
    EXPECT_EQ(idOf(L"Docs"), context_->tasks.calls[0].targetFolderId);
}

TEST_F(MyFileOperationsTest, ContextMenuOffersWhatFitsTheSelection) {
    showMenuNodes();
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
        std::set<int> shown;
    } cases[] = {
        // The skin has no item 2: it does nothing on this page.
        {L"a.txt", nullptr, {1, 3, 5, 6, 7, 8, 9, 10}},
        {L"Docs", nullptr, {0, 1, 3, 5, 6, 7, 8, 9}},
        {L"My computer", nullptr, {0, 1, 3, 9}},
        {L"a.txt", L"b.txt", {3, 6, 7, 8}},
        {L"Docs", L"My computer", {3}},
    };
    for (const Case& c : cases) {
        selectRows(c.from, c.to);
        bool menuShown = false;
        EXPECT_EQ(c.shown, shownItems(L"listView_menuadded", list(), L"myFileListMenu.xml", insideRow(c.from), 10,
                                      &menuShown))
            << std::string(c.from, c.from + wcslen(c.from));
        EXPECT_TRUE(menuShown);
    }
}

TEST_F(MyFileOperationsTest, MoreMenuOffersWhatFitsTheSelection) {
    showMenuNodes();
    struct Case {
        const wchar_t* from;
        const wchar_t* to;
        std::set<int> shown;
    } cases[] = {
        {L"a.txt", nullptr, {1, 2, 3, 4, 5, 6}},
        {L"Docs", nullptr, {1, 2, 3, 4, 5}},
        {L"My computer", nullptr, {5}},
        {L"a.txt", L"b.txt", {2, 3, 4}},
        {L"Docs", L"My computer", {}},
    };
    for (const Case& c : cases) {
        selectRows(c.from, c.to);
        EXPECT_EQ(c.shown, shownItems(L"more_menuadded", find(L"myFile_more"), L"myFileMoreMenu.xml", POINT{10, 10}, 6))
            << std::string(c.from, c.from + wcslen(c.from));
    }
}

TEST_F(MyFileOperationsTest, ARightClickOutsideTheSelectionShowsNoMenu) {
    addFile(L"a.txt");
    addFile(L"b.txt");
    page_->init();
    selectRows(L"a.txt");
    bool menuShown = true;
    shownItems(L"listView_menuadded", list(), L"myFileListMenu.xml", insideRow(L"b.txt"), 10, &menuShown);
    EXPECT_FALSE(menuShown);
}

TEST_F(MyFileOperationsTest, SyncFlowReportsAFailureWhenAnyNodeFailed) {
    addFile(L"a.txt");
    addFile(L"b.txt");
    page_->init();
    selectRows(L"a.txt");
    dialogs_->answers = {true};
    send(L"more_menuitemclick", find(L"myFile_more"), 1, 1);  // set sync
    EXPECT_EQ((Strings{L"msg_setsync_successful"}), noticeKeys());
    EXPECT_NE(0, row(list(), L"a.txt")->node().flags & FILE_DIR_INFO::kFlagSynced);

    // One good node and one that is gone: the change failed.
    selectRows(L"a.txt", L"b.txt");
    PathRecord gone = ctx()->getPathMgr()->makePath();
    gone.id = idOf(L"b.txt");
    ASSERT_EQ(0, ctx()->getSyncFileSystemMgr()->deleteNode(gone, 0));
    dialogs_->notices.clear();
    dialogs_->answers = {true};
    send(L"listView_menuitemclick", list(), 4, 4);  // cancel sync
    EXPECT_EQ((Strings{L"msg_cancelsync_failed"}), noticeKeys());
}

TEST_F(MyFileOperationsTest, DropsAreCheckedPathByPathAndGoToTheFolderUnderTheMouse) {
    const int64_t docs = addFolder(L"Docs");
    page_->init();
    const std::filesystem::path home = std::getenv("HOME");
    std::filesystem::create_directories(home / "drop");
    std::wstring local;
    ASSERT_TRUE(win32::toWindowsPath((home / "drop").string(), local));

    struct Case {
        std::list<std::wstring> paths;
        bool onDocs;
        bool uploads;
    } cases[] = {
        {{local}, false, true},
        {{local}, true, true},
        {{L"C:\\"}, false, false},              // a drive root
        {{local, L"Q:\\far\\away"}, false, false},  // the second path is not on a fixed drive
    };
    for (const Case& c : cases) {
        dialogs_->uploads.clear();
        dialogs_->asked.clear();
        list()->setCurEnter(c.onDocs ? list()->GetItemIndex(row(list(), L"Docs")) : -1);
        DuiLib::CDropDataUI data;
        data.AddFiles(std::vector<std::wstring>(c.paths.begin(), c.paths.end()));
        DWORD effect = 0;
        list()->OnDrop(&data, 0, POINT{0, 0}, &effect);
        send(L"listView_itemDragFile", list());
        ASSERT_EQ(c.uploads ? 1u : 0u, dialogs_->uploads.size());
        if (c.uploads) {
            EXPECT_EQ(c.onDocs ? docs : 0, dialogs_->uploads[0].target.fileData.id);
        } else {
            EXPECT_EQ((Strings{L"msg_dragFile_setting_text"}), askedTexts());
        }
    }
}

TEST_F(MyFileOperationsTest, OpeningAFileDownloadsIntoAFreshCacheFolderEachTime) {
    addFile(L"a.txt");
    const int64_t docs = addFolder(L"Docs");
    page_->init();
    selectRows(L"a.txt");
    dialogs_->openAnswer = 1;
    send(L"listItem_itemdbclick");
    send(L"listItem_itemdbclick");
    ASSERT_EQ(2u, dialogs_->downloads.size());
    EXPECT_TRUE(dialogs_->openCanOpen);
    EXPECT_TRUE(dialogs_->downloads[0].toOpen);
    EXPECT_NE(dialogs_->downloads[0].folder, dialogs_->downloads[1].folder);
    EXPECT_NE(std::wstring::npos, dialogs_->downloads[0].folder.find(L"orvaneCache_"));
    std::string host;
    ASSERT_EQ(0u, win32::toHostPath(dialogs_->downloads[0].folder, host));
    EXPECT_EQ(std::filesystem::perms::owner_all,
              std::filesystem::status(host).permissions() & std::filesystem::perms::all);

    // Download from the dialog: to the chosen folder; a folder that is not there is refused.
    dialogs_->openAnswer = 2;
    dialogs_->localConfirmed = true;
    dialogs_->localPaths = {L"C:\\nowhere"};
    send(L"listItem_itemdbclick");
    EXPECT_EQ(2u, dialogs_->downloads.size());
    EXPECT_EQ((Strings{L"msg_setsyncdir_invalidpath"}), askedTexts());
    dialogs_->localPaths = {L"C:\\"};
    send(L"listItem_itemdbclick");
    ASSERT_EQ(3u, dialogs_->downloads.size());
    EXPECT_FALSE(dialogs_->downloads[2].toOpen);

    // A folder opens as a new history entry.
    selectRows(L"Docs");
    send(L"largeIconItem_itemdbclick");
    EXPECT_EQ(docs, page_->history()[page_->historyIndex()].folder.id);
}

TEST_F(MyFileOperationsTest, RowButtonsOpenTheirDialogsAndReload) {
    addFile(L"a.txt");
    page_->init();
    CMyFileElementUI* item = row(list(), L"a.txt");
    send(L"isShare_click", item->FindSubControl(L"myFile_isShare"));
    send(L"isShareLink_click", item->FindSubControl(L"myFile_isShareLink"));
    item = row(list(), L"a.txt");  // the page reloaded
    send(L"version_click", item->FindSubControl(L"myFile_version"));
    EXPECT_EQ((Strings{L"a.txt"}), dialogs_->shares);
    EXPECT_EQ((Strings{L"a.txt"}), dialogs_->links);
    EXPECT_EQ((Strings{L"a.txt"}), dialogs_->versions);
    EXPECT_EQ(userId(), dialogs_->versionsUser);
    EXPECT_FALSE(page_->isModalBusy());
}

}  // namespace
}  // namespace Orvane::testing
