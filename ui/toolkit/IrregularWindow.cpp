#include "ui/toolkit/IrregularWindow.h"

#include "foundation/LangText.h"
#include "platform/duilib/UIServices.h"
#include "platform/win32/Display.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/LastError.h"
#include "platform/win32/MessageBox.h"

namespace Orvane {

namespace {

constexpr WPARAM kMoveByCaption = 0xF012;  // SC_MOVE | HTCAPTION

// The picture's size; 0 x 0 when it cannot be read.
SIZE pictureSize(const std::wstring& path) {
    SIZE size{0, 0};
    std::string host;
    if (win32::toHostPath(path, host) != ERROR_SUCCESS) return size;
    if (!DuiLib::CImageSizes::Get(DuiLib::CDuiString(path), host, size)) size = SIZE{0, 0};
    return size;
}

POINT topLeftOf(HWND hwnd) {
    RECT rc{0, 0, 0, 0};
    GetWindowRect(hwnd, &rc);
    return POINT{rc.left, rc.top};
}

// Keeps [pos, pos + length) inside [low, high), the low edge first.
LONG clampInto(LONG pos, LONG length, LONG low, LONG high) {
    if (pos < low) return low;
    if (pos + length > high) return high - length;
    return pos;
}

}  // namespace

CIrregularWindow::CIrregularWindow(LPCWSTR picturePath, HINSTANCE) {
    // The process locale stays "C": settings and numbers are written in it.
    if (picturePath) {
        m_picturePath = picturePath;
        if (registerClass()) createWindow();
    }
}

bool CIrregularWindow::registerClass() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &CIrregularWindow::windowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = nullptr;
    wc.lpszClassName = kClassName;
    if (RegisterClassW(&wc)) return true;
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool CIrregularWindow::createWindow() {
    std::wstring title = globalLangText().getWindowName(L"windowname_upgrade_key");
    m_hWnd = CreateWindowExW(WS_EX_LAYERED, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_hWnd) return false;
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    return true;
}

bool CIrregularWindow::attachWindow(HWND window) {
    if (m_hAttached || !IsWindow(window)) return false;
    m_hAttached = window;
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    drawImage(m_picturePath.c_str());
    setColorKey(m_colorKey);
    return true;
}

void CIrregularWindow::drawImage(LPCWSTR picturePath) {
    if (picturePath) m_picturePath = picturePath;
    if (m_picturePath.empty()) return;
    SIZE size = pictureSize(m_picturePath);
    // An unreadable picture gives no bitmap to draw.
    if (size.cx <= 0 || size.cy <= 0) return;
    POINT destination = topLeftOf(m_hWnd);
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (!UpdateLayeredWindow(m_hWnd, nullptr, &destination, &size, nullptr, &source, 0, &blend, ULW_ALPHA)) {
        std::wstring text = L"UpdateLayeredWindow  called failed,error code:" + std::to_wstring(GetLastError());
        MessageBoxW(m_hWnd, text.c_str(), L"Notice", MB_OK);
    }
}

void CIrregularWindow::setColorKey(COLORREF color) {
    m_colorKey = color;
    SetLayeredWindowAttributes(m_hAttached, color, 0, LWA_COLORKEY);
}

void CIrregularWindow::centerWindow() {
    RECT rc{0, 0, 0, 0};
    GetWindowRect(m_hWnd, &rc);
    LONG w = rc.right - rc.left;
    LONG h = rc.bottom - rc.top;
    HWND owner = m_hWnd ? GetWindow(m_hWnd, GW_OWNER) : nullptr;
    RECT work{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT centre = work;
    if (owner) GetWindowRect(owner, &centre);
    LONG x = clampInto((centre.left + centre.right - w) / 2, w, work.left, work.right);
    LONG y = clampInto((centre.top + centre.bottom - h) / 2, h, work.top, work.bottom);
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CIrregularWindow::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND attached = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_CREATE: {
        DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
        style &= ~static_cast<DWORD>(WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
        style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
        break;
    }
    case WM_MOVE:
        if (attached) {
            POINT corner = topLeftOf(hwnd);
            SetWindowPos(attached, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        break;
    case WM_SIZE:
        if (attached) {
            SetWindowPos(attached, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOMOVE | SWP_NOZORDER);
        }
        break;
    case WM_LBUTTONDOWN:
        SendMessageW(hwnd, WM_SYSCOMMAND, kMoveByCaption, 0);
        if (attached) SendMessageW(attached, WM_SYSCOMMAND, kMoveByCaption, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace Orvane
