#include "platform/duilib/UIEdit.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

CEditUI::CEditUI() { m_uTextStyle = DT_VCENTER | DT_SINGLELINE; }

LPVOID CEditUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"Edit") == 0) return this;
    return CLabelUI::GetInterface(name);
}

UINT CEditUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_SETCURSOR | UIFLAG_TABSTOP : 0; }

void CEditUI::SetText(LPCTSTR text) {
    m_model.SetText(text);
    m_sText = m_model.Text();
    Invalidate();
}

void CEditUI::SetMaxChar(UINT max) {
    m_model.SetLimitText(static_cast<int>(max));
    if (m_model.Length() > m_model.LimitText()) SetText(m_model.Text());
}

void CEditUI::SetReadOnly(bool readOnly) {
    m_model.SetReadOnly(readOnly);
    Invalidate();
}

void CEditUI::SetReplaceSel(LPCTSTR text) {
    if (m_model.ReplaceSel(text)) TextChanged();
}

void CEditUI::TextChanged() {
    m_sText = m_model.Text();
    Invalidate();
    if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_TEXTCHANGED);
}

bool CEditUI::TypeChar(TCHAR ch) {
    if (ch < 0x20 || ch == 0x7F) return false;
    if (m_bNumberOnly && (ch < L'0' || ch > L'9')) return false;
    const TCHAR text[2] = {ch, 0};
    if (!m_model.ReplaceSel(text)) return false;
    TextChanged();
    return true;
}

bool CEditUI::HandleKey(TCHAR key) {
    if (key == VK_RETURN) {
        if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
        return true;
    }
    bool changed = false;
    const bool taken = m_model.ApplyEditKey(key, keyboard::isKeyDown(VK_SHIFT),
                                            keyboard::isKeyDown(VK_CONTROL), changed);
    if (changed) TextChanged();
    return taken;
}

void CEditUI::DoEvent(TEventUI& event) {
    if (PassOnDisabledMouse(event, [&] { CLabelUI::DoEvent(event); })) return;
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
        if (IsEnabled()) {
            m_bFocused = true;
            Invalidate();
        }
        return;
    case UIEVENT_KILLFOCUS:
        m_bFocused = false;
        Invalidate();
        return;
    case UIEVENT_CHAR:
        if (IsEnabled()) TypeChar(event.chKey);
        return;
    case UIEVENT_KEYDOWN:
        if (IsEnabled() && HandleKey(event.chKey)) return;
        break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
    case UIEVENT_BUTTONUP:
    case UIEVENT_MOUSEMOVE:
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
        return;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

void CEditUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    DWORD color = 0;
    bool handled = true;
    if (n == L"readonly") {
        SetReadOnly(ParseBool(value));
    } else if (n == L"numberonly") {
        SetNumberOnly(ParseBool(value));
    } else if (n == L"password") {
        SetPasswordMode(ParseBool(value));
    } else if (n == L"passwordchar") {
        SetPasswordChar(value != nullptr ? value[0] : L'*');
    } else if (n == L"maxchar") {
        SetMaxChar(static_cast<UINT>(std::wcstoul(value, nullptr, 10)));
    } else if (n == L"nativebkcolor") {
        if (ParseColor(value, color)) SetNativeEditBkColor(color);
    } else if (n == L"normalimage" || n == L"hotimage" || n == L"focusedimage" || n == L"disabledimage") {
        // Kept as written; PaintStatusImage reads them back.
    } else {
        handled = false;
    }
    if (!RememberIfTaken(handled, name, value)) CLabelUI::SetAttribute(name, value);
}

void CEditUI::PaintStatusImage(HDC dc) {
    // The frame of the edit's state, else its normal frame.
    if (!IsEnabled() && DrawImage(dc, GetAttribute(L"disabledimage"))) return;
    if (IsFocused() && DrawImage(dc, GetAttribute(L"focusedimage"))) return;
    DrawImage(dc, GetAttribute(L"normalimage"));
}

void CEditUI::PaintText(HDC dc) {
    if (!m_bPasswordMode) {
        CLabelUI::PaintText(dc);
        return;
    }
    const CDuiString plain = m_sText;
    m_sText = CDuiString(std::wstring(plain.GetLength(), m_cPasswordChar));
    CLabelUI::PaintText(dc);
    m_sText = plain;
}

}  // namespace DuiLib
