#pragma once
// CRichEditUI: a multi-line text field over CTextModel. While focused it filters the
// window's WM_CHAR and WM_KEYDOWN and hands them to TxSendMessage, the hook subclasses
// override to refuse characters; the model changes only in the base TxSendMessage.
// The "text host" exists once the control is initialised by its manager. A single-line
// field places its text by "align" (left, center, right) unless the text is wider than
// the field, which then shows its start; the caret, the selection and a click on the text
// follow that place. While focused it paints the selection and the caret.
#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UIManager.h"
#include "platform/duilib/UITextModel.h"

// GetTextLength flags.
#ifndef GTL_DEFAULT
#define GTL_DEFAULT 0
#define GTL_USECRLF 1
#define GTL_PRECISE 2
#define GTL_CLOSE 4
#define GTL_NUMCHARS 8
#define GTL_NUMBYTES 16
#endif

namespace DuiLib {

class CRichEditUI : public CContainerUI, public IMessageFilterUI {
public:
    CRichEditUI();
    ~CRichEditUI() override;

    LPCTSTR GetClass() const override { return L"RichEditUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override;

    bool IsWantTab() const { return m_bWantTab; }
    void SetWantTab(bool want = true) { m_bWantTab = want; }
    bool IsWantReturn() const { return m_bWantReturn; }
    void SetWantReturn(bool want = true) { m_bWantReturn = want; }
    bool IsWantCtrlReturn() const { return m_bWantCtrlReturn; }
    void SetWantCtrlReturn(bool want = true) { m_bWantCtrlReturn = want; }
    bool IsReadOnly() const { return m_model.IsReadOnly(); }
    void SetReadOnly(bool readOnly = true) { m_model.SetReadOnly(readOnly); }
    bool IsMultiLine() const { return m_bMultiLine; }
    void SetMultiLine(bool multiLine) { m_bMultiLine = multiLine; }
    int GetLimitText() const { return m_model.LimitText(); }
    void SetLimitText(int limit) { m_model.SetLimitText(limit); }
    long GetTextLength(DWORD flags = GTL_DEFAULT) const;
    CDuiString GetText() const override { return m_model.Text(); }
    void SetText(LPCTSTR text) override;
    int GetFont() const { return m_iFont; }
    void SetFont(int index) { m_iFont = index; }
    DWORD GetTextColor() const { return m_dwTextColor; }
    void SetTextColor(DWORD color) { m_dwTextColor = color; }
    RECT GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(RECT padding) { m_rcTextPadding = padding; }
    bool IsEndEllipsis() const { return m_bEndEllipsis; }
    // DT_LEFT, DT_CENTER or DT_RIGHT.
    UINT GetTextAlign() const { return m_uTextAlign; }
    void SetTextAlign(UINT align);

    // Selection, as EM_EXSETSEL: (0, -1) selects all, (-1, n) clears it at the end.
    void GetSel(long& start, long& end) const { m_model.GetSel(start, end); }
    int SetSel(long start, long end);
    int SetSelAll() { return SetSel(0, -1); }
    int SetSelNone() { return SetSel(-1, 0); }
    CDuiString GetSelText() const { return m_model.SelectedText(); }
    void ReplaceSel(LPCTSTR text, bool canUndo = false);
    int GetCaret() const { return m_model.Caret(); }
    // As EM_POSFROMCHAR and EM_CHARFROMPOS, on one line: the left edge of the character at
    // index (the text's end for the length) and the character boundary nearest a point.
    POINT PosFromChar(int index) const;
    int CharFromPos(POINT pt) const;

    bool HasTextHost() const { return m_bTextHost; }
    // The text host's message hook. result gets the message's answer; the return value is
    // S_OK when handled, 1 when there is no text host.
    virtual HRESULT TxSendMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    void DoInit() override;
    void DoEvent(TEventUI& event) override;
    SIZE EstimateSize(SIZE available) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintText(HDC dc) override;
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

protected:
    void TextChanged();
    bool HandleKeyDown(TCHAR key);
    RECT TextRect() const;
    const TFontInfo& TextFont() const;
    int TextWidth(int chars) const;
    int TextLeft() const;
    // The top and bottom of the text line.
    RECT LineRect() const;
    UINT TextStyle() const;
    void PaintSelectionAndCaret(HDC dc, bool afterText);

    CTextModel m_model;
    bool m_bTextHost = false;
    bool m_bWantTab = true;
    bool m_bWantReturn = true;
    bool m_bWantCtrlReturn = true;
    bool m_bMultiLine = true;
    bool m_bEndEllipsis = false;
    UINT m_uTextAlign = DT_LEFT;
    int m_iFont = -1;
    DWORD m_dwTextColor = 0;
    RECT m_rcTextPadding{0, 0, 0, 0};
    CPaintManagerUI* m_pFilterOwner = nullptr;
};

}  // namespace DuiLib
