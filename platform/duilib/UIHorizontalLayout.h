#pragma once
// CHorizontalLayoutUI: stacks its children horizontally (see CContainerUI::LayoutStacked).
#include "platform/duilib/UIContainer.h"

namespace DuiLib {

class CHorizontalLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override { return L"HorizontalLayoutUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override { return 0; }
    void SetPos(RECT rc, bool needInvalidate = true) override;
};

}  // namespace DuiLib
