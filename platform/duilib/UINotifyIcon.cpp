#include "platform/duilib/UINotifyIcon.h"

#include <cwchar>
#include <mutex>
#include <vector>

#include "platform/duilib/UIMenu.h"
#include "platform/win32/Display.h"
#include "platform/win32/Tray.h"

#ifndef NIN_BALLOONUSERCLICK
#define NIN_BALLOONUSERCLICK (WM_USER + 5)
#endif

namespace DuiLib {

namespace {

std::mutex g_iconsMutex;
std::vector<CDuiString> g_icons;

HICON tokenOf(const CDuiString& path) {
    if (path.IsEmpty()) return nullptr;
    std::lock_guard<std::mutex> lock(g_iconsMutex);
    for (size_t i = 0; i < g_icons.size(); ++i) {
        if (g_icons[i] == path) return reinterpret_cast<HICON>(i + 1);
    }
    g_icons.push_back(path);
    return reinterpret_cast<HICON>(g_icons.size());
}

void copyText(WCHAR* into, size_t size, LPCTSTR text) {
    std::wcsncpy(into, text == nullptr ? L"" : text, size - 1);
    into[size - 1] = 0;
}

}  // namespace

CNotifyIconUI::CNotifyIconUI() {
    m_bFloat = true;
    m_bMouseEnabled = false;
}

CNotifyIconUI::~CNotifyIconUI() { Withdraw(); }

LPVOID CNotifyIconUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"NotifyIcon") == 0) return static_cast<CNotifyIconUI*>(this);
    return CControlUI::GetInterface(name);
}

CDuiString CNotifyIconUI::IconPath(HICON icon) {
    const size_t index = reinterpret_cast<size_t>(icon);
    std::lock_guard<std::mutex> lock(g_iconsMutex);
    return index == 0 || index > g_icons.size() ? CDuiString() : g_icons[index - 1];
}

void CNotifyIconUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
    if (manager != m_pManager) Withdraw();
    CControlUI::SetManager(manager, parent, init);
    if (manager == nullptr || manager->GetPaintWindow() == nullptr || m_bAdded) return;
    m_hWnd = manager->GetPaintWindow();
    manager->AddMessageFilter(this);
    m_bAdded = Publish(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
}

void CNotifyIconUI::Withdraw() {
    if (m_pManager != nullptr) m_pManager->RemoveMessageFilter(this);
    if (m_bAdded) Publish(NIM_DELETE, 0);
    m_bAdded = false;
    m_hWnd = nullptr;
}

bool CNotifyIconUI::Publish(DWORD message, UINT flags) {
    if (m_hWnd == nullptr) return false;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = m_hWnd;
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = WM_DUI_NOTIFYICON;
    data.hIcon = tokenOf(m_sIcon);
    copyText(data.szTip, 128, m_sToolTip);
    return Shell_NotifyIconW(message, &data) != FALSE;
}

void CNotifyIconUI::SetIcon(LPCTSTR path) {
    m_sIcon = path;
    if (m_bAdded) Publish(NIM_MODIFY, NIF_ICON);
}

void CNotifyIconUI::SetToolTip(LPCTSTR text) {
    CControlUI::SetToolTip(text);
    if (m_bAdded) Publish(NIM_MODIFY, NIF_TIP);
}

bool CNotifyIconUI::ShowBalloon(bool warn, LPCTSTR title, LPCTSTR text) {
    if (!m_bAdded) return false;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = m_hWnd;
    data.uID = kIconId;
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = warn ? NIIF_WARNING : NIIF_INFO;
    copyText(data.szInfoTitle, 64, title);
    copyText(data.szInfo, 256, text);
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

bool CNotifyIconUI::ReInit() {
    if (m_hWnd == nullptr) return false;
    win32::TrayIcon present;
    if (win32::trayIcon(m_hWnd, kIconId, present)) return true;
    m_bAdded = Publish(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    return m_bAdded;
}

void CNotifyIconUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const bool icon = name != nullptr && std::wcscmp(name, L"icon") == 0;
    if (icon) SetIcon(value);
    if (!RememberIfTaken(icon, name, value)) CControlUI::SetAttribute(name, value);
}

LRESULT CNotifyIconUI::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (msg != WM_DUI_NOTIFYICON || wParam != kIconId || m_pManager == nullptr) return 0;
    handled = true;
    const UINT mouse = static_cast<UINT>(lParam);
    if (mouse == WM_RBUTTONUP) {
        POINT pt{0, 0};
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        if (!GetContextMenuXml().IsEmpty()) CMenuWnd::Open(this, GetContextMenuXml(), pt);
        return 0;
    }
    const int kind = mouse == WM_LBUTTONUP          ? kClick
                     : mouse == WM_LBUTTONDBLCLK    ? kDoubleClick
                     : mouse == NIN_BALLOONUSERCLICK ? kBalloonClick
                                                     : 0;
    if (kind != 0) m_pManager->SendNotify(this, L"notifyiconevent", static_cast<WPARAM>(kind), 0);
    return 0;
}

}  // namespace DuiLib
