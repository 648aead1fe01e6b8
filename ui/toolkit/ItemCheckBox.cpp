#include "ui/toolkit/ItemCheckBox.h"

#include <cwchar>

#include "ui/toolkit/ListCheckBoxRelease.h"

namespace Orvane {

LPVOID CItemCheckBoxUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"ItemCheckBox") == 0) return static_cast<CItemCheckBoxUI*>(this);
    return CCheckBoxUI::GetInterface(name);
}

void CItemCheckBoxUI::bind() {
    if (m_bound) return;
    m_bound = true;
    DuiLib::CControlUI* parent = GetParent();
    m_row = parent == nullptr
                ? nullptr
                : static_cast<DuiLib::CListContainerElementUI*>(parent->GetInterface(L"ListContainerElement"));
    m_owner = m_row == nullptr ? nullptr : m_row->GetOwner();
}

void CItemCheckBoxUI::passHover(DuiLib::TEventUI& event, bool hot) {
    if (IsEnabled()) {
        SetButtonState(hot ? (GetButtonState() | DuiLib::UISTATE_HOT) : (GetButtonState() & ~DuiLib::UISTATE_HOT));
        Invalidate();
    }
    if (event.wParam != 0) return;
    bind();
    if (m_row == nullptr) return;
    event.wParam = DuiLib::UILIST_PASS_FROM_CHECKBOX;
    m_row->DoEvent(event);
    event.wParam = 0;
}

void CItemCheckBoxUI::DoEvent(DuiLib::TEventUI& event) {
    switch (event.Type) {
    case DuiLib::UIEVENT_BUTTONUP:
        releaseListCheckBox(*this, event);
        bind();
        if (m_owner != nullptr) m_owner->SelectItem(m_row->GetIndex(), true);
        return;
    case DuiLib::UIEVENT_MOUSEENTER:
        passHover(event, true);
        return;
    case DuiLib::UIEVENT_MOUSELEAVE:
        passHover(event, false);
        return;
    default:
        CButtonUI::DoEvent(event);
        return;
    }
}

}  // namespace Orvane
