#pragma once
// CTabLayoutUI: shows one child at a time over its whole client area; selecting another
// child sends "tabselect" (wParam = new index, lParam = old index).
#include "platform/duilib/UIContainer.h"

namespace DuiLib {

class CTabLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override { return L"TabLayoutUI"; }
    LPVOID GetInterface(LPCTSTR name) override;

    bool Add(CControlUI* control) override;
    bool AddAt(CControlUI* control, int index) override;
    bool Remove(CControlUI* control, bool doNotDestroy = false) override;
    void RemoveAll() override;
    int GetCurSel() const { return m_iCurSel; }
    virtual bool SelectItem(int index);
    virtual bool SelectItem(CControlUI* control);

    void SetPos(RECT rc, bool needInvalidate = true) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

protected:
    int m_iCurSel = -1;
};

}  // namespace DuiLib
