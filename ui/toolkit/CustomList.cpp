/*
 * Adds keys, row dragging, wheel glide and select-all reporting to the list. DoEvent lets the
 * disabled-mouse check and the glide take an event first, then handles its own cases, most of
 * which still go on to CListUI. Changes made through selectAll and RemoveAll end in
 * selectionChanged, which tells the page and then sets the header box.
 */
#include "ui/toolkit/CustomList.h"

#include <cwchar>

#include "platform/duilib/UICheckBox.h"
#include "platform/duilib/UIManager.h"

namespace Orvane {

namespace {

bool ctrlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

LPVOID CCustomListUI::GetInterface(LPCTSTR name) {
    // With several base classes the address depends on the type, so each name is cast to its own
    // type before it becomes a bare pointer.
    if (name != nullptr && std::wcscmp(name, L"CCustomListUI") == 0) return static_cast<CCustomListUI*>(this);
    if (name != nullptr && std::wcscmp(name, L"IListOwner") == 0) return static_cast<DuiLib::IListOwnerUI*>(this);
    return CListUI::GetInterface(name);
}

void CCustomListUI::SetScrollPos(SIZE pos) {
    const LONG before = GetScrollPos().cy;
    DuiLib::CListUI::SetScrollPos(pos);
    // The position is read back rather than taken from pos, so the report rests on where the list
    // really ended up.
    notifyScrolledDown(this, before, GetScrollPos().cy, GetScrollRange().cy);
}

void CCustomListUI::notify(LPCTSTR type) {
    if (m_pManager != nullptr) m_pManager->SendNotify(this, type);
}

void CCustomListUI::selectionChanged() {
    notify(L"selectItemChanged");
    DuiLib::CControlUI* found = FindSubControl(L"selectall");
    auto* box = found == nullptr ? nullptr : static_cast<DuiLib::CCheckBoxUI*>(found->GetInterface(L"CheckBox"));
    if (box == nullptr) return;
    // With 3 rows, 3 selected tick the box and 2 clear it; the count test keeps 0 of 0 from
    // ticking it.
    box->SetCheck(GetCount() > 0 && GetSelects().GetSize() == GetCount(), false);
}

void CCustomListUI::selectAll(bool select) {
    // Nothing is sent when SelectAll reports no change.
    if (m_selection.SelectAll(select)) selectionChanged();
}

void CCustomListUI::RemoveAll() {
    CListUI::RemoveAll();
    selectionChanged();
}

void CCustomListUI::DoEvent(DuiLib::TEventUI& event) {
    if (PassOnDisabledMouse(event, [&] { CListUI::DoEvent(event); })) return;
    if (m_glide.handle(event, this)) return;
    switch (event.Type) {
    case DuiLib::UIEVENT_KEYDOWN:
        if (event.chKey == VK_DELETE) {
            notify(L"itemdelete");
            return;
        }
        if (event.chKey == L'A' && ctrlDown()) notify(L"listselectall");
        if (event.chKey == VK_BACK) notify(L"back");
        break;
    case DuiLib::UIEVENT_BUTTONDOWN:
        SelectItem(-1, false);
        break;
    case DuiLib::UIEVENT_MOUSEMOVE:
        if (GetMouseMoveType() != DuiLib::UILIST_MOVE_DRAG) break;
        // Returns instead of breaking, so with dragging off the move does not reach CListUI.
        if (!IsDropEnabled() || !m_drag.enabled()) return;
        m_drag.onDragMove(this, m_pList, GetSelects(), event);
        break;
    case DuiLib::UIEVENT_BUTTONUP:
        // A release where the drag began is a click (the rows mark it), not a drop.
        if (GetMouseMoveType() != DuiLib::UILIST_MOVE_DRAG) break;
        // A release marked this way closes the drag without endDrag; otherwise endDrag is told
        // whether there is a current row, -1 meaning none.
        if (event.wParam == DuiLib::UILIST_PASS_DRAG) {
            m_drag.close();
        } else {
            m_drag.endDrag(this, GetCurSel() != -1);
        }
        break;
    default:
        break;
    }
    CListUI::DoEvent(event);
}

}  // namespace Orvane
