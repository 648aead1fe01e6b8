#include "ui/spaces/FileVersionDialog.h"

#include <list>
#include <string>
#include <vector>

#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/StrUtil.h"
#include "foundation/TimeText.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIList.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/spaces/SpaceTransfers.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/ShellCommonFileDialog.h"
#include "ui/toolkit/TeamSpaceManageElements.h"

namespace Orvane {
namespace {

constexpr int kFileKind = 1;
constexpr int kRowTimeStyle = 1;
const wchar_t kOlderVersionImage[] = L"file='..\\Image\\ic_popup_view_version.png' source='0,30,40,50'";

bool otherSpaceThan(UserContext* fileContext) {
    UserContext* own = UserContextMgr::getInstance()->getDefaultUserContext();
    if (own == nullptr || fileContext == nullptr) return true;
    return own->getUserInfoMgr()->getUserId() != fileContext->getUserInfoMgr()->getUserId();
}

FileVersionListContainerElement* rowOfButton(DuiLib::CControlUI* button) {
    DuiLib::CControlUI* row = button;
    for (int up = 0; up < 3 && row != nullptr; ++up) row = row->GetParent();
    return dynamic_cast<FileVersionListContainerElement*>(row);
}

}  // namespace

FileVersionDialog::FileVersionDialog(UserContext* context, const UIFileNode& node, int64_t userId)
    : m_context(context), m_node(node), m_userId(userId), m_otherSpace(otherSpaceThan(node.userContext)) {
    if (m_node.userContext != nullptr) m_path = m_node.userContext->getPathMgr()->makePath();
    m_path.id = m_node.fileData.id;
}

int FileVersionDialog::showModal(HWND owner) {
    const UINT result = runModal(owner, kClassName);
    return result == static_cast<UINT>(-1) ? 0 : static_cast<int>(result);
}

void FileVersionDialog::InitWindow() {
    m_list = dynamic_cast<DuiLib::CListUI*>(m_PaintManager.FindControl(L"fileVersion_ListView"));
    UserContext* files = m_node.userContext;
    if (files == nullptr || m_list == nullptr) return;
    std::vector<VersionRecord> versions;
    files->getSyncFileSystemMgr()->listVersions(m_path, versions, kFileKind);
    if (versions.empty()) return;
    if (DuiLib::CControlUI* title = m_PaintManager.FindControl(L"fileVersion_title")) {
        const LangText& texts = globalLangText();
        const std::wstring text = texts.getCommonText(L"myFile_version_start_text") + L"\u201C" + versions.front().name +
                                  L"\u201D" + texts.getCommonText(L"myFile_version_start_end");
        title->SetText(text.c_str());
        title->SetToolTip(text.c_str());
    }
    m_rights = 0;
    files->getSyncFileSystemMgr()->resolveNode(m_path, m_userId, m_rights);
    m_versionCount = static_cast<int>(versions.size());
    for (int i = 0; i < m_versionCount; ++i) addRow(versions[i], m_versionCount - i);
}

void FileVersionDialog::addRow(const VersionRecord& version, int number) {
    DuiLib::CDialogBuilder builder;
    auto* row = dynamic_cast<FileVersionListContainerElement*>(builder.Create(kRowSkinFile, nullptr, this, &m_PaintManager));
    if (row == nullptr) return;
    row->version() = version;
    row->setUserContext(m_node.userContext);
    if (DuiLib::CControlUI* label = row->FindSubControl(L"fileVersion_item_version")) {
        label->SetText((L"V" + std::to_wstring(number)).c_str());
        if (number != m_versionCount) label->SetBkImage(kOlderVersionImage);
    }
    DuiLib::CControlUI* remove = row->FindSubControl(L"fileVersion_item_delete");
    DuiLib::CControlUI* restore = row->FindSubControl(L"fileVersion_item_restore");
    DuiLib::CControlUI* download = row->FindSubControl(L"fileVersion_item_down");
    if (remove != nullptr && restore != nullptr && download != nullptr) {
        const bool newest = number == m_versionCount;
        restore->SetVisible(!newest);
        remove->SetVisible(!newest && (m_rights & SyncFileSystemMgr::kRightDelete) != 0);
        download->SetVisible((m_rights & SyncFileSystemMgr::kRightDownload) != 0);
    }
    if (DuiLib::CControlUI* size = row->FindSubControl(L"fileVersion_item_size")) {
        size->SetText(formatFileSize(version.size).c_str());
    }
    if (DuiLib::CControlUI* time = row->FindSubControl(L"fileVersion_item_time")) {
        time->SetText(formatTimeText(kRowTimeStyle, version.time, globalLangText().getLanguage()).c_str());
    }
    m_list->Add(row);
}

void FileVersionDialog::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender != nullptr) {
        const DuiLib::CDuiString name = msg.pSender->GetName();
        if (name == L"fileVersion_close_btn" || name == L"fileVersion_close_icon_btn") {
            Close(1);
        } else if (name == L"fileVersion_item_down") {
            downloadVersion(rowOfButton(msg.pSender));
        } else if (name == L"fileVersion_item_delete") {
            deleteVersion(rowOfButton(msg.pSender));
        }
    }
    WindowImplBase::Notify(msg);
}

void FileVersionDialog::downloadVersion(FileVersionListContainerElement* row) {
    if (row == nullptr || m_chooserOpen) return;
    UIFileNode node;
    node.fileData.id = row->version().id;
    node.fileData.parentId = row->version().parentId;
    node.fileData.name = row->version().name;
    node.fileData.type = 1;
    node.fileData.size = row->version().size;
    node.userContext = row->userContext();
    ShellCommonFileDialogParam param;
    param.type = ShellCommonFileDialogParam::OneFolder;
    param.owner = m_hWnd;
    ShellCommonFileDialog chooser(param);
    std::list<std::wstring> folders;
    m_chooserOpen = true;
    chooser.show(folders);
    m_chooserOpen = false;
    if (folders.size() == 1) startSpaceDownload({node}, folders.front(), false);
}

void FileVersionDialog::deleteVersion(FileVersionListContainerElement* row) {
    if (row == nullptr || m_context == nullptr || m_list == nullptr) return;
    NoticeFrame box(m_hWnd, m_context);
    NoticeParam param;
    param.type = NoticeParam::Confirmation;
    param.title = L"msg_delConfirm_tile";
    param.text = L"msg_vesionfile_delConfirm_notice";
    box.Show(NoticeFrame::OkCancel, param, NoticeFrame::Modal, false);
    if (!NoticeFrame::answer()) return;
    PathRecord path = m_context->getPathMgr()->makePath();
    path.id = row->version().id;
    const int result = m_context->getSyncFileSystemMgr()->deleteNode(path, kFileKind);
    if (result != 0) {
        // The version is still there, so its row stays.
        CLogAssist::WriteLog(__FUNCTION__, __LINE__, "UI", LOG_ERROR, result,
                             "delete of version %lld refused", static_cast<long long>(path.id));
        return;
    }
    m_list->Remove(row);
}

void FileVersionDialog::OnFinalMessage(HWND hwnd) {
    if (m_context != nullptr) {
        PathRecord path = m_path;
        path.type = 1;
        ProxyMgr::getInstance(m_context)->refreshNode(m_context, path);
    }
    WindowImplBase::OnFinalMessage(hwnd);
}

}  // namespace Orvane
