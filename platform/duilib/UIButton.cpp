/*
 * Turns mouse and keyboard events into a click notification and paints the button to match its
 * state. DoEvent keeps hot, pushed and captured as bits in m_uButtonState; a release inside the
 * rectangle, or Space or Return, goes through Activate, which sends the click by way of the
 * manager. PaintStatusImage and PaintText read the same bits to pick an image and a text colour,
 * so the event cases that change a bit also call Invalidate.
 */
#include "platform/duilib/UIButton.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

CButtonUI::CButtonUI() { m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER; }

LPVOID CButtonUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"Button") == 0) return this;
    return CLabelUI::GetInterface(name);
}

UINT CButtonUI::GetControlFlags() const { return (IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0) | (IsEnabled() ? UIFLAG_SETCURSOR : 0); }

bool CButtonUI::Activate() {
    if (!CControlUI::Activate()) return false;
    // A button without a manager still counts as activated; there is just nobody to notify.
    if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
    return true;
}

void CButtonUI::SetEnabled(bool enable) {
    CControlUI::SetEnabled(enable);
    // Dropping the captured bit as well ends a press in progress: the release that follows finds
    // no capture and sends no click.
    if (!IsEnabled()) m_uButtonState = 0;
}

void CButtonUI::DoEvent(TEventUI& event) {
    // When the helper reports that it has dealt with the event, none of the button's own handling
    // runs.
    if (PassOnDisabledMouse(event, [&] { CLabelUI::DoEvent(event); })) return;
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        CLabelUI::DoEvent(event);
        Invalidate();
        return;
    case UIEVENT_KEYDOWN:
        if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
            Activate();
            return;
        }
        break;
    case UIEVENT_BUTTONDOWN:
    // Windows reports the second press of a quick pair as a double click, so it has to start a
    // press too or that click would be lost.
    case UIEVENT_DBLCLICK:
        if (PtInRect(m_rcItem, event.ptMouse) && IsEnabled()) {
            m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSEMOVE:
        // Captured stays set while the pointer wanders off; pushed follows the pointer, so
        // dragging out and back in shows the button pressed again.
        if ((m_uButtonState & UISTATE_CAPTURED) != 0) {
            if (PtInRect(m_rcItem, event.ptMouse)) {
                m_uButtonState |= UISTATE_PUSHED;
            } else {
                m_uButtonState &= ~UISTATE_PUSHED;
            }
            Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
        if ((m_uButtonState & UISTATE_CAPTURED) != 0) {
            const bool inside = PtInRect(m_rcItem, event.ptMouse);
            // The bits are cleared before Activate, so a click handler sees the button already
            // released. Activate comes last, and no member is touched after it.
            m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
            Invalidate();
            if (inside) Activate();
        }
        return;
    case UIEVENT_CONTEXTMENU:
        OpenContextMenu(event);
        return;
    case UIEVENT_MOUSEENTER:
        // Hot changes are also passed on to the label, unlike the press events above, which end
        // here.
        if (IsEnabled()) {
            m_uButtonState |= UISTATE_HOT;
            Invalidate();
        }
        break;
    case UIEVENT_MOUSELEAVE:
        if (IsEnabled()) {
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
        }
        break;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

void CButtonUI::SetNormalImage(LPCTSTR image) {
    m_sNormalImage = image;
    Invalidate();
}

void CButtonUI::SetHotImage(LPCTSTR image) {
    m_sHotImage = image;
    Invalidate();
}

void CButtonUI::SetPushedImage(LPCTSTR image) {
    m_sPushedImage = image;
    Invalidate();
}

void CButtonUI::SetFocusedImage(LPCTSTR image) {
    m_sFocusedImage = image;
    Invalidate();
}

void CButtonUI::SetDisabledImage(LPCTSTR image) {
    m_sDisabledImage = image;
    Invalidate();
}

void CButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    DWORD color = 0;
    bool handled = true;
    if (n == L"normalimage") {
        SetNormalImage(value);
    } else if (n == L"hotimage") {
        SetHotImage(value);
    } else if (n == L"hotforeimage") {
        m_sHotForeImage = value;
    } else if (n == L"pushedimage") {
        SetPushedImage(value);
    } else if (n == L"pushedforeimage") {
        m_sPushedForeImage = value;
    } else if (n == L"focusedimage") {
        SetFocusedImage(value);
    } else if (n == L"disabledimage") {
        SetDisabledImage(value);
    } else if (n == L"hotbkcolor") {
        // A value that does not parse leaves the old colour in place, but the name still counts as
        // handled and is not offered to the label.
        if (ParseColor(value, color)) SetHotBkColor(color);
    } else if (n == L"hottextcolor") {
        if (ParseColor(value, color)) SetHotTextColor(color);
    } else if (n == L"pushedtextcolor") {
        if (ParseColor(value, color)) SetPushedTextColor(color);
    } else if (n == L"focusedtextcolor") {
        if (ParseColor(value, color)) SetFocusedTextColor(color);
    } else {
        handled = false;
    }
    if (!RememberIfTaken(handled, name, value)) CLabelUI::SetAttribute(name, value);
}

void CButtonUI::PaintText(HDC dc) {
    // The label's painting takes no colour argument, so the state's colour is lent to
    // m_dwTextColor for the call and the skin's own colour is put back afterwards.
    const DWORD normal = m_dwTextColor;
    // A colour of 0 counts as unset and lets the next state have its turn: a pushed and hot button
    // with no pushed colour gets the hot one.
    if ((m_uButtonState & UISTATE_PUSHED) != 0 && m_dwPushedTextColor != 0) {
        m_dwTextColor = m_dwPushedTextColor;
    } else if ((m_uButtonState & UISTATE_HOT) != 0 && m_dwHotTextColor != 0) {
        m_dwTextColor = m_dwHotTextColor;
    } else if (IsFocused() && m_dwFocusedTextColor != 0) {
        m_dwTextColor = m_dwFocusedTextColor;
    }
    CLabelUI::PaintText(dc);
    m_dwTextColor = normal;
}

void CButtonUI::PaintStatusImage(HDC dc) {
    // The state is chosen once, with disabled first, then pushed, hot and focused. If its image is
    // not drawn, the normal image is used; a pushed button does not try the hot image, although
    // its text may take the hot colour.
    if (!IsEnabled()) {
        if (DrawImage(dc, m_sDisabledImage)) return;
    } else if ((m_uButtonState & UISTATE_PUSHED) != 0) {
        if (DrawImage(dc, m_sPushedImage)) return;
    } else if ((m_uButtonState & UISTATE_HOT) != 0) {
        // The colour goes under the image, and it stays visible behind the normal image when there
        // is no hot one.
        if (m_dwHotBkColor != 0) CRenderEngine::DrawColor(dc, m_rcPaint, GetAdjustColor(m_dwHotBkColor));
        if (DrawImage(dc, m_sHotImage)) return;
    } else if (IsFocused()) {
        if (DrawImage(dc, m_sFocusedImage)) return;
    }
    DrawImage(dc, m_sNormalImage);
}

}  // namespace DuiLib
