#pragma once
// CVerticalLayoutUI: stacks its children vertically (see CContainerUI::LayoutStacked).
#include "platform/duilib/UIContainer.h"

namespace DuiLib {

class CVerticalLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override { return L"VerticalLayoutUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override { return 0; }
    void SetPos(RECT rc, bool needInvalidate = true) override;
};

}  // namespace DuiLib
