#include "ui/shell/MainFrame.h"

#include <chrono>

#include "foundation/LogAssist.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UINotifyIcon.h"
#include "platform/duilib/UIOption.h"
#include "platform/hostlens/CCHostlensMgr.h"
#include "platform/tomrel/CommandBlock.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/win32/Process.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Unicode.h"
#include "ui/shell/LeftRegionMgr.h"
#include "ui/shell/LoginMgr.h"
#include "ui/shell/NotifyIconMgr.h"
#include "ui/shell/NotifyRouter.h"
#include "ui/shell/WebPortal.h"
#include "ui/shell/WindowInspection.h"
#include "ui/shell/MsgFrame.h"
#include "ui/spaces/MyFileMgr.h"
#include "ui/sharing/MyShareMgr.h"
#include "ui/spaces/Share2MeMgr.h"
#include "ui/spaces/TeamSpaceMgr.h"
#include "ui/transfers/TransTaskMgr.h"
#include "ui/toolkit/CaptionHitTest.h"
#include "ui/toolkit/ButtonMenu.h"
#include "ui/toolkit/EditHint.h"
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
    createTray();
    SetTimer(hwnd, kTrayTimer, 5000, nullptr);
    tray_->setImage(kOfflineImage);
    if (!services_->login(hwnd, ctx_, &m_PaintManager)) return quit("login"), false;
    signedIn_ = true;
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

// The skin's defaults for "NotifyIcon" make the tray icon; without them the tray manager
// has no icon and its image and balloon calls do nothing.
void MainFrame::createTray() {
    CControlUI* root = m_PaintManager.GetRoot();
    auto* icon = static_cast<DuiLib::CNotifyIconUI*>(m_PaintManager.FindControl(L"notify_icon"));
    LPCTSTR defaults = m_PaintManager.GetDefaultAttributeList(L"NotifyIcon");
    auto* container = root != nullptr ? static_cast<DuiLib::CContainerUI*>(root->GetInterface(L"Container")) : nullptr;
    if (icon == nullptr && defaults != nullptr && container != nullptr) {
        icon = new DuiLib::CNotifyIconUI();
        icon->ApplyAttributeList(defaults);
        container->Add(icon);
    }
    tray_ = std::make_unique<NotifyIconMgr>(ctx_, icon, &m_PaintManager, this);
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
    if (tray_ && tray_->Notify(msg)) return;
    if (!editHint_) editHint_ = std::make_unique<EditHint>(GetHWND());
    if (editHint_->handle(msg)) return;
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
        windowState_ = kClosedToTray;
    } else if (name == L"btn_min") {
        windowState_ = kMinimised;
        SendMessageW(GetHWND(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (name == L"btn_max") {
        SendMessageW(GetHWND(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    } else if (name == L"btn_restore") {
        SendMessageW(GetHWND(), WM_SYSCOMMAND, SC_RESTORE, 0);
    } else if (name == L"btn_closeNotice") {
        showNoticeStrip(false);
    } else if (name == L"btn_msg" || name == L"msgTip") {
        openMessageCentre();
    } else if (name == L"btn_userName") {
        showButtonMenu(msg);
    } else {
        DispatchNotify(msg);
    }
}

void MainFrame::showNoticeStrip(bool shown) {
    if (CControlUI* strip = m_PaintManager.FindControl(L"mianFrame_NoticeArea")) strip->SetVisible(shown);
}

// The message centre takes the page area's place; the navigation shows no page selected.
void MainFrame::openMessageCentre() {
    CControlUI* pageArea = m_PaintManager.FindControl(L"mainFrame");
    CControlUI* messageCentre = m_PaintManager.FindControl(L"msgFrame");
    if (pageArea == nullptr || messageCentre == nullptr) return;
    pageArea->SetVisible(false);
    messageCentre->SetVisible(true);
    static const wchar_t* const kOptions[] = {L"leftRegion_myFile",        L"leftRegion_share2Me", L"leftRegion_myShare",
                                              L"leftRegion_teamSpace",     L"leftRegion_transfersList",
                                              L"leftRegion_backup",        L"leftRegion_other"};
    const int page = pages_.leftRegion != nullptr ? pages_.leftRegion->getCurPage() : -1;
    CControlUI* option = page >= 0 && page < 7 ? m_PaintManager.FindControl(kOptions[page]) : nullptr;
    // Quietly: a notified change would visit the page again and hide the message centre.
    if (option != nullptr && option->GetInterface(L"Option") != nullptr) {
        static_cast<DuiLib::COptionUI*>(option)->Selected(false, false);
    }
    if (CControlUI* badge = m_PaintManager.FindControl(L"msgTip")) badge->SetVisible(false);
    if (pages_.msgFrame != nullptr) pages_.msgFrame->init();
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

// Items: 0 settings, 1 language, 2 logout, 3 exit.
void MainFrame::userMenu(TNotifyUI& msg) {
    switch (static_cast<int>(msg.wParam)) {
        case 0:
            if (tray_) tray_->showSettingFrame(0);
            break;
        case 1: switchLanguage(); break;
        case 2: LoginMgr::getInstance(GetHWND())->logout(); break;
        case 3:
            if (tray_) tray_->exitApp();
            break;
        default: break;
    }
}

// The other language takes effect in a new session, which signs in again with the stored
// name and password (IsLogOut 3 restarts the program).
void MainFrame::switchLanguage() {
    if (!notices_) notices_ = std::make_unique<NoticeFrameMgr>(GetHWND(), ctx_);
    notices_->showNotice(NoticeFrame::OkCancel, 3, NoticeFrame::Modal, false, L"msg_warning_title",
                         L"msg_setting_confirm_context");
    if (!NoticeFrame::answer()) return;
    setUserConfigInt(L"SETTINGS", L"Language",
                     texts_.getLanguage() == LangText::English ? LangText::Chinese : LangText::English);
    LoginMgr::getInstance(GetHWND())->exit();
    setUserConfigInt(L"USERINFO", L"IsLogOut", 3);
}

void MainFrame::openRecycleBin() { openPortalPage(L"trash#1"); }

LRESULT MainFrame::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COPYDATA: return HandleCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case kRunCommandsMessage: runQueuedCommands(); return 0;
        case NotifyIconMgr::kCollectLogsFailedMessage:
            SimpleNoticeFrame(&m_PaintManager).show(SimpleNoticeFrame::Information, L"msg_collect_logs_failed");
            return 0;
        case kQuietMessageFirst:
        case kQuietMessageLast: return 0;
        case kShowTransferErrorMessage:
            if (pages_.transTask != nullptr) pages_.transTask->showErrorDialog(lParam, wParam);
            return 0;
        case WM_TIMER:
            if (handleTimer(wParam)) return 0;
            break;
        default: break;
    }
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

bool MainFrame::handleTimer(UINT_PTR timer) {
    switch (timer) {
        case SimpleNoticeFrame::kHideTimer:
            SimpleNoticeFrame(&m_PaintManager).hide();
            KillTimer(GetHWND(), SimpleNoticeFrame::kHideTimer);
            return true;
        case kTrayTimer: updateTrayState(); return true;
        case kBackupGuideTimer: showBackupGuide(); return true;
        default: return false;
    }
}

// Every five seconds, and first putting the icon back when the taskbar lost it.
void MainFrame::updateTrayState() {
    if (!tray_ || tray_->icon() == nullptr || !tray_->icon()->ReInit() || ctx_ == nullptr) return;
    switch (workMode()) {
        case 0: tray_->setIconState(1); break;
        case 2: tray_->setIconState(4); break;
        case 3: tray_->setIconState(3); break;
        default: tray_->setIconState(0); break;
    }
}

void MainFrame::showBackupGuide() {
    KillTimer(GetHWND(), kBackupGuideTimer);
    bringToFront();
    if (ctx_ != nullptr && services_->runBackupGuide(ctx_, GetHWND())) openBackupPage();
}

int MainFrame::workMode() { return ctx_ != nullptr ? services_->workMode(ctx_) : 4; }

std::wstring MainFrame::serverAddress() { return ctx_ != nullptr ? services_->serverAddress(ctx_) : std::wstring(); }

LRESULT MainFrame::MessageHandler(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
    if (msg != WM_KEYDOWN) return 0;
    if (wParam == VK_ESCAPE) {
        ShowWindow(false, false);
        handled = true;
    } else if (wParam == VK_F5) {
        refreshCurrentPage();
    }
    return 0;
}

void MainFrame::refreshCurrentPage() {
    if (pages_.leftRegion == nullptr) return;
    switch (pages_.leftRegion->getCurPage()) {
        case LeftRegionMgr::kMyFiles:
            if (pages_.myFile) pages_.myFile->refresh();
            break;
        case LeftRegionMgr::kShare2Me:
            if (pages_.share2Me) pages_.share2Me->refresh();
            break;
        case LeftRegionMgr::kMyShares:
            if (pages_.myShare) pages_.myShare->refresh();
            break;
        case LeftRegionMgr::kTeamSpaces:
            if (pages_.teamSpace) pages_.teamSpace->refresh();
            break;
        default: break;
    }
}

// The close command hides the window to the tray; only exit ends the program.
LRESULT MainFrame::OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    handled = TRUE;
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        ShowWindow(false, false);
        return 0;
    }
    const bool wasZoomed = IsZoomed(GetHWND()) != FALSE;
    LRESULT result = WindowImplBase::OnSysCommand(msg, wParam, lParam, handled);
    const bool zoomed = IsZoomed(GetHWND()) != FALSE;
    if (zoomed != wasZoomed) {
        if (CControlUI* maximise = m_PaintManager.FindControl(L"btn_max")) maximise->SetVisible(!zoomed);
        if (CControlUI* restore = m_PaintManager.FindControl(L"btn_restore")) restore->SetVisible(zoomed);
    }
    return result;
}

LRESULT MainFrame::OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if (wParam == SIZE_MINIMIZED) {
        windowState_ = kMinimised;
    } else {
        windowState_ = kNormal;
        SimpleNoticeFrame(&m_PaintManager).relayout();
    }
    return WindowImplBase::OnSize(msg, wParam, lParam, handled);
}

LRESULT MainFrame::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    handled = TRUE;
    return captionHitTest(GetHWND(), m_PaintManager, lParam, true);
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

HWND MainFrame::editHintWindow() const { return editHint_ ? editHint_->window() : nullptr; }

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
