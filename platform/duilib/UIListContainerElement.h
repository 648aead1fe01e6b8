#pragma once
// CListContainerElementUI: a row or tile that holds controls. It is a "ListItem" of its
// owner (CListUI or the program's tile list): the owner sets its index and itself as
// owner when the row is added. Children not floating get the whole row (minus insets);
// floating ones sit at their "pos". The row paints its background from the owner's
// TListInfoUI by state (disabled, selected, hot, else the alternate or plain colour) and
// the owner's line colour along its bottom.
#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UIListOwner.h"

namespace DuiLib {

class CListContainerElementUI : public CContainerUI, public IListItemUI {
public:
    LPCTSTR GetClass() const override { return L"ListContainerElementUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override { return UIFLAG_WANTRETURN; }

    // IListItemUI.
    int GetIndex() const override { return m_iIndex; }
    void SetIndex(int index) override { m_iIndex = index; }
    IListOwnerUI* GetOwner() override { return m_pOwner; }
    // owner must answer "IListOwner"; anything else leaves the row without owner.
    void SetOwner(CControlUI* owner) override;
    bool IsSelected() const override { return m_bSelected; }
    // A disabled row answers false. Selecting tells the owner (SelectItem) when asked to.
    bool Select(bool select = true, bool informOwner = true) override;
    bool IsExpanded() const override { return false; }
    bool Expand(bool) override { return false; }

    // The row's state bits (UISTATE_HOT while the mouse is over it).
    UINT GetButtonState() const { return m_uButtonState; }
    void SetButtonState(UINT state) { m_uButtonState = state; }

    bool Activate() override;
    void SetEnabled(bool enable = true) override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC dc, const RECT& paint) override;
    // Fills the background by state (see above); subclasses paint their own.
    virtual void DrawItemBk(HDC dc, const RECT& item);

protected:
    // With the mouse off, a mouse event goes to the owner (or the container's own handling
    // without one). Answers whether the event was taken that way.
    bool PassDisabledMouseToOwner(TEventUI& event);

    int m_iIndex = -1;
    bool m_bSelected = false;
    UINT m_uButtonState = 0;
    IListOwnerUI* m_pOwner = nullptr;
};

}  // namespace DuiLib
