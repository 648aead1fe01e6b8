/*
 * Presents a header and a scrolling body as one list whose container methods work on the body's
 * rows. Adding, moving or removing rows keeps each list item's stored index equal to its place in
 * the body, and insertions and removals are also reported to the selection object, which holds the
 * current row and the mouse state. Events from the body, and those that rows pass on, arrive in
 * DoEvent, which drives band selection, keys and scrolling. Layout copies the header's column
 * rectangles into the list info that rows get through their owner.
 */
#include "platform/duilib/UIList.h"

#include <algorithm>
#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

namespace {

bool sameColumns(const TListInfoUI& a, const TListInfoUI& b) {
    // Comparing the counts first keeps the loop within the columns both sides use; leftover
    // rectangles beyond the count do not matter.
    if (a.nColumns != b.nColumns) return false;
    for (int i = 0; i < a.nColumns; ++i) {
        const RECT& x = a.rcColumn[i];
        const RECT& y = b.rcColumn[i];
        if (x.left != y.left || x.top != y.top || x.right != y.right || x.bottom != y.bottom) return false;
    }
    return true;
}

}  // namespace

void CListBodyUI::DoEvent(TEventUI& event) {
    // Handing the event to the list lets a press on the body itself start a band there.
    if (m_pOwner != nullptr) {
        m_pOwner->DoEvent(event);
        return;
    }
    CVerticalLayoutUI::DoEvent(event);
}

// m_pList is declared before m_selection and so is already set when the selection receives it;
// keep that order of members. The header and body go in through CContainerUI::AddAt because the
// list's own AddAt would treat them as rows.
CListUI::CListUI() : m_pList(new CListBodyUI(this)), m_pHeader(new CListHeaderUI()), m_selection(this, m_pList) {
    m_selection.SetItemsFollowOwner(true);
    CContainerUI::AddAt(m_pHeader, 0);
    CContainerUI::AddAt(m_pList, 1);
}

// Each answer is cast to the exact interface before it becomes a void pointer. With several base
// classes their addresses can differ, and callers such as a row's SetOwner cast straight back to
// the type they asked for.
LPVOID CListUI::GetInterface(LPCTSTR name) {
    if (name != nullptr) {
        if (std::wcscmp(name, L"List") == 0) return static_cast<CListUI*>(this);
        if (std::wcscmp(name, L"IList") == 0) return static_cast<IListUI*>(this);
        if (std::wcscmp(name, L"IListOwner") == 0) return static_cast<IListOwnerUI*>(this);
    }
    return CVerticalLayoutUI::GetInterface(name);
}

bool CListUI::SelectItem(int index, bool takeFocus) {
    const bool done = m_selection.SelectItem(index, takeFocus);
    // Scrolling and focus follow only a successful selection that asked for focus; a negative
    // index has no row to show.
    if (done && takeFocus && index >= 0) {
        EnsureVisible(index);
        if (CControlUI* row = GetItemAt(index)) row->SetFocus();
    }
    return done;
}

bool CListUI::SelectRange(int index, bool takeFocus) { return m_selection.SelectRange(index, takeFocus); }

CControlUI* CListUI::GetItemAt(int index) const { return m_pList->GetItemAt(index); }

int CListUI::GetItemIndex(CControlUI* control) const { return m_pList->GetItemIndex(control); }

bool CListUI::SetItemIndex(CControlUI* control, int newIndex) {
    const int old = m_pList->GetItemIndex(control);
    if (!m_pList->SetItemIndex(control, newIndex)) return false;
    // Only rows between the old and new place change their index, so the smaller of the two is a
    // sufficient start: a move from 5 to 2, or from 2 to 5, renumbers from 2. The old index has to
    // be read before the move.
    RenumberFrom(std::min(old, newIndex));
    return true;
}

int CListUI::GetCount() const { return m_pList->GetCount(); }

void CListUI::AdoptRow(CControlUI* control, int index) {
    // A control that does not answer "ListItem" may still sit in the body, but it gets neither
    // owner nor index.
    IListItemUI* item = static_cast<IListItemUI*>(control->GetInterface(L"ListItem"));
    if (item == nullptr) return;
    item->SetOwner(this);
    item->SetIndex(index);
}

void CListUI::RenumberFrom(int index) {
    // A negative start is raised to 0. Places held by controls that are no list items are skipped
    // but still counted, so an index is always the place in the body.
    for (int i = std::max(0, index); i < m_pList->GetCount(); ++i) {
        IListItemUI* item = static_cast<IListItemUI*>(m_pList->GetItemAt(i)->GetInterface(L"ListItem"));
        if (item != nullptr) item->SetIndex(i);
    }
}

bool CListUI::Add(CControlUI* control) {
    if (control == nullptr) return false;
    if (control->GetInterface(L"ListHeader") != nullptr) {
        // The skin's header takes the place of the empty one.
        if (m_pHeader != control) {
            // The qualified calls act on the list's own children; the list's Remove would search
            // the rows instead. Index 0 puts the new header back before the body.
            CContainerUI::Remove(m_pHeader);
            m_pHeader = static_cast<CListHeaderUI*>(control);
            return CContainerUI::AddAt(control, 0);
        }
        return true;
    }
    // The count before adding is the new row's index: with three rows present it gets 3. Appending
    // shifts no other row, so nothing is renumbered.
    AdoptRow(control, m_pList->GetCount());
    return m_pList->Add(control);
}

bool CListUI::AddAt(CControlUI* control, int index) {
    // Null and headers go to Add, which refuses the one and places the other without regard to the
    // index.
    if (control == nullptr || control->GetInterface(L"ListHeader") != nullptr) return Add(control);
    // The body inserts first, so a refused index leaves numbering and selection untouched.
    // Inserting at 2 gives the new row index 2 and turns the former row 2 into 3 before the
    // selection hears of it.
    if (!m_pList->AddAt(control, index)) return false;
    AdoptRow(control, index);
    RenumberFrom(index + 1);
    m_selection.OnInserted(index);
    return true;
}

bool CListUI::Remove(CControlUI* control, bool doNotDestroy) {
    const int index = m_pList->GetItemIndex(control);
    if (index < 0) return false;
    return RemoveAt(index, doNotDestroy);
}

bool CListUI::RemoveAt(int index, bool doNotDestroy) {
    if (!m_pList->RemoveAt(index, doNotDestroy)) return false;
    // The row after the removed one has moved into its place, so numbering restarts at that same
    // index: after removing 2, the former row 3 becomes 2.
    RenumberFrom(index);
    m_selection.OnRemoved(index);
    return true;
}

void CListUI::RemoveAll() {
    // The selection is told while the rows still exist, unlike in RemoveAt, where it is told
    // afterwards.
    m_selection.OnRemovedAll();
    m_pList->RemoveAll();
}

int CListUI::FindSelectable(int index, bool forward) const { return m_pList->FindSelectable(index, forward); }

SIZE CListUI::GetScrollPos() const { return m_pList->GetScrollPos(); }

SIZE CListUI::GetScrollRange() const { return m_pList->GetScrollRange(); }

void CListUI::SetScrollPos(SIZE pos) { m_pList->SetScrollPos(pos); }

void CListUI::LineUp() { m_pList->LineUp(); }

void CListUI::LineDown() { m_pList->LineDown(); }

void CListUI::PageUp() { m_pList->PageUp(); }

void CListUI::PageDown() { m_pList->PageDown(); }

void CListUI::EnableScrollBar(bool vertical, bool horizontal) { m_pList->EnableScrollBar(vertical, horizontal); }

void CListUI::EnsureVisible(int index) { m_selection.EnsureVisible(index); }

// Up and Down search from the neighbour of the current row, so with a current index of -1 Down
// starts at row 0. The page keys scroll without changing the selection. A key handled here counts
// as used even when no selectable row is found, which keeps it from the base class.
bool CListUI::HandleNavigationKey(TCHAR key) {
    const int count = GetCount();
    int target = -1;
    switch (key) {
    case VK_UP: target = FindSelectable(GetCurSel() - 1, false); break;
    case VK_DOWN: target = FindSelectable(GetCurSel() + 1, true); break;
    case VK_HOME: target = FindSelectable(0, true); break;
    case VK_END: target = FindSelectable(count - 1, false); break;
    case VK_PRIOR: PageUp(); return true;
    case VK_NEXT: PageDown(); return true;
    default: return false;
    }
    // Keys move the visible selection: the target alone, whatever modifier is held.
    if (target >= 0) m_selection.SelectOnly(target, true);
    return true;
}

void CListUI::DoEvent(TEventUI& event) {
    if (PassOnDisabledMouse(event, [&] { CVerticalLayoutUI::DoEvent(event); })) return;
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        CControlUI::DoEvent(event);
        return;
    case UIEVENT_BUTTONDOWN:
        // A band starts only from the idle state, so a press cannot override a mouse state that is
        // already set.
        if (m_selection.GetMouseMoveType() == UILIST_MOVE_IDLE && m_selection.IsEncloseSelect()) {
            m_selection.BeginBand(event.ptMouse);
        }
        return;
    case UIEVENT_MOUSEMOVE:
        if (m_selection.GetMouseMoveType() == UILIST_MOVE_BAND && m_selection.IsEncloseSelect()) {
            m_selection.UpdateBand(event.ptMouse);
        }
        return;
    case UIEVENT_BUTTONUP:
        if (event.wParam == UILIST_PASS_DRAG) m_selection.CollapseToCurrent();
        if (m_selection.GetMouseMoveType() == UILIST_MOVE_BAND) m_selection.EndBand(event.ptMouse);
        // The reset comes last because the test above still needs the state. It happens on every
        // release, band or not, since the next band can start only from idle.
        m_selection.SetMouseMoveType(UILIST_MOVE_IDLE);
        return;
    case UIEVENT_KEYDOWN:
        if (HandleNavigationKey(event.chKey)) return;
        if (event.chKey == VK_RETURN) {
            // Return is used up here even when there is no current row to activate.
            if (CControlUI* row = GetItemAt(GetCurSel())) row->Activate();
            return;
        }
        break;
    case UIEVENT_SCROLLWHEEL:
        if (LOWORD(event.wParam) == 0) {
            LineUp();
        } else {
            LineDown();
        }
        return;
    default:
        break;
    }
    CVerticalLayoutUI::DoEvent(event);
}

void CListUI::UpdateColumns() {
    // The cap keeps the loop inside rcColumn; header items beyond it give rows no column.
    m_ListInfo.nColumns = std::min(m_pHeader->GetCount(), UILIST_MAX_COLUMNS);
    for (int i = 0; i < m_ListInfo.nColumns; ++i) m_ListInfo.rcColumn[i] = m_pHeader->GetItemAt(i)->GetPos();
}

void CListUI::SetPos(RECT rc, bool needInvalidate) {
    CVerticalLayoutUI::SetPos(rc, needInvalidate);
    // Rows align to the columns, so they are laid out again when the header's new place
    // moved a column.
    const TListInfoUI before = m_ListInfo;
    // The header's items have their new places only after the base class has laid out the
    // children, so the columns are read here and compared with the copy taken before. If a
    // column's right edge went from 100 to 120, say, the body is laid out a second time in its
    // unchanged rectangle.
    UpdateColumns();
    if (sameColumns(before, m_ListInfo)) return;
    m_pList->SetPos(m_pList->GetPos(), false);
}

void CListUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    // An empty text in place of null keeps the comparisons and string assignments below valid.
    if (value == nullptr) value = L"";
    DWORD color = 0;
    RECT rc{0, 0, 0, 0};
    bool taken = true;
    if (n == L"header") {
        m_pHeader->SetVisible(std::wcscmp(value, L"hidden") != 0);
    } else if (n == L"encloseselect") {
        m_selection.SetEncloseSelect(std::wcscmp(value, L"true") == 0);
    } else if (n == L"vscrollbar") {
        // EnableScrollBar sets both bars at once, so the other bar's present state is passed along
        // to keep it.
        EnableScrollBar(ParseBool(value), m_pList->IsHScrollBarEnabled());
    } else if (n == L"hscrollbar") {
        EnableScrollBar(m_pList->IsVScrollBarEnabled(), ParseBool(value));
    } else if (n == L"itemfont") {
        m_ListInfo.nFont = static_cast<int>(std::wcstol(value, nullptr, 10));
    } else if (n == L"itemtextpadding") {
        // Padding that does not parse leaves the old value but still counts as taken, unlike the
        // colours below.
        if (ParseRect(value, rc)) m_ListInfo.rcTextPadding = rc;
    } else if (n == L"itemshowhtml") {
        m_ListInfo.bShowHtml = ParseBool(value);
    } else if (n == L"itemalternatebk") {
        m_ListInfo.bAlternateBk = ParseBool(value);
    } else if (n == L"multiexpanding") {
        m_ListInfo.bMultiExpandable = ParseBool(value);
    } else if (n == L"itembkimage") {
        m_ListInfo.sBkImage = value;
    } else if (n == L"itemselectedimage") {
        m_ListInfo.sSelectedImage = value;
    } else if (n == L"itemhotimage") {
        m_ListInfo.sHotImage = value;
    } else if (n == L"itemdisabledimage") {
        // "item" and "color" make nine characters together, so a longer name has something between
        // them: "itembkcolor" has eleven and enters, "itemcolor" does not.
        m_ListInfo.sDisabledImage = value;
    } else if (n.rfind(L"item", 0) == 0 && n.size() > 9 && n.compare(n.size() - 5, 5, L"color") == 0) {
        static const std::pair<const wchar_t*, DWORD TListInfoUI::*> colors[] = {
            {L"itemtextcolor", &TListInfoUI::dwTextColor},
            {L"itembkcolor", &TListInfoUI::dwBkColor},
            {L"itemselectedtextcolor", &TListInfoUI::dwSelectedTextColor},
            {L"itemselectedbkcolor", &TListInfoUI::dwSelectedBkColor},
            {L"itemhottextcolor", &TListInfoUI::dwHotTextColor},
            {L"itemhotbkcolor", &TListInfoUI::dwHotBkColor},
            {L"itemdisabledtextcolor", &TListInfoUI::dwDisabledTextColor},
            {L"itemdisabledbkcolor", &TListInfoUI::dwDisabledBkColor},
            {L"itemlinecolor", &TListInfoUI::dwLineColor},
        };
        // Only a listed name with a colour that parses counts as taken; otherwise the attribute
        // goes on to the base class.
        taken = false;
        for (const auto& entry : colors) {
            if (n == entry.first && ParseColor(value, color)) {
                m_ListInfo.*entry.second = color;
                taken = true;
            }
        }
    } else {
        taken = false;
    }
    if (!RememberIfTaken(taken, name, value)) CVerticalLayoutUI::SetAttribute(name, value);
    Invalidate();
}

}  // namespace DuiLib
