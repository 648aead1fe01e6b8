#include "platform/duilib/UIListSelection.h"

#include <algorithm>
#include <cstdlib>

#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UIManager.h"
#include "platform/duilib/UIWindow.h"

namespace DuiLib {

namespace {

LONG clampTo(LONG value, LONG low, LONG high) { return std::max(low, std::min(value, high)); }

bool strictlyBetween(LONG value, LONG low, LONG high) { return value > low && value < high; }

}  // namespace

CListSelection::CListSelection(CControlUI* owner, CContainerUI* items) : m_pOwner(owner), m_pItems(items) {}

IListItemUI* CListSelection::ItemAt(int index) const {
    if (index < 0 || index >= m_pItems->GetCount()) return nullptr;
    return static_cast<IListItemUI*>(m_pItems->GetItemAt(index)->GetInterface(L"ListItem"));
}

void CListSelection::Notify(LPCTSTR type, WPARAM wParam, LPARAM lParam) {
    CPaintManagerUI* manager = m_pOwner->GetManager();
    if (manager != nullptr) manager->SendNotify(m_pOwner, type, wParam, lParam);
}

bool CListSelection::IsSelectedIndex(int index) const {
    for (int i = 0; i < m_aSelItems.GetSize(); ++i) {
        if (*static_cast<int*>(m_aSelItems.GetAt(i)) == index) return true;
    }
    return false;
}

void CListSelection::AddIndex(int index) {
    if (!IsSelectedIndex(index)) m_aSelItems.Add(&index);
}

void CListSelection::RemoveIndex(int index) {
    for (int i = m_aSelItems.GetSize() - 1; i >= 0; --i) {
        if (*static_cast<int*>(m_aSelItems.GetAt(i)) == index) m_aSelItems.Remove(i);
    }
}

bool CListSelection::SelectItem(int index, bool takeFocus) {
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    m_iCurSel = index;
    IListItemUI* item = ItemAt(index);
    if (takeFocus) {
        AddIndex(index);
        if (m_bItemsFollowOwner && item != nullptr && !item->IsSelected()) item->Select(true, false);
    } else if (ctrl) {
        if (index < 0) return false;
        // A Ctrl-click that just deselected its item takes it out of the selection (a row
        // of a list that selects its rows itself counts as deselected once it was in).
        const bool droppedByItem = item != nullptr && !item->IsSelected() &&
                                   (!m_bItemsFollowOwner || IsSelectedIndex(index));
        if (droppedByItem) {
            RemoveIndex(index);
        } else {
            AddIndex(index);
            if (item != nullptr && !item->IsSelected()) item->Select(true, false);
        }
    } else {
        for (int i = 0; i < m_pItems->GetCount(); ++i) {
            IListItemUI* other = ItemAt(i);
            if (other != nullptr && other->IsSelected() && other->GetIndex() != index) other->Select(false, false);
        }
        m_aSelItems.Empty();
        if (index >= 0) {
            AddIndex(index);
            if (m_bItemsFollowOwner && item != nullptr && !item->IsSelected()) item->Select(true, false);
        }
    }
    Notify(DUI_MSGTYPE_SELECTCHANGED, static_cast<WPARAM>(index), static_cast<LPARAM>(m_iCurSel));
    return true;
}

bool CListSelection::SelectRange(int index, bool takeFocus) {
    if (m_iMouseMoveType == UILIST_MOVE_BAND) {
        const POINT mouse = m_pOwner->GetManager() != nullptr ? m_pOwner->GetManager()->GetMousePos() : m_ptDown;
        return SelectRange(ScrollCorrectedDownPoint(), mouse);
    }
    // Without a current selection the range starts at the clicked item.
    if (m_iCurSel < 0) m_iCurSel = index;
    const int from = std::min(index, m_iCurSel);
    const int to = std::max(index, m_iCurSel) + 1;
    m_aSelItems.Empty();
    IListItemUI* target = ItemAt(index);
    CControlUI* control = index >= 0 && index < m_pItems->GetCount() ? m_pItems->GetItemAt(index) : nullptr;
    if (target == nullptr || !control->IsVisible() || !control->IsEnabled()) return false;
    if (!target->Select(true, false)) {
        m_iCurSel = -1;
        return false;
    }
    EnsureVisible(index);
    if (takeFocus) control->SetFocus();
    Notify(DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(index), static_cast<LPARAM>(m_iCurSel));
    for (int i = 0; i < m_pItems->GetCount(); ++i) {
        IListItemUI* item = ItemAt(i);
        if (item == nullptr) continue;
        if (i >= from && i < to) {
            item->Select(true, false);
            AddIndex(i);
        } else {
            item->Select(false, false);
        }
    }
    Notify(DUI_MSGTYPE_SELECTCHANGED, static_cast<WPARAM>(index), static_cast<LPARAM>(m_iCurSel));
    return true;
}

bool CListSelection::BandHits(const RECT& band, const RECT& item) {
    const bool leftIn = strictlyBetween(band.left, item.left, item.right);
    const bool rightIn = strictlyBetween(band.right, item.left, item.right);
    const bool topIn = strictlyBetween(band.top, item.top, item.bottom);
    const bool bottomIn = strictlyBetween(band.bottom, item.top, item.bottom);
    const bool spansVertically = band.top < item.top && band.bottom > item.bottom;
    const bool spansHorizontally = band.left < item.left && band.right > item.right;
    if ((leftIn || rightIn) && (topIn || bottomIn)) return true;
    if ((leftIn || rightIn) && spansVertically) return true;
    if ((topIn || bottomIn) && spansHorizontally) return true;
    return spansHorizontally && spansVertically;
}

bool CListSelection::SelectRange(POINT p1, POINT p2) {
    m_aSelItems.Empty();
    const RECT band = MakeRect(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y));
    for (int i = 0; i < m_pItems->GetCount(); ++i) {
        IListItemUI* item = ItemAt(i);
        if (item == nullptr) continue;
        CControlUI* control = m_pItems->GetItemAt(i);
        if (control->IsVisible() && BandHits(band, control->GetPos())) {
            if (!item->IsSelected()) item->Select(true, false);
            AddIndex(i);
        } else if (item->IsSelected()) {
            item->Select(false, false);
        }
    }
    Notify(DUI_MSGTYPE_SELECTCHANGED, static_cast<WPARAM>(m_iCurSel), static_cast<LPARAM>(m_iCurSel));
    return true;
}

bool CListSelection::SelectAll(bool select) {
    m_aSelItems.Empty();
    for (int i = 0; i < m_pItems->GetCount(); ++i) {
        if (select) AddIndex(i);
        CControlUI* control = m_pItems->GetItemAt(i);
        if (control == nullptr) return false;
        IListItemUI* item = static_cast<IListItemUI*>(control->GetInterface(L"ListItem"));
        if (item != nullptr) item->Select(select, false);
    }
    m_iCurSel = m_aSelItems.GetSize() == 1 ? *static_cast<int*>(m_aSelItems.GetAt(0)) : -1;
    return true;
}

void CListSelection::CollapseToCurrent() {
    for (int i = 0; i < m_pItems->GetCount(); ++i) {
        IListItemUI* item = ItemAt(i);
        if (item != nullptr && i != m_iCurSel && item->IsSelected()) item->Select(false, false);
    }
    m_aSelItems.Empty();
    if (m_iCurSel >= 0) AddIndex(m_iCurSel);
}

void CListSelection::EnsureVisible(int index) {
    if (m_iCurSel < 0 || index < 0 || index >= m_pItems->GetCount()) return;
    const RECT view = m_pItems->GetPos();
    const RECT inset = m_pItems->GetInset();
    const LONG top = view.top + inset.top;
    LONG bottom = view.bottom - inset.bottom;
    CScrollBarUI* hbar = m_pItems->GetHorizontalScrollBar();
    if (hbar != nullptr && hbar->IsVisible()) bottom -= hbar->GetThickness();
    const RECT item = m_pItems->GetItemAt(index)->GetPos();
    if (item.top >= top && item.bottom < bottom) return;
    SIZE pos = m_pItems->GetScrollPos();
    pos.cy += item.bottom > bottom ? item.bottom - bottom : item.top - top;
    m_pItems->SetScrollPos(pos);
}

void CListSelection::OnInserted(int index) {
    for (int i = 0; i < m_aSelItems.GetSize(); ++i) {
        int* at = static_cast<int*>(m_aSelItems.GetAt(i));
        if (*at >= index) ++*at;
    }
    if (m_iCurSel >= index) ++m_iCurSel;
    if (m_iCurEnter >= index) ++m_iCurEnter;
}

void CListSelection::OnRemoved(int index) {
    RemoveIndex(index);
    for (int i = 0; i < m_aSelItems.GetSize(); ++i) {
        int* at = static_cast<int*>(m_aSelItems.GetAt(i));
        if (*at > index) --*at;
    }
    if (m_iCurEnter == index) m_iCurEnter = -1;
    if (m_iCurEnter > index) --m_iCurEnter;
    if (m_iCurSel == index) {
        m_iCurSel = -1;
        // The nearest selectable item before the removed one (the first one when it was first).
        const int nearest = m_pItems->FindSelectable(std::max(0, index - 1), false);
        SelectItem(nearest, false);
        IListItemUI* item = ItemAt(nearest);
        if (item != nullptr && !item->IsSelected()) item->Select(true, false);
    } else if (index < m_iCurSel) {
        --m_iCurSel;
    }
}

void CListSelection::OnRemovedAll() {
    m_iCurSel = -1;
    m_iCurEnter = -1;
    m_aSelItems.Empty();
}

void CListSelection::SetButtonDownPoint(POINT pt) {
    m_ptDown = pt;
    m_szScrollAtDown = m_pItems->GetScrollPos();
}

POINT CListSelection::ScrollCorrectedDownPoint() const {
    const SIZE now = m_pItems->GetScrollPos();
    return POINT{m_ptDown.x + m_szScrollAtDown.cx - now.cx, m_ptDown.y + m_szScrollAtDown.cy - now.cy};
}

bool CListSelection::SelectOnly(int index, bool takeFocus) {
    IListItemUI* target = ItemAt(index);
    if (target == nullptr) return false;
    for (int i = 0; i < m_pItems->GetCount(); ++i) {
        IListItemUI* item = ItemAt(i);
        if (item != nullptr && i != index && item->IsSelected()) item->Select(false, false);
    }
    if (!target->IsSelected()) target->Select(true, false);
    m_aSelItems.Empty();
    AddIndex(index);
    m_iCurSel = index;
    EnsureVisible(index);
    if (takeFocus) m_pItems->GetItemAt(index)->SetFocus();
    Notify(DUI_MSGTYPE_SELECTCHANGED, static_cast<WPARAM>(index), static_cast<LPARAM>(m_iCurSel));
    return true;
}

CWindowWnd* CListSelection::GetSelectWnd() {
    // The page's window deletes itself when destroyed; its handle tells.
    if (m_pSelectWnd != nullptr && !::IsWindow(m_hSelectWnd)) SetSelectWnd(nullptr, nullptr, nullptr);
    return m_pSelectWnd;
}

void CListSelection::SetSelectWnd(CWindowWnd* wnd, HWND hwnd, CPaintManagerUI* manager) {
    m_pSelectWnd = wnd;
    m_hSelectWnd = hwnd;
    m_pSelectManager = manager;
}

void CListSelection::ShowSelectWnd(bool show, POINT from, POINT to) {
    m_ptCorner = to;
    if (GetSelectWnd() == nullptr) return;
    if (!show) {
        m_pSelectWnd->ShowWindow(false, false);
        return;
    }
    const RECT view = m_pItems->GetPos();
    const RECT inset = m_pItems->GetInset();
    const SIZE scroll = m_pItems->GetScrollPos();
    const LONG unclampedY = to.y;
    from.y = clampTo(from.y + m_szScrollAtDown.cy - scroll.cy, view.top + inset.top, view.bottom - inset.bottom);
    CScrollBarUI* vbar = m_pItems->GetVerticalScrollBar();
    CScrollBarUI* hbar = m_pItems->GetHorizontalScrollBar();
    to.x = clampTo(to.x, view.left + inset.left, view.right - inset.right - (vbar != nullptr ? vbar->GetThickness() : 0));
    to.y = clampTo(to.y, view.top + inset.top, view.bottom - (hbar != nullptr ? hbar->GetThickness() : 0));
    POINT corner{std::min(from.x, to.x), std::min(from.y, to.y)};
    if (m_pOwner->GetManager() != nullptr) ::ClientToScreen(m_pOwner->GetManager()->GetPaintWindow(), &corner);
    ::MoveWindow(m_hSelectWnd, corner.x, corner.y, std::abs(to.x - from.x), std::abs(to.y - from.y), TRUE);
    if (m_pSelectManager != nullptr) {
        m_pSelectManager->SetTransparent(50);
        m_pSelectManager->SetBackgroundTransparent(true);
    }
    m_pSelectWnd->ShowWindow(true, false);
    const SIZE range = m_pItems->GetScrollRange();
    if (unclampedY > view.bottom && scroll.cy < range.cy) {
        m_pItems->LineDown();
    } else if (unclampedY < view.top && scroll.cy != 0) {
        m_pItems->LineUp();
    }
}

void CListSelection::BeginBand(POINT pt) {
    SelectItem(-1, false);
    m_iMouseMoveType = UILIST_MOVE_BAND;
    SetButtonDownPoint(pt);
    ShowSelectWnd(true, m_ptDown, m_ptDown);
}

void CListSelection::UpdateBand(POINT pt) {
    ShowSelectWnd(true, m_ptDown, pt);
    SelectRange(ScrollCorrectedDownPoint(), pt);
}

void CListSelection::EndBand(POINT pt) {
    m_ptCorner = pt;
    if (GetSelectWnd() != nullptr) m_pSelectWnd->ShowWindow(false, false);
    m_iMouseMoveType = UILIST_MOVE_IDLE;
}

}  // namespace DuiLib
