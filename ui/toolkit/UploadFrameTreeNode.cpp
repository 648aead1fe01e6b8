/*
 * Gives the tree node its own interface name and Return handling; each event passes the inherited
 * handler first, and what neither it nor Return takes goes on to CTreeNodeUI.
 */
#include "ui/toolkit/UploadFrameTreeNode.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace Orvane {

LPVOID UploadFrameTreeNode::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"UploadFrameTreeNode") == 0) return static_cast<UploadFrameTreeNode*>(this);
    return CTreeNodeUI::GetInterface(name);
}

void UploadFrameTreeNode::DoEvent(DuiLib::TEventUI& event) {
    if (handleNodeEvent(event)) return;
    // A disabled node leaves Return to the base class.
    if (event.Type == DuiLib::UIEVENT_KEYDOWN && event.chKey == VK_RETURN && IsEnabled()) {
        Activate();
        Invalidate();
        SetMouseChildEnabled(false);
        SetFocus();
        if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
        return;
    }
    CTreeNodeUI::DoEvent(event);
}

}  // namespace Orvane
