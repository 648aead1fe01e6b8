#include "platform/duilib/UIMenu.h"

#include <algorithm>
#include <cwchar>

namespace DuiLib {

namespace {

thread_local CMenuWnd* t_activeMenu = nullptr;

CMenuItemUI* findItem(CControlUI* control, int id) {
    if (control == nullptr) return nullptr;
    CMenuItemUI* item = static_cast<CMenuItemUI*>(control->GetInterface(L"MenuItem"));
    if (item != nullptr && item->GetId() == id) return item;
    IContainerUI* container = static_cast<IContainerUI*>(control->GetInterface(L"IContainer"));
    for (int i = 0; container != nullptr && i < container->GetCount(); ++i) {
        if (CMenuItemUI* found = findItem(container->GetItemAt(i), id)) return found;
    }
    return nullptr;
}

CMenuUI* findMenu(CControlUI* control) {
    if (control == nullptr) return nullptr;
    if (CMenuUI* menu = static_cast<CMenuUI*>(control->GetInterface(L"Menu"))) return menu;
    IContainerUI* container = static_cast<IContainerUI*>(control->GetInterface(L"IContainer"));
    for (int i = 0; container != nullptr && i < container->GetCount(); ++i) {
        if (CMenuUI* found = findMenu(container->GetItemAt(i))) return found;
    }
    return nullptr;
}

}  // namespace

LPVOID CMenuItemUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && (std::wcscmp(name, L"MenuItem") == 0 || std::wcscmp(name, L"MenuElement") == 0)) {
        return static_cast<CMenuItemUI*>(this);
    }
    return CListContainerElementUI::GetInterface(name);
}

SIZE CMenuItemUI::EstimateSize(SIZE available) {
    SIZE size = CListContainerElementUI::EstimateSize(available);
    if (size.cy == 0) size.cy = kDefaultHeight;
    return size;
}

void CMenuItemUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_MOUSEMOVE:
        return;
    case UIEVENT_BUTTONUP:
        if (IsEnabled() && PtInRect(m_rcItem, event.ptMouse)) {
            CMenuWnd* menu = CMenuWnd::GetActive();
            if (menu != nullptr && &menu->GetManager() == m_pManager) menu->ChooseItem(this);
        }
        return;
    default:
        break;
    }
    CListContainerElementUI::DoEvent(event);
}

void CMenuItemUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const std::wstring n = name == nullptr ? L"" : name;
    if (value == nullptr) value = L"";
    RECT rc{0, 0, 0, 0};
    bool taken = true;
    if (n == L"id") {
        m_iId = static_cast<int>(std::wcstol(value, nullptr, 10));
    } else if (n == L"textcolor") {
        ParseColor(value, m_dwTextColor);
    } else if (n == L"disabledtextcolor") {
        ParseColor(value, m_dwDisabledTextColor);
    } else if (n == L"hotbkcolor") {
        ParseColor(value, m_dwHotBkColor);
    } else if (n == L"font") {
        m_iFont = static_cast<int>(std::wcstol(value, nullptr, 10));
    } else if (n == L"textpadding") {
        if (ParseRect(value, rc)) m_rcTextPadding = rc;
    } else {
        taken = false;
    }
    if (!RememberIfTaken(taken, name, value)) CListContainerElementUI::SetAttribute(name, value);
}

void CMenuItemUI::PaintText(HDC dc) {
    if ((m_uButtonState & UISTATE_HOT) != 0 && m_dwHotBkColor != 0) {
        CRenderEngine::DrawColor(dc, m_rcItem, GetAdjustColor(m_dwHotBkColor));
    }
    if (m_sText.IsEmpty()) return;
    const RECT rc = PadRect(m_rcItem, m_rcTextPadding);
    CRenderEngine::DrawText(dc, rc, m_sText, IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor, m_iFont,
                            DT_SINGLELINE | DT_VCENTER);
}

LPVOID CMenuUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"Menu") == 0) return static_cast<CMenuUI*>(this);
    return CVerticalLayoutUI::GetInterface(name);
}

CMenuItemUI* CMenuUI::FindItemById(int id) { return findItem(this, id); }

SIZE CMenuUI::EstimateSize(SIZE available) {
    SIZE size = m_cxyFixed;
    if (size.cy != 0) return size;
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = GetItemAt(i);
        if (!child->IsVisible() || child->IsFloat()) continue;
        const RECT pad = child->GetPadding();
        size.cy += child->EstimateSize(available).cy + pad.top + pad.bottom;
        size.cx = std::max<LONG>(size.cx, child->GetFixedWidth() + pad.left + pad.right);
    }
    size.cy += m_rcInset.top + m_rcInset.bottom;
    return size;
}

CMenuWnd::CMenuWnd(CControlUI* owner, const CDuiString& skin)
    : m_owner(std::make_shared<CControlUI*>(owner)), m_skin(skin) {}

CMenuWnd* CMenuWnd::GetActive() { return t_activeMenu; }

CMenuWnd* CMenuWnd::Open(CControlUI* owner, const CDuiString& skin, POINT pt) {
    if (owner == nullptr || owner->GetManager() == nullptr) return nullptr;
    if (t_activeMenu != nullptr) t_activeMenu->CloseMenu();
    CMenuWnd* menu = new CMenuWnd(owner, skin);
    HWND parent = owner->GetManager()->GetPaintWindow();
    if (menu->Create(parent, L"", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, 0, 0, kDefaultWidth, 0) == nullptr) {
        delete menu;
        return nullptr;
    }
    if (menu->m_pMenu == nullptr) {
        ::DestroyWindow(menu->GetHWND());
        return nullptr;
    }
    t_activeMenu = menu;
    // The owner may go away while its menu is open.
    std::weak_ptr<CControlUI*> cell = menu->m_owner;
    owner->OnDestroy += [cell](void*) {
        if (auto alive = cell.lock()) *alive = nullptr;
        return true;
    };
    ::ClientToScreen(parent, &pt);
    ::SetWindowPos(menu->GetHWND(), nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    menu->ResizeToContent();
    menu->ShowWindow(true, true);
    owner->GetManager()->SendNotify(owner, DUI_MSGTYPE_MENUADDED, reinterpret_cast<WPARAM>(menu),
                                    reinterpret_cast<LPARAM>(menu->m_pMenu));
    // The page may have closed it meanwhile.
    if (t_activeMenu == menu) menu->ResizeToContent();
    return t_activeMenu == menu ? menu : nullptr;
}

bool CMenuWnd::Build() {
    CDialogBuilder builder;
    CControlUI* root = builder.Create(STRINGorID(m_skin.GetData()), nullptr, nullptr, &m_pm);
    if (root == nullptr) return false;
    m_pm.AttachDialog(root);
    m_pMenu = findMenu(root);
    return m_pMenu != nullptr;
}

CMenuItemUI* CMenuWnd::FindItemById(int id) const { return m_pMenu == nullptr ? nullptr : m_pMenu->FindItemById(id); }

void CMenuWnd::ResizeToContent() {
    const SIZE init = m_pm.GetInitSize();
    CControlUI* root = m_pm.GetRoot();
    if (root == nullptr) return;
    SIZE size = root->EstimateSize(SIZE{kDefaultWidth, 0});
    if (m_pMenu != root) size = m_pMenu->EstimateSize(SIZE{kDefaultWidth, 0});
    const int width = init.cx > 0 ? init.cx : std::max<LONG>(kDefaultWidth, size.cx);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pm.NeedUpdate();
}

void CMenuWnd::Notify(TNotifyUI&) {}

void CMenuWnd::ChooseItem(CMenuItemUI* item) {
    CControlUI* owner = *m_owner;
    const int id = item->GetId();
    if (owner != nullptr && owner->GetManager() != nullptr) {
        owner->GetManager()->SendNotify(owner, DUI_MSGTYPE_MENUITEMCLICK, static_cast<WPARAM>(id),
                                        static_cast<LPARAM>(id));
    }
    CloseMenu();
}

void CMenuWnd::CloseMenu() {
    // Closed by a posted message: this may run inside the menu's own message handling.
    if (t_activeMenu == this) t_activeMenu = nullptr;
    ShowWindow(false, false);
    Close(IDCANCEL);
}

LRESULT CMenuWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        m_pm.Init(m_hWnd);
        m_pm.AddNotifier(this);
        if (!Build()) m_pMenu = nullptr;
        return 0;
    }
    if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) {
        CloseMenu();
        return 0;
    }
    LRESULT result = 0;
    if (m_pm.MessageHandler(msg, wParam, lParam, result)) return result;
    return CWindowWnd::HandleMessage(msg, wParam, lParam);
}

void CMenuWnd::OnFinalMessage(HWND) {
    if (t_activeMenu == this) t_activeMenu = nullptr;
    delete this;
}

}  // namespace DuiLib
