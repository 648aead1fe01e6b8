// What the team spaces page does to the files and folders of a space: open, download,
// delete, moving dragged rows onto a folder, server tasks and the space's web page. Each
// handler checks the folder's right it needs itself (the buttons only hide); the cloud
// checks again.
#include <list>
#include <memory>

#include "foundation/ExtensionLists.h"
#include "foundation/PathUtil.h"
#include "foundation/UserConfig.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/spaces/LocalDownload.h"
#include "ui/spaces/NameConflict.h"
#include "ui/spaces/OpenFileCache.h"
#include "ui/spaces/ServerTask.h"
#include "ui/spaces/TeamSpaceMgrImpl.h"
#include "ui/spaces/TeamSpaceRights.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/NoticeParam.h"
#include "ui/toolkit/TileLayoutList.h"
#include "ui/toolkit/WebPortal.h"

using DuiLib::TNotifyUI;

namespace Orvane {
namespace {

int64_t userIdOf(UserContext* ctx) {
    return ctx != nullptr && ctx->getUserInfoMgr() != nullptr ? ctx->getUserInfoMgr()->getUserId() : -1;
}

}  // namespace

bool TeamSpaceMgrImpl::currentAllows(int right) const {
    return !m_history.empty() && !m_history[m_index].isSpaceList() && hasRight(m_history[m_index].rights, right);
}

std::list<UIFileNode> TeamSpaceMgrImpl::selectedNodes() const {
    std::list<UIFileNode> nodes;
    for (const auto& entry : m_selection) nodes.push_back(entry.second);
    return nodes;
}

CMyFileElementUI* TeamSpaceMgrImpl::currentRow() const {
    DuiLib::CContainerUI* view = viewOnShow();
    if (view == nullptr) return nullptr;
    int index = -1;
    if (view == m_tiles) {
        index = m_tiles->GetCurSel();
    } else {
        index = static_cast<CCustomListUI*>(view)->GetCurSel();
    }
    return index < 0 ? nullptr : dynamic_cast<CMyFileElementUI*>(view->GetItemAt(index));
}

void TeamSpaceMgrImpl::openItem(TNotifyUI&) {
    CMyFileElementUI* row = currentRow();
    if (row == nullptr || m_history.empty()) return;
    const FILE_DIR_INFO node = row->node();
    if (node.type == 0) {
        TeamSpaceDirNode folder;
        folder.listView = current().listView;
        folder.space = current().space;
        folder.context = current().context;
        folder.folderId = node.id;
        folder.name = node.name;
        folder.rights = resolveRights(row->userContext(), node.id, 0);
        gotoDir(folder, false);
        return;
    }
    if (!currentAllows(SyncFileSystemMgr::kRightDownload)) return;
    const UIFileNode file{node, row->userContext()};
    m_modalBusy = true;
    const int answer = m_dialogs->openFileDialog(m_ctx, file, isOpenableExt(node.name));
    m_modalBusy = false;
    if (answer == 1) {
        std::wstring folderPath;
        if (makeOpenFileCacheFolder(folderPath) != 0) return;
        m_dialogs->startDownload({file}, folderPath, true);
    } else if (answer == 2) {
        downloadNodes({file});
    }
}

void TeamSpaceMgrImpl::downloadClick(TNotifyUI&) {
    collectSelection();
    downloadNodes(selectedNodes());
}

void TeamSpaceMgrImpl::downloadNodes(const std::list<UIFileNode>& nodes) {
    if (!currentAllows(SyncFileSystemMgr::kRightDownload)) return;
    downloadToLocalFolder(*m_dialogs, nodes, m_downloadChooserOpen);
}

void TeamSpaceMgrImpl::deleteSelection(TNotifyUI&) {
    if (m_selection.empty() || !currentAllows(SyncFileSystemMgr::kRightDelete)) return;
    if (!m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_delConfirm_tile", L"msg_delConfirm_notice")) return;
    UserContext* context = current().context;
    runServerTask(context, selectedNodes(), userIdOf(context), 0, "delete", 0);
}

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
    if (m_selection.empty() || m_selection.count(folder.id) != 0 || folder.type != 0 || folder.id == -1) return;
    if (!m_dialogs->ask(1, NoticeParam::Confirmation, L"msg_moveConfirm_tile", L"msg_moveConfirm_notice")) return;
    UserContext* context = current().context;
    const std::list<UIFileNode> nodes = selectedNodes();
    if (hasNameConflict(nodes, folder, context) &&
        !m_dialogs->ask(1, NoticeParam::Warning, L"msg_savefile_copymove_title_key", L"msg_savefile_copymove_text_key")) {
        return;
    }
    // The owner of the folder shown, which a folder opened by id or name knows only through
    // its context.
    runServerTask(context, nodes, userIdOf(context), folder.id, "move", 1);
}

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

}  // namespace Orvane
