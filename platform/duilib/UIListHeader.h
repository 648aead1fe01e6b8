#pragma once
// The header of a CListUI: a row of header cells whose rectangles are the list's column
// positions. A cell is a container, so it can hold controls (a "selectall" check box sits
// in one); a click on the cell itself sends "headerclick". A header without cells is not
// shown.
#include "platform/duilib/UIHorizontalLayout.h"

namespace DuiLib {

class CListHeaderUI : public CHorizontalLayoutUI {
public:
    LPCTSTR GetClass() const override { return L"ListHeaderUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    bool IsVisible() const override;
    // Cells follow the header's own visibility, not its being empty.
    bool AddAt(CControlUI* control, int index) override;
    SIZE EstimateSize(SIZE available) override;
};

class CListHeaderItemUI : public CHorizontalLayoutUI {
public:
    LPCTSTR GetClass() const override { return L"ListHeaderItemUI"; }
    LPVOID GetInterface(LPCTSTR name) override;

    int GetFont() const { return m_iFont; }
    DWORD GetTextColor() const { return m_dwTextColor; }
    UINT GetTextStyle() const { return m_uTextStyle; }
    int GetSepWidth() const { return m_iSepWidth; }
    bool IsDragable() const { return m_bDragable; }

    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintText(HDC dc) override;
    void PaintStatusImage(HDC dc) override;

private:
    int m_iFont = -1;
    DWORD m_dwTextColor = 0xFF000000;
    UINT m_uTextStyle = DT_VCENTER | DT_CENTER | DT_SINGLELINE;
    RECT m_rcTextPadding{0, 0, 0, 0};
    int m_iSepWidth = 4;
    bool m_bDragable = true;
    bool m_bHot = false;
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sSepImage;
};

}  // namespace DuiLib
