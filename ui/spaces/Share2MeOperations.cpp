// What the shared-with-me page does to its rows; the page's own part is Share2MeMgrImpl.cpp.
#include <algorithm>

#include "foundation/ErrorConfMgr.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/ShareRecords.h"
#include "foundation/StrUtil.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIMenu.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/RestTaskMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/spaces/LocalDownload.h"
#include "ui/spaces/NameConflict.h"
#include "ui/spaces/PageControls.h"
#include "ui/spaces/ServerTask.h"
#include "ui/spaces/Share2MeMgrImpl.h"
#include "ui/spaces/SpaceOperations.h"
#include "ui/toolkit/CommonFileDialog.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/NoticeParam.h"
#include "ui/toolkit/ShareElements.h"
#include "ui/toolkit/SimpleNoticeFrame.h"
#include "ui/toolkit/TileLayoutList.h"

using DuiLib::CControlUI;
using DuiLib::TNotifyUI;

namespace Orvane {
namespace {

constexpr const char* kModule = "Share2Me";
// How far above a clicked control its row may sit in the item skins.
constexpr int kRowSearchDepth = 4;

CShare2MeElementUI* rowOf(CControlUI* control) {
    for (int i = 0; control != nullptr && i <= kRowSearchDepth; ++i, control = control->GetParent()) {
        if (auto* row = dynamic_cast<CShare2MeElementUI*>(control)) return row;
    }
    return nullptr;
}

bool isVisible(CControlUI* control) { return control != nullptr && control->IsVisible(); }

}  // namespace

CShare2MeElementUI* Share2MeMgrImpl::currentRow() const {
    DuiLib::CContainerUI* view = viewOnShow();
    if (view == nullptr) return nullptr;
    const int index = view == m_tiles ? m_tiles->GetCurSel() : static_cast<CCustomListUI*>(view)->GetCurSel();
    return dynamic_cast<CShare2MeElementUI*>(view->GetItemAt(index));
}

// ---- open and transfers ----

void Share2MeMgrImpl::openItem(TNotifyUI& msg) {
    CShare2MeElementUI* row = rowOf(msg.pSender);
    if (row == nullptr || m_history.empty()) return;
    if (row->node().type != 1) {
        openFolderRow(row);
        return;
    }
    const int rights = current().isRoot() ? rightsOf(row->userContext(), row->node().id, 0) : current().rights;
    if ((rights & SyncFileSystemMgr::kRightDownload) == 0) return;
    const UIFileNode node{row->node(), row->userContext()};
    openOrSaveFile(*m_dialogs, node.userContext, node, modalStep(), [this, node] { downloadNodes({node}); },
                   "Orvane::Share2MeMgrImpl::openItem", kModule);
}

bool Share2MeMgrImpl::firstSelectedAllows(int right) const {
    if (m_selection.empty()) return false;
    const UIFileNode& first = m_selection.begin()->second;
    return first.userContext == nullptr || (rightsOf(first.userContext, first.fileData.id, 0) & right) != 0;
}

void Share2MeMgrImpl::downloadClick(TNotifyUI&) {
    collectSelection();
    if (m_selection.empty()) return;
    if (!firstSelectedAllows(SyncFileSystemMgr::kRightDownload)) {
        whileModal([&] { m_dialogs->ask(0, NoticeParam::Failure, L"", L"msg_download_change_text_key"); });
        return;
    }
    downloadNodes(selectedNodes());
}

void Share2MeMgrImpl::downloadNodes(const std::list<UIFileNode>& nodes) {
    downloadToLocalFolder(*m_dialogs, nodes, m_downloadChooserOpen, modalStep());
}

UploadStart Share2MeMgrImpl::uploadTo(const std::list<std::wstring>& paths) {
    const ShareDirNode& entry = current();
    FILE_DIR_INFO folder;
    folder.id = entry.folderId;
    folder.type = 0;
    folder.name = entry.name;
    return uploadAfterQuestion(*m_dialogs, m_modalBusy, m_ctx, paths, UIFileNode{folder, entry.userContext});
}

void Share2MeMgrImpl::uploadClick(TNotifyUI&) {
    if (m_history.empty() || m_ctx == nullptr) return;
    ShellCommonFileDialogParam param;
    param.type = ShellCommonFileDialogParam::FilesAndFolders;
    param.title = commonText(L"comment_upload");
    param.okText = param.title;
    param.owner = m_pm != nullptr ? m_pm->GetPaintWindow() : nullptr;
    std::list<std::wstring> paths;
    if (!m_dialogs->chooseLocal(param, paths) || paths.empty()) return;
    if ((current().rights & SyncFileSystemMgr::kRightUpload) == 0) {
        strip(SimpleNoticeFrame::Failure, L"msg_no_permissions");
        return;
    }
    uploadTo(paths);
}

void Share2MeMgrImpl::dropFiles(TNotifyUI& msg) {
    if (m_history.empty() || m_ctx == nullptr || msg.pSender == nullptr) return;
    std::list<std::wstring> paths;
    if (auto* source = dynamic_cast<FileListDropTarget*>(msg.pSender)) paths = source->getDropFiles();
    if (paths.empty()) return;
    // Always into the folder shown, whatever row the files fell on.
    const ShareDirNode& entry = current();
    const int rights = entry.isRoot() ? rightsOf(entry.userContext, 0, SyncFileSystemMgr::kRightDownload) : entry.rights;
    if ((rights & SyncFileSystemMgr::kRightUpload) == 0) {
        strip(SimpleNoticeFrame::Failure, L"msg_no_permissions");
        return;
    }
    if (!checkDroppedPaths(*m_dialogs, m_modalBusy, paths)) return;
    noticeDropResult(*m_dialogs, uploadTo(paths));
}

// ---- new folder and names ----

void Share2MeMgrImpl::createClick(TNotifyUI&) {
    if (current().userContext == nullptr || !currentAllows(SyncFileSystemMgr::kRightEdit)) return;
    const ShareDirNode& entry = current();
    ShareNode record;
    record.nodeId = -1;
    record.nodeType = 0;
    record.ownerId = entry.ownerId;
    record.ownerName = wideToUtf8(entry.ownerName);
    record.shareTime = entry.shareTime;
    std::wstring name = commonText(L"comment_createnewdir");
    entry.userContext->getSyncFileSystemMgr()->getNewName(pathOf(entry.userContext, entry.folderId), name);
    record.nodeName = wideToUtf8(name);
    const bool list = entry.listView;
    DuiLib::CContainerUI* view = list ? static_cast<DuiLib::CContainerUI*>(m_list) : m_tiles;
    PageParam keep = m_page;
    m_page.offset = 1;  // appended, not a fresh listing
    const int before = view != nullptr ? view->GetCount() : 0;
    fillView(view, !list, {record});
    m_page = keep;
    auto* row = view != nullptr && view->GetCount() > before
                    ? dynamic_cast<CShare2MeElementUI*>(view->GetItemAt(view->GetCount() - 1))
                    : nullptr;
    if (row == nullptr || !view->SetItemIndex(row, 0)) {
        CLogAssist::WriteLog("Orvane::Share2MeMgrImpl::createClick", __LINE__, kModule, LOG_ERROR, -1,
                             "create dir node failed.");
        return;
    }
    ++m_rowsReturned;
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"share2Me_listTab")) tab->SelectItem(list ? 0 : 1);
    editNameAtTop(view, row);
}

void Share2MeMgrImpl::commitName(TNotifyUI& msg) {
    m_reloadRequested = true;
    CControlUI* edit = msg.pSender;
    CShare2MeElementUI* row = edit == nullptr ? nullptr : rowOf(edit->GetParent());
    if (row == nullptr || m_history.empty() || current().userContext == nullptr) return;
    UserContext* ctx = current().userContext;
    const std::wstring name = replaceAll(edit->GetText().GetData(), L"\r", L" ");
    const bool tile = dynamic_cast<Share2MeTileLayoutListContainerElement*>(row) != nullptr;
    if (row->node().id == -1) {
        row->node().name = name;
        FILE_DIR_INFO created;
        const int result = ctx->getSyncFileSystemMgr()->createFolder(pathOf(ctx, current().folderId), name, created, 3);
        if (result == 0) {
            showRowName(row, edit, name, tile);
            row->node().id = created.id;
        } else if (auto* view = dynamic_cast<DuiLib::CContainerUI*>(row->GetParent())) {
            view->Remove(row);
        }
        noticeNameResult(*m_dialogs, true, result);
        return;
    }
    const std::wstring old = row->node().name;
    if (name == old) return;
    const int result =
        ctx->getSyncFileSystemMgr()->renameNode(pathOf(ctx, row->node().id), name, row->node().type == 1 ? 1 : 3);
    showRowName(row, edit, result == 0 ? name : old, tile);
    if (result == 0) row->node().name = name;
    noticeNameResult(*m_dialogs, false, result);
}

void Share2MeMgrImpl::renameRow(CShare2MeElementUI* row) {
    if (currentAllows(SyncFileSystemMgr::kRightEdit)) row->startRename();
}

// ---- save, copy and move, delete ----

bool Share2MeMgrImpl::confirmNoNameConflict(const PickedFolder& target) {
    return Orvane::confirmNoNameConflict(*m_dialogs, m_modalBusy, selectedNodes(), target.id, target.userContext);
}

void Share2MeMgrImpl::saveClick(TNotifyUI&) {
    collectSelection();
    saveToMyFiles();
}

void Share2MeMgrImpl::saveToMyFiles() {
    if (!firstSelectedAllows(SyncFileSystemMgr::kRightDownload)) return;
    int operation = CommonFileDialog::kOperationNone;
    PickedFolder target;
    if (!pickConfirmedFolder(*m_dialogs, m_modalBusy, m_ctx, PickerSource::SaveToMyFiles, L"comment_savetoorvane",
                             CommonFileDialog::kModeOk, operation, target)) {
        return;
    }
    if (!confirmNoNameConflict(target)) return;
    runServerTask(m_selection.begin()->second.userContext, selectedNodes(), userId(), target.id, "save", 1);
}

void Share2MeMgrImpl::copyMove() {
    if (m_selection.empty() || !currentAllows(SyncFileSystemMgr::kRightEdit)) return;
    const ShareDirNode& entry = current();
    // The picker offers the top shared folder only: nothing outside the share.
    PickerRequest request = pickerRequest(PickerSource::SharedFolder, L"comment_copymove", CommonFileDialog::kModeCopyMove);
    if (entry.path.size() <= 1) {
        request.rootId = entry.folderId;
        request.rootName = entry.name;
    } else {
        request.rootId = entry.path[1].nodeId;
        request.rootName = entry.path[1].name;
    }
    int operation = CommonFileDialog::kOperationNone;
    PickedFolder target;
    if (!pickConfirmedFolder(*m_dialogs, m_modalBusy, entry.userContext, request, operation, target)) return;
    const bool move = operation == CommonFileDialog::kOperationMove;
    // Moving into the folder that already holds a node is refused, for every selected node.
    if (move && anySelectedIn(m_selection, target.id)) {
        strip(SimpleNoticeFrame::Warning, L"msg_savefile_copymove_fail_key");
        return;
    }
    if (!confirmNoNameConflict(target)) return;
    runServerTask(current().userContext, selectedNodes(), current().ownerId, target.id, move ? "move" : "copy", 1);
}

void Share2MeMgrImpl::deleteSelection() {
    if (m_selection.empty() || !currentAllows(SyncFileSystemMgr::kRightEdit)) return;
    bool confirmed = false;
    whileModal([&] {
        confirmed = m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_delConfirm_tile", L"msg_delConfirm_notice");
    });
    if (confirmed) runServerTask(current().userContext, selectedNodes(), 0, 0, "delete", 0);
}

void Share2MeMgrImpl::dragMove(TNotifyUI&) {
    if (!currentAllows(SyncFileSystemMgr::kRightEdit)) return;
    collectSelection();
    if (m_selection.empty()) return;
    CShare2MeElementUI* target = nullptr;
    if (current().listView) {
        if (m_list != nullptr) target = dynamic_cast<CShare2MeElementUI*>(m_list->GetItemAt(m_list->getCurEnter()));
    } else if (m_tiles != nullptr) {
        target = dynamic_cast<CShare2MeElementUI*>(m_tiles->GetItemAt(m_tiles->selection().GetCurEnter()));
    }
    if (target == nullptr || target->IsSelected() || target->node().type == 1 || target->node().id == -1) return;
    bool confirmed = false;
    whileModal([&] {
        confirmed = m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_moveConfirm_tile", L"msg_moveConfirm_notice");
    });
    if (!confirmed) return;
    if (!confirmNoNameConflict(PickedFolder{target->node().id, target->userContext()})) return;
    runServerTask(m_selection.begin()->second.userContext, selectedNodes(), current().ownerId, target->node().id,
                  "move", 1);
}

void Share2MeMgrImpl::runServerTask(UserContext* source, const std::list<UIFileNode>& nodes, int64_t targetOwnerId,
                                    int64_t targetFolderId, const std::string& operation, int flag) {
    if (source == nullptr || m_history.empty()) return;
    submitServerTask(*m_dialogs, source, userIdOf(source), current().folderId, nodes, targetOwnerId, targetFolderId,
                     operation, flag);
}

// ---- leaving shares, links, versions ----

void Share2MeMgrImpl::exitClick(TNotifyUI&) {
    collectSelection();
    exitShare();
}

void Share2MeMgrImpl::exitShare() {
    if (m_selection.empty() || m_ctx == nullptr) return;
    bool confirmed = false;
    whileModal([&] {
        confirmed = m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_setting_sharetil", L"msg_canclShare2meConfirm_Notice");
    });
    if (!confirmed) return;
    for (const auto& entry : m_selection) {
        const UIFileNode& node = entry.second;
        const int64_t user = userIdOf(node.userContext != nullptr ? node.userContext : m_ctx);
        const int result = m_ctx->getShareResMgr()->exitShare(user, node.fileData.id);
        if (result != 0) {
            // One failure is reported and the rows after it are left alone.
            strip(SimpleNoticeFrame::Failure, L"msg_share2me_operation_failed", node.fileData.name, result,
                  ErrorConfMgr::getInstance()->getDescription(result), ErrorConfMgr::getInstance()->getAdvice(result));
            return;
        }
    }
    loadData(current(), true, 0);
}

void Share2MeMgrImpl::shareClick(TNotifyUI&) {
    collectSelection();
    if (m_selection.size() != 1 || !currentAllows(SyncFileSystemMgr::kRightLink)) return;
    const UIFileNode& node = m_selection.begin()->second;
    whileModal([&] { m_dialogs->showShareLinkDialog(node.userContext, node, false); });
}

void Share2MeMgrImpl::showVersionsOf(CShare2MeElementUI* row) {
    if (row == nullptr) return;
    const UIFileNode node{row->node(), row->userContext()};
    whileModal([&] { m_dialogs->showVersions(node.userContext, node, m_user.userId); });
}

void Share2MeMgrImpl::versionClick(TNotifyUI&) { showVersionsOf(currentRow()); }

// ---- menus ----

bool Share2MeMgrImpl::hasRegularItem() const {
    return std::any_of(m_selection.begin(), m_selection.end(), [](const auto& entry) {
        return !isBackupFolder(entry.second.fileData);
    });
}

bool Share2MeMgrImpl::placeContextMenu(TNotifyUI& msg, DuiLib::CMenuWnd* menu) {
    menu->ShowWindow(false);
    if (m_selection.empty() || !inSelectedRow<CShare2MeElementUI>(viewOnShow(), msg.ptMouse, true)) return false;
    menu->ShowWindow(true);
    return true;
}

void Share2MeMgrImpl::menuAdded(TNotifyUI& msg) {
    auto* menu = reinterpret_cast<DuiLib::CMenuWnd*>(msg.wParam);
    if (menu == nullptr) return;
    collectSelection();
    if (!placeContextMenu(msg, menu)) return;
    setMenuItemsVisible(menu, {0, 1, 2, 3, 4, 5, 6, 7, 8}, false);
    if (m_selection.size() == 1) setMenuItemsVisible(menu, {m_selection.begin()->second.fileData.type == 1 ? 7 : 0}, true);
    if (isVisible(named(L"share2Me_share"))) setMenuItemsVisible(menu, {1, 5}, true);
    if (isVisible(named(L"share2Me_download"))) {
        setMenuItemsVisible(menu, {2}, true);
        if (hasRegularItem()) setMenuItemsVisible(menu, {6}, true);
    }
    if (isVisible(named(L"share2Me_exit"))) setMenuItemsVisible(menu, {8}, true);
    if (isVisible(named(L"share2Me_more")) && hasRegularItem()) setMenuItemsVisible(menu, {3, 4}, true);
}

void Share2MeMgrImpl::menuItemClick(TNotifyUI& msg) {
    CShare2MeElementUI* row = currentRow();
    if (row == nullptr) return;
    collectSelection();
    TNotifyUI open = msg;
    open.pSender = row;
    switch (static_cast<int>(msg.lParam)) {
        case 0: openItem(open); break;
        case 1: shareClick(msg); break;
        case 2: downloadClick(msg); break;
        case 3: copyMove(); break;
        case 4: deleteSelection(); break;
        case 5: renameRow(row); break;
        case 6: saveToMyFiles(); break;
        case 7: showVersionsOf(row); break;
        case 8: exitShare(); break;
        default: break;
    }
}

void Share2MeMgrImpl::moreMenuAdded(TNotifyUI& msg) {
    auto* menu = reinterpret_cast<DuiLib::CMenuWnd*>(msg.wParam);
    if (menu == nullptr) return;
    collectSelection();
    if (m_selection.empty()) {
        menu->ShowWindow(false);
        return;
    }
    if (m_selection.size() == 1 && m_selection.begin()->second.fileData.type != 1) setMenuItemsVisible(menu, {4}, false);
    if (m_selection.size() > 1) setMenuItemsVisible(menu, {2, 4}, false);
    if (!hasRegularItem()) setMenuItemsVisible(menu, {0, 1, 3}, false);
}

void Share2MeMgrImpl::moreMenuItemClick(TNotifyUI& msg) {
    CShare2MeElementUI* row = currentRow();
    if (row == nullptr) return;
    collectSelection();
    switch (static_cast<int>(msg.lParam)) {
        case 0: copyMove(); break;
        case 1: deleteSelection(); break;
        case 2: renameRow(row); break;
        case 3: saveToMyFiles(); break;
        case 4: showVersionsOf(row); break;
        default: break;
    }
}

}  // namespace Orvane
