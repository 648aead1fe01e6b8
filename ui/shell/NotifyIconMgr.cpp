#include "ui/shell/NotifyIconMgr.h"

#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIMenu.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Unicode.h"
#include "platform/win32/Window.h"
#include "ui/shell/AboutFrame.h"
#include "ui/shell/LogCollector.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/RunApplication.h"
#include "ui/shell/SettingFrame.h"
#include "ui/shell/WebPortal.h"
#include "ui/shell/LoginMgr.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

using DuiLib::TNotifyUI;

namespace Orvane {
namespace {

constexpr DWORD kGreyedLabel = 0xFF666666;
enum IconEvent { kDoubleClick = 2, kSystemBubbleSwitch = 4, kResourceBubbleSwitch = 5 };

}  // namespace

NotifyIconMgr::NotifyIconMgr(UserContext* ctx, DuiLib::CNotifyIconUI* icon,
                             DuiLib::CPaintManagerUI* paintManager, MainFrame* mainFrame)
    : ctx_(ctx), icon_(icon), paintManager_(paintManager), mainFrame_(mainFrame) {
    // Centring on the owner, or on the work area while the owner is hidden or minimised,
    // is the kit's own.
    settingsWindow_ = [ctx](HWND owner, int menu, bool) { CSettingFrame::showModal(ctx, owner, menu); };
    // Without owner, so it stays while the main window hides; over the other windows.
    aboutWindow_ = [](UserContext* ctx, const std::wstring& version) {
        if (CAboutFrame* about = CAboutFrame::open(ctx, version)) {
            SetWindowPos(about->GetHWND(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    };
}

NotifyIconMgr::~NotifyIconMgr() {
    for (std::thread& collection : collections_) collection.join();
}

void NotifyIconMgr::setIconState(int state) {
    if (state == 0) setImage(L".\\skin\\Image\\tsk_offine.ico");
    if (state >= 1 && state <= 4) setImage(L".\\skin\\Image\\tsk_online.ico");
    if (state == 5) setImage(L".\\skin\\Image\\ic_upgrade.ico");
}

void NotifyIconMgr::setImage(const std::wstring& image, const std::wstring& tooltip) {
    if (icon_ == nullptr) return;
    icon_->SetIcon(image.c_str());
    if (!tooltip.empty()) icon_->SetToolTip(tooltip.c_str());
}

std::wstring NotifyIconMgr::image() const {
    return icon_ != nullptr ? icon_->GetIcon().GetData() : std::wstring();
}

void NotifyIconMgr::showBalloon(int kind, const std::wstring& title, const std::wstring& text) {
    if (icon_ == nullptr || (kind != 0 && kind != 1)) return;
    if (!getUserConfigBool(L"SETTINGS", kind == 0 ? L"SystemBubbleRemind" : L"ResourceBubbleRemind",
                           true))
        return;
    icon_->ShowBalloon(kind == 1, title.c_str(), text.c_str());
}

bool NotifyIconMgr::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr || msg.pSender->GetName() != L"notify_icon") return false;
    if (msg.sType == DUI_MSGTYPE_MENUADDED) {
        greyUnavailableItems(msg);
        return true;
    }
    if (msg.sType == L"notifyiconevent") {
        switch (msg.wParam) {
            case kDoubleClick:
                showMainWindow();
                return true;
            case kSystemBubbleSwitch:
                setUserConfigBool(L"SETTINGS", L"SystemBubbleRemind", msg.lParam != 0);
                return true;
            case kResourceBubbleSwitch:
                setUserConfigBool(L"SETTINGS", L"ResourceBubbleRemind", msg.lParam != 0);
                return true;
            default:
                return false;
        }
    }
    if (msg.sType == DUI_MSGTYPE_MENUITEMCLICK)
        return menuItem(static_cast<int>(msg.wParam), msg.lParam);
    return false;
}

// Showing the window and the settings need the service: off while it is not online.
void NotifyIconMgr::greyUnavailableItems(TNotifyUI& msg) {
    if (mainFrame_->workMode() == 0) return;
    auto* menu = reinterpret_cast<DuiLib::CMenuWnd*>(msg.wParam);
    if (menu == nullptr) return;
    const wchar_t* const labels[] = {L"notifyicon_showorvane", L"notifyicon_settings"};
    for (int item = kShowWindow; item <= kSettings; ++item) {
        if (DuiLib::CMenuItemUI* entry = menu->FindItemById(item)) entry->SetEnabled(false);
        DuiLib::CControlUI* label = menu->GetManager().FindControl(labels[item]);
        if (auto* text = label != nullptr
                             ? static_cast<DuiLib::CLabelUI*>(label->GetInterface(L"Label"))
                             : nullptr) {
            text->SetTextColor(kGreyedLabel);
        }
    }
}

bool NotifyIconMgr::menuItem(int item, LPARAM lParam) {
    switch (item) {
        case kShowWindow:
            showMainWindow();
            break;
        case kSettings:
            showSettingFrame(static_cast<int>(lParam));
            break;
        case kWebHome: {
            std::wstring address;
            if (webAddress(address)) openWithExplorer(address);
            break;
        }
        case kCollectLogs:
            startLogCollection();
            SimpleNoticeFrame(paintManager_)
                .show(SimpleNoticeFrame::Information, L"msg_collect_logs");
            break;
        case kHelpCentre:
            openHelpCentre();
            break;
        case kAbout:
            openAbout();
            break;
        case kExit:
            exitApp();
            break;
        default:
            break;
    }
    return true;
}

void NotifyIconMgr::showMainWindow() {
    HWND window = mainFrame_->signedIn() ? mainFrame_->GetHWND()
                                         : LoginMgr::getInstance(mainFrame_->GetHWND())->getHWND();
    if (window == nullptr || !IsWindow(window)) return;
    if (IsIconic(window)) {
        PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    } else {
        ShowWindow(window, SW_SHOW);
    }
    SetForegroundWindow(window);
    mainFrame_->setWindowState(0);
}

void NotifyIconMgr::showSettingFrame(int menu) {
    HWND owner = mainFrame_->GetHWND();
    if (owner == nullptr || !IsWindow(owner) || settingsOpen_) return;
    settingsOpen_ = true;
    settingsWindow_(owner, menu, !IsWindowVisible(owner) || IsIconic(owner));
    settingsOpen_ = false;
}

void NotifyIconMgr::exitApp() { LoginMgr::getInstance(mainFrame_->GetHWND())->exit(); }

bool NotifyIconMgr::webAddress(std::wstring& address) {
    if (webAddress_.empty() && !portalAddressOf(mainFrame_->serverAddress(), webAddress_))
        return false;
    address = webAddress_;
    return !address.empty();
}

void NotifyIconMgr::openHelpCentre() {
    std::wstring address;
    if (!webAddress(address)) return;
    const bool chinese = globalLangText().getLanguage() == LangText::Chinese;
    openWithExplorer(address + (chinese ? L"static/help/zh/helpcenter.html"
                                        : L"static/help/en/helpcenter.html"));
}

void NotifyIconMgr::openAbout() {
    ConfigureMgr* configure = ConfigureMgr::create(nullptr, L"");
    const std::wstring version =
        configure != nullptr ? configure->getConfigure().version : std::wstring();
    delete configure;
    aboutWindow_(ctx_, version);
}

int NotifyIconMgr::CollectLogsWrapprt() {
    std::wstring dataFolder;
    if (int result = prepareDataFolder(dataFolder)) return result;
    std::wstring zip;
    const int result = LogCollector(dataFolder, getCurrentDir()).collect(zip);
    if (result == 0) openWithExplorer(L" /select," + zip);
    return result;
}

void NotifyIconMgr::startLogCollection() {
    HWND window = mainFrame_->GetHWND();
    collections_.emplace_back([this, window] {
        if (CollectLogsWrapprt() != 0) PostMessageW(window, kCollectLogsFailedMessage, 0, 0);
    });
}

}  // namespace Orvane
