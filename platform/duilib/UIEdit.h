#pragma once
// CEditUI: a one-line text field. Typed characters (UIEVENT_CHAR) edit the text model and
// send "textchanged"; Return sends "return". No native edit window is involved.
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UITextModel.h"

namespace DuiLib {

class CEditUI : public CLabelUI {
public:
    CEditUI();
    LPCTSTR GetClass() const override { return L"EditUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override;

    CDuiString GetText() const override { return m_model.Text(); }
    void SetText(LPCTSTR text) override;
    void SetMaxChar(UINT max);
    UINT GetMaxChar() const { return static_cast<UINT>(m_model.LimitText()); }
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_model.IsReadOnly(); }
    void SetPasswordMode(bool password) { m_bPasswordMode = password; }
    bool IsPasswordMode() const { return m_bPasswordMode; }
    void SetPasswordChar(TCHAR ch) { m_cPasswordChar = ch; }
    TCHAR GetPasswordChar() const { return m_cPasswordChar; }
    void SetNumberOnly(bool numberOnly) { m_bNumberOnly = numberOnly; }
    bool IsNumberOnly() const { return m_bNumberOnly; }
    void SetSel(long start, long end) { m_model.SetSel(start, end); }
    void SetSelAll() { m_model.SetSel(0, -1); }
    void GetSel(long& start, long& end) const { m_model.GetSel(start, end); }
    void SetReplaceSel(LPCTSTR text);
    void SetNativeEditBkColor(DWORD color) { m_dwEditbkColor = color; }
    DWORD GetNativeEditBkColor() const { return m_dwEditbkColor; }

    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintStatusImage(HDC dc) override;
    void PaintText(HDC dc) override;

protected:
    // Handles one typed character; false when it was refused.
    bool TypeChar(TCHAR ch);
    bool HandleKey(TCHAR key);
    void TextChanged();

    CTextModel m_model;
    bool m_bPasswordMode = false;
    TCHAR m_cPasswordChar = L'*';
    bool m_bNumberOnly = false;
    DWORD m_dwEditbkColor = 0xFFFFFFFF;
};

}  // namespace DuiLib
