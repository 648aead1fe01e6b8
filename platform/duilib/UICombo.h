#pragma once
// CComboUI: a drop-down choice. Its children are the items (any control with a text);
// the combo shows the selected item's text. Selecting sends "itemselect" (wParam = new
// index, lParam = old). Opening it (a click) sends "dropdown"; the list is not drawn.
#include "platform/duilib/UIContainer.h"

namespace DuiLib {

class CComboUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override { return L"ComboUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override { return IsEnabled() ? UIFLAG_TABSTOP : 0; }

    CDuiString GetText() const override;
    int GetCurSel() const { return m_iCurSel; }
    virtual bool SelectItem(int index, bool takeFocus = false, bool triggerEvent = true);
    bool SetItemIndex(CControlUI* control, int newIndex) override;
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    bool RemoveAt(int index, bool doNotDestroy = false) override;
    void RemoveAll() override;
    bool Activate() override;
    bool IsDropped() const { return m_bDropped; }
    void CloseDrop() { m_bDropped = false; }

    void DoEvent(TEventUI& event) override;
    void SetPos(RECT rc, bool needInvalidate = true) override;
    SIZE EstimateSize(SIZE available) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void PaintText(HDC dc) override;

protected:
    // The next visible, enabled item after (before) from; from when there is none.
    int FindNext(int from, bool forward) const;

    int m_iCurSel = -1;
    bool m_bDropped = false;
    RECT m_rcTextPadding{0, 0, 0, 0};
};

}  // namespace DuiLib
