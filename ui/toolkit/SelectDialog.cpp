#include "ui/toolkit/SelectDialog.h"

namespace Orvane {

bool SelectDialog::show(HWND parent, POINT point) {
    if (!createPopup(parent, L"SelectDialog")) return false;
    const SIZE size{300, 400};
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(true, false);
    moveToParentPoint(point, nullptr);
    return true;
}

}  // namespace Orvane
