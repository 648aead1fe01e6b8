#pragma once
// CListSelection: the selection and rubber-band state that a list owner keeps for the
// items of one container (the rows of a CListUI's body, the tiles of a tile list): the
// array of selected indices, the current selection (the anchor of ranges), the item under
// the mouse, the mouse-move state, the press, release and band points, the scroll position
// at the press and the band window. Both kinds of owner use it, so both select alike.
// Notifications go out with the owner control as sender. Interface thread only.
#include "platform/duilib/UIListOwner.h"

namespace DuiLib {

class CContainerUI;
class CWindowWnd;
class CPaintManagerUI;

class CListSelection {
public:
    // owner: the sender of notifications; items: the container of the items, whose
    // rectangle, insets and scroll position are the view the band lives in.
    CListSelection(CControlUI* owner, CContainerUI* items);

    // Items that select themselves when the owner selects them (a list's rows); tiles do
    // it the other way round (they call SelectItem from their own Select).
    void SetItemsFollowOwner(bool follow) { m_bItemsFollowOwner = follow; }

    const CStdValArray& GetSelects() const { return m_aSelItems; }
    bool IsSelectedIndex(int index) const;
    int GetCurSel() const { return m_iCurSel; }
    void SetCurSel(int index) { m_iCurSel = index; }

    // Index selection: without Ctrl the selection becomes index alone; with Ctrl index is
    // added, or dropped when its item was just deselected. Sends "selectchanged".
    bool SelectItem(int index, bool takeFocus);
    // From the current selection (or index itself when there is none) to index; while a
    // band is drawn, the band to the mouse instead. Sends "itemselect" and "selectchanged".
    bool SelectRange(int index, bool takeFocus);
    // The items the band from p1 to p2 hits (see BandHits). Sends "selectchanged".
    bool SelectRange(POINT p1, POINT p2);
    // Every item selected or cleared, quietly; false when an item is missing (then it
    // stops there). The current selection is the one selected index, else -1.
    bool SelectAll(bool select);
    // Keyboard moves: the item at index alone selected (visibly), current and in view.
    bool SelectOnly(int index, bool takeFocus);
    // Clears the selection but the current item (a click that ended a drag in place).
    void CollapseToCurrent();

    // Strict overlap: a corner of the band inside the item, an edge of the band across
    // it, or the item enclosed; touching along an edge is no hit.
    static bool BandHits(const RECT& band, const RECT& item);

    // Scrolls so that the item lies inside the view.
    void EnsureVisible(int index);

    // Keeps indices, the current selection and the item under the mouse in step with an
    // item inserted at or removed from index.
    void OnInserted(int index);
    // A removed current selection passes to the nearest selectable item before it.
    void OnRemoved(int index);
    void OnRemovedAll();

    // Mouse-move state and the points of the band.
    int GetMouseMoveType() const { return m_iMouseMoveType; }
    void SetMouseMoveType(int type) { m_iMouseMoveType = type; }
    // Also remembers the view's scroll position at the press.
    void SetButtonDownPoint(POINT pt);
    POINT GetButtonDownPoint() const { return m_ptDown; }
    void SetButtonUpPoint(POINT pt) { m_ptUp = pt; }
    POINT GetButtonUpPoint() const { return m_ptUp; }
    POINT GetBandCorner() const { return m_ptCorner; }
    SIZE GetScrollAtPress() const { return m_szScrollAtDown; }
    // The press point moved by how far the view scrolled since the press.
    POINT ScrollCorrectedDownPoint() const;
    int GetCurEnter() const { return m_iCurEnter; }
    void SetCurEnter(int index) { m_iCurEnter = index; }
    bool IsEncloseSelect() const { return m_bEncloseSelect; }
    void SetEncloseSelect(bool on) { m_bEncloseSelect = on; }

    // The band window belongs to the page; the owner only moves, shows and hides it.
    void SetSelectWnd(CWindowWnd* wnd, HWND hwnd, CPaintManagerUI* manager);
    // Null when none was given or its window is gone.
    CWindowWnd* GetSelectWnd();
    // Shows the band from from (in press-time coordinates) to to, clamped to the view;
    // scrolls a line when to lies past the view's top or bottom.
    void ShowSelectWnd(bool show, POINT from, POINT to);
    // Starts a band at pt (selection cleared), draws it to pt, and ends it.
    void BeginBand(POINT pt);
    void UpdateBand(POINT pt);
    void EndBand(POINT pt);

private:
    IListItemUI* ItemAt(int index) const;
    void Notify(LPCTSTR type, WPARAM wParam, LPARAM lParam);
    void AddIndex(int index);
    void RemoveIndex(int index);

    CControlUI* m_pOwner;
    CContainerUI* m_pItems;
    bool m_bItemsFollowOwner = false;
    CStdValArray m_aSelItems{sizeof(int)};
    int m_iCurSel = -1;
    int m_iCurEnter = -1;
    int m_iMouseMoveType = UILIST_MOVE_IDLE;
    POINT m_ptDown{-1, -1};
    POINT m_ptUp{-1, -1};
    POINT m_ptCorner{-1, -1};
    SIZE m_szScrollAtDown{-1, -1};
    bool m_bEncloseSelect = false;
    CWindowWnd* m_pSelectWnd = nullptr;
    HWND m_hSelectWnd = nullptr;
    CPaintManagerUI* m_pSelectManager = nullptr;
};

}  // namespace DuiLib
