#pragma once
// CSelectallCheckBoxUI: the check box in a CCustomListUI's header (named "selectall", the
// list finds it by that name) that selects or clears every row. On its first release it
// binds to the control three levels up (header cell, header, list) when that is a
// CCustomListUI; each release then applies its tick to the list and sends "itemselectall"
// from the list with the tick the list left (wParam 1 or 0).
#include "platform/duilib/UICheckBox.h"

namespace Orvane {

class CCustomListUI;

class CSelectallCheckBoxUI : public DuiLib::CCheckBoxUI {
public:
    CSelectallCheckBoxUI();
    LPVOID GetInterface(LPCTSTR name) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    CCustomListUI* list() const { return m_list; }

private:
    bool m_bound = false;
    CCustomListUI* m_list = nullptr;
};

}  // namespace Orvane
