#include "platform/duilib/UIListHeader.h"

#include <algorithm>
#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

LPVOID CListHeaderUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"ListHeader") == 0) return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

bool CListHeaderUI::IsVisible() const { return CHorizontalLayoutUI::IsVisible() && GetCount() > 0; }

bool CListHeaderUI::AddAt(CControlUI* control, int index) {
    if (!CHorizontalLayoutUI::AddAt(control, index)) return false;
    control->SetInternVisible(CHorizontalLayoutUI::IsVisible());
    return true;
}

SIZE CListHeaderUI::EstimateSize(SIZE available) {
    SIZE size = m_cxyFixed;
    if (size.cy != 0) return size;
    // As high as its highest cell, so it never shares the list's height with the rows.
    for (int i = 0; i < GetCount(); ++i) size.cy = std::max(size.cy, GetItemAt(i)->EstimateSize(available).cy);
    if (size.cy == 0 && GetCount() > 0) size.cy = 24;
    return size;
}

LPVOID CListHeaderItemUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"ListHeaderItem") == 0) return this;
    return CHorizontalLayoutUI::GetInterface(name);
}

void CListHeaderItemUI::DoEvent(TEventUI& event) {
    if (PassOnDisabledMouse(event, [&] { CHorizontalLayoutUI::DoEvent(event); })) return;
    switch (event.Type) {
    case UIEVENT_BUTTONUP:
        if (IsEnabled() && PtInRect(m_rcItem, event.ptMouse) && m_pManager != nullptr) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_HEADERCLICK);
        }
        return;
    case UIEVENT_BUTTONDOWN:
        return;
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
        m_bHot = event.Type == UIEVENT_MOUSEENTER && IsEnabled();
        Invalidate();
        return;
    default:
        break;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

void CListHeaderItemUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    if (value == nullptr) value = L"";
    RECT rc{0, 0, 0, 0};
    bool taken = true;
    if (n == L"font") {
        m_iFont = static_cast<int>(std::wcstol(value, nullptr, 10));
    } else if (n == L"textcolor") {
        ParseColor(value, m_dwTextColor);
    } else if (n == L"textpadding") {
        if (ParseRect(value, rc)) m_rcTextPadding = rc;
    } else if (n == L"align") {
        m_uTextStyle &= ~(DT_LEFT | DT_CENTER | DT_RIGHT);
        if (std::wcscmp(value, L"center") == 0) m_uTextStyle |= DT_CENTER;
        if (std::wcscmp(value, L"right") == 0) m_uTextStyle |= DT_RIGHT;
    } else if (n == L"endellipsis") {
        m_uTextStyle = ParseBool(value) ? (m_uTextStyle | DT_END_ELLIPSIS) : (m_uTextStyle & ~DT_END_ELLIPSIS);
    } else if (n == L"sepwidth") {
        m_iSepWidth = static_cast<int>(std::wcstol(value, nullptr, 10));
    } else if (n == L"dragable") {
        m_bDragable = ParseBool(value);
    } else if (n == L"normalimage") {
        m_sNormalImage = value;
    } else if (n == L"hotimage") {
        m_sHotImage = value;
    } else if (n == L"sepimage") {
        m_sSepImage = value;
    } else {
        taken = false;
    }
    if (!RememberIfTaken(taken, name, value)) CHorizontalLayoutUI::SetAttribute(name, value);
}

void CListHeaderItemUI::PaintStatusImage(HDC dc) {
    if (!(m_bHot && DrawImage(dc, m_sHotImage))) DrawImage(dc, m_sNormalImage);
    if (m_sSepImage.IsEmpty() || m_iSepWidth <= 0) return;
    const RECT sep = MakeRect(m_rcItem.right - m_iSepWidth, m_rcItem.top, m_rcItem.right, m_rcItem.bottom);
    CRenderEngine::DrawImage(dc, sep, m_sSepImage);
}

void CListHeaderItemUI::PaintText(HDC dc) {
    if (m_sText.IsEmpty()) return;
    const RECT rc = PadRect(m_rcItem, m_rcTextPadding);
    CRenderEngine::DrawText(dc, rc, m_sText, m_dwTextColor, m_iFont, m_uTextStyle);
}

}  // namespace DuiLib
