/*
 * Holds a label's text settings and turns them into a measured size and painted text. Most setters
 * and the matching attributes end in a stored member followed by Invalidate, so a change shows at
 * the next paint. EstimateSize and PaintText read the same font index, padding and markup flag,
 * which keeps the measured width in line with what is drawn. The manager supplies font data and
 * default colours; measuring also works without one.
 */
#include "platform/duilib/UILabel.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

CLabelUI::CLabelUI() = default;

LPVOID CLabelUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"Label") == 0) return this;
    return CControlUI::GetInterface(name);
}

void CLabelUI::SetTextStyle(UINT style) {
    m_uTextStyle = style;
    Invalidate();
}

void CLabelUI::SetTextColor(DWORD color) {
    m_dwTextColor = color;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD color) {
    m_dwDisabledTextColor = color;
    Invalidate();
}

void CLabelUI::SetFont(int index) {
    m_iFont = index;
    Invalidate();
}

void CLabelUI::SetTextPadding(RECT padding) {
    m_rcTextPadding = padding;
    Invalidate();
}

void CLabelUI::SetShowHtml(bool showHtml) {
    m_bShowHtml = showHtml;
    Invalidate();
}

int CLabelUI::GetFontSize() const {
    if (m_pManager == nullptr) return 12;
    return m_pManager->GetFontInfo(m_iFont)->iSize;
}

int CLabelUI::MeasureTextWidth(LPCTSTR text) const {
    if (m_pManager == nullptr) return CTextMetrics::TextWidth(text, GetFontSize(), m_bShowHtml);
    return m_pManager->GetTextSize(text, m_iFont, m_bShowHtml).cx;
}

// Starts from the fixed size. Automatic width replaces even a fixed width, while the height is
// derived only when it is 0: without a manager the font size is 12, so the height becomes 16.
// Vertical text padding is not added, and the available space plays no part.
SIZE CLabelUI::EstimateSize(SIZE available) {
    SIZE size = m_cxyFixed;
    if (m_bAutoCalcWidth) {
        size.cx = MeasureTextWidth(m_sText) + m_rcTextPadding.left + m_rcTextPadding.right;
    }
    if (size.cy == 0) size.cy = GetFontSize() + 4;
    (void)available;
    return size;
}

void CLabelUI::DoEvent(TEventUI& event) {
    // Focus changes end here: they only set the flag and do not reach the base class.
    if (event.Type == UIEVENT_SETFOCUS) {
        m_bFocused = true;
        return;
    }
    if (event.Type == UIEVENT_KILLFOCUS) {
        m_bFocused = false;
        return;
    }
    CControlUI::DoEvent(event);
}

namespace {

int toInt(LPCTSTR value) { return static_cast<int>(std::wcstol(value, nullptr, 10)); }

void setBit(UINT& style, UINT bit, bool on) {
    if (on) {
        style |= bit;
    } else {
        style &= ~bit;
    }
}

}  // namespace

void CLabelUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    const std::wstring v = value == nullptr ? L"" : value;
    DWORD color = 0;
    RECT rc;
    bool handled = true;
    if (n == L"align") {
        // The old alignment bits go first, so the new value replaces them instead of adding to
        // them. DT_LEFT is 0, so a value naming neither centre nor right means left.
        m_uTextStyle &= ~(DT_LEFT | DT_CENTER | DT_RIGHT);
        if (v.find(L"center") != std::wstring::npos) m_uTextStyle |= DT_CENTER;
        if (v.find(L"right") != std::wstring::npos) m_uTextStyle |= DT_RIGHT;
    } else if (n == L"valign") {
        m_uTextStyle &= ~(DT_TOP | DT_VCENTER | DT_BOTTOM);
        if (v.find(L"center") != std::wstring::npos) m_uTextStyle |= DT_VCENTER;
        if (v.find(L"bottom") != std::wstring::npos) m_uTextStyle |= DT_BOTTOM;
    } else if (n == L"endellipsis") {
        setBit(m_uTextStyle, DT_END_ELLIPSIS, ParseBool(value));
    } else if (n == L"multiline") {
        // The two bits move in opposition: "true" turns the default DT_VCENTER | DT_SINGLELINE
        // into DT_VCENTER | DT_WORDBREAK.
        setBit(m_uTextStyle, DT_SINGLELINE, !ParseBool(value));
        setBit(m_uTextStyle, DT_WORDBREAK, ParseBool(value));
    } else if (n == L"font") {
        SetFont(toInt(value));
    } else if (n == L"textcolor") {
        // A colour that does not parse keeps the old one, yet the attribute still counts as
        // handled and is not offered to the base class.
        if (ParseColor(value, color)) SetTextColor(color);
    } else if (n == L"disabledtextcolor") {
        if (ParseColor(value, color)) SetDisabledTextColor(color);
    } else if (n == L"textpadding") {
        if (ParseRect(value, rc)) SetTextPadding(rc);
    } else if (n == L"showhtml") {
        SetShowHtml(ParseBool(value));
    } else if (n == L"autocalcwidth") {
        SetAutoCalcWidth(ParseBool(value));
    } else {
        handled = false;
    }
    if (!RememberIfTaken(handled, name, value)) CControlUI::SetAttribute(name, value);
}

void CLabelUI::PaintText(HDC dc) {
    if (m_sText.IsEmpty()) return;
    RECT rc = m_rcItem;
    rc.left += m_rcTextPadding.left;
    rc.right -= m_rcTextPadding.right;
    rc.top += m_rcTextPadding.top;
    rc.bottom -= m_rcTextPadding.bottom;
    DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    // Colour 0 stands for "not set" and gives way to the manager's default for the enabled or
    // disabled state.
    if (color == 0 && m_pManager != nullptr) {
        color = IsEnabled() ? m_pManager->GetDefaultFontColor() : m_pManager->GetDefaultDisabledColor();
    }
    if (m_bShowHtml) {
        CRenderEngine::DrawHtmlText(dc, rc, m_sText, color, m_iFont, m_uTextStyle);
    } else {
        CRenderEngine::DrawText(dc, rc, m_sText, color, m_iFont, m_uTextStyle);
    }
}

}  // namespace DuiLib
