#include "ui/toolkit/RenameRichEdit.h"

#include "platform/duilib/UIServices.h"
#include "platform/win32/Tooltips.h"

namespace Orvane {

namespace {
constexpr DWORD kEditBorderColor = 0xFF2E90E5;
constexpr DWORD kEditBackColor = 0xFFFFFFFF;
// The rich edit's font 0 means "not chosen" for the names: they paint in font 12.
constexpr int kNameFont = 12;
}  // namespace

LPVOID CRenameRichEditUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wstring(name) == L"RenameRichEdit") return this;
    return CRichEditUI::GetInterface(name);
}

void CRenameRichEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (name != nullptr && std::wstring(name) == L"limitchars") {
        m_invalidChars = value == nullptr ? L"" : value;
        RememberAttribute(name, value);
        return;
    }
    CRichEditUI::SetAttribute(name, value);
}

bool CRenameRichEditUI::isInvalid(wchar_t ch) const {
    return ch != L' ' && m_invalidChars.find(ch) != std::wstring::npos;
}

void CRenameRichEditUI::notify(LPCTSTR type) {
    if (m_pManager != nullptr) m_pManager->SendNotify(this, type);
}

void CRenameRichEditUI::notifyWithRect(LPCTSTR type) {
    if (m_pManager == nullptr) return;
    const RECT& rc = GetPos();
    m_pManager->SendNotify(this, type, MAKEWPARAM(rc.left, rc.right), MAKELPARAM(rc.top, rc.bottom));
}

void CRenameRichEditUI::hideParentTooltip() {
    if (m_pParent != nullptr) m_pParent->SetToolTip(L"");
    if (m_pManager == nullptr) return;
    HWND tooltip = m_pManager->GetTooltipWindow();
    if (tooltip != nullptr) ::SendMessageW(tooltip, TTM_ACTIVATE, FALSE, 0);
}

HRESULT CRenameRichEditUI::onChar(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    hideParentTooltip();
    if (GetTextLength(GTL_NUMCHARS) >= GetLimitText()) {
        notifyWithRect(L"richeditcharacterexcced");
        return 1;
    }
    if (isInvalid(static_cast<wchar_t>(wParam))) {
        notifyWithRect(L"richeditinvalidcharacter");
        return 1;
    }
    notify(L"richeditrestornormal");
    return CRichEditUI::TxSendMessage(msg, wParam, lParam, result);
}

HRESULT CRenameRichEditUI::onReturn(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const bool ctrl = DuiLib::keyboard::isKeyDown(VK_CONTROL);
    if (IsWantReturn() && ctrl) {
        notify(DUI_MSGTYPE_RETURN);
        return 0;
    }
    if (!IsWantCtrlReturn() || ctrl) return CRichEditUI::TxSendMessage(msg, wParam, lParam, result);
    if (m_pManager == nullptr) return 0;
    // The row (or the window part) that handles Return is the first named ancestor above
    // the edit's own container.
    DuiLib::CControlUI* target = m_pParent == nullptr ? nullptr : m_pParent->GetParent();
    while (target != nullptr && target->GetName().IsEmpty()) target = target->GetParent();
    if (target == nullptr) return 1;
    DuiLib::TEventUI event;
    event.Type = DuiLib::UIEVENT_KEYDOWN;
    event.pSender = this;
    event.chKey = VK_RETURN;
    event.wKeyState = static_cast<WORD>(::GetKeyState(VK_RETURN));
    target->DoEvent(event);
    return 0;
}

HRESULT CRenameRichEditUI::TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (!HasTextHost()) return 1;
    if (msg == WM_CHAR) return onChar(msg, wParam, lParam, result);
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) return onReturn(msg, wParam, lParam, result);
    return CRichEditUI::TxSendMessage(msg, wParam, lParam, result);
}

void CRenameRichEditUI::selectBaseName() {
    const std::wstring text = GetText().GetData();
    const size_t dot = text.rfind(L'.');
    SetSel(0, dot == std::wstring::npos ? -1 : static_cast<long>(dot));
}

void CRenameRichEditUI::onSetFocus() {
    m_bFocused = true;
    selectBaseName();
    SetFocusBorderColor(kEditBorderColor);
    SetBkColor(kEditBackColor);
    SetBorderSize(1);
}

void CRenameRichEditUI::onKillFocus() {
    m_bFocused = false;
    SetBorderSize(0);
    SetBkColor(0);
    SetMouseEnabled(false);
    SetSel(0, 0);
    notify(L"richeditrestornormal");
    if (m_pParent != nullptr) m_pParent->SetToolTip(GetText());
}

void CRenameRichEditUI::DoEvent(DuiLib::TEventUI& event) {
    if (PassOnDisabledMouse(event, [&] { DuiLib::CControlUI::DoEvent(event); })) return;
    if (event.Type == DuiLib::UIEVENT_SETFOCUS) onSetFocus();
    if (event.Type == DuiLib::UIEVENT_KILLFOCUS) onKillFocus();
    CRichEditUI::DoEvent(event);
}

void CRenameRichEditUI::DoPaint(HDC dc, const RECT& paint) {
    const DuiLib::CDuiString tooltip = GetToolTip();
    if (IsMouseEnabled()) {
        if (!m_paintedWhileEditing && GetText() != tooltip) {
            SetText(tooltip);
            selectBaseName();
        }
        m_paintedWhileEditing = true;
    } else if (m_pManager != nullptr) {
        const int font = GetFont() == 0 ? kNameFont : GetFont();
        const DuiLib::TFontInfo* info = m_pManager->GetFontInfo(font);
        const DuiLib::CDuiString shown = DuiLib::CTextMetrics::EndEllipsis(tooltip, GetWidth(), *info);
        if (shown != GetText()) SetText(shown);
        m_paintedWhileEditing = false;
    }
    CRichEditUI::DoPaint(dc, paint);
}

}  // namespace Orvane
