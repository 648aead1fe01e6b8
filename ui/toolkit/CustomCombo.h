#pragma once
// CCustomComboUI ("CustomCombo"): a combo box that the mouse wheel does not change.
#include "platform/duilib/UICombo.h"

namespace Orvane {

class CCustomComboUI : public DuiLib::CComboUI {
public:
    void DoEvent(DuiLib::TEventUI& event) override;
};

}  // namespace Orvane
