/*
 * Keeps one selected index over a container's children and shows that item's text. Keys, the wheel
 * and the "selectedid" attribute all go through SelectItem, which stores the index and can send
 * the notification. The overrides that add, move or remove children adjust m_iCurSel, so that it
 * goes on naming the same item. Layout and unhandled events bypass the container and go straight
 * to CControlUI.
 */
#include "platform/duilib/UICombo.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

LPVOID CComboUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"Combo") == 0) return this;
    return CContainerUI::GetInterface(name);
}

CDuiString CComboUI::GetText() const {
    CControlUI* item = GetItemAt(m_iCurSel);
    return item != nullptr ? item->GetText() : CDuiString();
}

bool CComboUI::SelectItem(int index, bool takeFocus, bool triggerEvent) {
    // Choosing the current item again succeeds without a notification, so a key press at the end
    // of the list, where FindNext returns its start, has no effect.
    if (index == m_iCurSel) return true;
    const int old = m_iCurSel;
    // A negative index clears the selection; it returns false and sends nothing.
    if (index < 0) {
        m_iCurSel = -1;
        return false;
    }
    if (index >= GetCount()) return false;
    m_iCurSel = index;
    if (takeFocus) SetFocus();
    Invalidate();
    if (triggerEvent && m_pManager != nullptr) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(m_iCurSel), static_cast<LPARAM>(old));
    }
    return true;
}

bool CComboUI::SetItemIndex(CControlUI* control, int newIndex) {
    // The selected item is remembered by pointer because a move can shift it even when another
    // item is the one moved.
    CControlUI* selected = GetItemAt(m_iCurSel);
    if (!CContainerUI::SetItemIndex(control, newIndex)) return false;
    if (selected != nullptr) m_iCurSel = GetItemIndex(selected);
    return true;
}

bool CComboUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CComboUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index)) return false;
    // An item inserted at or before the selected one pushes it back: with 2 selected, an insertion
    // at 1 or at 2 makes it 3.
    if (m_iCurSel >= index && m_iCurSel >= 0 && GetCount() > 1) ++m_iCurSel;
    return true;
}

// The container's Remove calls its own RemoveAt directly, which would leave m_iCurSel stale; this
// one goes through the combo's RemoveAt.
bool CComboUI::Remove(CControlUI* control, bool doNotDestroy) {
    const int index = GetItemIndex(control);
    return index >= 0 && RemoveAt(index, doNotDestroy);
}

bool CComboUI::RemoveAt(int index, bool doNotDestroy) {
    if (!CContainerUI::RemoveAt(index, doNotDestroy)) return false;
    // Removing the selected item leaves nothing selected; no neighbour takes its place and no
    // notification is sent.
    if (index == m_iCurSel) {
        m_iCurSel = -1;
    } else if (index < m_iCurSel) {
        --m_iCurSel;
    }
    return true;
}

void CComboUI::RemoveAll() {
    // The container's RemoveAll does not reach the combo's RemoveAt either, so the selection is
    // reset here.
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

bool CComboUI::Activate() {
    if (!CControlUI::Activate()) return false;
    m_bDropped = true;
    if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_DROPDOWN);
    return true;
}

void CComboUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        m_bFocused = event.Type == UIEVENT_SETFOCUS;
        Invalidate();
        return;
    case UIEVENT_BUTTONDOWN:
        if (IsEnabled()) Activate();
        return;
    // Swallowed, so the base control does not react to the mouse over a combo.
    case UIEVENT_BUTTONUP:
    case UIEVENT_MOUSEMOVE:
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
        return;
    case UIEVENT_KEYDOWN:
        if (event.chKey == VK_UP) {
            SelectItem(FindNext(m_iCurSel, false));
            return;
        }
        if (event.chKey == VK_DOWN) {
            SelectItem(FindNext(m_iCurSel, true));
            return;
        }
        break;
    case UIEVENT_SCROLLWHEEL:
        // A low word of 0 is a turn upwards and picks the previous item.
        SelectItem(FindNext(m_iCurSel, LOWORD(event.wParam) != 0));
        return;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

int CComboUI::FindNext(int from, bool forward) const {
    const int count = GetCount();
    // With nothing selected, from is -1: forwards starts at item 0, while backwards starts at -2,
    // ends at once and returns -1.
    for (int i = forward ? from + 1 : from - 1; i >= 0 && i < count; forward ? ++i : --i) {
        CControlUI* item = GetItemAt(i);
        if (item->IsVisible() && item->IsEnabled()) return i;
    }
    return from;
}

void CComboUI::SetPos(RECT rc, bool needInvalidate) {
    // The items live in the drop-down list, not inside the combo.
    CControlUI::SetPos(rc, needInvalidate);
}

SIZE CComboUI::EstimateSize(SIZE available) {
    SIZE size = m_cxyFixed;
    // Without a fixed height the combo is sized by the default font: a size of 12 gives a height
    // of 20.
    if (size.cy == 0 && m_pManager != nullptr) size.cy = m_pManager->GetDefaultFontInfo()->iSize + 8;
    (void)available;
    return size;
}

void CComboUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    RECT rc;
    if (n == L"textpadding") {
        RememberAttribute(name, value);
        if (ParseRect(value, rc)) m_rcTextPadding = rc;
        return;
    }
    if (n == L"selectedid") {
        RememberAttribute(name, value);
        // Neither takes focus nor notifies. The items must already have been added, since
        // SelectItem refuses an index beyond the count.
        SelectItem(static_cast<int>(std::wcstol(value, nullptr, 10)), false, false);
        return;
    }
    CContainerUI::SetAttribute(name, value);
}

void CComboUI::PaintText(HDC dc) {
    const CDuiString text = GetText();
    if (text.IsEmpty()) return;
    // Just the left and right padding are applied; the text is centred over the full height.
    RECT rc = m_rcItem;
    rc.left += m_rcTextPadding.left;
    rc.right -= m_rcTextPadding.right;
    CRenderEngine::DrawText(dc, rc, text, 0, -1, DT_SINGLELINE | DT_VCENTER);
}

}  // namespace DuiLib
