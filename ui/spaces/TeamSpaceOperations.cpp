// What the team spaces page does to the files and folders of a space: open, download,
// upload and drops, new folders and names, delete, copy and move inside the space, save to
// my files, moving dragged rows onto a folder, links, versions, the menus, server tasks and
// the space's web page. Each handler checks the folder's right it needs itself (the buttons
// and menu items only hide); the cloud checks again.
#include <algorithm>
#include <list>
#include <memory>

#include "foundation/ErrorConfMgr.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIMenu.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/win32/Time.h"
#include "ui/spaces/LocalDownload.h"
#include "ui/spaces/NameConflict.h"
#include "ui/spaces/PageControls.h"
#include "ui/spaces/ServerTask.h"
#include "ui/spaces/SpaceOperations.h"
#include "ui/spaces/TeamSpaceMgrImpl.h"
#include "ui/spaces/TeamSpaceRights.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/NoticeParam.h"
#include "ui/toolkit/SimpleNoticeFrame.h"
#include "ui/toolkit/TileLayoutList.h"
#include "ui/toolkit/WebPortal.h"

using DuiLib::CControlUI;
using DuiLib::TNotifyUI;

namespace Orvane {
namespace {

// Turns clicks, drops and menu picks on a space's folder page into operations on its files.
// Handlers read the folder shown from the history entry at m_index and its rights through
// currentAllows; the nodes come from m_selection, or from the single row that currentRow or
// linkRow finds. Delete, move, copy and save all end in runServerTask, downloads in downloadNodes,
// uploads in uploadInto, and typed names in ProxyMgr calls. Dialogs often run between a check and
// the action, so rows and folders are copied into UIFileNode values first instead of being held by
// pointer.
constexpr const char* kModule = "TeamSpaceMgr";
// The name edit sits at most this far below its row in the item skins.
constexpr int kRowSearchDepth = 3;
// A new folder's placeholder row carries these flags until it is created.
constexpr int32_t kPlaceholderFlags = 8;

}  // namespace

// False with no history and on the tile level, so a caller that passes this check knows
// m_history[m_index] exists and is a folder inside a space.
bool TeamSpaceMgrImpl::currentAllows(int right) const {
    return !m_history.empty() && !m_history[m_index].isSpaceList() && hasRight(m_history[m_index].rights, right);
}

// Null when no view is on show, when nothing is selected (index -1), or when the selected item is
// not a file row; callers must test the result.
CMyFileElementUI* TeamSpaceMgrImpl::currentRow() const {
    DuiLib::CContainerUI* view = viewOnShow();
    if (view == nullptr) return nullptr;
    int index = -1;
    if (view == m_tiles) {
        index = m_tiles->GetCurSel();
    } else {
        // The tile view keeps its selection in a different class, hence the branch. The cast
        // relies on viewOnShow returning either m_tiles or a CCustomListUI.
        index = static_cast<CCustomListUI*>(view)->GetCurSel();
    }
    return index < 0 ? nullptr : dynamic_cast<CMyFileElementUI*>(view->GetItemAt(index));
}

void TeamSpaceMgrImpl::openItem(TNotifyUI&) {
    CMyFileElementUI* row = currentRow();
    if (row == nullptr || m_history.empty()) return;
    // A copy, because opening a folder relists the page and the row may not outlive that.
    const FILE_DIR_INFO node = row->node();
    if (node.type == 0) {
        TeamSpaceDirNode folder;
        folder.listView = current().listView;
        folder.space = current().space;
        folder.context = current().context;
        folder.folderId = node.id;
        folder.name = node.name;
        // Rights are looked up for the folder being entered, with 0 as the fallback, so the
        // parent's rights are not carried over when the lookup yields nothing.
        folder.rights = resolveRights(row->userContext(), node.id, 0);
        gotoDir(folder, false);
        return;
    }
    // Checked only for files: entering a folder needs no download right, while opening a file has
    // to fetch it.
    if (!currentAllows(SyncFileSystemMgr::kRightDownload)) return;
    const UIFileNode file{node, row->userContext()};
    // The lambda holds file by value, so the download can start after the row is gone;
    // downloadNodes then checks the right once more.
    openOrSaveFile(*m_dialogs, m_ctx, file, modalStep(), [this, file] { downloadNodes({file}); },
                   "Orvane::TeamSpaceMgrImpl::openItem", kModule);
}

void TeamSpaceMgrImpl::downloadClick(TNotifyUI&) {
    // Brings m_selection up to date with the rows first; selectedNodes would otherwise return an
    // earlier selection.
    collectSelection();
    downloadNodes(selectedNodes());
}

void TeamSpaceMgrImpl::downloadNodes(const std::list<UIFileNode>& nodes) {
    if (!currentAllows(SyncFileSystemMgr::kRightDownload)) return;
    // m_downloadChooserOpen is handed over as the page's own flag, so its state lasts from one
    // download call to the next.
    downloadToLocalFolder(*m_dialogs, nodes, m_downloadChooserOpen);
}

void TeamSpaceMgrImpl::deleteSelection(TNotifyUI&) {
    if (m_selection.empty() || !currentAllows(SyncFileSystemMgr::kRightDelete)) return;
    if (!m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_delConfirm_tile", L"msg_delConfirm_notice")) return;
    // Read after the question has closed, so the task takes the context and the selection as they
    // are at that moment.
    UserContext* context = current().context;
    runServerTask(context, selectedNodes(), userIdOf(context), 0, "delete", 0);
}

// Moves the selected rows onto the row under the pointer. The drop target comes from the hovered
// item, not the selected one, and the view is chosen by the message's sender. Two questions may
// follow: the move itself, then a name conflict in the target.
void TeamSpaceMgrImpl::dragMove(TNotifyUI& msg) {
    if (m_history.empty() || !currentAllows(SyncFileSystemMgr::kRightEdit)) return;
    CMyFileElementUI* target = nullptr;
    if (msg.pSender != nullptr && msg.pSender == m_list) {
        target = dynamic_cast<CMyFileElementUI*>(m_list->GetItemAt(m_list->getCurEnter()));
    } else if (m_tiles != nullptr) {
        target = dynamic_cast<CMyFileElementUI*>(m_tiles->GetItemAt(m_tiles->selection().GetCurEnter()));
    }
    if (target == nullptr) return;
    collectSelection();
    const FILE_DIR_INFO folder = target->node();
    // Refuses an empty selection, a target that is itself being dragged, a file, and a folder not
    // created yet (id -1). Dragging folders 5 and 7 onto 7 stops here, since m_selection.count(7)
    // is 1.
    if (m_selection.empty() || m_selection.count(folder.id) != 0 || folder.type != 0 || folder.id == -1) return;
    if (!m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_moveConfirm_tile", L"msg_moveConfirm_notice")) return;
    UserContext* context = current().context;
    // One list serves both the conflict check and the task, so what was checked is what gets
    // moved.
    const std::list<UIFileNode> nodes = selectedNodes();
    if (hasNameConflict(nodes, folder, context) &&
        !m_dialogs->ask(1, NoticeParam::Warning, L"msg_savefile_copymove_title_key", L"msg_savefile_copymove_text_key")) {
        return;
    }
    // The owner of the folder shown, which a folder opened by id or name knows only through
    // its context.
    runServerTask(context, nodes, userIdOf(context), folder.id, "move", 1);
}

// The source is always the folder shown at the time of the call, so call it before navigating
// away; only the target is free to choose. Returns -1 without submitting anything when there is no
// history.
int TeamSpaceMgrImpl::runServerTask(UserContext* context, const std::list<UIFileNode>& nodes, int64_t targetOwnerId,
                                    int64_t targetFolderId, const std::string& operation, int flag) {
    if (m_history.empty()) return -1;
    return submitServerTask(*m_dialogs, context, userIdOf(context), current().folderId, nodes, targetOwnerId,
                            targetFolderId, operation, flag);
}

void TeamSpaceMgrImpl::openWebPage(TNotifyUI&) {
    std::unique_ptr<ConfigureMgr> config(ConfigureMgr::create(nullptr, L""));
    if (!config) return;
    // Refused unless the result is an http(s) address; opened through the launcher.
    openWebPortal(config->getConfigure().serverAddress, L"teamspace");
}

// ---- menus ----

std::set<int> TeamSpaceMgrImpl::hiddenMenuItems(bool moreMenu) const {
    const int rights = m_history.empty() ? 0 : m_history[m_index].rights;
    // The type counts only for a single selection: one folder gives 0, while none or several give
    // -1, which matches no folder.
    const int singleType = m_selection.size() == 1 ? m_selection.begin()->second.fileData.type : -1;
    return teamSpaceHiddenMenuItems(rights, m_selection.size(), singleType, moreMenu);
}

// Hides the menu before testing the pointer, so a right click outside a selected row leaves it
// hidden; false tells menuAdded to stop there.
bool TeamSpaceMgrImpl::placeContextMenu(TNotifyUI& msg, DuiLib::CMenuWnd* menu) {
    menu->ShowWindow(false);
    if (!inSelectedRow<BaseContainerElement>(viewOnShow(), msg.ptMouse, false)) return false;
    menu->ShowWindow(true);
    return true;
}

void TeamSpaceMgrImpl::menuAdded(TNotifyUI& msg) {
    auto* menu = reinterpret_cast<DuiLib::CMenuWnd*>(msg.wParam);
    if (msg.pSender == nullptr || menu == nullptr) return;
    if (m_selection.empty() || m_history.empty() || current().isSpaceList()) {
        menu->ShowWindow(false);
        return;
    }
    const bool more = msg.pSender == named(L"teamSpace_more");
    // The More menu belongs to a button, so the test for a pointer over a selected row applies to
    // the context menus alone.
    if (!more && !placeContextMenu(msg, menu)) return;
    for (int id : hiddenMenuItems(more)) setMenuItemsVisible(menu, {id}, false);
}

void TeamSpaceMgrImpl::menuItemClick(TNotifyUI& msg) {
    const int id = static_cast<int>(msg.lParam);
    // The range test relies on the menu ids running from kMenuOpen to kMenuVersions. The
    // empty-selection test also protects runMenuItem, which dereferences m_selection.begin() for
    // versions.
    if (id < kMenuOpen || id > kMenuVersions || m_selection.empty() || m_history.empty()) return;
    // What the menu hides cannot be run from a menu left open either.
    if (hiddenMenuItems(msg.pSender != nullptr && msg.pSender == named(L"teamSpace_more")).count(id) != 0) return;
    runMenuItem(id, msg);
}

void TeamSpaceMgrImpl::runMenuItem(int id, TNotifyUI& msg) {
    switch (id) {
        case kMenuOpen: openItem(msg); break;
        case kMenuShareLink: shareLinkClick(msg); break;
        case kMenuDownload: downloadNodes(selectedNodes()); break;
        case kMenuCopyMove: copyOrMove(); break;
        case kMenuDelete: deleteFromMenu(); break;
        case kMenuRename: renameCurrent(); break;
        case kMenuSaveToMyFiles: saveToMyFiles(); break;
        case kMenuVersions: showVersionsOf(m_selection.begin()->second); break;
        default: break;
    }
}

// ---- upload and dropped files ----

UIFileNode TeamSpaceMgrImpl::currentFolderNode() const {
    const TeamSpaceDirNode& entry = m_history[m_index];
    FILE_DIR_INFO folder;
    folder.id = entry.folderId;
    folder.name = entry.name;
    folder.type = 0;
    return UIFileNode{folder, entry.context};
}

UploadStart TeamSpaceMgrImpl::uploadInto(const std::list<std::wstring>& paths, const UIFileNode& target) {
    const UploadStart start = uploadAfterQuestion(*m_dialogs, m_modalBusy, m_ctx, paths, target);
    // The file area is brought up only once the upload has really started; a declined question
    // leaves the page as it was.
    if (start == UploadStart::Started) showFileArea(true);
    return start;
}

void TeamSpaceMgrImpl::uploadClick(TNotifyUI&) {
    // A page with no folder to upload into is ignored silently; a folder without the upload right
    // gets a notice instead.
    if (m_ctx == nullptr || m_history.empty() || current().isSpaceList()) return;
    if (!currentAllows(SyncFileSystemMgr::kRightUpload)) {
        strip(SimpleNoticeFrame::Failure, L"msg_no_permissions");
        return;
    }
    ShellCommonFileDialogParam param;
    param.type = ShellCommonFileDialogParam::FilesAndFolders;
    param.title = commonText(L"comment_upload");
    param.owner = m_pm != nullptr ? m_pm->GetPaintWindow() : nullptr;
    std::list<std::wstring> paths;
    if (!m_dialogs->chooseLocal(param, paths) || paths.empty()) return;
    uploadInto(paths, currentFolderNode());
}

void TeamSpaceMgrImpl::dropFiles(TNotifyUI& msg) {
    if (m_ctx == nullptr || m_history.empty() || current().isSpaceList() || msg.pSender == nullptr) return;
    BaseContainerElement* hot = nullptr;
    std::list<std::wstring> paths;
    if (msg.pSender == m_list && m_list != nullptr) {
        hot = dynamic_cast<BaseContainerElement*>(m_list->GetItemAt(m_list->getCurEnter()));
        paths = m_list->getDropFiles();
    } else if (msg.pSender == m_tiles && m_tiles != nullptr) {
        hot = dynamic_cast<BaseContainerElement*>(m_tiles->GetItemAt(m_tiles->selection().GetCurEnter()));
        paths = m_tiles->getDropFiles();
    } else if (auto* source = dynamic_cast<FileListDropTarget*>(msg.pSender)) {
        // A drop on this kind of sender has no row under it: hot stays null and the files go into
        // the folder shown.
        paths = source->getDropFiles();
    }
    if (paths.empty()) return;
    if (!currentAllows(SyncFileSystemMgr::kRightUpload)) {
        strip(SimpleNoticeFrame::Failure, L"msg_no_permissions");
        return;
    }
    // Onto a folder row: into it; a file row, empty space or a folder still being made: here.
    UIFileNode target = currentFolderNode();
    // Dropping on folder 42 makes 42 the target with that row's context; a placeholder with id -1
    // keeps the current folder. The target is a copy, so the dialogs below cannot leave it
    // pointing at a removed row.
    if (hot != nullptr && hot->node().type == 0 && hot->node().id != -1) {
        target = UIFileNode{hot->node(), hot->userContext()};
    }
    if (!checkDroppedPaths(*m_dialogs, m_modalBusy, paths)) return;
    noticeDropResult(*m_dialogs, uploadInto(paths, target));
}

// ---- new folder and names ----

void TeamSpaceMgrImpl::createDirClick(TNotifyUI&) {
    if (m_history.empty() || current().isSpaceList() || current().context == nullptr) return;
    if (!currentAllows(SyncFileSystemMgr::kRightEdit)) {
        strip(SimpleNoticeFrame::Failure, L"msg_no_permissions");
        return;
    }
    UserContext* context = current().context;
    showFileArea(true);
    const FILE_DIR_INFO node = newFolderPlaceholder(context, current().folderId, kPlaceholderFlags);
    const bool list = current().listView;
    DuiLib::CContainerUI* view = list ? static_cast<DuiLib::CContainerUI*>(m_list) : m_tiles;
    const wchar_t* skin = list ? L"myTeamSpaceFileItem.xml" : L"teamSpaceFileTileLayoutListItem.xml";
    startNewFolderRow(m_pm, view, skin, list, node, context, "Orvane::TeamSpaceMgrImpl::createDirClick", kModule,
                      "add node failed.");
}

void TeamSpaceMgrImpl::commitName(TNotifyUI& msg) {
    // Set before the early returns, so the flag records that a commit arrived even when no row is
    // found or nothing changes.
    m_nameCommitted = true;
    CControlUI* edit = msg.pSender;
    CMyFileElementUI* row = edit == nullptr ? nullptr : fileRowAbove(edit, kRowSearchDepth);
    if (row == nullptr || m_ctx == nullptr || m_history.empty() || current().context == nullptr) return;
    // Carriage returns from the edit become spaces: "a\rb" is committed as "a b".
    const std::wstring name = replaceAll(edit->GetText().GetData(), L"\r", L" ");
    if (row->node().id == -1) {
        commitNewFolder(row, edit, name);
    } else {
        commitRename(row, edit, name);
    }
}

void TeamSpaceMgrImpl::commitNewFolder(CMyFileElementUI* row, CControlUI* edit, const std::wstring& name) {
    UserContext* context = current().context;
    row->node().name = name;
    // Copied after the name is set, so the record passed to createFolder already carries it; its
    // id is read back on success.
    FILE_DIR_INFO created = row->node();
    // A missing right skips the cloud call and yields kNoRight, which then follows the same
    // failure path as a refused creation.
    const int result = currentAllows(SyncFileSystemMgr::kRightEdit)
                           ? ProxyMgr::getInstance(m_ctx)->createFolder(context, pathOf(context, current().folderId),
                                                                        name, created, 3)
                           : SyncFileSystemMgr::kNoRight;
    if (result != 0) {
        DuiLib::CContainerUI* view = current().listView ? static_cast<DuiLib::CContainerUI*>(m_list) : m_tiles;
        // The placeholder stands for nothing once creation failed. The row is not touched after
        // this, as removal may destroy it.
        if (view != nullptr) view->Remove(row);
    } else {
        showRowName(row, edit, name, !current().listView);
        // Replacing -1 with the real id ends the placeholder state: the next name commit on this
        // row becomes a rename.
        row->node().id = created.id;
    }
    noticeNameResult(*m_dialogs, true, result);
}

void TeamSpaceMgrImpl::commitRename(CMyFileElementUI* row, CControlUI* edit, const std::wstring& name) {
    const std::wstring old = row->node().name;
    // An unchanged name ends here, with no cloud call and no notice.
    if (name == old) return;
    UserContext* context = current().context;
    // Tiles have no rename lock: the right is checked here.
    const int result = currentAllows(SyncFileSystemMgr::kRightEdit)
                           ? ProxyMgr::getInstance(m_ctx)->renameNode(context, pathOf(context, row->node().id), name,
                                                                      row->node().type == 0 ? 3 : 1)
                           : SyncFileSystemMgr::kNoRight;
    // The shown text follows the result: if renaming "a" to "b" is refused, the row displays "a"
    // again and its record keeps "a".
    showRowName(row, edit, result == 0 ? name : old, !current().listView);
    if (result == 0) row->node().name = name;
    noticeNameResult(*m_dialogs, false, result);
}

void TeamSpaceMgrImpl::renameCurrent() {
    // currentRow yields a single row, so with several selected it would be unclear which one is
    // renamed.
    if (m_selection.size() != 1) return;
    CMyFileElementUI* row = currentRow();
    if (row != nullptr) row->startRename();
}

// ---- copy, move, save, delete ----

void TeamSpaceMgrImpl::copyOrMove() {
    UserContext* context = current().context;
    int operation = CommonFileDialog::kOperationNone;
    PickedFolder target;
    // The picker, the conflict check and the task all use the context read above, so they stay on
    // the same space.
    if (!pickConfirmedFolder(*m_dialogs, m_modalBusy, context, PickerSource::CurrentTeamSpace, L"comment_copymove",
                             CommonFileDialog::kModeCopyMove, operation, target)) {
        return;
    }
    const bool move = operation == CommonFileDialog::kOperationMove;
    // Any selected node already in the destination refuses the move, not only the first.
    if (move && anySelectedIn(m_selection, target.id)) {
        strip(SimpleNoticeFrame::Warning, L"msg_savefile_copymove_fail_key");
        return;
    }
    if (!confirmNoNameConflict(*m_dialogs, m_modalBusy, selectedNodes(), target.id, context)) return;
    runServerTask(context, selectedNodes(), userIdOf(context), target.id, move ? "move" : "copy", 1);
    // The moved nodes have left the folder shown, so it is listed again whatever the task
    // returned.
    if (move) refresh();
}

void TeamSpaceMgrImpl::saveToMyFiles() {
    int operation = CommonFileDialog::kOperationNone;
    PickedFolder target;
    // The picker and the conflict check work in the user's own context, m_ctx, while the task
    // below takes its source from the space's context. The conflict check runs only if a folder
    // was picked.
    if (!pickConfirmedFolder(*m_dialogs, m_modalBusy, m_ctx, PickerSource::SaveToMyFiles, L"comment_savetoorvane",
                             CommonFileDialog::kModeOk, operation, target) ||
        !confirmNoNameConflict(*m_dialogs, m_modalBusy, selectedNodes(), target.id, m_ctx)) {
        return;
    }
    runServerTask(current().context, selectedNodes(), userIdOf(m_ctx), target.id, "save", 1);
}

void TeamSpaceMgrImpl::deleteFromMenu() {
    bool confirmed = false;
    whileModal([&] {
        confirmed = m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_delConfirm_tile", L"msg_delConfirm_notice");
    });
    // The lambda above only records the answer; the task starts after whileModal has returned.
    if (confirmed) runServerTask(current().context, selectedNodes(), 0, 0, "delete", 0);
}

// ---- links and versions ----

CMyFileElementUI* TeamSpaceMgrImpl::linkRow() const {
    if (m_history.empty()) return nullptr;
    if (!m_history[m_index].listView) return currentRow();
    auto* list = static_cast<CCustomListUI*>(viewOnShow());
    if (list == nullptr) return nullptr;
    if (auto* hovered = dynamic_cast<CMyFileElementUI*>(list->GetItemAt(list->getCurEnter()))) return hovered;
    return currentRow();
}

void TeamSpaceMgrImpl::shareLinkClick(TNotifyUI&) {
    if (!currentAllows(SyncFileSystemMgr::kRightLink)) return;
    CMyFileElementUI* row = linkRow();
    if (row == nullptr || row->node().id == -1) return;
    // Copied before the dialog, because refresh relists the page and may destroy the row.
    const UIFileNode node{row->node(), row->userContext()};
    whileModal([&] {
        m_dialogs->showShareLinkDialog(node.userContext, node, false);
        refresh();
    });
}

void TeamSpaceMgrImpl::showVersions(TNotifyUI& msg) {
    CMyFileElementUI* row = fileRowAbove(msg.pSender, 2);  // the label's parent's parent
    if (row != nullptr) showVersionsOf(UIFileNode{row->node(), row->userContext()});
}

void TeamSpaceMgrImpl::showVersionsOf(const UIFileNode& node) {
    if (m_history.empty()) return;
    whileModal([&] {
        m_dialogs->showVersions(current().context, node, m_user.userId);
        // A copy rather than a reference into m_history, which would dangle if the reload changed
        // the vector.
        const TeamSpaceDirNode copy = current();
        reloadDir(copy, 0);
    });
}

}  // namespace Orvane
