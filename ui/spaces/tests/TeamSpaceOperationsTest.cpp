// What the team spaces page does to a space's files and folders: the menus and their
// tables, uploads and drops, new folders and names, copy, move, save and delete as server
// tasks, links and versions, and the rights each handler checks itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/duilib/UIMenu.h"
#include "platform/win32/DriveTable.h"
#include "ui/spaces/TeamSpaceRights.h"
#include "ui/spaces/tests/PageProbes.h"
#include "ui/spaces/tests/TeamSpacePageFixture.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/NoticeParam.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

namespace Orvane::testing {
namespace {

using Strings = std::vector<std::wstring>;
using Ids = std::vector<int64_t>;
constexpr int kAll = kDownload | kUpload | kEdit | kDelete | kLink;

TEST(TeamSpaceMenus, ItemsFollowTheSelectionAndTheRights) {
    struct Case {
        int rights;
        size_t count;
        int type;  // of the only selected node
        bool more;
        std::set<int> hidden;
    } cases[] = {
        {kAll, 1, 1, false, {0}},                        // one file: no open
        {kAll, 1, 0, false, {7}},                        // one folder: no versions
        {kAll, 2, 1, false, {0, 1, 5, 7}},               // several: no open, link, rename, versions
        {kAll, 1, 1, true, {0, 2}},                      // the More menu never opens or downloads
        {kAll & ~kLink, 1, 1, false, {0, 1}},
        {kAll & ~kEdit, 1, 0, false, {3, 5, 7}},
        {kAll & ~kDownload, 1, 1, false, {0, 2, 6}},
        {kAll & ~kDelete, 2, 1, false, {0, 1, 4, 5, 7}},
        {kDownload, 1, 1, false, {0, 1, 3, 4, 5}},        // a viewer
        {0, 1, 0, true, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rights " << c.rights << " count " << c.count << " type " << c.type
                                          << " more " << c.more);
        EXPECT_EQ(c.hidden, teamSpaceHiddenMenuItems(c.rights, c.count, c.type, c.more));
    }
}

// A space of the signed-in user (an editor there, with every right) and its folder "Docs"
// opened through the recording context, with a folder, two files and an inner folder.
class TeamSpaceOperationsTest : public TeamSpacePageFixture {
protected:
    void openDocs() {
        alpha_ = teamSpace("Alpha", account().id);
        docs_ = spaceFolder(alpha_, 0, L"Docs");
        archive_ = spaceFolder(alpha_, docs_, L"Archive");
        spaceFile(alpha_, docs_, L"a.txt");
        spaceFile(alpha_, docs_, L"b.txt");
        spaceFile(alpha_, archive_, L"a.txt");
        makePage();
        page_->init();
        openRecorded(alpha_, docs_);
    }
    // The same folder of a space where the user is a member with that role.
    void openAsMember(const char* role) {
        const int64_t other = otherAccount("bea");
        alpha_ = teamSpace("Beta", other);
        join(alpha_, account().id, "editor");
        docs_ = spaceFolder(alpha_, 0, L"Docs");
        archive_ = spaceFolder(alpha_, docs_, L"Archive");
        spaceFile(alpha_, docs_, L"a.txt");
        spaceFile(alpha_, docs_, L"b.txt");
        join(alpha_, account().id, role);
        makePage();
        page_->init();
        openRecorded(alpha_, docs_);
    }
    CMyFileElementUI* row(const std::wstring& name) {
        return dynamic_cast<CMyFileElementUI*>(list()->GetItemAt(rowIndex(name)));
    }
    int64_t idOf(const std::wstring& name) { return row(name)->node().id; }
    // Selects the rows from the first name to the last (a click, then a Shift click).
    void selectRows(std::initializer_list<const wchar_t*> rows) {
        list()->SelectItem(rowIndex(*rows.begin()));
        if (rows.size() > 1) list()->SelectRange(rowIndex(*(rows.end() - 1)));
        send(L"FilelistView_selectItemChanged", list());
    }
    // Opens the menu skin over the sender at the point, lets the page prepare it and answers
    // the items left visible; the menu is closed again.
    // The items of the team-space menu left visible (see lookAtMenu); with a picture name,
    // the page and the open menu are painted.
    std::set<int> shownItems(const wchar_t* key, DuiLib::CControlUI* sender, POINT at, bool* menuShown = nullptr,
                             const char* picture = nullptr) {
        const auto prepare = [&](DuiLib::TNotifyUI& msg) { page_->executeFunc(key, msg); };
        const MenuLook look = lookAtMenu(
            driver_, prepare, sender, L"teamSpaceListMenu.xml", at, kMenuVersions, [&](DuiLib::CMenuWnd* menu) {
                if (picture == nullptr) return;
                menu->ResizeToContent();
                EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd(), std::string(picture) + "_page"));
                EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(menu->GetHWND(), std::string(picture) + "_menu"));
            });
        if (menuShown != nullptr) *menuShown = look.windowShown;
        return look.shownIds;
    }
    POINT insideRow(const std::wstring& name) {
        DuiLib::CUITestDriver::Picture(hwnd());  // lays the rows out, as showing them does
        const RECT& pos = row(name)->GetPos();
        return POINT{pos.left + 5, pos.top + 5};
    }
    void menuClick(int id) { send(L"FilelistView_menuitemclick", list(), id, id); }
    void pickerAnswers(int operation, int64_t folderId) {
        dialogs_->pickResult = CommonFileDialog::kResultConfirmed;
        dialogs_->pickedOne = true;
        dialogs_->pickOperation = operation;
        dialogs_->pickTarget = PickedFolder{folderId, recorded_.get()};
    }
    DuiLib::CControlUI* nameEdit(CMyFileElementUI* item) {
        DuiLib::CControlUI* edit = item->FindSubControl(L"teamSpace_List_listName");
        return edit != nullptr ? edit : item->FindSubControl(L"teamSpace_File_name");
    }
    // Types a name into the row's edit and lets it lose the focus.
    void commit(CMyFileElementUI* item, const std::wstring& name) {
        DuiLib::CControlUI* edit = nameEdit(item);
        ASSERT_NE(nullptr, edit);
        edit->SetText(name.c_str());
        send(edit == item->FindSubControl(L"teamSpace_File_name") ? L"File_name_killfocus" : L"List_listName_killfocus",
             edit);
    }
    std::wstring localFolder(const char* name) {
        const std::filesystem::path home = std::getenv("HOME");
        std::filesystem::create_directories(home / name);
        std::wstring local;
        EXPECT_TRUE(win32::toWindowsPath((home / name).string(), local));
        return local;
    }
    void drop(const std::list<std::wstring>& paths, const wchar_t* onto) {
        list()->setCurEnter(onto == nullptr ? -1 : rowIndex(onto));
        DuiLib::CDropDataUI data;
        data.AddFiles(std::vector<std::wstring>(paths.begin(), paths.end()));
        DWORD effect = 0;
        list()->OnDrop(&data, 0, POINT{0, 0}, &effect);
        send(L"FilelistView_itemDragFile", list());
    }
    int64_t spaceUser() { return teamContext(alpha_, L"")->getUserInfoMgr()->getUserId(); }

    int64_t alpha_ = 0;
    int64_t docs_ = 0;
    int64_t archive_ = 0;
};

TEST_F(TeamSpaceOperationsTest, ContextMenuOffersWhatTheSelectionAndRightsAllow) {
    openDocs();
    struct Case {
        std::initializer_list<const wchar_t*> rows;
        std::set<int> shown;
    } cases[] = {
        {{L"a.txt"}, {1, 2, 3, 4, 5, 6, 7}},
        {{L"Archive"}, {0, 1, 2, 3, 4, 5, 6}},
        {{L"a.txt", L"b.txt"}, {2, 3, 4, 6}},
    };
    for (const Case& c : cases) {
        selectRows(c.rows);
        bool menuShown = false;
        const wchar_t* first = *c.rows.begin();
        EXPECT_EQ(c.shown, shownItems(L"FilelistView_menuadded", list(), insideRow(first), &menuShown))
            << std::string(first, first + wcslen(first));
        EXPECT_TRUE(menuShown);
    }
    // The More menu: no open and no download, wherever the mouse is.
    selectRows({L"a.txt"});
    EXPECT_EQ((std::set<int>{1, 3, 4, 5, 6, 7}), shownItems(L"more_menuadded", find(L"teamSpace_more"), POINT{5, 5}));
}

TEST_F(TeamSpaceOperationsTest, AMenuOutsideTheSelectionOrWithoutOneStaysHidden) {
    openDocs();
    bool menuShown = true;
    shownItems(L"FilelistView_menuadded", list(), insideRow(L"b.txt"), &menuShown);
    EXPECT_FALSE(menuShown);  // nothing selected
    selectRows({L"a.txt"});
    menuShown = true;
    shownItems(L"FilelistView_menuadded", list(), insideRow(L"b.txt"), &menuShown);
    EXPECT_FALSE(menuShown);
}

TEST_F(TeamSpaceOperationsTest, PicturesOfTheContextMenuAndANewFolder) {
    openDocs();
    // Reached as the user does: the space's tile, then a double click on Docs.
    send(L"groupMain_-2_click");
    openTile(0);
    list()->SelectItem(rowIndex(L"Docs"));
    send(L"listItem_itemdbclick");
    ASSERT_EQ(docs_, page_->history().back().folderId);
    selectRows({L"a.txt"});
    shownItems(L"FilelistView_menuadded", list(), insideRow(L"a.txt"), nullptr, "teamspace_context_menu");
    send(L"createDir_click");
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(hwnd(), "teamspace_new_folder"));
}

TEST_F(TeamSpaceOperationsTest, AViewersMenuAndHandlersOfferNothingTheRightsRefuse) {
    openAsMember("viewer");
    selectRows({L"a.txt"});
    EXPECT_EQ((std::set<int>{2, 6, 7}), shownItems(L"FilelistView_menuadded", list(), insideRow(L"a.txt")));
    // A click on a hidden item (a menu left open, a crafted message) does nothing.
    dialogs_->answers = {true, true, true};
    pickerAnswers(CommonFileDialog::kOperationCopy, archive_);
    for (int id : {kMenuCopyMove, kMenuDelete, kMenuRename, kMenuShareLink}) menuClick(id);
    send(L"more_menuitemclick", find(L"teamSpace_more"), kMenuDownload, kMenuDownload);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(dialogs_->pickers.empty());
    EXPECT_TRUE(dialogs_->asked.empty());
    EXPECT_TRUE(dialogs_->links.empty());
    EXPECT_TRUE(dialogs_->downloads.empty());

    // Upload, drops, new folders and names check their rights in the handler.
    dialogs_->localConfirmed = true;
    dialogs_->localPaths = {localFolder("up")};
    send(L"uploadFile_click");
    drop({localFolder("up")}, nullptr);  // the list takes no drops from a member who views
    const int rows = list()->GetCount();
    send(L"createDir_click");
    EXPECT_EQ(rows, list()->GetCount());
    commit(row(L"a.txt"), L"c.txt");
    EXPECT_TRUE(dialogs_->localTypes.empty());
    EXPECT_TRUE(dialogs_->uploads.empty());
    EXPECT_EQ(L"a.txt", row(L"a.txt")->node().name);
    EXPECT_EQ(L"a.txt", std::wstring(nameEdit(row(L"a.txt"))->GetText().GetData()));
    EXPECT_EQ((Strings{L"msg_no_permissions", L"msg_no_permissions", L"msg_rename_failed"}), noticeKeys());
}

TEST_F(TeamSpaceOperationsTest, ADropOntoAListThatTakesItStillNeedsTheUploadRight) {
    openAsMember("previewer");  // the folder's rights have no upload
    EXPECT_FALSE(list()->IsDropEnabled());
    list()->SetDropEnabled(true);  // a drop that got through all the same
    drop({localFolder("up")}, L"Archive");
    EXPECT_TRUE(dialogs_->uploads.empty());
    EXPECT_EQ((Strings{L"msg_no_permissions"}), noticeKeys());
}

TEST_F(TeamSpaceOperationsTest, MenuItemsHandTheirServerTasksOver) {
    openDocs();
    const int64_t owner = spaceUser();
    struct Case {
        const char* label;
        int item;
        int operation;
        int64_t target;
        std::vector<bool> answers;
        const char* word;        // null: no task
        int64_t targetOwner;
        int flag;
        const wchar_t* notice;   // null: none
    } cases[] = {
        {"copy", kMenuCopyMove, CommonFileDialog::kOperationCopy, 0, {}, "copy", owner, 1, nullptr},
        {"move", kMenuCopyMove, CommonFileDialog::kOperationMove, 0, {}, "move", owner, 1, nullptr},
        {"move here", kMenuCopyMove, CommonFileDialog::kOperationMove, -100, {}, nullptr, 0, 0,
         L"msg_savefile_copymove_fail_key"},
        {"name taken, no", kMenuCopyMove, CommonFileDialog::kOperationCopy, -200, {false}, nullptr, 0, 0, nullptr},
        {"name taken, yes", kMenuCopyMove, CommonFileDialog::kOperationCopy, -200, {true}, "copy", owner, 1, nullptr},
        {"delete", kMenuDelete, 0, 0, {true}, "delete", 0, 0, nullptr},
        {"delete, no", kMenuDelete, 0, 0, {false}, nullptr, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        calls().clear();
        dialogs_->notices.clear();
        dialogs_->answers.assign(c.answers.begin(), c.answers.end());
        const int64_t target = c.target == -100 ? docs_ : c.target == -200 ? archive_ : c.target;
        pickerAnswers(c.operation, target);
        selectRows({L"a.txt"});
        menuClick(c.item);
        if (c.word == nullptr) {
            EXPECT_TRUE(calls().empty());
        } else {
            ASSERT_EQ(1u, calls().size());
            const RestTaskCall& call = calls()[0];
            EXPECT_EQ(c.word, call.operation);
            EXPECT_EQ(owner, call.sourceOwnerId);
            EXPECT_EQ(docs_, call.sourceFolderId);
            EXPECT_EQ(Ids{idOf(L"a.txt")}, call.nodeIds);
            EXPECT_EQ(target, call.targetFolderId);
            EXPECT_EQ(c.targetOwner, call.targetOwnerId);
            EXPECT_EQ(c.flag, call.flag);
        }
        EXPECT_EQ(c.notice == nullptr ? Strings{} : Strings{c.notice}, noticeKeys());
    }
    // Copy and move browse the current team space through its own context.
    ASSERT_FALSE(dialogs_->pickers.empty());
    EXPECT_EQ(PickerSource::CurrentTeamSpace, dialogs_->pickers[0].source);
    EXPECT_EQ(CommonFileDialog::kModeCopyMove, dialogs_->pickers[0].buttonMode);
    EXPECT_EQ(recorded_.get(), dialogs_->pickerContext);
    EXPECT_FALSE(page_->isModalBusy());
}

TEST_F(TeamSpaceOperationsTest, OnlyAFolderConfirmedInThisShowingIsUsed) {
    openDocs();
    selectRows({L"a.txt"});
    pickerAnswers(CommonFileDialog::kOperationCopy, 0);
    dialogs_->pickedOne = false;  // confirmed, but no single folder chosen this time
    menuClick(kMenuCopyMove);
    menuClick(kMenuSaveToMyFiles);
    pickerAnswers(CommonFileDialog::kOperationCopy, 0);
    dialogs_->pickResult = CommonFileDialog::kResultCancel;
    menuClick(kMenuCopyMove);
    menuClick(kMenuSaveToMyFiles);
    EXPECT_EQ(4u, dialogs_->pickers.size());
    EXPECT_TRUE(calls().empty());
}

TEST_F(TeamSpaceOperationsTest, AMoveIsRefusedWhenAnySelectedNodeIsInTheDestination) {
    openDocs();
    // A search selects across folders: a.txt of Docs and a.txt of Archive.
    find<CSearchTxtUI>(L"teamSpace_fileSearchtxt")->setSearchText(L"a.txt");
    send(L"fileSearch_click");
    auto* results = find<CCustomListUI>(L"teamSpace_SearchlistView");
    ASSERT_EQ(2, results->GetCount());
    send(L"listItem_itemselectall", results);
    send(L"SearchlistView_selectItemChanged", results);
    ASSERT_EQ(2u, page_->selection().size());
    pickerAnswers(CommonFileDialog::kOperationMove, archive_);
    send(L"SearchlistView_menuitemclick", results, kMenuCopyMove, kMenuCopyMove);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ((Strings{L"msg_savefile_copymove_fail_key"}), noticeKeys());
}

TEST_F(TeamSpaceOperationsTest, SavingGoesToMyFilesOfTheSignedInUser) {
    openDocs();
    file(0, L"a.txt");  // the signed-in user's files have that name already
    selectRows({L"a.txt"});
    dialogs_->pickResult = CommonFileDialog::kResultConfirmed;
    dialogs_->pickedOne = true;
    dialogs_->pickTarget = PickedFolder{0, ctx()};
    dialogs_->answers = {true};
    menuClick(kMenuSaveToMyFiles);
    ASSERT_EQ(1u, dialogs_->pickers.size());
    EXPECT_EQ(PickerSource::SaveToMyFiles, dialogs_->pickers[0].source);
    EXPECT_EQ(CommonFileDialog::kModeOk, dialogs_->pickers[0].buttonMode);
    EXPECT_EQ(ctx(), dialogs_->pickerContext);
    EXPECT_EQ((Strings{L"msg_savefile_copymove_text_key"}), askedTexts());  // the name question
    ASSERT_EQ(1u, calls().size());
    EXPECT_EQ("save", calls()[0].operation);
    EXPECT_EQ(spaceUser(), calls()[0].sourceOwnerId);
    EXPECT_EQ(ctx()->getUserInfoMgr()->getUserId(), calls()[0].targetOwnerId);
    EXPECT_EQ(0, calls()[0].targetFolderId);
}

TEST_F(TeamSpaceOperationsTest, UploadsGoIntoTheFolderShownAfterTheNameQuestion) {
    openDocs();
    const std::wstring local = localFolder("a.txt");  // a name Docs has
    dialogs_->localConfirmed = true;
    dialogs_->localPaths = {local};
    send(L"uploadFile_click");  // the user says no to the name question
    EXPECT_TRUE(dialogs_->uploads.empty());
    EXPECT_EQ((Strings{L"msg_dragFile_tip_setting_text"}), askedTexts());
    dialogs_->answers = {true};
    send(L"uploadFile_click");
    ASSERT_EQ(1u, dialogs_->uploads.size());
    EXPECT_EQ(docs_, dialogs_->uploads[0].target.fileData.id);
    EXPECT_EQ(L"Docs", dialogs_->uploads[0].target.fileData.name);
    EXPECT_EQ(recorded_.get(), dialogs_->uploads[0].target.userContext);
    const int chooser = ShellCommonFileDialogParam::FilesAndFolders;
    EXPECT_EQ((std::vector<int>{chooser, chooser}), dialogs_->localTypes);
}

TEST_F(TeamSpaceOperationsTest, DropsAreCheckedPathByPathAndReportTheirOutcome) {
    openDocs();
    const std::wstring local = localFolder("drop");
    struct Case {
        const char* label;
        std::list<std::wstring> paths;
        const wchar_t* onto;
        int uploadResult;
        int64_t target;  // -1: no upload
        Strings notices;
        Strings asked;
    } cases[] = {
        {"onto a folder", {local}, L"Archive", 0, -2, {L"msg_dropFile_setting"}, {}},
        {"onto a file", {local}, L"a.txt", 0, -3, {L"msg_dropFile_setting"}, {}},
        {"empty space", {local}, nullptr, 0, -3, {L"msg_dropFile_setting"}, {}},
        {"refused", {local}, nullptr, -1000, -3, {L"msg_dropFile_failed"}, {}},
        {"name question declined", {localFolder("b.txt")}, nullptr, 0, -1, {}, {L"msg_dragFile_tip_setting_text"}},
        {"drive root", {L"C:\\"}, nullptr, 0, -1, {}, {L"msg_dragFile_setting_text"}},
        {"second path far", {local, L"Q:\\far\\away"}, nullptr, 0, -1, {}, {L"msg_dragFile_setting_text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dialogs_->uploads.clear();
        dialogs_->asked.clear();
        dialogs_->notices.clear();
        dialogs_->uploadResult = c.uploadResult;
        drop(c.paths, c.onto);
        EXPECT_EQ(c.notices, noticeKeys());
        EXPECT_EQ(c.asked, askedTexts());
        if (c.target == -1) {
            EXPECT_TRUE(dialogs_->uploads.empty());
            continue;
        }
        ASSERT_EQ(1u, dialogs_->uploads.size());
        EXPECT_EQ(c.target == -2 ? archive_ : docs_, dialogs_->uploads[0].target.fileData.id);
        EXPECT_EQ(recorded_.get(), dialogs_->uploads[0].target.userContext);
    }
}

TEST_F(TeamSpaceOperationsTest, ANewFolderIsMadeWhenItsNameIsCommitted) {
    openDocs();
    const int rows = list()->GetCount();
    send(L"createDir_click");
    ASSERT_EQ(rows + 1, list()->GetCount());
    auto* placeholder = dynamic_cast<CMyFileElementUI*>(list()->GetItemAt(0));
    ASSERT_NE(nullptr, placeholder);
    EXPECT_EQ(-1, placeholder->node().id);
    EXPECT_EQ(docs_, placeholder->node().parentId);
    EXPECT_EQ(8, placeholder->node().flags);
    EXPECT_TRUE(page_->selection().empty());
    commit(placeholder, L"Plans\r2027");
    EXPECT_EQ(L"Plans 2027", placeholder->node().name);
    EXPECT_GT(placeholder->node().id, 0);
    EXPECT_EQ((Strings{L"msg_createdir_successful"}), noticeKeys());
    UserContext* team = teamContext(alpha_, L"");
    PathRecord path = team->getPathMgr()->makePath();
    path.id = placeholder->node().id;
    FILE_DIR_INFO made;
    ASSERT_EQ(0, team->getSyncFileSystemMgr()->getNodeInfo(path, made, 3));
    EXPECT_EQ(docs_, made.parentId);
}

TEST_F(TeamSpaceOperationsTest, CommittingNamesTable) {
    struct Case {
        const wchar_t* existing;  // null: a new folder
        std::wstring typed;
        const wchar_t* notice;    // null: none
        std::wstring nameAfter;
        int rowsAdded;
    } cases[] = {
        {L"a.txt", L"a.txt", nullptr, L"a.txt", 0},                    // unchanged: nothing sent
        {L"a.txt", L"b.txt", L"msg_rename_failed_ex", L"a.txt", 0},    // the name is taken
        {L"a.txt", L"c\r.txt", L"msg_rename_successful", L"c .txt", 0},
        {nullptr, L"Archive", L"msg_createdir_failed_ex", L"", 0},     // the placeholder goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.existing ? "rename " : "create ") + std::string(c.typed.begin(), c.typed.end()));
        TearDown();
        SetUp();
        openDocs();
        const int rows = list()->GetCount();
        CMyFileElementUI* item = nullptr;
        if (c.existing != nullptr) {
            item = row(c.existing);
        } else {
            send(L"createDir_click");
            item = dynamic_cast<CMyFileElementUI*>(list()->GetItemAt(0));
        }
        ASSERT_NE(nullptr, item);
        commit(item, c.typed);
        EXPECT_EQ(c.notice == nullptr ? Strings{} : Strings{c.notice}, noticeKeys());
        EXPECT_EQ(rows + c.rowsAdded, list()->GetCount());
        if (c.existing != nullptr) {
            EXPECT_EQ(c.nameAfter, item->node().name);
            EXPECT_EQ(c.nameAfter, std::wstring(nameEdit(item)->GetText().GetData()));
        }
    }
}

TEST_F(TeamSpaceOperationsTest, RenamingFromTheMenuOpensTheRowsEditor) {
    openDocs();
    selectRows({L"b.txt"});
    menuClick(kMenuRename);
    CMyFileElementUI* item = row(L"b.txt");
    EXPECT_TRUE(item->IsSelected());
    EXPECT_TRUE(nameEdit(item)->IsMouseEnabled());
}

TEST_F(TeamSpaceOperationsTest, LinksAndVersionsOpenTheirDialogsForTheRow) {
    openDocs();
    list()->setCurEnter(rowIndex(L"a.txt"));
    send(L"List_isShareLink_click", row(L"a.txt")->FindSubControl(L"teamSpace_List_isShareLink"));
    EXPECT_EQ((Strings{L"a.txt"}), dialogs_->links);
    send(L"List_version_click", row(L"b.txt")->FindSubControl(L"teamSpace_List_version"));
    selectRows({L"a.txt"});
    menuClick(kMenuVersions);
    EXPECT_EQ((Strings{L"b.txt", L"a.txt"}), dialogs_->versions);
    EXPECT_EQ(recorded_.get(), dialogs_->versionsContext);
    EXPECT_EQ(account().id, dialogs_->versionsUser);
    EXPECT_FALSE(page_->isModalBusy());
}

TEST_F(TeamSpaceOperationsTest, ADragMoveNamesTheOwnerOfTheFolderShownEvenWithoutARecord) {
    const int64_t alpha = teamSpace("Alpha", account().id);
    const int64_t docs = spaceFolder(alpha, 0, L"Docs");
    const int64_t target = spaceFolder(alpha, docs, L"Archive");
    const int64_t moved = spaceFolder(alpha, docs, L"Old");
    makePage();
    page_->init();
    openRecorded(alpha, docs);
    ASSERT_EQ(0, page_->history().back().space.teamId);  // opened by id: no record
    select(L"Old");
    list()->setCurEnter(rowIndex(L"Archive"));
    dialogs_->answers = {true};
    send(L"FilelistView_itemDragMove", list());
    ASSERT_EQ(1u, calls().size());
    const RestTaskCall& call = calls()[0];
    const int64_t owner = teamContext(alpha, L"")->getUserInfoMgr()->getUserId();
    EXPECT_EQ(owner, call.sourceOwnerId);
    EXPECT_EQ(docs, call.sourceFolderId);
    EXPECT_EQ(std::vector<int64_t>{moved}, call.nodeIds);
    EXPECT_EQ(owner, call.targetOwnerId);
    EXPECT_EQ(target, call.targetFolderId);
    EXPECT_EQ("move", call.operation);
    EXPECT_EQ(1, call.flag);

    // Onto a selected row: nothing.
    list()->setCurEnter(rowIndex(L"Old"));
    send(L"FilelistView_itemDragMove", list());
    EXPECT_EQ(1u, calls().size());

    dialogs_->answers = {true};
    send(L"FilelistView_itemdelete", list());
    ASSERT_EQ(2u, calls().size());
    EXPECT_EQ("delete", calls()[1].operation);
    EXPECT_EQ(owner, calls()[1].targetOwnerId);
    EXPECT_EQ(0, calls()[1].targetFolderId);
    EXPECT_EQ(0, calls()[1].flag);
}

TEST_F(TeamSpaceOperationsTest, HandlersRefuseWhatTheFolderDoesNotAllowWhateverTheButtons) {
    const int64_t other = otherAccount("bea");
    const int64_t beta = teamSpace("Beta", other);
    join(beta, account().id, "editor");
    const int64_t docs = spaceFolder(beta, 0, L"Docs");
    spaceFolder(beta, docs, L"Archive");
    spaceFolder(beta, docs, L"Old");
    join(beta, account().id, "viewer");
    makePage();
    page_->init();
    openRecorded(beta, docs);
    const int rights = page_->history().back().rights;
    ASSERT_EQ(0, rights & (kEdit | kDelete));
    select(L"Old");
    ASSERT_FALSE(page_->selection().empty());
    dialogs_->answers = {true, true};
    send(L"FilelistView_itemdelete", list());
    list()->setCurEnter(rowIndex(L"Archive"));
    send(L"FilelistView_itemDragMove", list());
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(dialogs_->asked.empty());
}

}  // namespace
}  // namespace Orvane::testing
