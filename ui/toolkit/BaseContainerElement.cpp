#include "ui/toolkit/BaseContainerElement.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "foundation/LangText.h"
#include "platform/duilib/UIList.h"
#include "platform/duilib/UIManager.h"
#include "platform/duilib/UIOption.h"
#include "ui/toolkit/TileLayoutList.h"

namespace Orvane {

namespace {

bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Hands the event on marked in wParam (see UIListOwner.h), then clears the mark.
template <class Target>
void passWithMark(Target* to, DuiLib::TEventUI& event, WPARAM mark) {
    event.wParam = mark;
    to->DoEvent(event);
    event.wParam = 0;
}

}  // namespace

LPVOID BaseContainerElement::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"BaseContainerElement") == 0) return static_cast<BaseContainerElement*>(this);
    return CListContainerElementUI::GetInterface(name);
}

DuiLib::CListSelection* BaseContainerElement::ownerState() const {
    if (m_pOwner == nullptr) return nullptr;
    switch (m_pOwner->GetMode()) {
    case DuiLib::UILIST_MODE_LIST:
        if (auto* list = dynamic_cast<DuiLib::CListUI*>(m_pOwner)) return &list->Selection();
        break;
    case DuiLib::UILIST_MODE_TILE:
        if (auto* tiles = dynamic_cast<CTileLayoutListUI*>(m_pOwner)) return &tiles->selection();
        break;
    default:
        break;
    }
    return nullptr;
}

int BaseContainerElement::ownerMoveType() const {
    DuiLib::CListSelection* state = ownerState();
    return state == nullptr ? DuiLib::UILIST_MOVE_IDLE : state->GetMouseMoveType();
}

DuiLib::CControlUI* BaseContainerElement::firstChildOf(LPCTSTR interfaceName) const {
    DuiLib::CControlUI* first = GetItemAt(0);
    return first != nullptr && first->GetInterface(interfaceName) != nullptr ? first : nullptr;
}

void BaseContainerElement::passToFirstButton(DuiLib::TEventUI& event) {
    if (DuiLib::CControlUI* button = firstChildOf(L"Button")) passWithMark(button, event, DuiLib::UILIST_PASS_TO_BUTTON);
}

void BaseContainerElement::notify(LPCTSTR type) {
    if (m_pManager != nullptr) m_pManager->SendNotify(this, type);
}

void BaseContainerElement::DoEvent(DuiLib::TEventUI& event) {
    if (PassDisabledMouseToOwner(event)) return;
    struct UserEvent {
        bool& flag;
        bool saved;
        explicit UserEvent(bool& f) : flag(f), saved(f) { flag = true; }
        ~UserEvent() { flag = saved; }
    } user(m_inUserEvent);
    switch (event.Type) {
    case DuiLib::UIEVENT_BUTTONUP:
        onRelease(event);
        return;
    case DuiLib::UIEVENT_DBLCLICK:
        if (IsEnabled()) {
            Select(true, true);
            notify(DUI_MSGTYPE_ITEMDBCLICK);
            Invalidate();
        }
        return;
    case DuiLib::UIEVENT_KEYDOWN:
        if (!IsEnabled()) break;
        if (event.chKey == L'A' && keyDown(VK_CONTROL)) notify(L"itemselectall");
        if (event.chKey == VK_BACK) notify(L"back");
        if (event.chKey == L'A' || event.chKey == VK_BACK) break;
        onKey(event);
        return;
    case DuiLib::UIEVENT_MOUSEENTER:
        onEnter(event);
        break;
    case DuiLib::UIEVENT_BUTTONDOWN:
        onPress(event);
        return;
    case DuiLib::UIEVENT_MOUSEMOVE:
        onMove(event);
        return;
    case DuiLib::UIEVENT_MOUSELEAVE:
        onLeave(event);
        return;
    case DuiLib::UIEVENT_RBUTTONDOWN:
        onRightPress(event);
        return;
    case DuiLib::UIEVENT_RBUTTONUP:
        if (m_pOwner != nullptr) m_pOwner->DoEvent(event);
        return;
    default:
        break;
    }
    CListContainerElementUI::DoEvent(event);
}

void BaseContainerElement::onPress(DuiLib::TEventUI& event) {
    if (!IsEnabled()) return;
    m_pressed = !keyDown(VK_CONTROL) && !keyDown(VK_SHIFT);
    m_press = event.ptMouse;
    if (DuiLib::CListSelection* state = ownerState()) state->SetButtonDownPoint(event.ptMouse);
    const int type = ownerMoveType();
    if (type == DuiLib::UILIST_MOVE_IDLE || type == DuiLib::UILIST_MOVE_DRAG) {
        notify(DUI_MSGTYPE_ITEMCLICK);
        Invalidate();
    }
}

void BaseContainerElement::onMove(DuiLib::TEventUI& event) {
    const POINT pt = event.ptMouse;
    if (!m_pressed || pt.x == -1 || pt.y == -1) return;
    if (std::abs(pt.x - m_press.x) <= kMoveThreshold && std::abs(pt.y - m_press.y) <= kMoveThreshold) return;
    DuiLib::CListSelection* state = ownerState();
    const int type = ownerMoveType();
    if (m_bSelected && type != DuiLib::UILIST_MOVE_BAND) {
        if (state != nullptr) state->SetMouseMoveType(DuiLib::UILIST_MOVE_DRAG);
        // This is how the list learns that a selection drag runs.
        if (m_pOwner != nullptr) passWithMark(m_pOwner, event, DuiLib::UILIST_PASS_DRAG);
        return;
    }
    if (state == nullptr || !state->IsEncloseSelect()) return;
    if (type != DuiLib::UILIST_MOVE_BAND) {
        Select(true, true);
        state->SetMouseMoveType(DuiLib::UILIST_MOVE_BAND);
    } else {
        state->ShowSelectWnd(true, state->GetButtonDownPoint(), pt);
        state->SelectRange(state->ScrollCorrectedDownPoint(), pt);
    }
}

void BaseContainerElement::onRelease(DuiLib::TEventUI& event) {
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (!IsEnabled()) return;
    const POINT pt = event.ptMouse;
    DuiLib::CListSelection* state = ownerState();
    const int type = ownerMoveType();
    if (type == DuiLib::UILIST_MOVE_IDLE) {
        if (!m_renameLocked && m_bSelected && m_pOwner != nullptr && m_pOwner->GetCurSel() == m_iIndex &&
            state != nullptr && state->GetSelects().GetSize() == 1) {
            editOnClick(pt);
        }
        Select(true, true);
        DuiLib::CControlUI* button = firstChildOf(L"Button");
        if (button != nullptr && DuiLib::PtInRect(button->GetPos(), pt)) button->DoEvent(event);
        return;
    }
    if (type == DuiLib::UILIST_MOVE_DRAG) {
        // A drag that ends where it began is a click for the owner.
        if (!keyDown(VK_CONTROL) && wasPressed && pt.x == m_press.x && pt.y == m_press.y) {
            event.wParam = DuiLib::UILIST_PASS_DRAG;
        }
        m_press = POINT{-1, -1};
        if (state != nullptr) state->SetButtonUpPoint(pt);
    }
    if (m_pOwner != nullptr) m_pOwner->DoEvent(event);
    event.wParam = 0;
    if (state != nullptr) state->SetMouseMoveType(DuiLib::UILIST_MOVE_IDLE);
}

void BaseContainerElement::editOnClick(POINT pt) {
    if (keyDown(VK_CONTROL) || keyDown(VK_SHIFT)) return;
    if (m_pOwner == nullptr || m_pOwner->GetCurSel() != m_iIndex || m_pManager == nullptr) return;
    DuiLib::CControlUI* edit = m_pManager->FindSubControlByClass(this, L"RichEditUI");
    if (edit == nullptr || !DuiLib::PtInRect(edit->GetPos(), pt) || edit->IsFocused()) return;
    edit->SetMouseEnabled(true);
    SetMouseChildEnabled(true);
    edit->SetFocus();
}

bool BaseContainerElement::openNameEditor() {
    DuiLib::CControlUI* edit = m_pManager == nullptr ? nullptr : m_pManager->FindSubControlByClass(this, L"RichEditUI");
    if (edit == nullptr) return false;
    edit->SetMouseEnabled(true);
    SetMouseChildEnabled(true);
    edit->SetFocus();
    return true;
}

bool BaseContainerElement::startRename() {
    Select(true, true);
    return openNameEditor();
}

void BaseContainerElement::setDragHint(const std::wstring& text) {
    auto* tiles = m_pParent == nullptr ? nullptr : static_cast<CTileLayoutListUI*>(m_pParent->GetInterface(L"CTileLayoutListUI"));
    DragDialog* picture = tiles == nullptr ? nullptr : tiles->dragWindow();
    if (picture != nullptr) picture->setNameText(text);
}

void BaseContainerElement::onEnter(DuiLib::TEventUI& event) {
    if (IsEnabled()) {
        m_uButtonState |= DuiLib::UISTATE_HOT;
        notify(DUI_MSGTYPE_MOUSEENTER);
    }
    if (event.wParam == 0) {
        if (GetCount() == 0) return;
        passToFirstButton(event);
    }
    DuiLib::CListSelection* state = ownerState();
    if (state != nullptr) state->SetCurEnter(m_iIndex);
    if (ownerMoveType() == DuiLib::UILIST_MOVE_BAND) {
        const int current = m_pOwner->GetCurSel();
        if (current == m_iIndex || current == -1) {
            Select(true, true);
        } else {
            m_pOwner->SelectRange(m_iIndex, false);
        }
        if (auto* option = static_cast<DuiLib::COptionUI*>(firstChildOf(L"Option"))) option->Selected(m_bSelected, false);
        Invalidate();
        return;
    }
    auto* tiles = m_pParent == nullptr ? nullptr : static_cast<CTileLayoutListUI*>(m_pParent->GetInterface(L"CTileLayoutListUI"));
    if (tiles != nullptr && tiles->dragWindow() != nullptr && m_node.type != 1 && !m_bSelected) {
        const std::wstring key = keyDown(VK_CONTROL) ? L"comment_copyto" : L"comment_moveto";
        setDragHint(globalLangText().getCommonText(key) + DuiLib::CTextMetrics::EscapeMarkup(m_node.name.c_str()).str());
    }
}

void BaseContainerElement::onLeave(DuiLib::TEventUI& event) {
    m_uButtonState &= ~DuiLib::UISTATE_HOT;
    notify(DUI_MSGTYPE_MOUSELEAVE);
    Invalidate();
    if (event.wParam == 0) {
        if (GetCount() == 0) return;
        passToFirstButton(event);
    }
    auto* tiles = m_pParent == nullptr ? nullptr : static_cast<CTileLayoutListUI*>(m_pParent->GetInterface(L"CTileLayoutListUI"));
    if (m_node.type == 1 || m_bSelected || tiles == nullptr) return;
    DuiLib::CListSelection& state = tiles->selection();
    if (state.GetMouseMoveType() == DuiLib::UILIST_MOVE_DRAG) {
        state.SetCurEnter(-1);
        setDragHint(globalLangText().getCommonText(keyDown(VK_CONTROL) ? L"comment_copytocur" : L"comment_moveto"));
    } else if (state.GetMouseMoveType() == DuiLib::UILIST_MOVE_BAND) {
        state.SelectRange(state.GetButtonDownPoint(), event.ptMouse);
    }
}

void BaseContainerElement::onRightPress(DuiLib::TEventUI& event) {
    if (!IsEnabled()) return;
    if (!m_bSelected) Select(true, true);
    if (m_pOwner != nullptr) m_pOwner->DoEvent(event);
    Invalidate();
}

void BaseContainerElement::onKey(DuiLib::TEventUI& event) {
    switch (event.chKey) {
    case VK_RETURN:
        Activate();
        Invalidate();
        SetMouseChildEnabled(false);
        SetFocus();
        notify(DUI_MSGTYPE_RETURN);
        return;
    case VK_SPACE:
        Invalidate();
        return;
    case VK_DELETE:
        notify(L"itemdelete");
        return;
    case VK_F2: {
        if (m_renameLocked || m_pOwner == nullptr) return;
        DuiLib::CListSelection* state = ownerState();
        if (state != nullptr && state->GetSelects().GetSize() == 1) openNameEditor();
        return;
    }
    default:
        return;
    }
}

bool BaseContainerElement::Select(bool select, bool informOwner) {
    if (!IsEnabled()) return false;
    // Only the row's own mouse and key handling reads the keyboard.
    const bool user = m_inUserEvent && informOwner;
    const bool toggle = user && keyDown(VK_CONTROL) && !keyDown('A');
    const bool shift = user && keyDown(VK_SHIFT);
    m_bSelected = toggle && !shift ? !m_bSelected : select;
    if (m_bSelected) {
        m_uButtonState |= DuiLib::UISTATE_HOT;
    } else {
        m_uButtonState &= ~DuiLib::UISTATE_HOT;
    }
    if (informOwner && m_pOwner != nullptr) {
        if (shift) {
            m_pOwner->SelectRange(m_iIndex, false);
        } else {
            m_pOwner->SelectItem(m_iIndex, false);
        }
    }
    DuiLib::CControlUI* first = GetItemAt(0);
    if (first == nullptr) return false;
    if (auto* option = static_cast<DuiLib::COptionUI*>(first->GetInterface(L"Option"))) option->Selected(m_bSelected, false);
    Invalidate();
    return true;
}

void BaseContainerElement::SetPos(RECT rc, bool needInvalidate) {
    CListContainerElementUI::SetPos(rc, needInvalidate);
    DuiLib::TListInfoUI* info = m_pOwner == nullptr ? nullptr : m_pOwner->GetListInfo();
    if (info == nullptr) return;
    // The first column whose right edge differs from its child's says how the header moved.
    LONG dLeft = 0;
    LONG dRight = 0;
    int changed = 0;
    const int columns = std::min(info->nColumns, UILIST_MAX_COLUMNS);
    for (int i = 0; i < columns; ++i) {
        DuiLib::CControlUI* child = GetItemAt(i);
        // Only floating children stand in columns; a row laid out otherwise keeps its width.
        if (child == nullptr || !child->IsFloat()) break;
        if (info->rcColumn[i].right != child->GetPos().right) {
            dLeft = info->rcColumn[i].left - child->GetPos().left;
            dRight = info->rcColumn[i].right - child->GetPos().right;
            changed = i;
            break;
        }
    }
    if (dLeft == 0 && dRight == 0) return;
    RECT item = m_rcItem;
    if (dRight != 0 && dLeft == 0) {
        item.right += dRight;
        CControlUI::SetPos(item, needInvalidate);
    }
    const RECT client = ClientRect(m_rcItem);
    for (int j = 0; j < GetCount(); ++j) {
        DuiLib::CControlUI* child = GetItemAt(j);
        if (!child->IsVisible()) continue;
        if (!child->IsFloat()) {
            child->SetPos(client, false);
        } else if (dLeft != 0 || j >= columns) {
            SetFloatPos(j);
        } else if (j >= changed) {
            child->SetPos(DuiLib::MakeRect(info->rcColumn[j].left, m_rcItem.top, info->rcColumn[j].right, m_rcItem.bottom),
                          false);
        }
    }
}

}  // namespace Orvane
