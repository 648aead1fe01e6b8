#include "ui/shell/LoginInfoImpl.h"

#include "foundation/LangText.h"
#include "foundation/StrUtil.h"
#include "foundation/TimeText.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/win32/Timers.h"

namespace Orvane {
namespace {

constexpr int kMillisecondsSince1970 = 2;

}  // namespace

DUI_BEGIN_MESSAGE_MAP(LoginInfoImpl, DuiLib::WindowImplBase)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, LoginInfoImpl::OnClick)
DUI_END_MESSAGE_MAP()

LoginInfo* LoginInfo::getInstance(UserContext* context) {
    static LoginInfoImpl instance(context);
    return &instance;
}

POINT toastPosition(SIZE screen, SIZE window, const TaskbarPlace& taskbar) {
    POINT corner{screen.cx - window.cx, screen.cy - window.cy};
    if (taskbar.autoHide) return corner;
    if (taskbar.edge == ABE_RIGHT) corner.x -= taskbar.rect.right - taskbar.rect.left;
    if (taskbar.edge == ABE_BOTTOM) corner.y -= taskbar.rect.bottom - taskbar.rect.top;
    return corner;
}

TaskbarPlace currentTaskbar() {
    APPBARDATA data{};
    data.cbSize = sizeof(APPBARDATA);
    data.hWnd = FindWindowW(L"Shell_TrayWnd", nullptr);
    TaskbarPlace place;
    // The state holds other bits too (always on top), so only the auto-hide bit is read.
    place.autoHide = (SHAppBarMessage(ABM_GETSTATE, &data) & ABS_AUTOHIDE) != 0;
    if (place.autoHide) return place;
    SHAppBarMessage(ABM_GETTASKBARPOS, &data);
    place.edge = data.uEdge;
    place.rect = data.rc;
    return place;
}

LoginInfoImpl::LoginInfoImpl(UserContext* context) : context_(context) {}

// A run shorter than five seconds leaves the toast open until the program ends.
LoginInfoImpl::~LoginInfoImpl() {
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

DuiLib::CDuiString LoginInfoImpl::GetSkinFolder() { return globalLangText().getSkinFolder(); }

void LoginInfoImpl::show() {
    if (!Create(nullptr, kClassName, kStyle, 0, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT)) return;
    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    POINT at = toastPosition(screen, m_PaintManager.GetInitSize(), currentTaskbar());
    SetWindowPos(m_hWnd, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE);
    ShowWindow(fill(), true);
    SetTimer(m_hWnd, kCloseTimer, kShowMs, nullptr);
}

bool LoginInfoImpl::fill() {
    DuiLib::CControlUI* time = m_PaintManager.FindControl(L"LoginInfoFrame_timeInfo");
    DuiLib::CControlUI* address = m_PaintManager.FindControl(L"LoginInfoFrame_ipInfo");
    DuiLib::CControlUI* client = m_PaintManager.FindControl(L"LoginInfoFrame_clientTypeInfo");
    if (!time || !address || !client || !context_ || !context_->getUserInfoMgr()) return false;
    LastLoginInfo last;
    context_->getUserInfoMgr()->getLastLoginInfo(last);
    std::wstring clientText = utf8ToWide(last.clientType);
    if (last.loginTime == 0) return false;
    if (last.clientType == "pc") clientText = toUpperAscii(clientText);
    time->SetText(formatTimeText(kMillisecondsSince1970, static_cast<uint64_t>(last.loginTime),
                                 globalLangText().getLanguage())
                      .c_str());
    address->SetText(utf8ToWide(last.ipAddress).c_str());
    client->SetText(clientText.c_str());
    return true;
}

void LoginInfoImpl::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender != nullptr && msg.pSender->GetName() == L"LoginInfoFrame_Close") Close(1);
}

LRESULT LoginInfoImpl::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER && wParam == kCloseTimer) {
        Close(1);
        return 0;
    }
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

}  // namespace Orvane
