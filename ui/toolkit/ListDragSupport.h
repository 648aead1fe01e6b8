#pragma once
// What both file lists (CCustomListUI, CTileLayoutListUI) do for drags: the drag picture
// of the selected items while a selection is dragged, and files dropped from the shell.
// The list keeps one object; the picture is a DragDialog over the list's window, which
// this object creates, moves and closes (a picture whose window went away is forgotten).
// Interface thread only.
#include <list>
#include <string>
#include <vector>

#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UIDropTarget.h"
#include "ui/toolkit/DragDialog.h"

namespace Orvane {

class ListDragSupport {
public:
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    // The open picture, or null.
    DragDialog* window();
    // Creates the hidden picture of the selected items of items (in selection order) over
    // list's window at pt, at opacity 205. Nothing when one is open or no row is left.
    void create(DuiLib::CControlUI* list, DuiLib::CContainerUI* items, const DuiLib::CStdValArray& selects, POINT pt);
    // The picture goes to pt clamped into the list; it hides while the (unclamped) point is
    // over a selected item and shows elsewhere (with a selection).
    void follow(DuiLib::CControlUI* list, DuiLib::CContainerUI* items, const DuiLib::CStdValArray& selects, POINT pt);
    // A move of a selection drag: wParam 3 (the row that drags) makes the picture, which
    // then follows the mouse.
    void onDragMove(DuiLib::CControlUI* list, DuiLib::CContainerUI* items, const DuiLib::CStdValArray& selects,
                    const DuiLib::TEventUI& event);
    // Closes the picture; when one was open, reports "itemDragCopy" (Ctrl held) or, when
    // there is a target for it, "itemDragMove" from the list.
    void endDrag(DuiLib::CControlUI* list, bool moveTarget);
    // Hides and closes the picture; false when none was open.
    bool close();

    // Shell drops. Enter and over move the mouse over the list (a synthetic WM_MOUSEMOVE
    // to its window at pt, a screen point), so the item under the mouse follows the drag.
    void onDragEnter(DuiLib::CControlUI* list, DuiLib::CDropDataUI* data, POINT pt);
    void onDragOver(DuiLib::CControlUI* list, POINT pt);
    void onDragLeave();
    // Reads the dropped paths; true when at least one was read.
    bool onDrop(DuiLib::CDropDataUI* data);
    std::list<std::wstring> dropFiles() const { return m_dropFiles; }

private:
    bool open(DuiLib::CControlUI* list, const std::vector<DragDialogItem>& rows, POINT pt, int transparency);

    DragDialog* m_window = nullptr;
    HWND m_hwnd = nullptr;
    std::list<std::wstring> m_dropFiles;
    bool m_enabled = true;
};

}  // namespace Orvane
