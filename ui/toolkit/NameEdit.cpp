#include "ui/toolkit/NameEdit.h"

#include "platform/duilib/UIServices.h"

namespace Orvane {

namespace {
constexpr DWORD kFocusBorderColor = 0xFF000000;
}

HRESULT CNameEditUI::TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (!HasTextHost()) return 1;
    if (msg == WM_KEYDOWN && wParam == VK_RETURN && !DuiLib::keyboard::isKeyDown(VK_CONTROL)) {
        if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
        return 0;
    }
    return CRichEditUI::TxSendMessage(msg, wParam, lParam, result);
}

void CNameEditUI::DoEvent(DuiLib::TEventUI& event) {
    if (PassOnDisabledMouse(event, [&] { DuiLib::CControlUI::DoEvent(event); })) return;
    if (event.Type == DuiLib::UIEVENT_SETFOCUS) {
        SetFocusBorderColor(kFocusBorderColor);
        SetBorderSize(1);
    } else if (event.Type == DuiLib::UIEVENT_KILLFOCUS) {
        SetBorderSize(0);
        SetMouseEnabled(false);
    }
    CRichEditUI::DoEvent(event);
}

}  // namespace Orvane
