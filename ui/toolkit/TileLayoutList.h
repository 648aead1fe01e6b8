#pragma once
// CTileLayoutListUI: the tile view of the file, share and team-space pages. A grid
// (CTileLayoutUI) that is also a list owner (mode 2): it keeps a selection and a current
// tile (CListSelection, shared with CListUI), answers the tiles' IListOwnerUI calls, draws
// a rubber band through the page's band window ("encloseselect" exactly "true"), drags the
// selected tiles with a drag picture ("itemDragCopy" with Ctrl, else "itemDragMove" while
// a tile is under the mouse), accepts shell drops ("itemDragFile") and glides on the wheel.
// Tiles only select themselves: SelectItem never selects a tile, it records the
// selection. Interface thread only.
#include <list>
#include <string>

#include "platform/duilib/UIListSelection.h"
#include "platform/duilib/UITileLayout.h"
#include "ui/toolkit/FileListDropTarget.h"
#include "ui/toolkit/WheelGlide.h"

namespace Orvane {

class CTileLayoutListUI : public DuiLib::CTileLayoutUI, public DuiLib::IListOwnerUI, public FileListDropTarget {
public:
    CTileLayoutListUI();
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

    // IListOwnerUI.
    DuiLib::TListInfoUI* GetListInfo() override { return &m_listInfo; }
    int GetCurSel() const override { return m_selection.GetCurSel(); }
    bool SelectItem(int index, bool takeFocus = false) override;
    bool SelectRange(int index, bool takeFocus = false) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    int GetMode() const override { return DuiLib::UILIST_MODE_TILE; }

    // IContainerUI: tiles get this list as owner and their index, kept in step.
    bool Add(DuiLib::CControlUI* control) override;
    bool AddAt(DuiLib::CControlUI* control, int index) override;
    bool Remove(DuiLib::CControlUI* control, bool doNotDestroy = false) override;
    bool RemoveAt(int index, bool doNotDestroy = false) override;
    void RemoveAll() override;
    // As CCustomListUI::SetScrollPos: "nextPage" after a scroll downwards.
    void SetScrollPos(SIZE pos) override;

    void setSelectWnd(DuiLib::CWindowWnd* wnd, HWND hwnd, DuiLib::CPaintManagerUI* manager);
    // As CCustomListUI::selectAll, ending with "selectItemChanged".
    void selectAll(bool select);
    bool SelectRange(POINT from, POINT to) { return m_selection.SelectRange(from, to); }
    void ShowSelectWnd(bool show, POINT from, POINT to) { m_selection.ShowSelectWnd(show, from, to); }
    void EnsureVisible(int index) { m_selection.EnsureVisible(index); }

    DuiLib::CListSelection& selection() { return m_selection; }
    const DuiLib::CStdValArray& GetSelects() const { return m_selection.GetSelects(); }
    const WheelGlide& glide() const { return m_glide; }


private:
    void notify(LPCTSTR type, WPARAM wParam = 0, LPARAM lParam = 0);
    void adopt(DuiLib::CControlUI* control, int index);
    void renumberFrom(int index);
    bool handleKey(DuiLib::TEventUI& event);
    void handleRelease(DuiLib::TEventUI& event);

    WheelGlide m_glide;
    DuiLib::TListInfoUI m_listInfo;
    DuiLib::CListSelection m_selection;
};

}  // namespace Orvane
