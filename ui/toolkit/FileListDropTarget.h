#pragma once
// The drag part the two file lists share: the drag picture of a selection drag (through
// ListDragSupport) and the drop-target calls for files dragged in from the shell, which
// send "itemDragFile" from the list once a drop brought at least one path. Drops count
// only while the list's drop support is on.
#include <list>
#include <string>

#include "platform/duilib/UIDropTarget.h"
#include "ui/toolkit/ListDragSupport.h"

namespace Orvane {

// The two file lists' "nextPage": queued after a scroll that moved the view downwards, with
// wParam the vertical scroll range and lParam the new position.
void notifyScrolledDown(DuiLib::CControlUI* list, LONG before, LONG after, LONG range);

class FileListDropTarget : public DuiLib::IDropTargetUI {
public:
    // The paths of the last drop, in drop order.
    std::list<std::wstring> getDropFiles() const { return m_drag.dropFiles(); }
    // Off: no drag picture is made or moved.
    void setDragEnabled(bool enabled) { m_drag.setEnabled(enabled); }
    // The open drag picture, or null.
    DragDialog* dragWindow() { return m_drag.window(); }

    HRESULT OnDragEnter(DuiLib::CDropDataUI* data, DWORD keys, POINT pt, DWORD* effect) override;
    HRESULT OnDragOver(DWORD keys, POINT pt, DWORD* effect) override;
    HRESULT OnDragLeave() override;
    HRESULT OnDrop(DuiLib::CDropDataUI* data, DWORD keys, POINT pt, DWORD* effect) override;

protected:
    explicit FileListDropTarget(DuiLib::CControlUI* list) : m_list(list) {}

    ListDragSupport m_drag;

private:
    DuiLib::CControlUI* m_list;
};

}  // namespace Orvane
