/*
 * Shows one file and turns the user's button click into a result code. showModal blocks in
 * runModal; InitWindow fills the controls from the dialog's own copy of the node, and Notify
 * closes the window with the code that showModal then returns.
 */
#include "ui/spaces/OpenFileDbClickDialog.h"

#include "foundation/ExtensionLists.h"
#include "foundation/SkinConfMgr.h"
#include "platform/stashwell/ThumbMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"

namespace Orvane {
namespace {

void setVisible(DuiLib::CPaintManagerUI& manager, const wchar_t* name, bool visible) {
    if (DuiLib::CControlUI* control = manager.FindControl(name)) control->SetVisible(visible);
}

}  // namespace

OpenFileDbClickDialog::OpenFileDbClickDialog(UserContext* context, const UIFileNode& node, bool openable)
    : m_context(context), m_node(node), m_openable(openable) {}

int OpenFileDbClickDialog::showModal(HWND owner) {
    const UINT result = runModal(owner, kClassName);
    // Any result other than kOpen or kSave becomes kClosed, so callers have just three values to
    // handle.
    return result == static_cast<UINT>(kOpen) || result == static_cast<UINT>(kSave) ? static_cast<int>(result) : kClosed;
}

std::wstring OpenFileDbClickDialog::iconOf() const {
    const FILE_DIR_INFO& file = m_node.fileData;
    std::wstring icon;
    UserContext* owner = m_node.userContext;
    // The thumbnail is looked up under the user id of the node's own context, not m_context; a
    // node without a context goes straight to the type icon.
    if (file.type == 1 && isThumbnailExt(file.name) && owner != nullptr) {
        icon = ThumbMgr::getInstance()->getThumbPath(owner->getUserInfoMgr()->getUserId(), file.id, ThumbMgr::kSmall);
    }
    // Covers both a skipped lookup and one that gave no path.
    if (icon.empty()) icon = SkinConfMgr::getInstance()->getIconByType(1, file.name, 0);
    return icon;
}

void OpenFileDbClickDialog::InitWindow() {
    if (DuiLib::CControlUI* name = m_PaintManager.FindControl(L"OpenFile_Click_name")) {
        name->SetText(m_node.fileData.name.c_str());
        name->SetToolTip(m_node.fileData.name.c_str());
        if (name->GetParent() != nullptr) name->GetParent()->SetToolTip(m_node.fileData.name.c_str());
    }
    if (DuiLib::CControlUI* icon = m_PaintManager.FindControl(L"OpenFile_Click_icon")) icon->SetBkImage(iconOf().c_str());
    // The open button and its tip appear together; the download tip takes their place when the
    // file cannot be opened.
    setVisible(m_PaintManager, L"OpenFile_Click_open", m_openable);
    setVisible(m_PaintManager, L"OpenFile_Click_tip", m_openable);
    setVisible(m_PaintManager, L"OpenFile_Click_download_tip", !m_openable);
}

void OpenFileDbClickDialog::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender != nullptr) {
        const DuiLib::CDuiString name = msg.pSender->GetName();
        if (name == L"OpenFile_Click_close_btn" || name == L"OpenFile_Click_cancel") {
            Close(kClosed);
        } else if (name == L"OpenFile_Click_open") {
            Close(kOpen);
        } else if (name == L"OpenFile_Click_save") {
            Close(kSave);
        }
    }
    // The base class gets every message, including the clicks handled above.
    WindowImplBase::Notify(msg);
}

}  // namespace Orvane
