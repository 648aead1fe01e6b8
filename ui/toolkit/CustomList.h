#pragma once
// CCustomListUI: the list view of the file, share and team-space pages. A CListUI whose
// rows are BaseContainerElements, plus: Delete ("itemdelete", not passed on), Ctrl+A
// ("listselectall") and Backspace ("back"); dragging the selected rows with a drag picture
// and reporting the drop ("itemDragCopy" with Ctrl, else "itemDragMove" while there is a
// current selection); files dropped from the shell ("itemDragFile", then getDropFiles);
// the wheel glide; select all and clear, kept in step with the header's "selectall" box.
// Drags need drop support on (SetDropEnabled) and drag enabled. Interface thread only.
#include <list>
#include <string>

#include "platform/duilib/UIList.h"
#include "ui/toolkit/FileListDropTarget.h"
#include "ui/toolkit/WheelGlide.h"

namespace Orvane {

class CCustomListUI : public DuiLib::CListUI, public FileListDropTarget {
public:
    CCustomListUI() : FileListDropTarget(this) {}
    LPVOID GetInterface(LPCTSTR name) override;
    void DoEvent(DuiLib::TEventUI& event) override;
    void RemoveAll() override;
    // A scroll downwards also sends "nextPage" (queued) with wParam the vertical scroll
    // range and lParam the new position, so the page can append rows near the end.
    void SetScrollPos(SIZE pos) override;

    // Every row selected or cleared (rows are not asked back); then "selectItemChanged"
    // and the header box ticked exactly when every row of a non-empty list is selected.
    void selectAll(bool select);
    const WheelGlide& glide() const { return m_glide; }


private:
    void selectionChanged();
    void notify(LPCTSTR type);

    WheelGlide m_glide;
};

}  // namespace Orvane
