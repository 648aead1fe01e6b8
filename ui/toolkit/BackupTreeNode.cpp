#include "ui/toolkit/BackupTreeNode.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace Orvane {

LPVOID BackupTreeNode::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"BackupTreeNode") == 0) return static_cast<BackupTreeNode*>(this);
    return CTreeNodeUI::GetInterface(name);
}

void BackupTreeNode::DoEvent(DuiLib::TEventUI& event) {
    if (!IsMouseEnabled() && DuiLib::IsMouseEvent(event.Type)) {
        if (m_pOwner != nullptr) {
            m_pOwner->DoEvent(event);
        } else {
            CContainerUI::DoEvent(event);
        }
        return;
    }
    switch (event.Type) {
    case DuiLib::UIEVENT_DBLCLICK:
        if (!IsEnabled()) break;
        if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMDBCLICK);
        if (!IsSelected()) CTreeNodeUI::Select(true);
        Invalidate();
        return;
    case DuiLib::UIEVENT_SETFOCUS:
    case DuiLib::UIEVENT_KILLFOCUS:
        m_bFocused = event.Type == DuiLib::UIEVENT_SETFOCUS;
        return;
    default:
        break;
    }
    CTreeNodeUI::DoEvent(event);
}

}  // namespace Orvane
