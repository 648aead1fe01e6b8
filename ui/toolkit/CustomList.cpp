#include "ui/toolkit/CustomList.h"

#include <cwchar>

#include "platform/duilib/UICheckBox.h"
#include "platform/duilib/UIManager.h"

namespace Orvane {

namespace {

bool ctrlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

LPVOID CCustomListUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"CCustomListUI") == 0) return static_cast<CCustomListUI*>(this);
    if (name != nullptr && std::wcscmp(name, L"IListOwner") == 0) return static_cast<DuiLib::IListOwnerUI*>(this);
    return CListUI::GetInterface(name);
}

void CCustomListUI::notify(LPCTSTR type) {
    if (m_pManager != nullptr) m_pManager->SendNotify(this, type);
}

void CCustomListUI::selectionChanged() {
    notify(L"selectItemChanged");
    DuiLib::CControlUI* found = FindSubControl(L"selectall");
    auto* box = found == nullptr ? nullptr : static_cast<DuiLib::CCheckBoxUI*>(found->GetInterface(L"CheckBox"));
    if (box == nullptr) return;
    box->SetCheck(GetCount() > 0 && GetSelects().GetSize() == GetCount(), false);
}

void CCustomListUI::selectAll(bool select) {
    if (m_selection.SelectAll(select)) selectionChanged();
}

void CCustomListUI::RemoveAll() {
    CListUI::RemoveAll();
    selectionChanged();
}

void CCustomListUI::DoEvent(DuiLib::TEventUI& event) {
    if (PassOnDisabledMouse(event, [&] { CListUI::DoEvent(event); })) return;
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
        if (!IsDropEnabled() || !m_drag.enabled()) return;
        if (event.wParam == DuiLib::UILIST_PASS_DRAG) m_drag.create(this, m_pList, GetSelects(), event.ptMouse);
        m_drag.follow(this, m_pList, GetSelects(), event.ptMouse);
        break;
    case DuiLib::UIEVENT_BUTTONUP:
        // A release where the drag began is a click (the rows mark it), not a drop.
        if (GetMouseMoveType() == DuiLib::UILIST_MOVE_DRAG && m_drag.close() &&
            event.wParam != DuiLib::UILIST_PASS_DRAG) {
            if (ctrlDown()) {
                notify(L"itemDragCopy");
            } else if (GetCurSel() != -1) {
                notify(L"itemDragMove");
            }
        }
        break;
    case DuiLib::UIEVENT_SCROLLWHEEL:
        m_glide.onWheel(LOWORD(event.wParam), this);
        return;
    case DuiLib::UIEVENT_TIMER:
        if (event.wParam == WheelGlide::kTimerId) {
            m_glide.onTimer(this, this);
            return;
        }
        break;
    default:
        break;
    }
    CListUI::DoEvent(event);
}

HRESULT CCustomListUI::OnDragEnter(DuiLib::CDropDataUI* data, DWORD keys, POINT pt, DWORD* effect) {
    if (IsDropEnabled()) m_drag.onDragEnter(this, data, pt);
    return IDropTargetUI::OnDragEnter(data, keys, pt, effect);
}

HRESULT CCustomListUI::OnDragOver(DWORD keys, POINT pt, DWORD* effect) {
    if (IsDropEnabled()) m_drag.onDragOver(this, pt);
    return IDropTargetUI::OnDragOver(keys, pt, effect);
}

HRESULT CCustomListUI::OnDragLeave() {
    m_drag.onDragLeave();
    return IDropTargetUI::OnDragLeave();
}

HRESULT CCustomListUI::OnDrop(DuiLib::CDropDataUI* data, DWORD keys, POINT pt, DWORD* effect) {
    if (IsDropEnabled() && m_drag.onDrop(data)) notify(L"itemDragFile");
    return IDropTargetUI::OnDrop(data, keys, pt, effect);
}

}  // namespace Orvane
