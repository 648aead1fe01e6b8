#include "platform/duilib/UIScrollBar.h"

#include <algorithm>
#include <cwchar>

#include "platform/duilib/UIContainer.h"

namespace DuiLib {

CScrollBarUI::CScrollBarUI() { m_cxyFixed = SIZE{kDefaultThickness, kDefaultThickness}; }

LPVOID CScrollBarUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"ScrollBar") == 0) return this;
    return CControlUI::GetInterface(name);
}

int CScrollBarUI::GetThickness() const { return m_bHorizontal ? m_cxyFixed.cy : m_cxyFixed.cx; }

int CScrollBarUI::GetScrollRange() const {
    if (m_pOwner == nullptr) return 0;
    const SIZE range = m_pOwner->GetScrollRange();
    return m_bHorizontal ? range.cx : range.cy;
}

int CScrollBarUI::GetScrollPos() const {
    if (m_pOwner == nullptr) return 0;
    const SIZE pos = m_pOwner->GetScrollPos();
    return m_bHorizontal ? pos.cx : pos.cy;
}

void CScrollBarUI::SetScrollPos(int pos) {
    if (m_pOwner == nullptr) return;
    SIZE at = m_pOwner->GetScrollPos();
    (m_bHorizontal ? at.cx : at.cy) = pos;
    m_pOwner->SetScrollPos(at);
}

bool CScrollBarUI::IsVisible() const { return CControlUI::IsVisible() && GetScrollRange() > 0; }

RECT CScrollBarUI::GetThumbRect() const {
    const LONG length = m_bHorizontal ? GetWidth() : GetHeight();
    const int range = GetScrollRange();
    RECT thumb = m_rcItem;
    if (length <= 0) return thumb;
    // The thumb is to the bar what the view is to the content.
    const LONG thumbLength = std::max<LONG>(GetThickness(), length * length / (length + range));
    const LONG travel = length - thumbLength;
    const LONG offset = range > 0 ? travel * GetScrollPos() / range : 0;
    if (m_bHorizontal) {
        thumb.left += offset;
        thumb.right = thumb.left + thumbLength;
    } else {
        thumb.top += offset;
        thumb.bottom = thumb.top + thumbLength;
    }
    return thumb;
}

void CScrollBarUI::PlaceOn(const RECT& owner) {
    const int thickness = GetThickness();
    RECT rc = owner;
    if (m_bHorizontal) {
        rc.top = owner.bottom - thickness;
    } else {
        rc.left = owner.right - thickness;
    }
    CControlUI::SetPos(rc, false);
}

void CScrollBarUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_BUTTONDOWN && PtInRect(m_rcItem, event.ptMouse)) {
        // A press before the thumb pages back, after it pages on.
        const RECT thumb = GetThumbRect();
        const LONG at = m_bHorizontal ? event.ptMouse.x : event.ptMouse.y;
        const LONG page = m_bHorizontal ? GetWidth() : GetHeight();
        if (at < (m_bHorizontal ? thumb.left : thumb.top)) SetScrollPos(GetScrollPos() - page);
        if (at >= (m_bHorizontal ? thumb.right : thumb.bottom)) SetScrollPos(GetScrollPos() + page);
        return;
    }
    if (event.Type == UIEVENT_SCROLLWHEEL) {
        SetScrollPos(GetScrollPos() + (LOWORD(event.wParam) == 0 ? -m_nLineSize : m_nLineSize));
        return;
    }
    CControlUI::DoEvent(event);
}

void CScrollBarUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    if (n == L"linesize") {
        RememberAttribute(name, value);
        SetLineSize(static_cast<int>(std::wcstol(value, nullptr, 10)));
    } else if (n == L"thumbcolor") {
        RememberAttribute(name, value);
        ParseColor(value, m_dwThumbColor);
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

void CScrollBarUI::DoPaint(HDC dc, const RECT& paint) {
    if (!IsVisible()) return;
    CControlUI::DoPaint(dc, paint);
    CRenderEngine::DrawColor(dc, GetThumbRect(), m_dwThumbColor);
}

}  // namespace DuiLib
