#include "ui/shell/MainFrame.h"

#include <chrono>

#include "foundation/LogAssist.h"
#include "foundation/ServerAddress.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIOption.h"
#include "platform/hostlens/CCHostlensMgr.h"
#include "platform/tomrel/CommandBlock.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Process.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Unicode.h"
#include "ui/shell/NotifyRouter.h"
#include "ui/shell/WindowInspection.h"
#include "ui/shell/standins/LeftRegionMgr.h"
#include "ui/shell/LoginMgr.h"
#include "ui/shell/standins/NotifyIconMgr.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"
#include "ui/toolkit/SimpleNoticeFrame.h"

using DuiLib::CControlUI;
using DuiLib::TNotifyUI;

namespace Orvane {
namespace {

constexpr const char* kModule = "MainFrame";
constexpr const wchar_t* kOnlineImage = L".\\skin\\Image\\tsk_online.ico";
constexpr const wchar_t* kOfflineImage = L".\\skin\\Image\\tsk_offine.ico";
constexpr const wchar_t* kUpgradeImage = L".\\skin\\Image\\ic_upgrade.ico";
constexpr const wchar_t* kBadgeImage = L"file='..\\Image\\ic_top_sys_number.png' source=";

#define SHELL_LOG(level, code, ...) CLogAssist::WriteLog("Orvane::MainFrame", __LINE__, kModule, level, code, __VA_ARGS__)

void logStep(const char* step) { SHELL_LOG(LOG_EVENT, 0, "%s", step); }

}  // namespace

MainFrame::MainFrame(const std::wstring& first, const std::wstring& second, std::unique_ptr<StartupServices> services)
    : services_(std::move(services)), first_(first), second_(second), commands_(pages_, *this, texts_) {}

DuiLib::CDuiString MainFrame::GetSkinFolder() { return texts_.getSkinFolder(); }

void MainFrame::InitWindow() {
    ShowWindow(false, true);
    started_ = runStartup();
}

void MainFrame::quit(const char* step) {
    SHELL_LOG(LOG_ERROR, -1, "start-up ends: %s failed", step);
    PostQuitMessage(0);
}

bool MainFrame::runStartup() {
    HWND hwnd = GetHWND();
    ctx_ = services_->createUserContext(static_cast<int64_t>(reinterpret_cast<intptr_t>(hwnd)));
    // Without a context nothing can sign in: end rather than sit hidden in an empty session.
    if (ctx_ == nullptr) return quit("user context"), false;
    taskbarCreatedMessage_ = RegisterWindowMessageW(L"TaskbarCreated");
    tray_ = std::make_unique<NotifyIconMgr>(hwnd);
    SetTimer(hwnd, kTrayTimer, 5000, nullptr);
    tray_->setImage(kOfflineImage);
    if (!services_->login(hwnd, ctx_, &m_PaintManager)) return quit("login"), false;
    if (!upgradeLocalDatabases()) return quit("local database upgrade"), false;
    if (services_->startService() != 0) return quit("local service"), false;
    serviceStarted_ = true;
    logStep("local service started");
    if (services_->initTransfers(ctx_) != 0) return quit("transfer manager"), false;
    if (services_->startMessageListener(ctx_) != 0) return quit("message listener"), false;
    listenerStarted_ = true;
    pages_ = services_->createPages(ctx_, &m_PaintManager);
    logStep("pages created");
    if (services_->initWorkMode(ctx_) != 0) return quit("work mode"), false;
    showUserName();
    if (pages_.leftRegion) pages_.leftRegion->init();
    refreshUnreadBadge();
    tray_->setImage(kOnlineImage);
    systemInfo_ = CCHostlensMgr::Create();
    hideBackupForNonAdministrators();
    CenterWindow();
    ShowWindow(true, true);
    logStep("main window shown");
    startBackupGuideOnFirstRun();
    return true;
}

// Runs the upgrade on its own thread; when it takes longer than a second the tray says so
// and start-up waits for it. False when it failed (the session then ends with IsLogOut 0).
bool MainFrame::upgradeLocalDatabases() {
    if (!services_->databaseUpgradeDue(ctx_)) return true;
    upgradeRunning_ = true;
    upgradeThread_ = std::thread([this] {
        bool succeeded = services_->upgradeDatabases(ctx_);
        services_->releaseDatabaseUpgrade();
        upgradeSucceeded_ = succeeded;
        std::lock_guard<std::mutex> lock(upgradeMutex_);
        upgradeRunning_ = false;
        upgradeEnded_.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(upgradeMutex_);
        if (!upgradeEnded_.wait_for(lock, services_->upgradeNoticeDelay(), [this] { return !upgradeRunning_.load(); })) {
            lock.unlock();
            std::wstring text = texts_.getMsgDescFormat(L"msg_system_updating");
            tray_->setImage(kUpgradeImage, text);
            showBalloon(0, texts_.getMsgTitle(L"msg_share_system_update_title"), text);
        }
    }
    upgradeThread_.join();
    if (!upgradeSucceeded_) setUserConfigInt(L"USERINFO", L"IsLogOut", 0);
    return upgradeSucceeded_;
}

void MainFrame::showUserName() {
    std::wstring name;
    if (!services_->userDisplayName(ctx_, name)) return;
    CControlUI* button = m_PaintManager.FindControl(L"btn_userName");
    if (button == nullptr) return;
    CLogAssist::WriteLog("Orvane::MainFrame::InitWindow", __LINE__, kModule, LOG_EVENT, 0, "userName %s",
                         win32::toUtf8(name).c_str());
    button->SetText(name.c_str());
    button->SetToolTip(name.c_str());
}

void MainFrame::hideBackupForNonAdministrators() {
    if (IsUserAnAdmin()) return;
    if (CControlUI* backup = m_PaintManager.FindControl(L"leftRegion_backup")) backup->SetVisible(false);
}

void MainFrame::openBackupPage() {
    if (pages_.leftRegion == nullptr) return;
    DuiLib::TNotifyUI msg;
    pages_.leftRegion->executeFunc(L"backup_selectchanged", msg);
    if (auto* backup = dynamic_cast<DuiLib::COptionUI*>(m_PaintManager.FindControl(L"leftRegion_backup"))) {
        backup->Selected(true, false);
    }
}

void MainFrame::startBackupGuideOnFirstRun() {
    if (!getUserConfigBool(L"USERINFO", L"IsFirstRun", true) || !IsUserAnAdmin()) return;
    SetTimer(GetHWND(), kBackupGuideTimer, 300, nullptr);
    setUserConfigBool(L"USERINFO", L"IsFirstRun", false);
}

MainFrame::~MainFrame() { shutDown(); }

// The local service first (it reaches the pages' engine and the context), then the pages
// (the backup panel's delete releases the engine), the listener, and the context last,
// since everything before still uses it.
void MainFrame::shutDown() {
    logStep("shut-down begins");
    if (serviceStarted_) {
        services_->stopService();
        logStep("local service stopped");
    }
    services_->deletePages(pages_);
    logStep("pages deleted");
    notices_.reset();
    tray_.reset();
    delete systemInfo_;
    systemInfo_ = nullptr;
    if (listenerStarted_) {
        services_->stopMessageListener(ctx_);
        logStep("message listener stopped");
    }
    if (ctx_ != nullptr) {
        services_->releaseUserContext();
        ctx_ = nullptr;
        logStep("user context released");
    }
    int isLogOut = getUserConfigInt(L"USERINFO", L"IsLogOut", 0);
    if (isLogOut >= 1 && isLogOut <= 3) {
        DWORD result = services_->relaunch();
        SHELL_LOG(result == 0 ? LOG_EVENT : LOG_ERROR, static_cast<int>(result), "restart with restore (IsLogOut %d)",
                  isLogOut);
    }
    if (upgradeThread_.joinable()) upgradeThread_.join();
    logStep("shut-down ends");
}

void MainFrame::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        OnClick(msg);
    } else {
        DispatchNotify(msg);
    }
}

void MainFrame::OnClick(TNotifyUI& msg) {
    std::wstring name = msg.pSender != nullptr ? msg.pSender->GetName().GetData() : L"";
    if (name == L"btn_close") {
        ShowWindow(false, false);
    } else if (name == L"btn_min") {
        SendMessageW(GetHWND(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else {
        DispatchNotify(msg);
    }
}

void MainFrame::DispatchNotify(TNotifyUI& msg) {
    // Notifications during start-up and shut-down have no page to go to.
    if (!pages_.routable() || msg.pSender == nullptr) return;
    std::wstring name = msg.pSender->GetName().GetData();
    std::wstring type = msg.sType.GetData();
    if (name == L"btn_userName" && type == L"menuitemclick") return userMenu(msg);
    if (name.find(L"leftRegion_trash") != std::wstring::npos && type == DUI_MSGTYPE_CLICK) return openRecycleBin();
    deliverRoute(pages_, routeOf(name, type), msg);
}

// The user menu's exit and logout until the user menu is built.
void MainFrame::userMenu(TNotifyUI& msg) {
    if (msg.wParam == 2) LoginMgr::getInstance(GetHWND())->logout();
    if (msg.wParam == 3) LoginMgr::getInstance(GetHWND())->exit();
}

void MainFrame::openRecycleBin() {
    ConfigureMgr* configure = ConfigureMgr::create(nullptr, L"");
    if (configure == nullptr) return;
    std::wstring web;
    if (webAddressOf(configure->getConfigure().serverAddress, web)) {
        web += L"trash#1";
        ShellExecuteW(nullptr, L"open", L"explorer.exe", web.c_str(), nullptr, SW_SHOWNORMAL);
    } else {
        SHELL_LOG(LOG_ERROR, -1000, "server address too short for the web address");
    }
    delete configure;
}

LRESULT MainFrame::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COPYDATA: return HandleCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case kRunCommandsMessage: runQueuedCommands(); return 0;
        case WM_TIMER:
            if (wParam == kBackupGuideTimer) {
                KillTimer(GetHWND(), kBackupGuideTimer);
                bringToFront();
                if (services_->runBackupGuide(ctx_, GetHWND())) openBackupPage();
                return 0;
            }
            if (wParam == SimpleNoticeFrame::kHideTimer) {
                SimpleNoticeFrame(&m_PaintManager).hide();
                KillTimer(GetHWND(), SimpleNoticeFrame::kHideTimer);
                return 0;
            }
            if (wParam == kTrayTimer) return 0;
            break;
        default: break;
    }
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

LRESULT MainFrame::HandleCopyData(const COPYDATASTRUCT* data) {
    NotifyCommand command;
    if (data == nullptr || !decodeCommandBlock(static_cast<int>(data->dwData), data->lpData, data->cbData, command)) {
        return 0;
    }
    if (isInspectionCode(command.code)) return answerInspection(command);
    queued_.push_back(std::move(command));
    PostMessageW(GetHWND(), kRunCommandsMessage, 0, 0);
    return 0;
}

// One command at a time: a command whose modal box runs a message loop leaves the ones
// that arrive meanwhile queued for this loop.
void MainFrame::runQueuedCommands() {
    if (runningCommand_) return;
    runningCommand_ = true;
    while (!queued_.empty()) {
        NotifyCommand command = std::move(queued_.front());
        queued_.pop_front();
        commands_.execute(command);
    }
    runningCommand_ = false;
}

void MainFrame::bringToFront() {
    ShowWindow(true, true);
    SetForegroundWindow(GetHWND());
}

void MainFrame::showNotice(int iconKind, bool modal, const std::wstring& titleKey, const std::wstring& textKey) {
    if (!notices_) notices_ = std::make_unique<NoticeFrameMgr>(GetHWND(), ctx_);
    notices_->showNotice(NoticeFrame::OkOnly, iconKind, modal ? NoticeFrame::Modal : NoticeFrame::Modeless, false,
                       titleKey, textKey);
}

void MainFrame::showNoticeText(int kind, const std::wstring& text) { SimpleNoticeFrame(&m_PaintManager).showText(text, kind); }

void MainFrame::showBalloon(int kind, const std::wstring& title, const std::wstring& text) {
    if (tray_) tray_->showBalloon(kind, title, text);
}

void MainFrame::refreshUnreadBadge() {
    CControlUI* badge = m_PaintManager.FindControl(L"msgTip");
    if (badge == nullptr || m_PaintManager.FindControl(L"msgFrame") == nullptr || ctx_ == nullptr) return;
    int64_t unread = services_->unreadCount(ctx_);
    if (unread <= 0) return badge->SetVisible(false);
    struct Form {
        int width;
        const wchar_t* source;
    };
    const Form form = unread < 10 ? Form{16, L"'0,0,16,16'"} : unread < 100 ? Form{23, L"'0,26,23,42'"} : Form{30, L"'0,52,30,68'"};
    badge->SetText(unread < 100 ? std::to_wstring(unread).c_str() : L"99+");
    badge->SetFixedWidth(form.width);
    badge->SetFixedHeight(16);
    badge->SetBkImage((std::wstring(kBadgeImage) + form.source).c_str());
    badge->SetVisible(true);
}

void MainFrame::setOnlineState(int state) {
    if (!tray_) return;
    if (state == 0) tray_->setImage(kOnlineImage);
    if (state != 1) return;
    if (!first_.empty() && !second_.empty()) {
        LoginMgr::getInstance(GetHWND())->logout();
    } else {
        tray_->setImage(kOfflineImage);
    }
}

UserContext* MainFrame::teamSpaceContext(int64_t teamSpaceId) {
    if (ctx_ == nullptr) return nullptr;
    return UserContextMgr::getInstance()->createUserContext(ctx_, teamSpaceId, 2, L"");
}

}  // namespace Orvane
