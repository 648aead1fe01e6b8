#include "ui/toolkit/SelectallCheckBox.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/ListCheckBoxRelease.h"

namespace Orvane {

CSelectallCheckBoxUI::CSelectallCheckBoxUI() { SetName(L"selectall"); }

LPVOID CSelectallCheckBoxUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"SelectallCheckBox") == 0) return static_cast<CSelectallCheckBoxUI*>(this);
    return CCheckBoxUI::GetInterface(name);
}

void CSelectallCheckBoxUI::DoEvent(DuiLib::TEventUI& event) {
    if (event.Type != DuiLib::UIEVENT_BUTTONUP) {
        CButtonUI::DoEvent(event);
        return;
    }
    releaseListCheckBox(*this, event);
    if (!m_bound) {
        m_bound = true;
        DuiLib::CControlUI* up = this;
        for (int level = 0; level < 3 && up != nullptr; ++level) up = up->GetParent();
        // Only a custom list three levels up is the box's list.
        m_list = up == nullptr ? nullptr : static_cast<CCustomListUI*>(up->GetInterface(L"CCustomListUI"));
    }
    if (m_list == nullptr) return;
    m_list->selectAll(GetCheck());
    if (m_list->GetManager() != nullptr) m_list->GetManager()->SendNotify(m_list, L"itemselectall", GetCheck() ? 1 : 0);
}

}  // namespace Orvane
