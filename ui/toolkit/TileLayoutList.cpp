/*
 * Joins a tile grid with a list selection, rubber band, drag and wheel glide. DoEvent is the entry
 * for input: the selection's mouse-move type decides whether a move or release belongs to a band
 * or a drag, and keys and releases have their own handlers. Adding and removing tiles keeps the
 * index stored in each list item equal to its position, and the selection is told of insertions
 * and removals so that its indexes can follow. Changes are reported to the page as notifications.
 */
#include "ui/toolkit/TileLayoutList.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace Orvane {

namespace {

bool ctrlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

CTileLayoutListUI::CTileLayoutListUI() : FileListDropTarget(this), m_selection(this, this) {}

LPVOID CTileLayoutListUI::GetInterface(LPCTSTR name) {
    if (name != nullptr) {
        if (std::wcscmp(name, L"TileLayoutList") == 0 || std::wcscmp(name, L"CTileLayoutListUI") == 0) {
            return static_cast<CTileLayoutListUI*>(this);
        }
        // The cast matters: with several bases the owner part has its own address, and the caller
        // gets only an untyped pointer.
        if (std::wcscmp(name, L"IListOwner") == 0) return static_cast<DuiLib::IListOwnerUI*>(this);
    }
    return CTileLayoutUI::GetInterface(name);
}

void CTileLayoutListUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const bool enclose = name != nullptr && std::wcscmp(name, L"encloseselect") == 0;
    // Anything but exactly "true", a null value included, turns enclosing off.
    if (enclose) m_selection.SetEncloseSelect(value != nullptr && std::wcscmp(value, L"true") == 0);
    if (!RememberIfTaken(enclose, name, value)) CTileLayoutUI::SetAttribute(name, value);
}

void CTileLayoutListUI::SetScrollPos(SIZE pos) {
    // Compares the real positions before and after the call, not the requested one, so a request
    // the grid does not follow does not count as a scroll.
    const LONG before = GetScrollPos().cy;
    DuiLib::CTileLayoutUI::SetScrollPos(pos);
    notifyScrolledDown(this, before, GetScrollPos().cy, GetScrollRange().cy);
}

void CTileLayoutListUI::notify(LPCTSTR type, WPARAM wParam, LPARAM lParam) {
    if (m_pManager != nullptr) m_pManager->SendNotify(this, type, wParam, lParam);
}

bool CTileLayoutListUI::SelectItem(int index, bool takeFocus) { return m_selection.SelectItem(index, takeFocus); }

bool CTileLayoutListUI::SelectRange(int index, bool takeFocus) { return m_selection.SelectRange(index, takeFocus); }

void CTileLayoutListUI::setSelectWnd(DuiLib::CWindowWnd* wnd, HWND hwnd, DuiLib::CPaintManagerUI* manager) {
    m_selection.SetSelectWnd(wnd, hwnd, manager);
}

void CTileLayoutListUI::selectAll(bool select) {
    if (m_selection.SelectAll(select)) notify(L"selectItemChanged");
}

void CTileLayoutListUI::adopt(DuiLib::CControlUI* control, int index) {
    auto* item = static_cast<DuiLib::IListItemUI*>(control->GetInterface(L"ListItem"));
    // A control that is no list item keeps its place in the grid but gets no owner or index.
    if (item == nullptr) return;
    item->SetOwner(this);
    item->SetIndex(index);
}

void CTileLayoutListUI::renumberFrom(int index) {
    for (int i = std::max(0, index); i < GetCount(); ++i) {
        auto* item = static_cast<DuiLib::IListItemUI*>(GetItemAt(i)->GetInterface(L"ListItem"));
        if (item != nullptr) item->SetIndex(i);
    }
}

bool CTileLayoutListUI::Add(DuiLib::CControlUI* control) {
    if (control == nullptr) return false;
    // The index is set before the insertion, when GetCount() is still the place the tile will
    // take: with five tiles the new one gets 5. The container's AddAt is called directly, since an
    // append moves no other tile.
    adopt(control, GetCount());
    return CContainerUI::AddAt(control, GetCount());
}

// Inserting at 2 among five tiles gives the new one index 2 and turns the old 2 to 4 into 3 to 5.
// Only then is the selection told, so it meets tiles already numbered.
bool CTileLayoutListUI::AddAt(DuiLib::CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index)) return false;
    adopt(control, index);
    renumberFrom(index + 1);
    m_selection.OnInserted(index);
    return true;
}

bool CTileLayoutListUI::Remove(DuiLib::CControlUI* control, bool doNotDestroy) {
    const int index = GetItemIndex(control);
    return index >= 0 && RemoveAt(index, doNotDestroy);
}

bool CTileLayoutListUI::RemoveAt(int index, bool doNotDestroy) {
    if (!CContainerUI::RemoveAt(index, doNotDestroy)) return false;
    // The next tile has moved into the freed place, so numbering starts at index itself: after
    // removing 2 of five, the old 3 and 4 become 2 and 3.
    renumberFrom(index);
    m_selection.OnRemoved(index);
    return true;
}

void CTileLayoutListUI::RemoveAll() {
    // The selection lets go first, while the tiles still exist.
    m_selection.OnRemovedAll();
    CContainerUI::RemoveAll();
    notify(L"selectItemChanged");
}

// True means the key is used up; false lets DoEvent pass it on to the container, which also
// happens after the back, delete and select-all notifications.
bool CTileLayoutListUI::handleKey(DuiLib::TEventUI& event) {
    const int current = m_selection.GetCurSel();
    int target = -1;
    switch (event.chKey) {
    case VK_BACK:
        notify(L"back");
        return false;
    case VK_DELETE:
        notify(L"itemdelete");
        return false;
    case L'A':
        if (ctrlDown()) notify(L"listselectall");
        return false;
    case VK_RETURN:
        if (DuiLib::CControlUI* tile = GetItemAt(current)) tile->Activate();
        return true;
    case VK_PRIOR:
        PageUp();
        return true;
    case VK_NEXT:
        PageDown();
        return true;
    case VK_END: target = FindSelectable(GetCount() - 1, false); break;
    case VK_HOME: target = FindSelectable(0, true); break;
    // From tile 4, Up searches backwards from 3 and Down forwards from 5, so tiles that cannot be
    // selected are stepped over. If none is found, the selection stays and the key is still used
    // up.
    case VK_UP: target = FindSelectable(current - 1, false); break;
    case VK_DOWN: target = FindSelectable(current + 1, true); break;
    default:
        return false;
    }
    // Keys move the visible selection to the tile alone.
    if (target >= 0) m_selection.SelectOnly(target, true);
    return true;
}

void CTileLayoutListUI::handleRelease(DuiLib::TEventUI& event) {
    const int type = m_selection.GetMouseMoveType();
    // Tested before the mouse-move type, so a release carrying this flag counts as a click even
    // while the type still says drag.
    if (event.wParam == DuiLib::UILIST_PASS_DRAG) {
        // A drag released where it began: a click on the current tile.
        m_drag.close();
        m_selection.CollapseToCurrent();
        notify(L"itemselectall");
        notify(L"selectItemChanged");
    } else if (type == DuiLib::UILIST_MOVE_DRAG && m_drag.window() != nullptr) {
        m_drag.endDrag(this, m_selection.GetCurEnter() != -1);
    } else if (type == DuiLib::UILIST_MOVE_BAND && m_selection.GetSelectWnd() != nullptr &&
               m_selection.IsEncloseSelect()) {
        m_selection.EndBand(event.ptMouse);
    }
}

void CTileLayoutListUI::DoEvent(DuiLib::TEventUI& event) {
    // Order matters: mouse events on a disabled list are settled first, then the glide may take
    // the event, and only the rest reaches the selection and drag code.
    if (PassOnDisabledMouse(event, [&] { CContainerUI::DoEvent(event); })) return;
    if (m_glide.handle(event, this)) return;
    const int type = m_selection.GetMouseMoveType();
    const bool band = type == DuiLib::UILIST_MOVE_BAND && m_selection.IsEncloseSelect();
    switch (event.Type) {
    case DuiLib::UIEVENT_SETFOCUS:
    case DuiLib::UIEVENT_KILLFOCUS:
        m_bFocused = event.Type == DuiLib::UIEVENT_SETFOCUS;
        return;
    case DuiLib::UIEVENT_BUTTONDOWN:
        // A band starts only when no band or drag is under way.
        if (type == DuiLib::UILIST_MOVE_IDLE && m_selection.IsEncloseSelect()) m_selection.BeginBand(event.ptMouse);
        return;
    case DuiLib::UIEVENT_MOUSEMOVE:
    case DuiLib::UIEVENT_MOUSEHOVER:
        if (type == DuiLib::UILIST_MOVE_DRAG && IsDropEnabled() && m_drag.enabled()) {
            m_drag.onDragMove(this, this, GetSelects(), event);
        } else if (band) {
            m_selection.UpdateBand(event.ptMouse);
        }
        // Moves go on to the container as well, unlike presses and releases, which end here.
        break;
    case DuiLib::UIEVENT_MOUSEENTER:
        if (band) m_selection.UpdateBand(event.ptMouse);
        break;
    case DuiLib::UIEVENT_BUTTONUP:
        handleRelease(event);
        return;
    case DuiLib::UIEVENT_KEYDOWN:
        if (handleKey(event)) return;
        break;
    default:
        break;
    }
    CContainerUI::DoEvent(event);
}

}  // namespace Orvane
