/*
 * Drops wheel events before the combo box sees them and forwards the rest.
 */
#include "ui/toolkit/CustomCombo.h"

namespace Orvane {

void CCustomComboUI::DoEvent(DuiLib::TEventUI& event) {
    if (event.Type == DuiLib::UIEVENT_SCROLLWHEEL) return;
    DuiLib::CComboUI::DoEvent(event);
}

}  // namespace Orvane
