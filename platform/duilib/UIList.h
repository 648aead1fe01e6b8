#pragma once
// CListUI: a list of rows under a header. The rows live in the list's body (CListBodyUI,
// which scrolls); the list's IContainerUI part is the body's, so Add, AddAt, Remove and
// GetItemAt work on rows, and a row that is a "ListItem" gets the list as owner and its
// index (kept in step on inserts and removals). A "ListHeader" child becomes the header.
//
// This build's extensions: several rows can be selected (GetSelects; Ctrl adds, Shift
// extends from the current selection), the item under the mouse (setCurEnter), the
// mouse-move state with press and release points (rows start drags and bands, see
// UIListOwner.h), band selection with a page's selection window ("encloseselect" exactly
// "true", SetSelectWnd, ShowSelectWnd) and drop support per control (SetDropEnabled).
// The state lives in one CListSelection, shared with the program's tile list.
// Interface thread only.
#include "platform/duilib/UIListHeader.h"
#include "platform/duilib/UIListOwner.h"
#include "platform/duilib/UIListSelection.h"
#include "platform/duilib/UIVerticalLayout.h"

namespace DuiLib {

class CListUI;

// The scrolling body of a list; events it gets go to the list.
class CListBodyUI : public CVerticalLayoutUI {
public:
    explicit CListBodyUI(CListUI* owner) : m_pOwner(owner) {}
    LPCTSTR GetClass() const override { return L"ListBodyUI"; }
    void DoEvent(TEventUI& event) override;

private:
    CListUI* m_pOwner;
};

class CListUI : public CVerticalLayoutUI, public IListUI {
public:
    CListUI();
    LPCTSTR GetClass() const override { return L"ListUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override { return UIFLAG_TABSTOP; }

    // IListUI.
    CListHeaderUI* GetHeader() const override { return m_pHeader; }
    CContainerUI* GetList() const override { return m_pList; }
    TListInfoUI* GetListInfo() override { return &m_ListInfo; }
    int GetCurSel() const override { return m_selection.GetCurSel(); }
    bool SelectItem(int index, bool takeFocus = false) override;
    bool SelectRange(int index, bool takeFocus = false) override;
    void DoEvent(TEventUI& event) override;
    int GetMode() const override { return UILIST_MODE_LIST; }

    // IContainerUI, on the rows.
    CControlUI* GetItemAt(int index) const override;
    int GetItemIndex(CControlUI* control) const override;
    bool SetItemIndex(CControlUI* control, int newIndex) override;
    int GetCount() const override;
    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    bool RemoveAt(int index, bool doNotDestroy = false) override;
    void RemoveAll() override;
    int FindSelectable(int index, bool forward = true) const override;

    // Scrolling is the body's.
    SIZE GetScrollPos() const override;
    SIZE GetScrollRange() const override;
    void SetScrollPos(SIZE pos) override;
    void LineUp() override;
    void LineDown() override;
    void PageUp() override;
    void PageDown() override;
    void EnableScrollBar(bool vertical = true, bool horizontal = false) override;
    // Scrolls the row into the body's view.
    void EnsureVisible(int index);

    // The extensions (see the top of this file).
    CListSelection& Selection() { return m_selection; }
    const CStdValArray& GetSelects() const { return m_selection.GetSelects(); }
    int GetMouseMoveType() const { return m_selection.GetMouseMoveType(); }
    void SetMouseMoveType(int type) { m_selection.SetMouseMoveType(type); }
    void SetButtonDownPoint(POINT pt) { m_selection.SetButtonDownPoint(pt); }
    POINT GetButtonDownPoint() const { return m_selection.GetButtonDownPoint(); }
    void SetButtonUpPoint(POINT pt) { m_selection.SetButtonUpPoint(pt); }
    POINT GetButtonUpPoint() const { return m_selection.GetButtonUpPoint(); }
    void setCurEnter(int index) { m_selection.SetCurEnter(index); }
    int getCurEnter() const { return m_selection.GetCurEnter(); }
    bool IsEncloseSelect() const { return m_selection.IsEncloseSelect(); }
    bool SelectRange(POINT from, POINT to) { return m_selection.SelectRange(from, to); }
    void ShowSelectWnd(POINT from, POINT to, bool show) { m_selection.ShowSelectWnd(show, from, to); }
    void SetSelectWnd(CWindowWnd* wnd, HWND hwnd, CPaintManagerUI* manager) { m_selection.SetSelectWnd(wnd, hwnd, manager); }

    void SetPos(RECT rc, bool needInvalidate = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

protected:
    // Gives rows from index on their index again.
    void RenumberFrom(int index);
    // Up, Down, Home, End, Page Up, Page Down; false for other keys.
    bool HandleNavigationKey(TCHAR key);

    CListBodyUI* m_pList;
    CListHeaderUI* m_pHeader;
    TListInfoUI m_ListInfo;
    CListSelection m_selection;

private:
    void AdoptRow(CControlUI* control, int index);
    void UpdateColumns();
};

}  // namespace DuiLib
