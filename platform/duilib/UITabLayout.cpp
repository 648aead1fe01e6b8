/*
 * Keeps one child of a container selected and visible, tracking it by position in m_iCurSel, where
 * -1 stands for no selection. AddAt and Remove adjust that position as children come and go, while
 * SelectItem moves it and switches visibility. A real change through SelectItem also asks the
 * parent for an update and, once a manager is attached, sends the notification.
 */
#include "platform/duilib/UITabLayout.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace DuiLib {

LPVOID CTabLayoutUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"TabLayout") == 0) return this;
    return CContainerUI::GetInterface(name);
}

bool CTabLayoutUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
    if (!CContainerUI::AddAt(control, index)) return false;
    if (m_iCurSel == -1 && control->IsVisible()) {
        // A layout without a selection takes the first visible child it is given, and no
        // notification goes out for that.
        m_iCurSel = GetItemIndex(control);
    } else if (index <= m_iCurSel && m_iCurSel >= 0 && GetCount() > 1 && GetItemAt(m_iCurSel) != control) {
        ++m_iCurSel;
    }
    for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetVisible(i == m_iCurSel);
    return true;
}

bool CTabLayoutUI::Remove(CControlUI* control, bool doNotDestroy) {
    const int index = GetItemIndex(control);
    if (!CContainerUI::Remove(control, doNotDestroy)) return false;
    if (index == m_iCurSel) {
        // Without this reset, removing the selected child 0 would make SelectItem(0) return early,
        // because the index looks unchanged, and the new first child would stay hidden. The
        // notification sent from here therefore carries -1 as the old index.
        m_iCurSel = -1;
        if (GetCount() > 0) SelectItem(index > 0 ? index - 1 : 0);
    } else if (index < m_iCurSel) {
        --m_iCurSel;
    }
    return true;
}

void CTabLayoutUI::RemoveAll() {
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SelectItem(int index) {
    if (index < 0 || index >= GetCount()) return false;
    if (index == m_iCurSel) return true;
    const int old = m_iCurSel;
    m_iCurSel = index;
    for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetVisible(i == index);
    NeedParentUpdate();
    if (m_pManager != nullptr) {
        m_pManager->SetNextTabControl();
        m_pManager->SendNotify(this, DUI_MSGTYPE_TABSELECT, static_cast<WPARAM>(m_iCurSel),
                               static_cast<LPARAM>(old));
    }
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* control) {
    const int index = GetItemIndex(control);
    return index >= 0 && SelectItem(index);
}

void CTabLayoutUI::SetPos(RECT rc, bool needInvalidate) { CContainerUI::SetPos(rc, needInvalidate); }

void CTabLayoutUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (name != nullptr && std::wcscmp(name, L"selectedid") == 0) {
        RememberAttribute(name, value);
        const int index = static_cast<int>(std::wcstol(value, nullptr, 10));
        if (index < GetCount()) {
            SelectItem(index);
        } else {
            m_iCurSel = index;
        }
        return;
    }
    CContainerUI::SetAttribute(name, value);
}

}  // namespace DuiLib
