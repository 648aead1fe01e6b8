/*
 * Makes a container act as a list row that reports clicks, activation and selection. A press sends
 * the click notice and then selects the row, which tells the owner; events the row has no use for
 * go on to the owner, or to the container code when there is none. Painting reads the row's hot,
 * selected and enabled states and takes the colours from the owner's list info, so a row without
 * owner draws no item background.
 */
#include "platform/duilib/UIListContainerElement.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

LPVOID CListContainerElementUI::GetInterface(LPCTSTR name) {
    if (name != nullptr) {
        // The list casts this void pointer back to IListItemUI, so it has to be that base's
        // address and not the container's.
        if (std::wcscmp(name, L"ListItem") == 0) return static_cast<IListItemUI*>(this);
        if (std::wcscmp(name, L"ListContainerElement") == 0) return static_cast<CListContainerElementUI*>(this);
    }
    return CContainerUI::GetInterface(name);
}

void CListContainerElementUI::SetOwner(CControlUI* owner) {
    m_pOwner = owner == nullptr ? nullptr : static_cast<IListOwnerUI*>(owner->GetInterface(L"IListOwner"));
}

bool CListContainerElementUI::Select(bool select, bool informOwner) {
    // A disabled row refuses deselection as well as selection.
    if (!IsEnabled()) return false;
    if (select == m_bSelected) return true;
    // The flag is set before the owner is told, so if the owner calls Select(true) on this row in
    // turn, that call returns at the check above instead of looping. Deselecting does not inform
    // the owner.
    m_bSelected = select;
    if (select && informOwner && m_pOwner != nullptr) m_pOwner->SelectItem(m_iIndex);
    Invalidate();
    return true;
}

bool CListContainerElementUI::Activate() {
    if (!CContainerUI::Activate()) return false;
    if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
    return true;
}

void CListContainerElementUI::SetEnabled(bool enable) {
    CContainerUI::SetEnabled(enable);
    // Clears the hot state at once, so it does not reappear when the row is enabled again.
    if (!IsEnabled()) m_uButtonState = 0;
}

bool CListContainerElementUI::PassDisabledMouseToOwner(TEventUI& event) {
    // Keys and other events that are not from the mouse still get the row's normal handling.
    if (IsMouseEnabled() || !IsMouseEvent(event.Type)) return false;
    if (m_pOwner != nullptr) {
        m_pOwner->DoEvent(event);
    } else {
        CContainerUI::DoEvent(event);
    }
    return true;
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
    if (PassDisabledMouseToOwner(event)) return;
    switch (event.Type) {
    case UIEVENT_DBLCLICK:
        if (IsEnabled()) {
            Activate();
            Invalidate();
        }
        return;
    case UIEVENT_KEYDOWN:
        if (IsEnabled() && event.chKey == VK_RETURN) {
            Activate();
            Invalidate();
            return;
        }
        break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_RBUTTONDOWN:
        if (IsEnabled()) {
            // The click notice goes out before the selection changes, so a handler that runs at
            // once still sees the previous one.
            if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMCLICK);
            Select();
            Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
    case UIEVENT_MOUSEMOVE:
        // Releases and moves stop here and do not reach the owner.
        return;
    case UIEVENT_MOUSEENTER:
        if (IsEnabled()) {
            m_uButtonState |= UISTATE_HOT;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSELEAVE:
        // Not tied to the enabled state, so a hot mark can be removed at any time.
        if ((m_uButtonState & UISTATE_HOT) != 0) {
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
        }
        return;
    default:
        break;
    }
    // This is how arrow keys pressed on a row reach the list's navigation.
    if (m_pOwner != nullptr) {
        m_pOwner->DoEvent(event);
    } else {
        CContainerUI::DoEvent(event);
    }
}

void CListContainerElementUI::DoPaint(HDC dc, const RECT& paint) {
    RECT area;
    if (!IntersectRect(area, paint, m_rcItem)) return;
    // The item background goes first so that the container's own painting lands on top of it.
    DrawItemBk(dc, m_rcItem);
    CContainerUI::DoPaint(dc, paint);
}

void CListContainerElementUI::DrawItemBk(HDC dc, const RECT& item) {
    if (m_pOwner == nullptr) return;
    TListInfoUI* info = m_pOwner->GetListInfo();
    if (info == nullptr) return;
    // Later tests win: plain, hot, selected, disabled. A hot or selected colour of 0 leaves the
    // earlier choice, so a selected row under the mouse stays hot-coloured when no selected colour
    // is set. The disabled colour replaces the others even when it is 0, and then nothing is
    // filled.
    DWORD color = info->dwBkColor;
    if ((m_uButtonState & UISTATE_HOT) != 0 && info->dwHotBkColor != 0) color = info->dwHotBkColor;
    if (m_bSelected && info->dwSelectedBkColor != 0) color = info->dwSelectedBkColor;
    if (!IsEnabled()) color = info->dwDisabledBkColor;
    if (color != 0) CRenderEngine::DrawColor(dc, item, GetAdjustColor(color));
    if (info->dwLineColor != 0) {
        // The bottom edge lies just outside the row, so a row from 0 to 30 gets its line at 29.
        CRenderEngine::DrawLine(dc, MakeRect(item.left, item.bottom - 1, item.right, item.bottom - 1), 1,
                                GetAdjustColor(info->dwLineColor));
    }
}

}  // namespace DuiLib
