#include "ui/toolkit/FileListDropTarget.h"

#include "platform/duilib/UIManager.h"

namespace Orvane {

HRESULT FileListDropTarget::OnDragEnter(DuiLib::CDropDataUI* data, DWORD keys, POINT pt, DWORD* effect) {
    if (m_list->IsDropEnabled()) m_drag.onDragEnter(m_list, data, pt);
    return IDropTargetUI::OnDragEnter(data, keys, pt, effect);
}

HRESULT FileListDropTarget::OnDragOver(DWORD keys, POINT pt, DWORD* effect) {
    if (m_list->IsDropEnabled()) m_drag.onDragOver(m_list, pt);
    return IDropTargetUI::OnDragOver(keys, pt, effect);
}

HRESULT FileListDropTarget::OnDragLeave() {
    m_drag.onDragLeave();
    return IDropTargetUI::OnDragLeave();
}

HRESULT FileListDropTarget::OnDrop(DuiLib::CDropDataUI* data, DWORD keys, POINT pt, DWORD* effect) {
    if (m_list->IsDropEnabled() && m_drag.onDrop(data) && m_list->GetManager() != nullptr) {
        m_list->GetManager()->SendNotify(m_list, L"itemDragFile");
    }
    return IDropTargetUI::OnDrop(data, keys, pt, effect);
}

void notifyScrolledDown(DuiLib::CControlUI* list, LONG before, LONG after, LONG range) {
    DuiLib::CPaintManagerUI* manager = list->GetManager();
    if (after <= before || manager == nullptr) return;
    manager->SendNotify(list, L"nextPage", static_cast<WPARAM>(range), static_cast<LPARAM>(after), true);
}

}  // namespace Orvane
