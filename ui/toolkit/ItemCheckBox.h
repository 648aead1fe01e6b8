#pragma once
// CItemCheckBoxUI: the check box inside a row. A release selects its row in the row's
// owner (SelectItem with focus), the row's index read at that moment, so inserts and
// removals above the row never make it select another one; hover on the box passes to the
// row (wParam 2). It binds to its parent on first need, when that is a list element.
#include "platform/duilib/UICheckBox.h"
#include "platform/duilib/UIListContainerElement.h"

namespace Orvane {

class CItemCheckBoxUI : public DuiLib::CCheckBoxUI {
public:
    LPVOID GetInterface(LPCTSTR name) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    DuiLib::CListContainerElementUI* row() const { return m_row; }

private:
    void bind();
    void passHover(DuiLib::TEventUI& event, bool hot);

    DuiLib::CListContainerElementUI* m_row = nullptr;
    DuiLib::IListOwnerUI* m_owner = nullptr;
    bool m_bound = false;
};

}  // namespace Orvane
