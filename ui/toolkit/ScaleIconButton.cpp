#include "ui/toolkit/ScaleIconButton.h"

namespace Orvane {

void CScaleIconButtonUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const DuiLib::CDuiString key(name);
    if (key.CompareNoCase(L"iconimage") == 0) {
        m_icon = value;
    } else if (key.CompareNoCase(L"iconhotimage") == 0) {
        m_hotIcon = value;
    } else if (key.CompareNoCase(L"disablediconimage") == 0) {
        m_disabledIcon = value;
    } else {
        CScaleButtonUI::SetAttribute(name, value);
    }
}

SIZE CScaleIconButtonUI::EstimateSize(SIZE) { return measure(); }

void CScaleIconButtonUI::PaintStatusImage(HDC dc) {
    DuiLib::CButtonUI::PaintStatusImage(dc);
    if (!IsEnabled()) {
        drawIcon(dc, m_disabledIcon);
    } else if ((m_uButtonState & DuiLib::UISTATE_HOT) != 0 && !m_hotIcon.IsEmpty()) {
        drawIcon(dc, m_hotIcon);
    } else {
        drawIcon(dc, m_icon);
    }
}

void CScaleIconButtonUI::drawIcon(HDC dc, DuiLib::CDuiString& icon) {
    if (!icon.IsEmpty() && !DrawImage(dc, icon)) icon.Empty();
}

}  // namespace Orvane
