#include "ui/toolkit/ReportingTreeNode.h"

#include "platform/duilib/UIManager.h"

namespace Orvane {

bool ReportingTreeNode::handleNodeEvent(DuiLib::TEventUI& event) {
    if (PassDisabledMouseToOwner(event)) return true;
    switch (event.Type) {
    case DuiLib::UIEVENT_DBLCLICK:
        if (!IsEnabled()) return false;
        if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMDBCLICK);
        if (!IsSelected()) CTreeNodeUI::Select(true);
        Invalidate();
        return true;
    case DuiLib::UIEVENT_SETFOCUS:
    case DuiLib::UIEVENT_KILLFOCUS:
        m_bFocused = event.Type == DuiLib::UIEVENT_SETFOCUS;
        return true;
    default:
        return false;
    }
}

}  // namespace Orvane
