/*
 * Adds to a label the state bits, the images and the colours that a button needs. The event code
 * changes m_uButtonState, and the two paint overrides read it together with the enabled and
 * focused state. The image setters ask for a repaint, while the inline colour and state setters
 * only store their value, so a caller who wants the change shown at once must call Invalidate.
 */
#pragma once
// CButtonUI: a label that is pressed by the mouse or the keyboard. A press released
// inside the button (or Space/Return while focused) activates it and sends "click".
#include "platform/duilib/UILabel.h"

namespace DuiLib {

class CButtonUI : public CLabelUI {
public:
    // A button's text is centred on one line unless the skin says otherwise.
    CButtonUI();
    LPCTSTR GetClass() const override { return L"ButtonUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override;

    bool Activate() override;
    void SetEnabled(bool enable = true) override;
    void DoEvent(TEventUI& event) override;

    UINT GetButtonState() const { return m_uButtonState; }
    // Replaces the whole set of bits. Leaving out UISTATE_CAPTURED during a press cancels the
    // click that the release would have sent.
    void SetButtonState(UINT state) { m_uButtonState = state; }

    LPCTSTR GetNormalImage() const { return m_sNormalImage; }
    void SetNormalImage(LPCTSTR image);
    LPCTSTR GetHotImage() const { return m_sHotImage; }
    void SetHotImage(LPCTSTR image);
    LPCTSTR GetPushedImage() const { return m_sPushedImage; }
    void SetPushedImage(LPCTSTR image);
    LPCTSTR GetFocusedImage() const { return m_sFocusedImage; }
    void SetFocusedImage(LPCTSTR image);
    LPCTSTR GetDisabledImage() const { return m_sDisabledImage; }
    void SetDisabledImage(LPCTSTR image);
    void SetHotTextColor(DWORD color) { m_dwHotTextColor = color; }
    DWORD GetHotTextColor() const { return m_dwHotTextColor; }
    void SetPushedTextColor(DWORD color) { m_dwPushedTextColor = color; }
    DWORD GetPushedTextColor() const { return m_dwPushedTextColor; }
    void SetFocusedTextColor(DWORD color) { m_dwFocusedTextColor = color; }
    DWORD GetFocusedTextColor() const { return m_dwFocusedTextColor; }
    void SetHotBkColor(DWORD color) { m_dwHotBkColor = color; }
    DWORD GetHotBkColor() const { return m_dwHotBkColor; }

    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintText(HDC dc) override;
    void PaintStatusImage(HDC dc) override;

protected:
    // A combination of UISTATE_ bits, 0 when idle. UISTATE_CAPTURED means that a press began
    // inside the button and has not been released yet.
    UINT m_uButtonState = 0;
    // In these four colours 0 means not set, so that value cannot be used as a real colour.
    DWORD m_dwHotBkColor = 0;
    DWORD m_dwHotTextColor = 0;
    DWORD m_dwPushedTextColor = 0;
    DWORD m_dwFocusedTextColor = 0;
    // Drawn when no state applies and whenever the image of the current state is not drawn.
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sHotForeImage;
    CDuiString m_sPushedImage;
    CDuiString m_sPushedForeImage;
    CDuiString m_sFocusedImage;
    CDuiString m_sDisabledImage;
};

}  // namespace DuiLib
