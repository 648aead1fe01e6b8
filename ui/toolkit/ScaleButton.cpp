#include "ui/toolkit/ScaleButton.h"

#include <algorithm>
#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace Orvane {

LPVOID CScaleButtonUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"ScaleButtonUI") == 0) return this;
    return DuiLib::CButtonUI::GetInterface(name);
}

void CScaleButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (std::wcscmp(name, L"addwidth") == 0) {
        m_addWidth = static_cast<int>(std::wcstol(value, nullptr, 10));
        return;
    }
    DuiLib::CButtonUI::SetAttribute(name, value);
}

SIZE CScaleButtonUI::measure() const {
    // Measured on one line, as the kit lays button text out.
    const SIZE text = m_pManager != nullptr
                          ? m_pManager->GetTextSize(m_sText, m_iFont, m_bShowHtml)
                          : DuiLib::CTextMetrics::TextSize(m_sText, GetFontSize(), m_bShowHtml);
    SIZE size{text.cx + m_rcTextPadding.left + m_rcTextPadding.right,
              text.cy + m_rcTextPadding.top + m_rcTextPadding.bottom};
    if (m_cxyFixed.cy != 0) size.cy = m_cxyFixed.cy;
    return size;
}

SIZE CScaleButtonUI::EstimateSize(SIZE) {
    const SIZE size = measure();
    if (m_partner != nullptr) fitPartner(size.cx);
    return size;
}

void CScaleButtonUI::fitPartner(int width) {
    if (m_addWidth > 0) {
        int partnerWidth = width + m_addWidth;
        if (partnerWidth > GetMaxWidth()) partnerWidth = GetMaxWidth() + m_addWidth;
        if (m_partner->GetFixedWidth() != partnerWidth) m_partner->SetFixedWidth(partnerWidth);
        return;
    }
    m_partner->SetMaxWidth(std::min(width + kPartnerSlack, kPartnerMaxWidth));
}

}  // namespace Orvane
