#pragma once
// CScrollBarUI: the scroll bar of a container. It shows the container's scroll position
// and range (it keeps none of its own) and moves the container: a line, a page, or to a
// position. The container owns it; it lies over the container's right (vertical) or
// bottom (horizontal) edge and is visible while there is something to scroll.
#include "platform/duilib/UIControl.h"

namespace DuiLib {

class CContainerUI;

class CScrollBarUI : public CControlUI {
public:
    // Thickness when the skin sets none.
    static constexpr int kDefaultThickness = 8;

    CScrollBarUI();
    LPCTSTR GetClass() const override { return L"ScrollBarUI"; }
    LPVOID GetInterface(LPCTSTR name) override;

    CContainerUI* GetOwner() const { return m_pOwner; }
    void SetOwner(CContainerUI* owner) { m_pOwner = owner; }
    bool IsHorizontal() const { return m_bHorizontal; }
    void SetHorizontal(bool horizontal) { m_bHorizontal = horizontal; }
    // Width of a vertical bar, height of a horizontal one.
    int GetThickness() const;

    // Along the bar's axis: the owner's range and position (0 without an owner).
    int GetScrollRange() const;
    int GetScrollPos() const;
    void SetScrollPos(int pos);
    int GetLineSize() const { return m_nLineSize; }
    void SetLineSize(int size) { m_nLineSize = size > 0 ? size : 1; }
    bool IsVisible() const override;

    // The thumb rectangle inside the bar for the current position.
    RECT GetThumbRect() const;

    // Lies the bar along the owner's edge.
    void PlaceOn(const RECT& owner);

    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void DoPaint(HDC dc, const RECT& paint) override;

private:
    CContainerUI* m_pOwner = nullptr;
    bool m_bHorizontal = false;
    int m_nLineSize = 8;
    DWORD m_dwThumbColor = 0xFFC0C0C0;
};

}  // namespace DuiLib
