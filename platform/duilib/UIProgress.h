/*
 * Declares a progress bar whose range, value, direction and foreground image can be set from code
 * or through skin attributes.
 */
#pragma once
// CProgressUI: a label with a value between a minimum and a maximum.
#include "platform/duilib/UILabel.h"

namespace DuiLib {

class CProgressUI : public CLabelUI {
public:
    LPCTSTR GetClass() const override { return L"ProgressUI"; }
    LPVOID GetInterface(LPCTSTR name) override;

    bool IsHorizontal() const { return m_bHorizontal; }
    // Takes effect at the next paint; it doesn't request one itself.
    void SetHorizontal(bool horizontal = true) { m_bHorizontal = horizontal; }
    int GetMinValue() const { return m_nMin; }
    // Can change the value as well, since that is clamped to the new range.
    void SetMinValue(int value);
    int GetMaxValue() const { return m_nMax; }
    void SetMaxValue(int value);
    int GetValue() const { return m_nValue; }
    // Clamped to [min, max].
    void SetValue(int value);
    LPCTSTR GetForeImage() const { return m_sForeImage; }
    void SetForeImage(LPCTSTR image) { m_sForeImage = image; }

    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintStatusImage(HDC dc) override;

private:
    bool m_bHorizontal = true;
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nValue = 0;
    // While this is empty, no bar is painted.
    CDuiString m_sForeImage;
};

}  // namespace DuiLib
