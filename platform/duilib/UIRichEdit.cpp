#include "platform/duilib/UIRichEdit.h"

#include <cwchar>

namespace DuiLib {

CRichEditUI::CRichEditUI() = default;

CRichEditUI::~CRichEditUI() {
    if (m_pFilterOwner != nullptr) m_pFilterOwner->RemoveMessageFilter(this);
}

LPVOID CRichEditUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"RichEdit") == 0) return static_cast<CRichEditUI*>(this);
    return CContainerUI::GetInterface(name);
}

UINT CRichEditUI::GetControlFlags() const {
    if (!IsEnabled()) return CControlUI::GetControlFlags();
    return UIFLAG_SETCURSOR | UIFLAG_TABSTOP;
}

long CRichEditUI::GetTextLength(DWORD flags) const {
    (void)flags;
    return m_model.Length();
}

void CRichEditUI::SetText(LPCTSTR text) {
    m_model.SetText(text);
    m_sText = m_model.Text();
    Invalidate();
}

int CRichEditUI::SetSel(long start, long end) {
    m_model.SetSel(start, end);
    Invalidate();
    return 0;
}

void CRichEditUI::ReplaceSel(LPCTSTR text, bool) {
    if (m_model.ReplaceSel(text)) TextChanged();
}

void CRichEditUI::TextChanged() {
    m_sText = m_model.Text();
    Invalidate();
    if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
}

void CRichEditUI::DoInit() {
    m_bTextHost = true;
    if (m_pManager != nullptr && m_pManager != m_pFilterOwner) {
        if (m_pFilterOwner != nullptr) m_pFilterOwner->RemoveMessageFilter(this);
        m_pManager->AddMessageFilter(this);
        m_pFilterOwner = m_pManager;
    }
}

bool CRichEditUI::HandleKeyDown(TCHAR key) {
    bool changed = false;
    const bool taken = m_model.ApplyEditKey(key, keyboard::isKeyDown(VK_SHIFT),
                                            keyboard::isKeyDown(VK_CONTROL), changed);
    if (changed) TextChanged();
    return taken;
}

HRESULT CRichEditUI::TxSendMessage(UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    if (!m_bTextHost) return 1;
    LRESULT answer = 0;
    if (msg == WM_CHAR) {
        const TCHAR ch = static_cast<TCHAR>(wParam);
        if (ch == L'\r' || ch == L'\n') {
            if (m_bMultiLine && m_model.ReplaceSel(L"\n")) TextChanged();
        } else if (ch == L'\t') {
            if (m_bWantTab && m_model.ReplaceSel(L"\t")) TextChanged();
        } else if (ch >= 0x20 && ch != 0x7F) {
            const TCHAR text[2] = {ch, 0};
            if (m_model.ReplaceSel(text)) TextChanged();
        }
    } else if (msg == WM_KEYDOWN) {
        answer = HandleKeyDown(static_cast<TCHAR>(wParam)) ? 0 : 1;
    } else if (msg == WM_SETTEXT) {
        SetText(reinterpret_cast<LPCTSTR>(wParam));
    }
    if (result != nullptr) *result = answer;
    return S_OK;
}

LRESULT CRichEditUI::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (!IsVisible() || !IsEnabled() || !IsFocused() || m_pManager == nullptr) return 0;
    if (msg != WM_CHAR && msg != WM_KEYDOWN) return 0;
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
        if (!m_bWantReturn || (keyboard::isKeyDown(VK_CONTROL) && !m_bWantCtrlReturn)) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
            handled = true;
            return 0;
        }
    }
    if (msg == WM_KEYDOWN && wParam == VK_TAB && !m_bWantTab) return 0;
    LRESULT result = 0;
    TxSendMessage(msg, wParam, lParam, &result);
    // Keys the text host does not use go on to the control tree.
    handled = !(msg == WM_KEYDOWN && result != 0);
    return result;
}

void CRichEditUI::DoEvent(TEventUI& event) {
    if (PassOnDisabledMouse(event, [&] { CContainerUI::DoEvent(event); })) return;
    // Focus changes take the control's own handling further down.
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_BUTTONUP:
    case UIEVENT_DBLCLICK:
    case UIEVENT_MOUSEMOVE:
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
    case UIEVENT_RBUTTONDOWN:
        return;
    default:
        break;
    }
    CContainerUI::DoEvent(event);
}

SIZE CRichEditUI::EstimateSize(SIZE available) { return CContainerUI::EstimateSize(available); }

void CRichEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    DWORD color = 0;
    RECT rc;
    bool handled = true;
    if (n == L"vscrollbar" || n == L"hscrollbar") {
        handled = false;
    } else if (n == L"multiline") {
        SetMultiLine(ParseBool(value));
    } else if (n == L"readonly") {
        SetReadOnly(ParseBool(value));
    } else if (n == L"wanttab") {
        SetWantTab(ParseBool(value));
    } else if (n == L"wantreturn") {
        SetWantReturn(ParseBool(value));
    } else if (n == L"wantctrlreturn") {
        SetWantCtrlReturn(ParseBool(value));
    } else if (n == L"maxchar") {
        SetLimitText(static_cast<int>(std::wcstol(value, nullptr, 10)));
    } else if (n == L"font") {
        SetFont(static_cast<int>(std::wcstol(value, nullptr, 10)));
    } else if (n == L"textcolor") {
        if (ParseColor(value, color)) SetTextColor(color);
    } else if (n == L"textpadding") {
        if (ParseRect(value, rc)) SetTextPadding(rc);
    } else if (n == L"endellipsis") {
        m_bEndEllipsis = ParseBool(value);
    } else if (n == L"text") {
        SetText(value);
    } else {
        handled = false;
    }
    if (!RememberIfTaken(handled, name, value)) CContainerUI::SetAttribute(name, value);
}

void CRichEditUI::PaintText(HDC dc) {
    if (m_model.Length() == 0) return;
    RECT rc = m_rcItem;
    rc.left += m_rcTextPadding.left;
    rc.right -= m_rcTextPadding.right;
    rc.top += m_rcTextPadding.top;
    rc.bottom -= m_rcTextPadding.bottom;
    UINT style = m_bMultiLine ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    if (m_bEndEllipsis) style |= DT_END_ELLIPSIS;
    CRenderEngine::DrawText(dc, rc, m_model.Text(), m_dwTextColor, m_iFont, style);
}

}  // namespace DuiLib
