#include "ui/shell/UpgradeFrame.h"

#include "foundation/LangText.h"
#include "foundation/RegistryValues.h"
#include "platform/win32/Window.h"
#include "ui/toolkit/IrregularWindow.h"

namespace Orvane {

UpgradeMgr* UpgradeMgr::getInstance(UserContext* context, HWND mainWindow) {
    static UpgradeFrame* instance = new UpgradeFrame(context, mainWindow);  // lives until the process ends
    return instance;
}

UpgradeFrame::UpgradeFrame(UserContext* context, HWND mainWindow) : package_(context), mainWindow_(mainWindow) {
    package_.saveConfig();
    if (package_.checkVersion()) {
        const std::wstring picture = getAppPath() + L"skin\\img\\upgradebg.png";
        picture_ = std::make_unique<CIrregularWindow>(picture.c_str());
    } else {
        package_.discard();
    }
}

UpgradeFrame::~UpgradeFrame() = default;

HWND UpgradeFrame::pictureWindow() const { return picture_ ? picture_->getHWND() : nullptr; }

void UpgradeFrame::show() {
    if (!package_.checkVersion() || !picture_) return;
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;
    if (Create(picture_->getHWND(), L"UpgradeFrame", style, 0) == nullptr) return;
    CenterWindow();
    picture_->centerWindow();
    CenterWindow();
    HWND pictureWindow = picture_->getHWND();
    if (package_.isForceUpdate()) {
        ShowModal();
    } else {
        ShowWindow(true, true);
    }
    if (pictureWindow != nullptr && IsWindow(pictureWindow)) SetActiveWindow(pictureWindow);
}

void UpgradeFrame::InitWindow() {
    const LONG style = GetWindowLongW(GetHWND(), GWL_STYLE);
    SetWindowLongW(GetHWND(), GWL_STYLE, style & ~(WS_CAPTION | WS_THICKFRAME));
    if (picture_) picture_->attachWindow(GetHWND());
    if (DuiLib::CControlUI* notes = m_PaintManager.FindControl(L"upgrade_msg")) {
        notes->SetText(package_.releaseNotes(globalLangText().getLanguage()).c_str());
    }
}

void UpgradeFrame::Notify(DuiLib::TNotifyUI& msg) {
    if (msg.sType != DUI_MSGTYPE_CLICK || msg.pSender == nullptr) return WindowImplBase::Notify(msg);
    const std::wstring name = msg.pSender->GetName().GetData();
    if (name == L"btn_close" || name == L"btn_cancel") {
        if (package_.isForceUpdate()) {
            PostQuitMessage(0);
        } else {
            Close(1);
        }
    } else if (name == L"btn_upgrade") {
        if (mainWindow_ != nullptr && IsWindow(mainWindow_)) ::ShowWindow(mainWindow_, SW_HIDE);
        if (pictureWindow() != nullptr) ::ShowWindow(pictureWindow(), SW_HIDE);
        ::ShowWindow(GetHWND(), SW_HIDE);
        startUpgrade();
    }
}

// After a successful start the setup program takes over: the notice closes, the main
// window stays hidden and the program ends, to be started again by the setup.
void UpgradeFrame::startUpgrade() {
    if (package_.install(package_.isForceUpdate())) {
        if (pictureWindow() != nullptr) SendMessageW(pictureWindow(), WM_CLOSE, 0, 0);
        PostQuitMessage(0);
        return;
    }
    if (IsWindow(GetHWND())) Close(1);
    if (mainWindow_ != nullptr && IsWindow(mainWindow_)) ::ShowWindow(mainWindow_, SW_SHOW);
}

LRESULT UpgradeFrame::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) {
        HWND pictureWindow = this->pictureWindow();
        if (pictureWindow != nullptr && IsWindow(pictureWindow)) {
            SendMessageW(pictureWindow, WM_CLOSE, 0, 0);
        } else {
            DestroyWindow(GetHWND());
        }
        return 0;
    }
    if (msg == WM_DESTROY) {
        picture_.reset();
        WindowImplBase::HandleMessage(msg, wParam, lParam);  // the kit forgets the window
        return 0;
    }
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

}  // namespace Orvane
