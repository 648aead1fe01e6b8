#pragma once
// SelectDialog: the window a list draws its rubber band with. A page makes one, shows it
// once over its main window and hides it, then hands it to its lists (CListUI::SetSelectWnd
// and CTileLayoutListUI::setSelectWnd with the window, its handle and its paint manager),
// which move, size, show and hide it. Skin "SelectDialog.xml". The object deletes itself
// when its window is destroyed; the lists check the handle before each use.
#include "ui/toolkit/SkinPopupWindow.h"

namespace Orvane {

class SelectDialog : public SkinPopupWindow {
public:
    SelectDialog() : SkinPopupWindow(L"SelectDialog.xml") {}
    // Creates the window (300 x 400) over parent and moves it to point, given in the
    // parent's client coordinates. False when the window cannot be made.
    bool show(HWND parent, POINT point);

protected:
    LPCTSTR GetWindowClassName() const override { return L"SelectDialog"; }
};

}  // namespace Orvane
