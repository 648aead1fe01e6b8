#pragma once
// DragDialog: the floating picture that follows the mouse while rows are dragged: the
// icon and name of each dragged row, at most eight, one under the other 28 pixels apart.
// Skin "DragDialog.xml" with the container "DragDialog", the first row's "Draglogo" and
// "DragText" and the hint line "NoveName". The lists create one when a drag starts and
// close it when it ends; it deletes itself when its window is destroyed.
#include <string>
#include <vector>

#include "platform/duilib/UILabel.h"
#include "ui/toolkit/SkinPopupWindow.h"

namespace Orvane {

struct DragDialogItem {
    std::wstring iconPath;  // picture of the row's icon
    std::wstring itemName;  // the row's name, kit markup allowed (escape plain names)
};

class DragDialog : public SkinPopupWindow {
public:
    // Rows shown at most, and the height each row after the first adds.
    static constexpr int kMaxRows = 8;
    static constexpr int kRowHeight = 28;

    DragDialog() : SkinPopupWindow(L"DragDialog.xml") {}
    // Keeps the rows and the point (parent client coordinates); with rows, creates the
    // window there, sized for the rows shown. False without rows or without a window.
    bool show(HWND parent, const std::vector<DragDialogItem>& rows, POINT point);
    // Puts the rows into the skin: the first into logo and text, the rest below them.
    void fillItems(const std::vector<DragDialogItem>& rows);
    // Moves and sizes the window to a point of the parent's client area and repaints it.
    void moveTo(int x, int y);
    // The window's opacity becomes 255 - n.
    void setTransparency(int n);
    // The hint line (kit markup allowed).
    void setNameText(const std::wstring& text);
    int width() const { return m_width; }
    int height() const { return m_height; }

protected:
    LPCTSTR GetWindowClassName() const override { return L"DragDialog"; }

private:
    DuiLib::CControlUI* m_logo = nullptr;
    DuiLib::CControlUI* m_text = nullptr;
    POINT m_point{0, 0};
    std::vector<DragDialogItem> m_rows;
    DuiLib::CControlUI* m_nameText = nullptr;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace Orvane
