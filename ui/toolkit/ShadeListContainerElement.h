#pragma once
// CShadeListContainerElement: a row with alternating colours (even rows "singularrowcolor",
// odd rows "dualrowcolor"; the owner's hot, selected and disabled colours take over by
// state) and a fill bar from the left over shadePercent (1..100) of its width, in
// "shadecolor" or as a gradient to "shadecolor2" (the transfer rows show progress so).
// Colour attributes are written with one leading sign and hexadecimal digits. Its name
// can be changed in place (the rename lock starts off).
#include "ui/toolkit/BaseContainerElement.h"

namespace Orvane {

class CShadeListContainerElement : public BaseContainerElement {
public:
    CShadeListContainerElement();
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void DrawItemBk(HDC dc, const RECT& item) override;

    DWORD shadeColor() const { return m_shadeColor; }
    DWORD shadeColor2() const { return m_shadeColor2; }
    DWORD dualRowColor() const { return m_dualRowColor; }
    DWORD singularRowColor() const { return m_singularRowColor; }
    // 0 no fill; 1..100 the filled part of the width; above 100 no fill either.
    uint8_t shadePercent = 0;

private:
    DWORD m_shadeColor = 0;
    DWORD m_shadeColor2 = 0;
    DWORD m_dualRowColor = 0;
    DWORD m_singularRowColor = 0;
};

}  // namespace Orvane
