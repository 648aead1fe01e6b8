#include "ui/toolkit/UploadFrameTreeNode.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace Orvane {

LPVOID UploadFrameTreeNode::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"UploadFrameTreeNode") == 0) return static_cast<UploadFrameTreeNode*>(this);
    return CTreeNodeUI::GetInterface(name);
}

void UploadFrameTreeNode::DoEvent(DuiLib::TEventUI& event) {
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
        if (!IsSelected()) Select(true);
        Invalidate();
        return;
    case DuiLib::UIEVENT_KILLFOCUS:
    case DuiLib::UIEVENT_SETFOCUS:
        m_bFocused = event.Type == DuiLib::UIEVENT_SETFOCUS;
        return;
    case DuiLib::UIEVENT_KEYDOWN:
        if (!IsEnabled() || event.chKey != VK_RETURN) break;
        Activate();
        Invalidate();
        SetMouseChildEnabled(false);
        SetFocus();
        if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
        return;
    default:
        break;
    }
    CTreeNodeUI::DoEvent(event);
}

}  // namespace Orvane
