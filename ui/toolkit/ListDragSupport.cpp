#include "ui/toolkit/ListDragSupport.h"

#include <algorithm>

#include "foundation/SkinConfMgr.h"
#include "platform/duilib/UIManager.h"
#include "ui/toolkit/BaseContainerElement.h"

namespace Orvane {

namespace {

HWND windowOf(DuiLib::CControlUI* control) {
    return control->GetManager() == nullptr ? nullptr : control->GetManager()->GetPaintWindow();
}

// The CF_HDROP data of the last such format the object offers; null when none.
HDROP lastDrop(DuiLib::CDropDataUI* data) {
    if (data == nullptr) return nullptr;
    bool offered = false;
    for (UINT format : data->Formats()) offered = offered || format == CF_HDROP;
    return offered ? data->GetData(CF_HDROP) : nullptr;
}

void moveMouseOver(DuiLib::CControlUI* list, POINT pt) {
    HWND hwnd = windowOf(list);
    if (hwnd == nullptr) return;
    // Drop points come in screen coordinates; the window's mouse messages want client ones.
    ::ScreenToClient(hwnd, &pt);
    ::SendMessageW(hwnd, WM_MOUSEMOVE, static_cast<WPARAM>(-1), MAKELPARAM(pt.x, pt.y));
}

}  // namespace

DragDialog* ListDragSupport::window() {
    if (m_window != nullptr && !SkinPopupWindow::isAlive(m_hwnd)) {
        m_window = nullptr;
        m_hwnd = nullptr;
    }
    return m_window;
}

bool ListDragSupport::open(DuiLib::CControlUI* list, const std::vector<DragDialogItem>& rows, POINT pt,
                           int transparency) {
    auto* picture = new DragDialog();
    if (!picture->show(windowOf(list), rows, pt)) {
        // Without a window nothing deletes it for us.
        if (picture->GetHWND() == nullptr) delete picture;
        return false;
    }
    m_window = picture;
    m_hwnd = picture->GetHWND();
    picture->setTransparency(transparency);
    picture->ShowWindow(false, false);
    picture->fillItems(rows);
    return true;
}

void ListDragSupport::create(DuiLib::CControlUI* list, DuiLib::CContainerUI* items,
                             const DuiLib::CStdValArray& selects, POINT pt) {
    if (window() != nullptr) return;
    std::vector<DragDialogItem> rows;
    for (int i = 0; i < selects.GetSize(); ++i) {
        DuiLib::CControlUI* control = items->GetItemAt(*static_cast<int*>(selects.GetAt(i)));
        auto* row = control == nullptr ? nullptr
                                       : static_cast<BaseContainerElement*>(control->GetInterface(L"BaseContainerElement"));
        if (row == nullptr) continue;
        const FILE_DIR_INFO& node = row->node();
        DragDialogItem item;
        item.itemName = DuiLib::CTextMetrics::EscapeMarkup(node.name.c_str()).str();
        item.iconPath = SkinConfMgr::getInstance()->getIconByType(node.type == 1 ? 1 : 0, node.name, 0);
        rows.push_back(item);
    }
    open(list, rows, pt, 50);
}

void ListDragSupport::follow(DuiLib::CControlUI* list, DuiLib::CContainerUI* items,
                             const DuiLib::CStdValArray& selects, POINT pt) {
    DragDialog* picture = window();
    if (picture == nullptr) return;
    const RECT& rc = list->GetPos();
    const POINT clamped{std::max(rc.left, std::min(pt.x, rc.right)), std::max(rc.top, std::min(pt.y, rc.bottom))};
    bool overSelected = false;
    for (int i = 0; i < selects.GetSize() && !overSelected; ++i) {
        DuiLib::CControlUI* control = items->GetItemAt(*static_cast<int*>(selects.GetAt(i)));
        overSelected = control != nullptr && DuiLib::PtInRect(control->GetPos(), pt);
    }
    picture->moveTo(clamped.x, clamped.y);
    if (selects.GetSize() > 0) picture->ShowWindow(!overSelected, false);
}

void ListDragSupport::onDragMove(DuiLib::CControlUI* list, DuiLib::CContainerUI* items,
                                 const DuiLib::CStdValArray& selects, const DuiLib::TEventUI& event) {
    if (event.wParam == DuiLib::UILIST_PASS_DRAG) create(list, items, selects, event.ptMouse);
    follow(list, items, selects, event.ptMouse);
}

void ListDragSupport::endDrag(DuiLib::CControlUI* list, bool moveTarget) {
    if (!close() || list->GetManager() == nullptr) return;
    if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        list->GetManager()->SendNotify(list, L"itemDragCopy");
    } else if (moveTarget) {
        list->GetManager()->SendNotify(list, L"itemDragMove");
    }
}

bool ListDragSupport::close() {
    DragDialog* picture = window();
    m_window = nullptr;
    m_hwnd = nullptr;
    if (picture == nullptr) return false;
    picture->ShowWindow(false, false);
    ::DestroyWindow(picture->GetHWND());
    return true;
}

void ListDragSupport::onDragEnter(DuiLib::CControlUI* list, DuiLib::CDropDataUI* data, POINT pt) {
    if (data == nullptr) return;
    if (window() == nullptr) {
        m_dropFiles.clear();
        HDROP drop = lastDrop(data);
        (void)DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
        DragFinish(drop);
        POINT client = pt;
        if (HWND hwnd = windowOf(list)) ::ScreenToClient(hwnd, &client);
        // A hidden picture marks the drag as running, so rows show the drop hints.
        open(list, std::vector<DragDialogItem>(1), client, 255);
    }
    moveMouseOver(list, pt);
}

void ListDragSupport::onDragOver(DuiLib::CControlUI* list, POINT pt) { moveMouseOver(list, pt); }

void ListDragSupport::onDragLeave() { close(); }

bool ListDragSupport::onDrop(DuiLib::CDropDataUI* data) {
    close();
    m_dropFiles.clear();
    HDROP drop = lastDrop(data);
    if (drop == nullptr) return false;
    const WORD count = static_cast<WORD>(DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0));
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        DragQueryFileW(drop, i, &path[0], length + 1);
        path.resize(length);
        m_dropFiles.push_back(path);
    }
    DragFinish(drop);
    return !m_dropFiles.empty();
}

}  // namespace Orvane
