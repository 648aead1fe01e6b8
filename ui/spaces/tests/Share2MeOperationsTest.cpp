// What the shared-with-me page does to its rows: transfers, names, save, copy and move,
// drag-move, leaving shares, the share link and the two menus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/LangText.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/win32/DriveTable.h"
#include "ui/spaces/tests/PageProbes.h"
#include "ui/spaces/tests/Share2MePageFixture.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/NoticeParam.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

namespace Orvane::testing {
namespace {

using Ids = std::vector<int64_t>;
using tomrel::cloud::ShareRow;
using tomrel::cloud::ShareTable;

// Adds to the page fixture what the operations need: local files to upload, names typed in place,
// menus, and a share opened through a recorded context. Its helpers work on the rows shown at the
// moment, so a test has to open the right folder before it calls them.
class Share2MeOperationsTest : public Share2MePageTest {
protected:
    // A local folder of the private home, as a Windows path.
    std::wstring localFolder(const char* name) {
        // HOME has to be set, as the path is built directly from its value.
        const std::filesystem::path path = std::filesystem::path(std::getenv("HOME")) / name;
        std::filesystem::create_directories(path);
        std::wstring local;
        EXPECT_TRUE(win32::toWindowsPath(path.string(), local));
        return local;
    }
    std::wstring localFile(const char* folder, const char* name) {
        const std::filesystem::path path = std::filesystem::path(std::getenv("HOME")) / folder / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before its path is handed out.
        std::ofstream(path) << "local";
        std::wstring local;
        EXPECT_TRUE(win32::toWindowsPath(path.string(), local));
        return local;
    }
    // The edit goes by one of two control names, depending on the row's layout. share2Me_filename
    // is tried first, then share2Me_name; null means that the row has neither.
    DuiLib::CControlUI* nameEdit(CShare2MeElementUI* item) {
        DuiLib::CControlUI* edit = item->FindSubControl(L"share2Me_filename");
        return edit != nullptr ? edit : item->FindSubControl(L"share2Me_name");
    }
    // Types a name into the row's edit and lets it lose the focus.
    void commit(CShare2MeElementUI* item, const std::wstring& name) {
        DuiLib::CControlUI* edit = nameEdit(item);
        ASSERT_NE(nullptr, edit);
        // The text has to be in the edit before the notification, since losing the focus is what
        // makes the page take the name. The key sent must belong to the edit that was found, hence
        // the second lookup.
        edit->SetText(name.c_str());
        send(item->FindSubControl(L"share2Me_filename") != nullptr ? L"filename_killfocus" : L"name_killfocus", edit);
    }
    int64_t idOf(const wchar_t* name) { return row(name)->node().id; }
    POINT insideRow(const wchar_t* name) {
        DuiLib::CUITestDriver::Picture(hwnd());  // lays the rows out, as showing them does
        // The point lies five pixels in from the row's top left corner: a row at (20, 40) gives
        // (25, 45). It holds only until the rows are laid out again.
        const RECT& pos = row(name)->GetPos();
        return POINT{pos.left + 5, pos.top + 5};
    }
    // The page's own handler for key prepares the menu. Ids are asked from 0 up to and including
    // lastId, so 8 asks for nine entries.
    MenuLook menuOf(const wchar_t* key, DuiLib::CControlUI* sender, const wchar_t* skin, POINT at, int lastId) {
        return lookAtMenu(
            driver_, [&](DuiLib::TNotifyUI& msg) { page_->executeFunc(key, msg); }, sender, skin, at, lastId);
    }
    // Bob's folder "Plans" shared as editor, opened through a context whose server tasks
    // are recorded.
    PageContext* openRecordedPlans() {
        // The order matters: init loads the root rows, recordRow needs the row of Plans to exist,
        // and open passes the row's context on to the folder shown. The share must therefore be
        // made before this is called, and the check below confirms that the recorded context
        // arrived.
        page_->init();
        PageContext* recorded = recordRow(L"Plans");
        open(L"Plans");
        EXPECT_EQ(static_cast<UserContext*>(recorded), shownEntry().userContext);
        return recorded;
    }
};

TEST_F(Share2MeOperationsTest, TheUploadButtonNeedsTheRightAndAsksBeforeNamesAreTaken) {
    // Same name as the file already in Plans, so uploading it raises the question; fresh.txt has
    // no counterpart there.
    const std::wstring taken = localFile("up", "a.txt");
    const std::wstring fresh = localFile("up", "fresh.txt");
    const int64_t viewed = folder(bob_, 0, L"Viewed");
    const int64_t plans = folder(bob_, 0, L"Plans");
    file(bob_, plans, L"a.txt");
    share(viewed, bob_, "viewer", 5);
    share(plans, bob_, "editor");
    page_->init();
    struct Case {
        const wchar_t* share;
        bool confirmed;
        std::list<std::wstring> paths;
        // Replies for the name question. In the last case fresh.txt and a.txt go together: one
        // question is asked for the pair, and yes uploads both.
        std::deque<bool> answers;
        Strings notices;
        Strings asked;
        bool uploads;
    } cases[] = {
        {L"Viewed", true, {fresh}, {}, {L"msg_no_permissions"}, {}, false},
        {L"Plans", false, {fresh}, {}, {}, {}, false},  // the chooser cancelled
        {L"Plans", true, {}, {}, {}, {}, false},
        {L"Plans", true, {fresh}, {}, {}, {}, true},
        {L"Plans", true, {taken}, {false}, {}, {L"msg_dragFile_tip_setting_text"}, false},
        {L"Plans", true, {fresh, taken}, {true}, {}, {L"msg_dragFile_tip_setting_text"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.share) + L" " + std::to_wstring(c.paths.size()) + (c.confirmed ? L"" : L" cancelled"));
        // The shares have their rows at the root, so each round returns there before it opens its
        // own; the page may still stand in Plans from the round before.
        send(L"groupMain_0_click");
        open(c.share);
        // Cleared after the navigation, so that only what the upload button causes is counted.
        dialogs_->forget();
        dialogs_->localConfirmed = c.confirmed;
        dialogs_->localPaths = c.paths;
        dialogs_->answers = c.answers;
        send(L"upload_click");
        // This holds for the viewer's share too: the chooser opens there as well, and the refusal
        // shows in the notice and the missing upload.
        EXPECT_EQ(std::vector<int>{ShellCommonFileDialogParam::FilesAndFolders}, dialogs_->localTypes);
        EXPECT_EQ(c.notices, noticeKeys());
        EXPECT_EQ(c.asked, dialogs_->askedTexts());
        // An assertion, because the lines below index the first upload.
        ASSERT_EQ(c.uploads ? 1u : 0u, dialogs_->uploads.size());
        if (c.uploads) {
            EXPECT_EQ(plans, dialogs_->uploads[0].target.fileData.id);
            EXPECT_EQ(shownEntry().userContext, dialogs_->uploads[0].target.userContext);
            EXPECT_EQ(c.paths, dialogs_->uploads[0].paths);
        }
    }
}

// Each case creates or renames one entry through the edit in the row, then compares the notice,
// the rows and the name in the owner's drive. A refused rename puts the old name back, while a
// refused creation takes the new row away.
TEST_F(Share2MeOperationsTest, NamesTypedInPlaceCreateOrRenameInTheOwnersFolder) {
    struct Case {
        bool tiles;
        const wchar_t* existing;  // null: a new folder
        // A line break typed into the name becomes a space: "Plans\r2027" is created as "Plans
        // 2027".
        std::wstring typed;
        const wchar_t* notice;  // null: none
        std::wstring nameAfter;
        // Each folder starts with a.txt and b.txt, so 3 means that a folder was added and 2 that
        // nothing was.
        int rowsAfter;
    } cases[] = {
        {false, nullptr, L"Plans\r2027", L"msg_createdir_successful", L"Plans 2027", 3},
        {true, nullptr, L"Tiled", L"msg_createdir_successful", L"Tiled", 3},
        {false, nullptr, L"b.txt", L"msg_createdir_failed_ex", L"", 2},  // taken: the new row goes
        {false, L"a.txt", L"a.txt", nullptr, L"a.txt", 2},                 // unchanged: nothing sent
        {false, L"a.txt", L"c.txt", L"msg_rename_successful", L"c.txt", 2},
        {false, L"a.txt", L"b.txt", L"msg_rename_failed_ex", L"a.txt", 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.existing ? L"rename to " : L"create ") + c.typed);
        // Every case gets its own folder, "Work 0", "Work 1" and so on, so a file renamed or a
        // folder created in one round cannot clash with the next.
        const std::wstring name = L"Work " + std::to_wstring(n++);
        const int64_t work = folder(bob_, 0, name);
        file(bob_, work, L"a.txt");
        file(bob_, work, L"b.txt");
        share(work, bob_, "editor");
        // Going back to the root comes after the share is made, so that its row can be opened. The
        // page needs init only while its history is still empty.
        send(L"groupMain_0_click");
        if (page_->history().empty()) page_->init();
        open(name.c_str());
        if (c.tiles) send(L"tabloidOpt_selectchanged");
        dialogs_->forget();
        CShare2MeElementUI* item = nullptr;
        if (c.existing != nullptr) {
            item = row(c.existing);
        } else {
            send(L"create_click");
            // The new row is put at the top of whichever view is shown, list or tiles, ahead of
            // the existing files.
            item = dynamic_cast<CShare2MeElementUI*>(viewShown()->GetItemAt(0));
            ASSERT_NE(nullptr, item);
            // The id -1 marks a row that has no folder in the cloud yet; it takes the real id once
            // the name is accepted.
            EXPECT_EQ(-1, item->node().id);
            EXPECT_EQ(L"New folder", item->node().name);
            EXPECT_TRUE(nameEdit(item)->IsMouseEnabled());  // the edit is open
        }
        ASSERT_NE(nullptr, item);
        commit(item, c.typed);
        EXPECT_EQ(c.notice == nullptr ? Strings{} : Strings{c.notice}, noticeKeys());
        EXPECT_EQ(c.rowsAfter, viewShown()->GetCount());
        // This is the refused creation: its row has been removed, so item must not be touched any
        // more.
        if (c.rowsAfter == 2 && c.existing == nullptr) continue;
        EXPECT_EQ(c.nameAfter, item->node().name);
        EXPECT_EQ(c.nameAfter, std::wstring(nameEdit(item)->GetText().GetData()));
        // The store is asked directly for the child of that name, so the row must agree with the
        // cloud and not just show the right text. For the refused rename this finds a.txt under
        // its old name.
        EXPECT_EQ(item->node().id, childOf(bob_, work, c.nameAfter));
        if (c.existing == nullptr && c.tiles) {
            EXPECT_EQ(c.nameAfter, std::wstring(item->GetToolTip().GetData()));
        }
    }
}

// Notifications are sent straight to the page, past any button that might be disabled, so the
// handlers themselves have to check the rights.
TEST_F(Share2MeOperationsTest, HandlersRefuseWhatTheFolderShownDoesNotGrantWhateverTheButtons) {
    const int64_t viewed = folder(bob_, 0, L"Viewed");
    folder(bob_, viewed, L"Sub");
    file(bob_, viewed, L"a.txt");
    share(viewed, bob_, "viewer");
    page_->init();
    PageContext* recorded = recordRow(L"Viewed");
    open(L"Viewed");
    select(L"a.txt");
    // An empty selection would also make the handlers do nothing, and the test would then pass for
    // the wrong reason.
    ASSERT_FALSE(page_->selection().empty());
    // Every dialog is set to agree, with a folder picked, so the viewer's missing rights are all
    // that can stop the actions below.
    dialogs_->answers = {true, true, true};
    dialogs_->pickResult = CommonFileDialog::kResultConfirmed;
    dialogs_->pickedOne = true;
    send(L"create_click");
    // Sub and a.txt only: no row for a new folder was added.
    EXPECT_EQ(2, list()->GetCount());
    send(L"more_menuitemclick", find(L"share2Me_more"), 0, 0);  // copy or move
    send(L"more_menuitemclick", find(L"share2Me_more"), 1, 1);  // delete
    send(L"List_menuitemclick", list(), 5, 5);                  // rename
    EXPECT_FALSE(nameEdit(row(L"a.txt"))->IsMouseEnabled());
    send(L"share_click");
    // Sub is a folder outside the selection, which would be a valid target for the drag if the
    // share allowed moving.
    list()->setCurEnter(list()->GetItemIndex(row(L"Sub")));
    send(L"List_itemDragMove", list());
    EXPECT_TRUE(dialogs_->asked.empty());
    EXPECT_TRUE(dialogs_->pickers.empty());
    EXPECT_TRUE(dialogs_->links.empty());
    // The empty dialog lists show that nothing was asked; this shows that nothing was sent without
    // asking either.
    EXPECT_TRUE(recorded->tasks.calls.empty());
}

// The answer of the open dialog decides what follows: 1 downloads to a cache folder and opens the
// file, 0 does nothing, and 2 downloads to the folder of the settings. Without the download right
// the dialog does not appear at all.
TEST_F(Share2MeOperationsTest, OpeningAFileNeedsTheDownloadRightThenOpensFromACacheFolderOrDownloads) {
    share(file(bob_, 0, L"budget.xlsx"), bob_, "viewer", 10);
    share(file(carol_, 0, L"secret.txt"), carol_, "lister", 20);
    const int64_t plans = folder(bob_, 0, L"Plans");
    file(bob_, plans, L"notes.txt");
    share(plans, bob_, "viewer", 30);
    const std::wstring setting = localFolder("downloads");
    page_->init();

    dialogs_->openAnswer = 1;
    open(L"secret.txt");  // the cloud grants no download at the root row
    EXPECT_TRUE(dialogs_->opened.empty());
    open(L"budget.xlsx");
    ASSERT_EQ((Strings{L"budget.xlsx"}), dialogs_->opened);
    ASSERT_EQ(1u, dialogs_->downloads.size());
    EXPECT_TRUE(dialogs_->downloads[0].toOpen);
    // The download has to use the context of the row's owner, since the file is not in the
    // signed-in user's drive.
    EXPECT_EQ(row(L"budget.xlsx")->userContext(), dialogs_->downloads[0].nodes.front().userContext);
    EXPECT_NE(std::wstring::npos, dialogs_->downloads[0].folder.find(L"orvaneCache_"));
    std::string host;
    // Here 0 means that the path was converted. The cache folder must already exist when the
    // download is handed over.
    ASSERT_EQ(0u, win32::toHostPath(dialogs_->downloads[0].folder, host));
    EXPECT_TRUE(std::filesystem::is_directory(host));

    dialogs_->openAnswer = 0;  // closed
    open(L"budget.xlsx");
    // Still the one download from before: closing the dialog adds none.
    EXPECT_EQ(1u, dialogs_->downloads.size());
    dialogs_->openAnswer = 2;  // save: the download folder of the settings
    setUserConfigString(L"SETTINGS", L"DownloadPath", setting);
    open(L"budget.xlsx");
    ASSERT_EQ(2u, dialogs_->downloads.size());
    EXPECT_FALSE(dialogs_->downloads[1].toOpen);
    EXPECT_EQ(setting, dialogs_->downloads[1].folder);

    // Inside a share the folder's rights decide.
    open(L"Plans");
    open(L"notes.txt");
    // openAnswer is still 2, so notes.txt is the third download after the cached one and the saved
    // one.
    EXPECT_EQ(3u, dialogs_->downloads.size());
    EXPECT_EQ(L"notes.txt", dialogs_->opened.back());
}

TEST_F(Share2MeOperationsTest, DownloadNeedsTheRightThenTakesTheSettingOrTheChosenFolder) {
    share(file(bob_, 0, L"budget.xlsx"), bob_, "viewer", 10);
    share(file(carol_, 0, L"secret.txt"), carol_, "lister", 20);
    const std::wstring setting = localFolder("downloads");
    const std::wstring chosen = localFolder("chosen");
    // The parent folder exists but this child does not, so the path is well formed and fails only
    // because nothing is there.
    const std::wstring missing = chosen + L"\\not there";
    page_->init();
    struct Case {
        const wchar_t* name;
        // When set, the download goes there without a chooser; when empty, the chooser asks for a
        // folder.
        std::wstring setting;
        bool confirmed;
        // Exactly one existing folder is accepted. Two paths are refused even though both exist,
        // with the same message as for a missing one.
        std::list<std::wstring> chosen;
        Strings asked;
        std::wstring folder;  // empty: nothing downloaded
    } cases[] = {
        {L"secret.txt", setting, true, {}, {L"msg_download_change_text_key"}, L""},
        {L"budget.xlsx", setting, true, {}, {}, setting},
        {L"budget.xlsx", L"", false, {chosen}, {}, L""},
        {L"budget.xlsx", L"", true, {missing}, {L"msg_setsyncdir_invalidpath"}, L""},
        {L"budget.xlsx", L"", true, {chosen, setting}, {L"msg_setsyncdir_invalidpath"}, L""},
        {L"budget.xlsx", L"", true, {chosen}, {}, chosen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name) + L" " + c.setting + L" " + std::to_wstring(c.chosen.size()));
        dialogs_->forget();
        // Written in every round, also when empty, because the value of the previous case would
        // otherwise still apply.
        setUserConfigString(L"SETTINGS", L"DownloadPath", c.setting);
        dialogs_->localConfirmed = c.confirmed;
        dialogs_->localPaths = c.chosen;
        select(c.name);
        send(L"download_click");
        EXPECT_EQ(c.asked, dialogs_->askedTexts());
        // secret.txt has a setting and so no chooser here; the refusal is seen in the box alone.
        EXPECT_EQ(c.setting.empty() ? std::vector<int>{ShellCommonFileDialogParam::OneFolder} : std::vector<int>{},
                  dialogs_->localTypes);
        ASSERT_EQ(c.folder.empty() ? 0u : 1u, dialogs_->downloads.size());
        if (!c.folder.empty()) {
            EXPECT_EQ(c.folder, dialogs_->downloads[0].folder);
            EXPECT_FALSE(dialogs_->downloads[0].toOpen);
        }
    }
    select(L"secret.txt");
    // The table compares only the text key, so the refusal is brought up once more to look at the
    // rest of the box: its failure icon, no buttons and no title.
    dialogs_->forget();
    send(L"download_click");
    ASSERT_EQ(1u, dialogs_->asked.size());
    EXPECT_EQ(NoticeParam::Failure, dialogs_->asked[0].iconKind);
    EXPECT_EQ(0, dialogs_->asked[0].buttons);
    EXPECT_EQ(L"", dialogs_->asked[0].titleKey);

    // A second download while the chooser is open asks nothing more.
    select(L"budget.xlsx");
    dialogs_->forget();
    // The last case of the table left the download setting empty, which is why this click brings
    // up the chooser.
    dialogs_->localConfirmed = true;
    dialogs_->localPaths = {chosen};
    dialogs_->whileChoosing = [this] {
        dialogs_->whileChoosing = nullptr;
        send(L"download_click");
    };
    send(L"download_click");
    // The click came twice, the second time from within the first one's chooser. One chooser and
    // one download show that the nested click was dropped.
    EXPECT_EQ(1u, dialogs_->localTypes.size());
    EXPECT_EQ(1u, dialogs_->downloads.size());
}

// Saving asks for a folder, checks it for the same name, and then sends one task that names the
// owner on both sides. Every early way out must leave the server uncalled.
TEST_F(Share2MeOperationsTest, SavingToMyFilesHandsThePickedFolderToTheServer) {
    const int64_t budget = file(bob_, 0, L"budget.xlsx");
    share(budget, bob_, "viewer");
    // Inbox already holds a budget.xlsx and so raises the name question; Empty does not.
    const int64_t inbox = folder(account().id, 0, L"Inbox");
    file(account().id, inbox, L"budget.xlsx");
    const int64_t empty = folder(account().id, 0, L"Empty");
    share(file(carol_, 0, L"secret.txt"), carol_, "lister", 5);
    page_->init();
    // The row's context is replaced before the row is selected, so that the save runs through the
    // recorder.
    PageContext* recorded = recordRow(L"budget.xlsx");
    select(L"budget.xlsx");
    struct Case {
        int result;
        // A confirmed picker is not enough: with nothing picked in this showing, the target it
        // carries must be ignored.
        bool picked;
        int64_t target;
        std::deque<bool> answers;
        Strings asked;
        bool saves;
    } cases[] = {
        {CommonFileDialog::kResultCancel, true, empty, {}, {}, false},
        {CommonFileDialog::kResultConfirmed, false, empty, {}, {}, false},  // nothing picked in this showing
        {CommonFileDialog::kResultConfirmed, true, inbox, {false}, {L"msg_savefile_copymove_text_key"}, false},
        {CommonFileDialog::kResultConfirmed, true, inbox, {true}, {L"msg_savefile_copymove_text_key"}, true},
        {CommonFileDialog::kResultConfirmed, true, empty, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + (c.picked ? " picked" : ""));
        dialogs_->forget();
        // The server calls are kept by the context and not by the dialogs, so they need clearing
        // on their own.
        recorded->tasks.calls.clear();
        dialogs_->pickResult = c.result;
        dialogs_->pickedOne = c.picked;
        // The target belongs to the signed-in user's own context, which is where the call's target
        // owner comes from.
        dialogs_->pickTarget = PickedFolder{c.target, ctx()};
        dialogs_->answers = c.answers;
        send(L"save_click");
        // The picker opens in every case, the cancelled one included; what differs is what happens
        // afterwards.
        ASSERT_EQ(1u, dialogs_->pickers.size());
        EXPECT_EQ(PickerSource::SaveToMyFiles, dialogs_->pickers[0].source);
        EXPECT_EQ(globalLangText().getCommonText(L"comment_save"), dialogs_->pickers[0].okText);
        EXPECT_EQ(globalLangText().getCommonText(L"comment_savetoorvane"), dialogs_->pickers[0].titleText);
        EXPECT_EQ(c.asked, dialogs_->askedTexts());
        ASSERT_EQ(c.saves ? 1u : 0u, recorded->tasks.calls.size());
        if (!c.saves) continue;
        const RestTaskCall& call = recorded->tasks.calls[0];
        EXPECT_EQ(bob_, call.sourceOwnerId);
        // The row stands at the root of the shared list, not in an open folder, so the source
        // folder is 0.
        EXPECT_EQ(0, call.sourceFolderId);
        EXPECT_EQ(Ids{budget}, call.nodeIds);
        EXPECT_EQ(account().id, call.targetOwnerId);
        EXPECT_EQ(c.target, call.targetFolderId);
        EXPECT_EQ("save", call.operation);
        EXPECT_EQ(1, call.flag);
    }
    // Cancelled, declined and finished saves must all release the page, or the next action would
    // find it busy.
    EXPECT_FALSE(page_->isModalBusy());
    // Nothing to save where the cloud grants no download.
    dialogs_->forget();
    select(L"secret.txt");
    send(L"save_click");
    EXPECT_TRUE(dialogs_->pickers.empty());
}

// A drag asks for confirmation first and about a taken name second, and only then sends the move.
// Source and target owner are both the sharer, since both folders lie in his drive.
TEST_F(Share2MeOperationsTest, ADragMoveNamesTheOwnerOfTheFolderShown) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    const int64_t archive = folder(bob_, plans, L"Archive");
    const int64_t old = folder(bob_, plans, L"Old");
    const int64_t note = file(bob_, plans, L"note.txt");
    // The same name as the file in Plans, so moving note.txt into Archive brings the second
    // question, while Old meets no clash.
    file(bob_, archive, L"note.txt");
    share(plans, bob_, "editor");
    // Serves the last part of the test, which needs a second folder at the root to drag onto.
    share(folder(bob_, 0, L"Other"), bob_, "editor", 5);
    PageContext* recorded = openRecordedPlans();
    struct Case {
        const wchar_t* dragged;
        const wchar_t* onto;  // null: no row under the cursor
        // Used from the front: {true, false} confirms the move and then declines the taken name,
        // so nothing is sent.
        std::deque<bool> answers;
        Strings asked;
        int64_t moved;  // 0: nothing moves
    } cases[] = {
        {L"Old", L"Archive", {false}, {L"msg_moveConfirm_notice"}, 0},
        {L"Old", L"Archive", {true}, {L"msg_moveConfirm_notice"}, old},
        {L"Old", L"Old", {true}, {}, 0},  // onto a selected row
        {L"Old", L"note.txt", {true}, {}, 0},
        {L"Old", nullptr, {true}, {}, 0},
        {L"note.txt", L"Archive", {true, false}, {L"msg_moveConfirm_notice", L"msg_savefile_copymove_text_key"}, 0},
        {L"note.txt", L"Archive", {true, true}, {L"msg_moveConfirm_notice", L"msg_savefile_copymove_text_key"}, note},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.dragged) + L" onto " + (c.onto ? c.onto : L"nothing"));
        dialogs_->forget();
        recorded->tasks.calls.clear();
        dialogs_->answers = c.answers;
        select(c.dragged);
        // The row under the cursor is set by hand before the notification, because the page takes
        // the target from it. An index of -1 stands for empty space.
        list()->setCurEnter(c.onto == nullptr ? -1 : list()->GetItemIndex(row(c.onto)));
        send(L"List_itemDragMove", list());
        EXPECT_EQ(c.asked, dialogs_->askedTexts());
        ASSERT_EQ(c.moved != 0 ? 1u : 0u, recorded->tasks.calls.size());
        if (c.moved == 0) continue;
        const RestTaskCall& call = recorded->tasks.calls[0];
        EXPECT_EQ(bob_, call.sourceOwnerId);
        EXPECT_EQ(plans, call.sourceFolderId);
        EXPECT_EQ(Ids{c.moved}, call.nodeIds);
        EXPECT_EQ(bob_, call.targetOwnerId);
        EXPECT_EQ(archive, call.targetFolderId);
        EXPECT_EQ("move", call.operation);
        EXPECT_EQ(1, call.flag);
    }

    // At the root nothing is dragged anywhere.
    send(L"groupMain_0_click");
    dialogs_->forget();
    select(L"Plans");
    // A folder dragged onto another folder outside the selection, the kind of move that works
    // inside Plans; being at the root is what rules it out.
    list()->setCurEnter(list()->GetItemIndex(row(L"Other")));
    send(L"List_itemDragMove", list());
    EXPECT_TRUE(dialogs_->asked.empty());
}

// Runs delete, copy and move from both the toolbar's menu and the list's, and compares every
// argument of the task. The last two cases let the cloud refuse, which has to show as a notice.
TEST_F(Share2MeOperationsTest, ServerTasksInsideAShareCarryTheirArgumentsAndReportRefusals) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    const int64_t archive = folder(bob_, plans, L"Archive");
    const int64_t a = file(bob_, plans, L"a.txt");
    const int64_t b = file(bob_, plans, L"b.txt");
    share(plans, bob_, "editor");
    PageContext* recorded = openRecordedPlans();
    struct Case {
        const wchar_t* key;
        // The two menus number their entries differently: delete is 1 in the more menu and 4 in
        // the list's, copy or move is 0 and 3.
        int item;
        int pickOperation;
        // 0 accepts the task and gives no notice. A task that is already running has a message of
        // its own, and another error such as -1000 gets the general one.
        int answer;  // of the cloud
        const char* operation;
        int64_t targetOwner;
        // A delete has no target, so its target owner and folder are both 0.
        int64_t target;
        int flag;
        Strings notices;
    } cases[] = {
        {L"more_menuitemclick", 1, 0, 0, "delete", 0, 0, 0, {}},
        {L"List_menuitemclick", 4, 0, 0, "delete", 0, 0, 0, {}},
        {L"List_menuitemclick", 3, CommonFileDialog::kOperationCopy, 0, "copy", bob_, archive, 1, {}},
        {L"more_menuitemclick", 0, CommonFileDialog::kOperationMove, 0, "move", bob_, archive, 1, {}},
        {L"more_menuitemclick", 0, CommonFileDialog::kOperationMove, RestTaskMgr::kTaskRunning, "move", bob_, archive,
         1, {L"msg_resttask_doing"}},
        {L"more_menuitemclick", 1, 0, -1000, "delete", 0, 0, 0, {L"msg_resttask_error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.key) + L" " + std::to_wstring(c.item));
        dialogs_->forget();
        recorded->tasks.calls.clear();
        recorded->tasks.answer = c.answer;
        dialogs_->answers = {true};
        dialogs_->pickResult = CommonFileDialog::kResultConfirmed;
        dialogs_->pickedOne = true;
        dialogs_->pickOperation = c.pickOperation;
        // The target lies in the same recorded context, so the call must name bob as the target
        // owner and not the signed-in user.
        dialogs_->pickTarget = PickedFolder{archive, recorded};
        select(L"a.txt", L"b.txt");
        // The first letter of the key tells the sender: "more_" comes from the toolbar button,
        // "List_" from the list.
        send(c.key, c.key[0] == L'm' ? find(L"share2Me_more") : list(), c.item, c.item);
        // Both files travel in a single task. The call is recorded for the refused cases too,
        // because the refusal is the cloud's reply to it.
        ASSERT_EQ(1u, recorded->tasks.calls.size());
        const RestTaskCall& call = recorded->tasks.calls[0];
        EXPECT_EQ(bob_, call.sourceOwnerId);
        EXPECT_EQ(plans, call.sourceFolderId);
        EXPECT_EQ((Ids{a, b}), call.nodeIds);
        EXPECT_EQ(c.targetOwner, call.targetOwnerId);
        EXPECT_EQ(c.target, call.targetFolderId);
        EXPECT_EQ(c.operation, call.operation);
        EXPECT_EQ(c.flag, call.flag);
        EXPECT_EQ(c.notices, noticeKeys());
        for (const auto& notice : dialogs_->notices) EXPECT_EQ(SimpleNoticeFrame::Failure, notice.kind);
    }
    EXPECT_FALSE(page_->isModalBusy());
}

// A link needs a folder that grants it and exactly one selected row. The button and the menu entry
// must lead to the same dialog, and the same holds for the versions.
TEST_F(Share2MeOperationsTest, LinksOpenForOneRowWhereTheFolderGrantsThemAndVersionsForTheRowShown) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    file(bob_, plans, L"a.txt");
    file(bob_, plans, L"b.txt");
    share(plans, bob_, "editor");
    share(file(carol_, 0, L"report.docx"), carol_, "editor", 5);
    page_->init();
    select(L"report.docx");
    send(L"share_click");  // the root grants no links
    EXPECT_TRUE(dialogs_->links.empty());

    open(L"Plans");
    select(L"a.txt", L"b.txt");
    send(L"share_click");
    // Two rows are selected, so there is no single file to link and nothing opens, although the
    // folder grants links.
    EXPECT_TRUE(dialogs_->links.empty());
    select(L"b.txt");
    send(L"share_click");
    // Entry 1 of the list's menu is the link, so together with the button b.txt is recorded twice.
    send(L"List_menuitemclick", list(), 1, 1);
    EXPECT_EQ((Strings{L"b.txt", L"b.txt"}), dialogs_->links);
    EXPECT_EQ((std::vector<bool>{false, false}), dialogs_->linkOffersShareWindow);
    // The link is made in the context of the share that is open, not in the user's own.
    EXPECT_EQ(shownEntry().userContext, dialogs_->linkContexts[0]);

    // The versions of the row, for the signed-in user.
    send(L"version_click");
    // Entry 7 is the versions. The selection is still b.txt from the links above.
    send(L"List_menuitemclick", list(), 7, 7);
    EXPECT_EQ((Strings{L"b.txt", L"b.txt"}), dialogs_->versions);
    EXPECT_EQ(account().id, dialogs_->versionsUser);
    EXPECT_FALSE(page_->isModalBusy());
}

TEST_F(Share2MeOperationsTest, LeavingSharesStopsAtTheFirstFailureAndLeavesTheRest) {
    const int64_t first = folder(bob_, 0, L"Alpha");
    const int64_t second = folder(bob_, 0, L"Beta");
    share(first, bob_, "viewer", 5);
    share(second, bob_, "viewer");
    page_->init();
    // Beta could be left without trouble. That its member is still there afterwards shows that the
    // page stopped at Alpha and did not go on to the next row.
    select(L"Beta", L"Alpha");
    unshare(first);  // gone meanwhile: leaving it fails
    dialogs_->answers = {true};
    send(L"exit_click");

    ASSERT_EQ(1u, dialogs_->asked.size());
    EXPECT_EQ(L"msg_canclShare2meConfirm_Notice", dialogs_->asked[0].textKey);
    ASSERT_EQ((Strings{L"msg_share2me_operation_failed"}), noticeKeys());
    EXPECT_EQ(SimpleNoticeFrame::Failure, dialogs_->notices[0].kind);
    // The notice has to name the share that failed, as two were selected.
    EXPECT_NE(std::wstring::npos, dialogs_->notices[0].text.find(L"Alpha"));
    EXPECT_EQ(2u, names().size());  // not reloaded
    std::vector<ShareRow> members;
    // Read from the share table itself, since the rows on the page were not reloaded and would
    // show Beta in either case.
    ASSERT_EQ(0, ShareTable(store_).listMembers(second, members));
    EXPECT_EQ(1u, members.size());  // Beta untouched

    // Cancel leaves everything alone; OK on Beta alone leaves it and reloads.
    dialogs_->answers = {false};
    select(L"Beta");
    send(L"List_itemdelete", list());
    EXPECT_EQ(1u, members.size());
    dialogs_->answers = {true};
    send(L"List_itemdelete", list());
    members.clear();
    ASSERT_EQ(0, ShareTable(store_).listMembers(second, members));
    EXPECT_TRUE(members.empty());
    // The reload also drops Alpha, whose share was withdrawn earlier while its row stayed, so no
    // row is left.
    EXPECT_TRUE(names().empty());
    // With an empty list the tab control switches to its page with index 2.
    EXPECT_EQ(2, find<DuiLib::CTabLayoutUI>(L"share2Me_listTab")->GetCurSel());
}

// The picker is rooted at the folder that was shared, however deep the page stands below it, and a
// target equal to the source folder is turned down after the picking.
TEST_F(Share2MeOperationsTest, CopyAndMoveStayInsideTheTopSharedFolder) {
    const int64_t plans = folder(bob_, 0, L"Plans");
    const int64_t drafts = folder(bob_, plans, L"Drafts");
    file(bob_, drafts, L"draft.txt");
    share(plans, bob_, "editor");
    page_->init();
    // Refused at the root: no picker.
    select(L"Plans");
    send(L"List_menuitemclick", list(), 3, 3);
    // Entry 0 here and entry 3 above are the same action, copy or move, reached from the two
    // menus.
    send(L"more_menuitemclick", list(), 0, 0);
    EXPECT_TRUE(dialogs_->pickers.empty());

    open(L"Plans");
    open(L"Drafts");
    select(L"draft.txt");
    dialogs_->pickResult = 0;
    dialogs_->pickedOne = true;
    dialogs_->pickOperation = 1;  // move
    // Drafts is the folder that is open and already holds draft.txt, so moving there would change
    // nothing.
    dialogs_->pickTarget = PickedFolder{drafts, row(L"draft.txt")->userContext()};
    send(L"more_menuitemclick", list(), 0, 0);
    ASSERT_EQ(1u, dialogs_->pickers.size());
    EXPECT_EQ(PickerSource::SharedFolder, dialogs_->pickers[0].source);
    // The page shows Drafts, yet the picker starts at Plans, the top of what was shared.
    EXPECT_EQ(plans, dialogs_->pickers[0].rootId);
    EXPECT_EQ(L"Plans", dialogs_->pickers[0].rootName);
    // Into the folder that holds it: refused.
    EXPECT_EQ((Strings{L"msg_savefile_copymove_fail_key"}), noticeKeys());
}

// Drops go through the list as a real drop would. The cases cover the missing right, a bad path
// among good ones, an upload that fails to start and a name that is taken.
TEST_F(Share2MeOperationsTest, DropsNeedTheUploadRightCheckEveryPathAndGoToTheFolderShown) {
    const std::wstring local = localFolder("drop");
    const int64_t viewed = folder(bob_, 0, L"Viewed");
    file(bob_, viewed, L"a.txt");
    const int64_t dropbox = folder(bob_, 0, L"Dropbox");
    // Inner has two uses: it is the row under the cursor during the drop, and it is the taken name
    // for the last case.
    folder(bob_, dropbox, L"Inner");
    share(viewed, bob_, "viewer", 5);
    share(dropbox, bob_, "uploader");
    page_->init();

    struct Case {
        const wchar_t* share;
        // One missing path stops the whole drop: with the local folder and a path that does not
        // exist, neither is uploaded.
        std::list<std::wstring> paths;
        // With -1000 the upload was attempted and is recorded, but the notice must report the
        // failure and not the start.
        int uploadResult;
        Strings notices;
        Strings asked;
        bool uploads;
    } cases[] = {
        {L"Viewed", {local}, 0, {L"msg_no_permissions"}, {}, false},
        {L"Dropbox", {local}, 0, {L"msg_dropFile_setting"}, {}, true},
        {L"Dropbox", {local, L"Q:\\far\\away"}, 0, {}, {L"msg_dragFile_setting_text"}, false},
        {L"Dropbox", {local}, -1000, {L"msg_dropFile_failed"}, {}, true},
        // The name question declined: no strip, nothing uploaded.
        {L"Dropbox", {localFolder("Inner")}, 0, {}, {L"msg_dragFile_tip_setting_text"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.share) + L" " + std::to_wstring(c.paths.size()));
        send(L"groupMain_0_click");
        open(c.share);
        dialogs_->forget();
        dialogs_->uploadResult = c.uploadResult;
        // Dropped onto the folder row: still into the folder shown.
        if (row(L"Inner") != nullptr) list()->setCurEnter(list()->GetItemIndex(row(L"Inner")));
        DuiLib::CDropDataUI data;
        data.AddFiles(std::vector<std::wstring>(c.paths.begin(), c.paths.end()));
        DWORD effect = 0;
        // The drop has to reach the list before the notification, which carries only the sender;
        // the paths are handed over through the list.
        list()->OnDrop(&data, 0, POINT{0, 0}, &effect);
        send(L"List_itemDragFile", list());
        EXPECT_EQ(c.notices, noticeKeys());
        EXPECT_EQ(c.asked, dialogs_->askedTexts());
        ASSERT_EQ(c.uploads ? 1u : 0u, dialogs_->uploads.size());
        if (c.uploads) {
            // The target is the open folder Dropbox and not Inner, although Inner was under the
            // cursor.
            EXPECT_EQ(dropbox, dialogs_->uploads[0].target.fileData.id);
        }
    }
}

// The menus: a root of three shares, and bob's folder "Plans" (editor) with a folder, a
// whole-machine backup and two files.
class Share2MeMenuTest : public Share2MeOperationsTest {
protected:
    void SetUp() override {
        Share2MeOperationsTest::SetUp();
        // The base set-up may have stopped at a failed assertion, and the page and the store would
        // then not be ready for the lines below.
        if (HasFatalFailure()) return;
        const int64_t plans = folder(bob_, 0, L"Plans");
        folder(bob_, plans, L"Docs");
        folder(bob_, plans, L"My computer", L"computer");
        file(bob_, plans, L"a.txt");
        file(bob_, plans, L"b.txt");
        share(plans, bob_, "editor", 30);
        share(file(carol_, 0, L"report.docx"), carol_, "viewer", 10);
        share(folder(carol_, 0, L"Locked"), carol_, "lister", 20);
        // Comes last, so that the root list is loaded with all three shares in place.
        page_->init();
    }
    // Selects the rows by name: the first alone, the others added to it.
    void selectRows(std::initializer_list<const wchar_t*> rows) {
        bool first = true;
        for (const wchar_t* name : rows) {
            ASSERT_NE(nullptr, row(name)) << name;
            // The second argument tells whether to add to the selection: false for the first row,
            // which replaces what was selected, and true for the rest.
            list()->SelectItem(list()->GetItemIndex(row(name)), !first);
            first = false;
        }
        // Sent once after all the rows are in, so that the page takes up the final selection and
        // no stage in between.
        send(L"List_selectItemChanged", list());
    }
};

// The expected ids follow the rights and the selection. At the root neither copy or move (3) nor
// delete (4) is offered; inside Plans, two rows lose the entries for a single one, such as link
// (1), rename (5) and versions (7).
TEST_F(Share2MeMenuTest, TheContextMenuOffersWhatTheToolbarOffers) {
    struct Case {
        // The cases at the root have to come first, as the loop enters Plans once and does not go
        // back.
        bool inside;
        std::initializer_list<const wchar_t*> rows;
        std::set<int> shown;
    } cases[] = {
        {false, {L"report.docx"}, {2, 6, 7, 8}},
        {false, {L"Locked"}, {0, 8}},
        {false, {L"report.docx", L"Locked"}, {8}},
        {true, {L"a.txt"}, {1, 2, 3, 4, 5, 6, 7}},
        {true, {L"Docs"}, {0, 1, 2, 3, 4, 5, 6}},
        {true, {L"My computer"}, {0, 1, 2, 5}},
        {true, {L"a.txt", L"b.txt"}, {2, 3, 4, 6}},
        {true, {L"Docs", L"My computer"}, {2, 3, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(*c.rows.begin()) + L" and " + std::to_wstring(c.rows.size() - 1));
        if (c.inside && shownEntry().isRoot()) open(L"Plans");
        selectRows(c.rows);
        // Guards the menu check: with a row missing from the selection, the ids would be those of
        // another case.
        ASSERT_EQ(c.rows.size(), page_->selection().size());
        // The point lies in the first selected row, because a click outside the selection shows no
        // menu. 8 is the highest id in the expected sets.
        const MenuLook look = menuOf(L"List_menuadded", list(), L"share2MeListMenu.xml", insideRow(*c.rows.begin()), 8);
        EXPECT_EQ(c.shown, look.shownIds);
        EXPECT_TRUE(look.windowShown);
    }
    // A right click beside the selection shows no menu.
    selectRows({L"a.txt"});
    // a.txt alone is selected and the point lies in b.txt. The menu is still opened by the helper;
    // it is the page's handler that has to keep its window hidden.
    EXPECT_FALSE(menuOf(L"List_menuadded", list(), L"share2MeListMenu.xml", insideRow(L"b.txt"), 8).windowShown);
}

TEST_F(Share2MeMenuTest, TheMoreMenuOffersWhatFitsTheSelection) {
    open(L"Plans");
    struct Case {
        std::initializer_list<const wchar_t*> rows;
        // In this menu 0 is copy or move and 1 is delete. The whole-machine backup on its own is
        // offered neither, and two rows lose entry 2.
        std::set<int> shown;
    } cases[] = {
        {{L"a.txt"}, {0, 1, 2, 3, 4}},
        {{L"Docs"}, {0, 1, 2, 3}},
        {{L"My computer"}, {2}},
        {{L"a.txt", L"b.txt"}, {0, 1, 3}},
        {{L"Docs", L"My computer"}, {0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(*c.rows.begin()) + L" and " + std::to_wstring(c.rows.size() - 1));
        selectRows(c.rows);
        // This menu belongs to the button and not to a row, so a fixed point will do.
        const MenuLook look = menuOf(L"more_menuadded", find(L"share2Me_more"), L"share2MeMoreMenu.xml", POINT{10, 10}, 4);
        EXPECT_EQ(c.shown, look.shownIds);
        EXPECT_TRUE(look.windowShown);
    }
    // Index -1 clears the selection, and the notification tells the page. With nothing selected
    // the menu must stay hidden.
    list()->SelectItem(-1);
    send(L"List_selectItemChanged", list());
    EXPECT_FALSE(menuOf(L"more_menuadded", find(L"share2Me_more"), L"share2MeMoreMenu.xml", POINT{10, 10}, 4).windowShown);
}

TEST_F(Share2MeMenuTest, PictureOfTheContextMenuOverTheList) {
    open(L"Plans");
    selectRows({L"a.txt"});
    const POINT at = insideRow(L"a.txt");
    DuiLib::CMenuWnd* menu = DuiLib::CMenuWnd::Open(list(), L"share2MeListMenu.xml", at);
    ASSERT_NE(nullptr, menu);
    DuiLib::TNotifyUI msg;
    msg.pSender = list();
    // The handler finds the menu to prepare in wParam, the same way lookAtMenu hands it over.
    msg.wParam = reinterpret_cast<WPARAM>(menu);
    msg.ptMouse = at;
    page_->executeFunc(L"List_menuadded", msg);
    menu->ResizeToContent();  // as the kit does once the page prepared it
    // The menu is a window of its own and does not appear in the page's picture, so the two are
    // painted separately while both are open.
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd(), "share2me_list_under_menu"));
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(menu->GetHWND(), "share2me_context_menu"));
    menu->CloseMenu();
    // Lets the messages of the closing menu run before the fixture takes the page down.
    driver_.Pump();
}

}  // namespace
}  // namespace Orvane::testing
