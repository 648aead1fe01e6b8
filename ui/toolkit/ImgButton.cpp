#include "ui/toolkit/ImgButton.h"

#include "platform/win32/Time.h"

namespace Orvane {

void CImgButtonUI::DoEvent(DuiLib::TEventUI& event) {
    if (event.Type == DuiLib::UIEVENT_BUTTONDOWN) {
        if (DuiLib::PtInRect(m_rcItem, event.ptMouse) && IsEnabled()) pressed(event);
        return;
    }
    if (event.Type == DuiLib::UIEVENT_CONTEXTMENU) return;
    DuiLib::CButtonUI::DoEvent(event);
}

void CImgButtonUI::pressed(const DuiLib::TEventUI& event) {
    m_uButtonState |= DuiLib::UISTATE_PUSHED | DuiLib::UISTATE_CAPTURED;
    Invalidate();
    if (m_partner == nullptr) return;
    DuiLib::TEventUI menu = event;
    menu.Type = DuiLib::UIEVENT_CONTEXTMENU;
    menu.pSender = m_partner;
    menu.ptMouse.x -= GetWidth();
    menu.dwTimestamp = ::GetTickCount();
    m_partner->SetContextMenuUsed(true);
    m_partner->Event(menu);
}

}  // namespace Orvane
