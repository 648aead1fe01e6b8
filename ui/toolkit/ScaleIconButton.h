#pragma once
// CScaleIconButtonUI ("ScaleIconButton"): a scale button measured by its text alone (it
// resizes no partner) that draws an icon per state over its faces.
#include "ui/toolkit/ScaleButton.h"

namespace Orvane {

class CScaleIconButtonUI : public CScaleButtonUI {
public:
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    SIZE EstimateSize(SIZE available) override;
    void PaintStatusImage(HDC dc) override;

private:
    void drawIcon(HDC dc, DuiLib::CDuiString& icon);

    DuiLib::CDuiString m_icon;
    DuiLib::CDuiString m_hotIcon;
    DuiLib::CDuiString m_disabledIcon;
};

}  // namespace Orvane
