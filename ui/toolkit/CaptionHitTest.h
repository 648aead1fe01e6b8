#pragma once
// The caption hit test of the kit's small dialogs: a point in the caption band drags the
// window unless it lies on a control that takes input (a button, an edit, a list...).
#include "platform/duilib/UIManager.h"
#include "platform/win32/Window.h"

namespace Orvane {

// True when the control and every ancestor is a plain control, text, label or layout;
// with nameEdits, also a row's name edit (the windows that hold file rows).
bool isCaptionChain(DuiLib::CControlUI* control, bool nameEdits = false);

// HTCAPTION or HTCLIENT for the screen point packed in lParam (WM_NCHITTEST). The band
// runs from the caption rectangle's left inset to the client width less its right inset
// and from its top to its bottom, a bottom of -1 meaning the client height.
LRESULT captionHitTest(HWND hwnd, DuiLib::CPaintManagerUI& manager, LPARAM lParam, bool nameEdits = false);

}  // namespace Orvane
