/*
 * Turns a button notification into a context menu event sent straight to that button, whose
 * context menu is switched on only while the event is handled.
 */
#include "ui/toolkit/ButtonMenu.h"

#include "platform/duilib/UIControl.h"

namespace Orvane {

void showButtonMenu(const DuiLib::TNotifyUI& msg) {
    DuiLib::CControlUI* sender = msg.pSender;
    if (sender == nullptr) return;
    sender->SetContextMenuUsed(true);
    DuiLib::TEventUI event;
    event.Type = DuiLib::UIEVENT_CONTEXTMENU;
    event.pSender = sender;
    event.ptMouse = msg.ptMouse;
    event.wParam = msg.wParam;
    event.lParam = msg.lParam;
    event.dwTimestamp = msg.dwTimestamp;
    sender->Event(event);
    // The flag ends false whatever it was before the call.
    sender->SetContextMenuUsed(false);
}

}  // namespace Orvane
