/*
 * Keeps a progress value inside its range and paints the foreground image over the matching share
 * of the control. New bounds and new values all pass through SetValue, which clamps and repaints.
 */
#include "platform/duilib/UIProgress.h"

#include <algorithm>
#include <cwchar>

namespace DuiLib {

LPVOID CProgressUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"Progress") == 0) return this;
    return CLabelUI::GetInterface(name);
}

void CProgressUI::SetMinValue(int value) {
    m_nMin = value;
    // Clamps the old value to the new range: with a value of 30, a new minimum of 50 raises it to
    // 50.
    SetValue(m_nValue);
}

void CProgressUI::SetMaxValue(int value) {
    m_nMax = value;
    SetValue(m_nValue);
}

void CProgressUI::SetValue(int value) {
    // The bounds may stand in reverse order, for instance while only one has been set yet.
    const int low = std::min(m_nMin, m_nMax);
    const int high = std::max(m_nMin, m_nMax);
    m_nValue = std::max(low, std::min(value, high));
    Invalidate();
}

void CProgressUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    const int number = static_cast<int>(std::wcstol(value == nullptr ? L"" : value, nullptr, 10));
    bool handled = true;
    if (n == L"hor") {
        SetHorizontal(ParseBool(value));
    } else if (n == L"min") {
        SetMinValue(number);
    } else if (n == L"max") {
        SetMaxValue(number);
    } else if (n == L"value") {
        SetValue(number);
    } else if (n == L"foreimage") {
        SetForeImage(value);
    } else {
        handled = false;
    }
    if (!RememberIfTaken(handled, name, value)) CLabelUI::SetAttribute(name, value);
}

void CProgressUI::PaintStatusImage(HDC dc) {
    // Equal bounds would make the division below divide by zero.
    if (m_sForeImage.IsEmpty() || m_nMax == m_nMin) return;
    RECT rc = m_rcItem;
    // A value of 25 in 0 to 100 gives 0.25, so a bar 200 wide is filled for 50 pixels. A vertical
    // bar grows upwards from the bottom.
    const double share = static_cast<double>(m_nValue - m_nMin) / (m_nMax - m_nMin);
    if (m_bHorizontal) {
        rc.right = rc.left + static_cast<LONG>((rc.right - rc.left) * share);
    } else {
        rc.top = rc.bottom - static_cast<LONG>((rc.bottom - rc.top) * share);
    }
    CRenderEngine::DrawImage(dc, rc, m_sForeImage);
}

}  // namespace DuiLib
