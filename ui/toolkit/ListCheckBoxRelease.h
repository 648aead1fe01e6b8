#pragma once
// The left-button release of the list check boxes, done by hand instead of the kit's own
// button handling: a box that holds the capture flips its tick (Activate) when released
// inside itself; the pushed and captured bits are cleared either way.
#include "platform/duilib/UICheckBox.h"

namespace Orvane {

void releaseListCheckBox(DuiLib::CCheckBoxUI& box, const DuiLib::TEventUI& event);

}  // namespace Orvane
