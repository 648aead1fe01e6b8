/*
 * Replays a click as a context menu event on the control that sent it.
 */
#include "ui/toolkit/ContextMenu.h"

#include "platform/duilib/UIControl.h"

namespace Orvane {

void openContextMenuOf(const DuiLib::TNotifyUI& msg) {
    DuiLib::CControlUI* sender = msg.pSender;
    if (sender == nullptr) return;
    sender->SetContextMenuUsed(true);
    DuiLib::TEventUI event;
    event.Type = DuiLib::UIEVENT_CONTEXTMENU;
    event.pSender = sender;
    // Point and parameters come from the click, so the menu event carries its position.
    event.ptMouse = msg.ptMouse;
    event.wParam = msg.wParam;
    event.lParam = msg.lParam;
    sender->Event(event);
    sender->SetContextMenuUsed(false);
}

}  // namespace Orvane
