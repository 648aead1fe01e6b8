/*
 * Creates a popup window and fills it from a skin file while WM_CREATE is handled; later messages
 * go to the paint manager first and to the window base if it does not take them. createPopup has
 * to come before moveToParentPoint, which needs both the parent and the window.
 */
#include "ui/toolkit/SkinPopupWindow.h"

#include "foundation/LangText.h"
#include "foundation/RegistryValues.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"

namespace Orvane {

namespace {

constexpr DWORD kPopupStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;

}  // namespace

bool SkinPopupWindow::isAlive(HWND hwnd) { return hwnd != nullptr && ::IsWindow(hwnd); }

bool SkinPopupWindow::createPopup(HWND parent, const wchar_t* title) {
    // Stored before Create, because WM_CREATE arrives while Create is still running.
    m_parent = parent;
    return Create(parent, title, kPopupStyle, WS_EX_TOOLWINDOW) != nullptr;
}

void SkinPopupWindow::moveToParentPoint(POINT pt, const SIZE* size) {
    ::ClientToScreen(m_parent, &pt);
    // Without a size the window keeps its size and its place in the z-order and is not activated.
    if (size != nullptr) {
        ::MoveWindow(m_hWnd, pt.x, pt.y, size->cx, size->cy, TRUE);
        return;
    }
    ::SetWindowPos(m_hWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT SkinPopupWindow::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
        ::SetWindowLongW(m_hWnd, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        m_pm.Init(m_hWnd);
        // The resource path must be set before the builder runs, since the skin file is looked up
        // under it.
        DuiLib::CPaintManagerUI::SetResourcePath((getAppPath() + globalLangText().getSkinFolder()).c_str());
        DuiLib::CControlUI* root = m_builder.Create(DuiLib::STRINGorID(m_skinFile.GetData()), nullptr,
                                                   DialogBuilderCallbackImpl::getInstance(), &m_pm);
        m_pm.AttachDialog(root);
        m_pm.SetShadowEnabled(true);
        return 0;
    }
    case WM_NCACTIVATE:
        // On deactivation (wParam 0) the answer 1 lets the change go ahead; skipping the default
        // handling keeps Windows from drawing a caption.
        if (!::IsIconic(m_hWnd)) return wParam == 0 ? 1 : 0;
        break;
    // Answering WM_NCCALCSIZE with 0 makes the whole window client area, which is why the hit test
    // below can answer HTCLIENT for every point.
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_KILLFOCUS:
    case WM_MOUSELEAVE:
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    default:
        break;
    }
    LRESULT result = 0;
    if (m_pm.MessageHandler(msg, wParam, lParam, result)) return result;
    return CWindowWnd::HandleMessage(msg, wParam, lParam);
}

// Objects must come from new, and no member may be touched after this call.
void SkinPopupWindow::OnFinalMessage(HWND) { delete this; }

}  // namespace Orvane
