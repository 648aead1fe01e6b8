#pragma once
// CaptionDialog: the base of the program's small modal dialogs. The skin comes from the
// interface language's skin folder, custom controls from the control factory, and the
// plain areas of the caption drag the window (captionHitTest). Interface thread only; the
// object outlives its window.
#include <string>

#include "platform/duilib/WindowImplBase.h"

namespace Orvane {

class CaptionDialog : public DuiLib::WindowImplBase {
public:
    // Creates the window owned by owner, centres it and runs it modally: the code given to
    // Close, (UINT)-1 when the window could not be made.
    UINT runModal(HWND owner, const std::wstring& windowText);

protected:
    DuiLib::CDuiString GetSkinFolder() override;
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override;
    LRESULT OnNcHitTest(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
};

}  // namespace Orvane
