#include "ui/toolkit/ListCheckBoxRelease.h"

namespace Orvane {

void releaseListCheckBox(DuiLib::CCheckBoxUI& box, const DuiLib::TEventUI& event) {
    const UINT state = box.GetButtonState();
    if ((state & DuiLib::UISTATE_CAPTURED) != 0 && DuiLib::PtInRect(box.GetPos(), event.ptMouse)) box.Activate();
    box.SetButtonState(box.GetButtonState() & ~(DuiLib::UISTATE_PUSHED | DuiLib::UISTATE_CAPTURED));
    box.Invalidate();
}

}  // namespace Orvane
