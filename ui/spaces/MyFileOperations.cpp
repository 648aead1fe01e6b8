// What the my-files page does to files and folders; the page's own part is MyFileMgrImpl.cpp.
#include <algorithm>
#include <set>

#include "foundation/ErrorConfMgr.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "foundation/TeamSpaceRecords.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIMenu.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/RestTaskMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/win32/Time.h"
#include "ui/spaces/LocalDownload.h"
#include "ui/spaces/MyFileMgrImpl.h"
#include "ui/spaces/NameConflict.h"
#include "ui/spaces/PageControls.h"
#include "ui/spaces/ServerTask.h"
#include "ui/spaces/SpaceOperations.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/NoticeParam.h"
#include "ui/toolkit/SimpleNoticeFrame.h"
#include "ui/toolkit/TileLayoutList.h"

using DuiLib::CControlUI;
using DuiLib::TNotifyUI;

namespace Orvane {
namespace {

constexpr const char* kModule = "MyFile";
// The "more" menu holds the context menu's items from id 4 on, under ids from 0.
constexpr int kMoreMenuOffset = 4;
// How far above a clicked control its row may sit in the item skins.
constexpr int kRowSearchDepth = 4;

void hideItems(DuiLib::CMenuWnd* menu, std::initializer_list<int> ids) { setMenuItemsVisible(menu, ids, false); }

}  // namespace

const UIFileNode* MyFileMgrImpl::firstSelected() const {
    return m_selection.empty() ? nullptr : &m_selection.begin()->second;
}

// ---- new folder and names ----

void MyFileMgrImpl::createClick(TNotifyUI&) {
    if (m_history.empty() || m_ctx == nullptr) return;
    auto* noFiles = find<CControlUI>(L"myFile_noFiles");
    auto* files = find<CControlUI>(L"myFile_files");
    if (noFiles != nullptr && files != nullptr) {
        noFiles->SetVisible(false);
        files->SetVisible(true);
    }
    // A row still being created is recognised by its id; no flag, so it never shows as synchronised.
    const FILE_DIR_INFO node = newFolderPlaceholder(m_ctx, current().folder.id, 0);
    const bool list = current().listView != 0;
    DuiLib::CContainerUI* view = list ? static_cast<DuiLib::CContainerUI*>(m_list) : m_tiles;
    const wchar_t* skin = list ? L"myFileListItem.xml" : L"myFileTileLayoutListItem.xml";
    if (!startNewFolderRow(m_pm, view, skin, list, node, m_ctx, "Orvane::MyFileMgrImpl::createClick", kModule,
                           "create dir node failed.")) {
        return;
    }
    updateTotal(0, 0);
}

void MyFileMgrImpl::commitName(TNotifyUI& msg) {
    m_reloadRequested = true;
    CControlUI* edit = msg.pSender;
    CMyFileElementUI* row = edit == nullptr ? nullptr : fileRowAbove(edit, kRowSearchDepth);
    if (row == nullptr || m_ctx == nullptr) return;
    const std::wstring name = replaceAll(edit->GetText().GetData(), L"\r", L" ");
    if (row->node().id == -1) {
        commitNewFolder(row, edit, name);
    } else {
        commitRename(row, edit, name);
    }
}

void MyFileMgrImpl::commitNewFolder(CMyFileElementUI* row, CControlUI* edit, const std::wstring& name) {
    row->node().name = name;
    const int64_t parentId = m_history.empty() ? 0 : current().folder.id;
    FILE_DIR_INFO created = row->node();
    const int result =
        ProxyMgr::getInstance(m_ctx)->createFolder(m_ctx, pathOf(m_ctx, parentId), name, created, 3);
    if (result != 0) {
        DuiLib::CContainerUI* view = m_history.empty() || current().listView != 0
                                         ? static_cast<DuiLib::CContainerUI*>(m_list)
                                         : m_tiles;
        if (view != nullptr) view->Remove(row);
    } else {
        edit->SetToolTip(name.c_str());
        if (!m_history.empty() && current().listView == 0) row->SetToolTip(name.c_str());
        row->node().id = created.id;
    }
    noticeNameResult(*m_dialogs, true, result);
}

void MyFileMgrImpl::commitRename(CMyFileElementUI* row, CControlUI* edit, const std::wstring& name) {
    const std::wstring old = row->node().name;
    if (name == old) return;
    const int result = ProxyMgr::getInstance(m_ctx)->renameNode(m_ctx, pathOf(m_ctx, row->node().id), name,
                                                                row->node().type == 0 ? 3 : 1);
    showRowName(row, edit, result == 0 ? name : old, !m_history.empty() && current().listView == 0);
    if (result == 0) row->node().name = name;
    noticeNameResult(*m_dialogs, false, result);
}

void MyFileMgrImpl::renameCurrent() {
    if (m_selection.size() != 1) return;
    DuiLib::CContainerUI* view = viewOnShow();
    int index = -1;
    if (view == m_tiles && m_tiles != nullptr) {
        index = m_tiles->GetCurSel();
    } else if (view != nullptr) {
        index = static_cast<CCustomListUI*>(view)->GetCurSel();
    }
    auto* row = view == nullptr ? nullptr : dynamic_cast<BaseContainerElement*>(view->GetItemAt(index));
    if (row != nullptr) row->startRename();
}

// ---- open, download, upload, drops, drags ----

void MyFileMgrImpl::openItem(TNotifyUI&) {
    collectSelection();
    if (m_selection.size() != 1 || m_history.empty()) return;
    const UIFileNode node = m_selection.begin()->second;
    if (node.fileData.type == 0) {
        MyFilesDirNode entry;
        entry.listView = current().listView;
        entry.ownerId = userId();
        entry.folder = node.fileData;
        entry.userContext = node.userContext;
        loadData(entry, false);
        updateTotal(0, 0);
    } else if (node.fileData.type == 1) {
        openFile(node);
    }
}

void MyFileMgrImpl::openFile(const UIFileNode& node) {
    const auto save = [this, node] {
        m_selection.clear();
        m_selection[node.fileData.id] = node;
        downloadSelection();
    };
    openOrSaveFile(*m_dialogs, m_ctx, node, modalStep(), save, "Orvane::MyFileMgrImpl::openFile", kModule);
}

void MyFileMgrImpl::downloadClick(TNotifyUI&) {
    collectSelection();
    downloadSelection();
}

void MyFileMgrImpl::downloadSelection() {
    if (m_selection.empty()) return;
    downloadToLocalFolder(*m_dialogs, selectedNodes(), m_downloadChooserOpen, modalStep());
}

UploadStart MyFileMgrImpl::uploadTo(const std::list<std::wstring>& paths, const UIFileNode& target) {
    const UploadStart start = uploadAfterQuestion(*m_dialogs, m_modalBusy, m_ctx, paths, target);
    if (start == UploadStart::Started) showFileArea(true);
    return start;
}

void MyFileMgrImpl::uploadClick(TNotifyUI&) {
    if (m_ctx == nullptr || m_history.empty()) return;
    ShellCommonFileDialogParam param;
    param.type = ShellCommonFileDialogParam::FilesAndFolders;
    param.title = commonText(L"comment_upload");
    param.owner = m_pm != nullptr ? m_pm->GetPaintWindow() : nullptr;
    std::list<std::wstring> paths;
    if (!m_dialogs->chooseLocal(param, paths) || paths.empty()) return;
    uploadTo(paths, UIFileNode{m_currentFolder, m_ctx});
}

void MyFileMgrImpl::dropFiles(TNotifyUI& msg) {
    if (m_ctx == nullptr || m_history.empty() || msg.pSender == nullptr) return;
    UIFileNode target{m_currentFolder, current().userContext != nullptr ? current().userContext : m_ctx};
    std::list<std::wstring> paths;
    BaseContainerElement* hot = nullptr;
    if (msg.pSender == m_list && m_list != nullptr) {
        hot = dynamic_cast<BaseContainerElement*>(m_list->GetItemAt(m_list->getCurEnter()));
        paths = m_list->getDropFiles();
    } else if (msg.pSender == m_tiles && m_tiles != nullptr) {
        hot = dynamic_cast<BaseContainerElement*>(m_tiles->GetItemAt(m_tiles->selection().GetCurEnter()));
        paths = m_tiles->getDropFiles();
    } else if (auto* source = dynamic_cast<FileListDropTarget*>(msg.pSender)) {
        paths = source->getDropFiles();
    }
    // A folder still being created (id -1) is no target.
    if (hot != nullptr && hot->node().type != 1 && hot->node().id != -1) {
        target = UIFileNode{hot->node(), hot->userContext()};
    }
    if (paths.empty()) return;
    if (!checkDroppedPaths(*m_dialogs, m_modalBusy, paths)) return;
    noticeDropResult(*m_dialogs, uploadTo(paths, target));
}

void MyFileMgrImpl::dragMove(TNotifyUI&) {
    if (m_history.empty()) return;
    BaseContainerElement* target = nullptr;
    if (current().listView != 0) {
        if (m_list != nullptr) target = dynamic_cast<BaseContainerElement*>(m_list->GetItemAt(m_list->getCurEnter()));
    } else if (m_tiles != nullptr) {
        target = dynamic_cast<BaseContainerElement*>(m_tiles->GetItemAt(m_tiles->selection().GetCurEnter()));
    }
    if (target == nullptr || target->node().id == -1) return;
    collectSelection();
    if (m_selection.empty() || m_selection.count(target->node().id) != 0 || target->node().type == 1) return;
    bool confirmed = false;
    whileModal([&] {
        confirmed = m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_moveConfirm_tile", L"msg_moveConfirm_notice");
    });
    if (!confirmed) return;
    if (!confirmNoNameConflict(PickedFolder{target->node().id, m_ctx})) return;
    runServerTask(userId(), selectedNodes(), userId(), target->node().id, "move", 1);
}

// ---- copy, move, save, delete, server tasks ----

bool MyFileMgrImpl::confirmNoNameConflict(const PickedFolder& target) {
    return Orvane::confirmNoNameConflict(*m_dialogs, m_modalBusy, selectedNodes(), target.id, target.userContext);
}

bool MyFileMgrImpl::pickTarget(PickerSource source, const wchar_t* titleKey, int buttonMode, int& operation,
                               PickedFolder& target) {
    return pickConfirmedFolder(*m_dialogs, m_modalBusy, m_ctx, source, titleKey, buttonMode, operation, target);
}

void MyFileMgrImpl::copyOrMove() {
    int operation = CommonFileDialog::kOperationNone;
    PickedFolder target;
    if (!pickTarget(PickerSource::MyFiles, L"comment_copymove", CommonFileDialog::kModeCopyMove, operation, target)) {
        return;
    }
    const bool move = operation == CommonFileDialog::kOperationMove;
    // Moving a node into the folder that already holds it is refused, for every selected node.
    if (move && anySelectedIn(m_selection, target.id)) {
        strip(SimpleNoticeFrame::Warning, L"msg_savefile_copymove_fail_key");
        return;
    }
    if (!confirmNoNameConflict(target)) return;
    runServerTask(userId(), selectedNodes(), userId(), target.id, move ? "move" : "copy", 1);
    if (move) updateTotal(0, 0);
}

void MyFileMgrImpl::saveToTeamSpace() {
    if (m_ctx == nullptr) return;
    std::vector<UserTeamSpaceNodeInfo> spaces;
    PageParam request;
    m_ctx->getTeamSpaceMgr()->listTeamSpaces(spaces, request);
    if (std::none_of(spaces.begin(), spaces.end(), [](const UserTeamSpaceNodeInfo& space) { return space.role != "viewer"; })) {
        strip(SimpleNoticeFrame::Warning, L"msg_notdest_teamspace");
        return;
    }
    int operation = CommonFileDialog::kOperationNone;
    PickedFolder target;
    if (!pickTarget(PickerSource::TeamSpacesToSave, L"comment_savetoteamspace", CommonFileDialog::kModeNone, operation,
                    target) ||
        target.userContext == nullptr) {
        return;
    }
    if (!confirmNoNameConflict(target)) return;
    runServerTask(userId(), selectedNodes(), target.userContext->getUserInfoMgr()->getUserId(), target.id, "save", 1);
}

void MyFileMgrImpl::deleteWithQuestion(const std::list<UIFileNode>& nodes, bool updateTotalAfter) {
    bool confirmed = false;
    whileModal([&] {
        confirmed = m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_delConfirm_tile", L"msg_delConfirm_notice");
    });
    if (!confirmed) return;
    runServerTask(userId(), nodes, userId(), 0, "delete", 0);
    if (updateTotalAfter) updateTotal(0, 0);
}

void MyFileMgrImpl::deleteSelection(TNotifyUI&) {
    std::list<UIFileNode> nodes;
    for (const auto& entry : m_selection) {
        if (entry.second.fileData.extraType.empty()) nodes.push_back(entry.second);
    }
    if (nodes.empty()) return;
    deleteWithQuestion(nodes, false);
}

void MyFileMgrImpl::runServerTask(int64_t sourceOwnerId, const std::list<UIFileNode>& nodes, int64_t targetOwnerId,
                                  int64_t targetFolderId, const std::string& operation, int flag) {
    if (m_ctx == nullptr || m_history.empty()) return;
    submitServerTask(*m_dialogs, m_ctx, sourceOwnerId, current().folder.id, nodes, targetOwnerId, targetFolderId,
                     operation, flag);
}

// ---- sync, sharing, versions ----

void MyFileMgrImpl::noticeSyncResult(bool set, int result) {
    if (result == 0) {
        strip(SimpleNoticeFrame::Success, set ? L"msg_setsync_successful" : L"msg_cancelsync_successful");
    } else {
        strip(SimpleNoticeFrame::Failure, set ? L"msg_setsync_failed" : L"msg_cancelsync_failed");
    }
}

void MyFileMgrImpl::changeSync(bool set) {
    bool confirmed = false;
    whileModal([&] {
        confirmed = m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_syncsettings_tile",
                                   set ? L"msg_syncsettings_setting" : L"msg_syncsettings_cancel");
    });
    if (!confirmed) return;
    // Any failed node makes the whole change a failure.
    int failure = 0;
    for (const auto& entry : m_selection) {
        UserContext* ctx = entry.second.userContext != nullptr ? entry.second.userContext : m_ctx;
        PathRecord path = pathOf(ctx, entry.second.fileData.id);
        path.parentId = entry.second.fileData.parentId;
        path.type = entry.second.fileData.type;
        path.isFile = entry.second.fileData.type == 0 ? 0 : 1;
        const int result = ctx->getShareResMgr()->setSyncStatus(path, set);
        if (result != 0) failure = result;
    }
    if (!m_history.empty()) reloadDir(current(), 0);
    noticeSyncResult(set, failure);
}

void MyFileMgrImpl::rowSyncClick(TNotifyUI& msg) {
    CMyFileElementUI* row = fileRowAbove(msg.pSender, 3);
    if (row == nullptr || m_ctx == nullptr) return;
    const bool set = (row->node().flags & FILE_DIR_INFO::kFlagSynced) == 0;
    bool confirmed = false;
    whileModal([&] {
        confirmed = m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_syncsettings_tile",
                                   set ? L"msg_syncsettings_setting" : L"msg_syncsettings_cancel");
    });
    if (!confirmed) return;
    PathRecord path = pathOf(m_ctx, row->node().id);
    path.parentId = row->node().parentId;
    path.type = row->node().type;
    path.isFile = row->node().type == 0 ? 0 : 1;
    const int result = m_ctx->getShareResMgr()->setSyncStatus(path, set);
    if (!m_history.empty()) reloadDir(current(), 0);
    noticeSyncResult(set, result);
}

void MyFileMgrImpl::shareNode(const UIFileNode& node) {
    whileModal([&] { m_dialogs->showShareFrame(m_ctx, node); });
    if (!m_history.empty()) reloadDir(current(), 0);
}

void MyFileMgrImpl::shareClick(TNotifyUI&) {
    collectSelection();
    if (m_selection.size() != 1) return;
    shareNode(m_selection.begin()->second);
}

void MyFileMgrImpl::rowShareClick(TNotifyUI& msg) {
    CMyFileElementUI* row = fileRowAbove(msg.pSender, 3);
    if (row != nullptr) shareNode(UIFileNode{row->node(), row->userContext()});
}

void MyFileMgrImpl::rowShareLinkClick(TNotifyUI& msg) {
    CMyFileElementUI* row = fileRowAbove(msg.pSender, 3);
    if (row == nullptr) return;
    const UIFileNode node{row->node(), row->userContext()};
    whileModal([&] { m_dialogs->showShareLinkDialog(m_ctx, node, true); });
    if (!m_history.empty()) reloadDir(current(), 0);
}

void MyFileMgrImpl::showVersionsOf(const UIFileNode& node, bool reloadAfter) {
    whileModal([&] { m_dialogs->showVersions(m_ctx, node, m_user.userId); });
    if (reloadAfter && !m_history.empty()) reloadDir(current(), 0);
}

void MyFileMgrImpl::rowVersionClick(TNotifyUI& msg) {
    CMyFileElementUI* row = fileRowAbove(msg.pSender, 2);
    if (row != nullptr) showVersionsOf(UIFileNode{row->node(), row->userContext()}, true);
}

void MyFileMgrImpl::openSelectedFolder() {
    const UIFileNode* node = firstSelected();
    if (node == nullptr || m_history.empty()) return;
    MyFilesDirNode entry;
    entry.listView = current().listView;
    entry.ownerId = userId();
    entry.folder = node->fileData;
    entry.userContext = node->userContext;
    loadData(entry, false);
}

// ---- the two menus ----

bool MyFileMgrImpl::placeContextMenu(TNotifyUI& msg, DuiLib::CMenuWnd* menu) {
    if (m_selection.empty()) return true;
    menu->ShowWindow(false);
    if (!inSelectedRow<BaseContainerElement>(viewOnShow(), msg.ptMouse, false)) return false;
    menu->ShowWindow(true);
    return true;
}

bool MyFileMgrImpl::selectionHasBackupFolder() const {
    return std::any_of(m_selection.begin(), m_selection.end(),
                       [](const auto& entry) { return isBackupFolder(entry.second.fileData); });
}

std::set<int> MyFileMgrImpl::unfittingMenuIds() const {
    if (m_selection.size() > 1) {
        std::set<int> hidden;
        const std::set<int> kept = selectionHasBackupFolder() ? std::set<int>{3} : std::set<int>{3, 6, 7, 8};
        for (int id = 0; id <= 10; ++id) {
            if (kept.count(id) == 0) hidden.insert(id);
        }
        return hidden;
    }
    const FILE_DIR_INFO& node = m_selection.begin()->second.fileData;
    std::set<int> hidden{node.type == 1 ? 0 : 10};
    if (node.parentId != 0) {
        hidden.insert({4, 5});
    } else {
        hidden.insert((node.flags & FILE_DIR_INFO::kFlagSynced) != 0 ? 5 : 4);
    }
    if (node.type == 0 && isBackupFolder(node)) hidden.insert({4, 5, 6, 7, 8});
    return hidden;
}

void MyFileMgrImpl::hideUnfitting(DuiLib::CMenuWnd* menu, int offset) {
    if (m_selection.empty()) {
        menu->ShowWindow(false);
        return;
    }
    for (int id : unfittingMenuIds()) {
        if (id >= offset) hideItems(menu, {id - offset});
    }
}

void MyFileMgrImpl::listMenuAdded(TNotifyUI& msg) {
    auto* menu = reinterpret_cast<DuiLib::CMenuWnd*>(msg.wParam);
    if (msg.pSender == nullptr || menu == nullptr) return;
    if (placeContextMenu(msg, menu)) hideUnfitting(menu, 0);
}

void MyFileMgrImpl::moreMenuAdded(TNotifyUI& msg) {
    auto* menu = reinterpret_cast<DuiLib::CMenuWnd*>(msg.wParam);
    if (menu != nullptr) hideUnfitting(menu, kMoreMenuOffset);
}

void MyFileMgrImpl::runMenuAction(int id) {
    const UIFileNode* first = firstSelected();
    if (first == nullptr) return;
    switch (id) {
        case 0: if (first->fileData.type == 0) openSelectedFolder(); break;
        case 1: shareNode(*first); if (!m_history.empty()) reloadDir(current(), 0); break;
        case 3: downloadSelection(); break;
        case 4: changeSync(false); break;
        case 5: changeSync(true); break;
        case 6: saveToTeamSpace(); break;
        case 7: copyOrMove(); break;
        case 8: deleteWithQuestion(selectedNodes(), true); break;
        case 9: renameCurrent(); break;
        case 10: showVersionsOf(*first, false); break;
        default: break;
    }
}

void MyFileMgrImpl::listMenuItemClick(TNotifyUI& msg) {
    const int id = static_cast<int>(msg.lParam);
    if (id < 0 || m_selection.empty()) return;
    runMenuAction(id);
}

void MyFileMgrImpl::moreMenuItemClick(TNotifyUI& msg) {
    const int id = static_cast<int>(msg.lParam);
    if (id < 0 || id > 10 - kMoreMenuOffset || m_selection.empty()) return;
    runMenuAction(id + kMoreMenuOffset);
}

}  // namespace Orvane
