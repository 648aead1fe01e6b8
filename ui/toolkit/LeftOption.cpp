#include "ui/toolkit/LeftOption.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace Orvane {

DWORD CLeftOptionUI::parseColor(LPCTSTR value) {
    if (value == nullptr) return 0;
    if (*value == L'#') ++value;
    return static_cast<DWORD>(std::wcstoul(value, nullptr, 16));
}

void CLeftOptionUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    struct Colour {
        const wchar_t* name;
        DWORD& target;
    };
    const Colour colours[] = {{L"hottextcolor", m_hotTextColor},         {L"bkcolor", m_normalBkColor},
                              {L"hotbkcolor", m_hotBkColor},             {L"selectedbkcolor", m_selectedBkColor},
                              {L"normalblockcolor", m_normalBlockColor}, {L"hotblockcolor", m_hotBlockColor},
                              {L"selectedblockcolor", m_selectedBlockColor}};
    for (const Colour& colour : colours) {
        if (std::wcscmp(name, colour.name) == 0) {
            colour.target = parseColor(value);
            return;
        }
    }
    struct Image {
        const wchar_t* name;
        DuiLib::CDuiString& target;
    };
    const Image images[] = {{L"normaliconimage", m_normalIcon}, {L"hoticonimage", m_hotIcon},
                            {L"selectediconimage", m_selectedIcon}};
    for (const Image& image : images) {
        if (std::wcscmp(name, image.name) == 0) {
            image.target = value;
            return;
        }
    }
    if (std::wcscmp(name, L"blockwidth") == 0) {
        m_blockWidth = static_cast<int>(std::wcstol(value, nullptr, 10));
    } else if (std::wcscmp(name, L"selectedfont") == 0) {
        m_selectedFont = static_cast<int>(std::wcstol(value, nullptr, 10));
    } else {
        DuiLib::COptionUI::SetAttribute(name, value);
    }
}

void CLeftOptionUI::PaintBkColor(HDC dc) {
    m_uButtonState &= ~DuiLib::UISTATE_PUSHED;
    DWORD background = m_normalBkColor;
    DWORD block = m_normalBlockColor;
    if (IsSelected()) {
        background = m_selectedBkColor;
        block = m_selectedBlockColor;
    } else if (hot()) {
        background = m_hotBkColor;
        block = m_hotBlockColor;
    }
    if (background != 0) DuiLib::CRenderEngine::DrawColor(dc, m_rcItem, GetAdjustColor(background));
    if (m_blockWidth > 0 && block != 0) {
        const RECT edge{m_rcItem.right - m_blockWidth, m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
        DuiLib::CRenderEngine::DrawColor(dc, edge, GetAdjustColor(block));
    }
}

void CLeftOptionUI::PaintBkImage(HDC dc) {
    m_uButtonState &= ~DuiLib::UISTATE_PUSHED;
    DuiLib::CDuiString& icon = IsSelected() ? m_selectedIcon : hot() ? m_hotIcon : m_normalIcon;
    if (!icon.IsEmpty() && !DrawImage(dc, icon)) icon.Empty();
}

void CLeftOptionUI::PaintText(HDC dc) {
    if (IsSelected()) {
        paintStateText(dc, m_dwSelectedTextColor, m_selectedFont);
    } else if (hot()) {
        paintStateText(dc, m_hotTextColor, m_iFont);
    } else {
        DuiLib::CButtonUI::PaintText(dc);
    }
}

void CLeftOptionUI::paintStateText(HDC dc, DWORD color, int font) {
    if (m_sText.IsEmpty()) return;
    const DWORD normal = m_dwTextColor;
    if (color != 0) m_dwTextColor = color;
    if (m_dwTextColor == 0 && m_pManager != nullptr) m_dwTextColor = m_pManager->GetDefaultFontColor();
    DWORD disabled = m_dwDisabledTextColor;
    if (disabled == 0 && m_pManager != nullptr) disabled = m_pManager->GetDefaultDisabledColor();
    const RECT text{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
                    m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    const DWORD paint = IsEnabled() ? m_dwTextColor : disabled;
    if (m_bShowHtml) {
        DuiLib::CRenderEngine::DrawHtmlText(dc, text, m_sText, paint, font, m_uTextStyle);
    } else {
        DuiLib::CRenderEngine::DrawText(dc, text, m_sText, paint, font, m_uTextStyle);
    }
    m_dwTextColor = normal;
}

}  // namespace Orvane
