#pragma once
// CLeftOptionUI ("LeftOption"): an option of the left navigation. Its background, a block
// along its right edge and an icon follow the state (selected, else hot, else normal); it
// never paints as pressed. A colour of 0 paints nothing.
#include "platform/duilib/UIOption.h"

namespace Orvane {

class CLeftOptionUI : public DuiLib::COptionUI {
public:
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintBkColor(HDC dc) override;
    void PaintBkImage(HDC dc) override;
    void PaintStatusImage(HDC) override {}
    void PaintBorder(HDC) override {}
    void PaintText(HDC dc) override;

    // The colour of an attribute value: hexadecimal after an optional "#".
    static DWORD parseColor(LPCTSTR value);

private:
    bool hot() const { return (m_uButtonState & DuiLib::UISTATE_HOT) != 0; }
    void paintStateText(HDC dc, DWORD color, int font);

    int m_blockWidth = 0;
    int m_selectedFont = -1;
    DWORD m_hotTextColor = 0;
    DWORD m_normalBkColor = 0;
    DWORD m_hotBkColor = 0;
    DWORD m_selectedBkColor = 0;
    DWORD m_normalBlockColor = 0;
    DWORD m_hotBlockColor = 0;
    DWORD m_selectedBlockColor = 0;
    DuiLib::CDuiString m_normalIcon;
    DuiLib::CDuiString m_hotIcon;
    DuiLib::CDuiString m_selectedIcon;
};

}  // namespace Orvane
