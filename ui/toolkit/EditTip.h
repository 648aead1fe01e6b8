#pragma once
// EditTip: the tip a window shows under an edit that refused a character: one line of text
// in a framed box (skin "editTip.xml", label "editTip_text"), centred under the edit and
// as wide as its text. It takes neither focus nor activation. The owner makes it on first
// use and keeps its handle: the object deletes itself with its window (isAlive). Interface
// thread only.
#include <string>

#include "ui/toolkit/SkinPopupWindow.h"

namespace Orvane {

class EditTip : public SkinPopupWindow {
public:
    static constexpr const wchar_t* kClassName = L"OrvaneEditTip";
    static constexpr int kHeight = 26;
    static constexpr int kGap = 2;  // between the edit's bottom and the tip

    // A hidden tip owned by owner; null when no window could be made.
    static EditTip* create(HWND owner);

    // Shows the text centred under the rectangle (owner client coordinates).
    void showUnder(const RECT& rect, const std::wstring& text);
    void hide();
    std::wstring text();

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }

private:
    EditTip() : SkinPopupWindow(L"editTip.xml") {}
};

}  // namespace Orvane
