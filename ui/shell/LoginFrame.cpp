#include "ui/shell/LoginFrame.h"

#include <algorithm>

#include "foundation/KeyStore.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/RegistryValues.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIEdit.h"
#include "platform/duilib/UIOption.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/win32/RemoteWindows.h"
#include "platform/win32/Timers.h"
#include "ui/shell/Declare.h"
#include "ui/shell/WindowInspection.h"
#include "ui/toolkit/DialogSysCommand.h"
#include "ui/toolkit/NoticeFrame.h"
#include "ui/toolkit/NoticeFrameMgr.h"

namespace Orvane {
namespace {

constexpr const char* kModule = "Login";
constexpr const wchar_t* kSection = L"USERINFO";

#define LOGIN_LOG(level, code, ...) CLogAssist::WriteLog("Orvane::LoginFrame", __LINE__, kModule, level, code, __VA_ARGS__)

void wipe(std::wstring& secret) {
    std::fill(secret.begin(), secret.end(), L'\0');
    secret.clear();
}

std::wstring storedPassword() { return KeyStoreDecrypt(getUserConfigString(kSection, L"PassWord", L"")); }

bool sameNoCase(const std::wstring& a, const std::wstring& b) {
    return DuiLib::CDuiString(a.c_str()).CompareNoCase(b.c_str()) == 0;
}

}  // namespace

DUI_BEGIN_MESSAGE_MAP(LoginFrame, DuiLib::WindowImplBase)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, LoginFrame::OnClick)
DUI_ON_MSGTYPE(DUI_MSGTYPE_RETURN, LoginFrame::OnReturn)
DUI_ON_MSGTYPE(DUI_MSGTYPE_SETFOCUS, LoginFrame::OnSetFocusNotify)
DUI_ON_MSGTYPE(DUI_MSGTYPE_KILLFOCUS, LoginFrame::OnKillFocusNotify)
DUI_ON_MSGTYPE(DUI_MSGTYPE_TEXTCHANGED, LoginFrame::OnTextChanged)
DUI_END_MESSAGE_MAP()

LoginMgr* LoginMgr::getInstance(HWND) {
    static LoginFrame instance;
    return &instance;
}

LoginFrame::LoginFrame() = default;

LoginFrame::~LoginFrame() {
    joinLoginThread();
    endWindow();
}

DuiLib::CDuiString LoginFrame::GetSkinFolder() { return globalLangText().getSkinFolder(); }

UserInfoMgr* LoginFrame::users() const { return ctx_ != nullptr ? ctx_->getUserInfoMgr() : nullptr; }

bool LoginFrame::login(UserContext* ctx, DuiLib::CPaintManagerUI*) {
    ctx_ = ctx;
    if (users() == nullptr) return false;
    int64_t isLogOut = getUserConfigInt64(kSection, L"IsLogOut", 0);
    int loginType = static_cast<int32_t>(isLogOut) == kSignInAgain ? getUserConfigInt(kSection, L"LoginType", 1)
                                                                  : kLoginTypeSilent;
    int result = silentLogin(startupLogin(isLogOut, loginType));
    LOGIN_LOG(result == 0 ? LOG_EVENT : LOG_WARNING, result, "silent login (IsLogOut %d) %s",
              static_cast<int32_t>(isLogOut), result == 0 ? "succeeded" : "did not sign in");
    if (result == 0) {
        setCurrentUser(users()->getUserId());
        succeeded_ = true;
        // A declined declaration has logged out: IsLogOut stays 1 for the restart.
        if (!declarationAccepted(nullptr)) return false;
    } else {
        runWindow();
        joinLoginThread();
        endWindow();
        // Ended from outside (the "stop" verb's quit) rather than by exit or logout: it ends
        // like an exit, or the shut-down would start the program again after a logout.
        if (!succeeded_ && !runEnded_) setUserConfigInt64(kSection, L"IsLogOut", kEndedNormally);
        if (!succeeded_) return false;
    }
    setUserConfigInt64(kSection, L"IsLogOut", 0);
    return succeeded_;
}

int LoginFrame::silentLogin(StartupLogin kind) {
    if (kind == StartupLogin::Silent) return users()->autoLogin();
    if (kind == StartupLogin::NotLoggedIn) return 1;
    std::wstring name = getUserConfigString(kSection, L"UserName", L"");
    std::wstring password = storedPassword();
    int result = users()->login(name, password);
    wipe(password);
    return result;
}

void LoginFrame::runWindow() {
    int64_t isLogOut = getUserConfigInt64(kSection, L"IsLogOut", 0);
    std::wstring title = globalLangText().getWindowName(L"windowname_login_key");
    if (!Create(nullptr, title.c_str(), kStyle, kExStyle, 0, 0, 0, 0)) {
        LOGIN_LOG(LOG_ERROR, -1, "the login window could not be made");
        return;
    }
    CenterWindow();
    if (autoLogin_ != nullptr && startsLoginByItself(isLogOut, autoLogin_->IsSelected())) {
        SetTimer(m_hWnd, kAutoLoginTimer, kAutoLoginDelayMs, nullptr);
    }
    SetForegroundWindow(m_hWnd);
    ShowModal();
}

// The window goes once its loop has ended, so a result that arrives later finds no window.
void LoginFrame::endWindow() {
    if (notices_) {
        notices_->closeAll();
        notices_.reset();
    }
    if (m_hWnd != nullptr && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
    wipe(pendingPassword_);
}

void LoginFrame::InitWindow() {
    auto find = [this](const wchar_t* name) { return m_PaintManager.FindControl(name); };
    userName_ = dynamic_cast<DuiLib::CEditUI*>(find(L"edit_username"));
    passwordNotice_ = dynamic_cast<DuiLib::CEditUI*>(find(L"edit_passwordnotice"));
    password_ = dynamic_cast<DuiLib::CEditUI*>(find(L"edit_password"));
    rememberPassword_ = dynamic_cast<DuiLib::COptionUI*>(find(L"opt_rempsw"));
    autoLogin_ = dynamic_cast<DuiLib::COptionUI*>(find(L"opt_autologin"));
    loginButton_ = find(L"btn_login");
    cancelButton_ = find(L"btn_cancel");
    notices_ = std::make_unique<NoticeFrameMgr>(m_hWnd, ctx_);
    // Another start of the program brings this window forward.
    publishToOtherProcesses(m_hWnd, "Login");
    if (!userName_ || !passwordNotice_ || !password_ || !rememberPassword_ || !autoLogin_ || !loginButton_ ||
        !cancelButton_) {
        LOGIN_LOG(LOG_ERROR, -1, "the login skin lacks a control");
        userName_ = passwordNotice_ = password_ = nullptr;
        return;
    }
    userNamePlaceholder_ = userName_->GetText().GetData();
    showUserName(getUserConfigString(kSection, L"UserName", L""));
    bool remember = getUserConfigInt64(kSection, L"RemPassWord", 0) == 1;
    bool automatic = getUserConfigInt64(kSection, L"AutoLogin", 0) == 1;
    if (remember || automatic) {
        std::wstring stored = storedPassword();
        password_->SetText(stored.c_str());
        wipe(stored);
    }
    if (remember) rememberPassword_->Selected(true, false);
    if (automatic) autoLogin_->Selected(true, false);
    bool hasPassword = !password_->GetText().IsEmpty();
    passwordNotice_->SetVisible(!hasPassword);
    password_->SetVisible(hasPassword);
}

void LoginFrame::showUserName(const std::wstring& name) {
    if (name.empty()) {
        userName_->SetText(userNamePlaceholder_.c_str());
        userName_->SetTextColor(kPlaceholderColor);
    } else {
        userName_->SetText(name.c_str());
        userName_->SetTextColor(kTextColor);
    }
}

void LoginFrame::setBusy(bool busy) {
    cancelButton_->SetVisible(busy);
    loginButton_->SetVisible(!busy);
    for (DuiLib::CControlUI* control : std::initializer_list<DuiLib::CControlUI*>{
             userName_, password_, rememberPassword_, autoLogin_, loginButton_}) {
        control->SetEnabled(!busy);
    }
}

bool LoginFrame::inputValid(const std::wstring& name, const std::wstring& password) const {
    return !name.empty() && !sameNoCase(name, userNamePlaceholder_) && !password.empty();
}

void LoginFrame::startLogin() {
    // One login at a time: the running one answers first.
    if (password_ == nullptr || runEnded_ || loginThread_.joinable()) return;
    std::wstring name = userName_->GetText().GetData();
    std::wstring password = password_->GetText().GetData();
    setBusy(true);
    if (!inputValid(name, password)) {
        wipe(password);
        setBusy(false);
        notices_->showNotice(NoticeFrame::OkOnly, NoticeParam::Failure, NoticeFrame::Modeless, false,
                             L"msg_failure_title", L"msg_login_noticeInput");
        return;
    }
    pendingName_ = name;
    pendingPassword_ = password;
    UserInfoMgr* manager = users();
    HWND window = m_hWnd;
    loginThread_ = std::thread([manager, window, name, password]() mutable {
        int code = manager->login(name, password);
        wipe(password);
        if (IsWindow(window)) PostMessageW(window, kLoginResultMessage, static_cast<WPARAM>(static_cast<intptr_t>(code)), 0);
    });
}

void LoginFrame::joinLoginThread() {
    if (loginThread_.joinable()) loginThread_.join();
}

void LoginFrame::onLoginResult(int code) {
    joinLoginThread();
    if (runEnded_) return;
    LOGIN_LOG(code == 0 ? LOG_EVENT : LOG_ERROR, code, "window login %s", code == 0 ? "succeeded" : "failed");
    // A declined declaration has logged out; nothing of the result may undo that.
    if (!declarationAccepted(m_hWnd)) return;
    LoginResultAction action = loginResultAction(code);
    if (action.notice) {
        notices_->showNotice(NoticeFrame::OkOnly, action.iconKind,
                             action.modal ? NoticeFrame::Modal : NoticeFrame::Modeless, action.changePasswordButton,
                             action.titleKey, action.textKey);
    }
    switch (action.after) {
        case LoginResultAction::Succeed:
            succeed();
            break;
        case LoginResultAction::LogOut:
            logout();
            break;
        case LoginResultAction::ClearPasswordAndControlsBack:
            password_->SetText(L"");
            setBusy(false);
            break;
        case LoginResultAction::ControlsBack:
            setBusy(false);
            break;
    }
    wipe(pendingPassword_);
}

void LoginFrame::succeed() {
    setCurrentUser(users()->getUserId());
    rememberWindowLogin();
    succeeded_ = true;
    Close(1);
}

// The options as chosen; the name always, the password only while it is to be remembered
// and only as the key store's cipher text.
void LoginFrame::rememberWindowLogin() {
    bool remember = rememberPassword_->IsSelected();
    setUserConfigInt64(kSection, L"RemPassWord", remember ? 1 : 0);
    setUserConfigInt64(kSection, L"AutoLogin", autoLogin_->IsSelected() ? 1 : 0);
    setUserConfigString(kSection, L"UserName", pendingName_);
    std::wstring stored = remember ? KeyStoreEncrypt(pendingPassword_) : std::wstring();
    if (stored.empty()) {
        clearUserConfigValue(kSection, L"PassWord");
    } else {
        setUserConfigString(kSection, L"PassWord", stored);
    }
}

bool LoginFrame::declarationAccepted(HWND parent) {
    DeclarationInfo info;
    users()->getDeclarationInfo(info);
    if (info.mustSign == 0) return true;
    Declare* declaration = createDeclareFrame(parent, ctx_);
    if (declaration == nullptr) {
        logout();
        return false;
    }
    return declaration->show();
}

void LoginFrame::endRun(int isLogOut) {
    succeeded_ = false;
    runEnded_ = true;
    setUserConfigInt64(kSection, L"IsLogOut", isLogOut);
    PostQuitMessage(0);
}

void LoginFrame::exit() { endRun(kEndedNormally); }

void LoginFrame::logout() {
    // The session ends at the user manager too, so the kept token is no use to anyone.
    if (users() != nullptr) users()->logout();
    endRun(kLoggedOut);
}

void LoginFrame::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    DuiLib::CDuiString name = msg.pSender->GetName();
    if (name == L"btn_login") {
        startLogin();
    } else if (name == L"btn_close" || name == L"btn_cancel") {
        exit();
    } else if (name == L"btn_min") {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (name == L"opt_autologin" && autoLogin_ && !autoLogin_->IsSelected()) {
        // The click comes before the option changes: auto-login needs the password kept.
        rememberPassword_->Selected(true);
    } else if (name == L"opt_rempsw" && rememberPassword_ && rememberPassword_->IsSelected()) {
        autoLogin_->Selected(false);
    }
}

void LoginFrame::OnReturn(DuiLib::TNotifyUI&) { startLogin(); }

void LoginFrame::OnSetFocusNotify(DuiLib::TNotifyUI& msg) {
    if (userName_ == nullptr) return;
    if (msg.pSender == userName_ && sameNoCase(userName_->GetText().GetData(), userNamePlaceholder_)) {
        userName_->SetText(L"");
        userName_->SetTextColor(kTextColor);
    } else if (msg.pSender == passwordNotice_) {
        PostMessage(kPasswordNoticeMessage, kShowPasswordEdit);
    }
}

void LoginFrame::OnKillFocusNotify(DuiLib::TNotifyUI& msg) {
    if (userName_ == nullptr) return;
    if (msg.pSender == userName_ && userName_->GetText().IsEmpty()) {
        showUserName(std::wstring());
    } else if (msg.pSender == password_ && password_->GetText().IsEmpty()) {
        PostMessage(kPasswordNoticeMessage, kShowPlaceholder);
    }
}

// Each request says which way it goes: hiding the focused password edit takes its focus,
// and the killfocus that follows must not switch it back.
void LoginFrame::switchPasswordPlaceholder(WPARAM request) {
    if (password_ == nullptr) return;
    if (request == kShowPlaceholder) {
        if (!password_->IsVisible() || !password_->GetText().IsEmpty()) return;
        passwordNotice_->SetVisible(true);
        password_->SetVisible(false);
    } else {
        passwordNotice_->SetVisible(false);
        password_->SetVisible(true);
        password_->SetFocus();
    }
}

void LoginFrame::OnTextChanged(DuiLib::TNotifyUI& msg) {
    if (userName_ == nullptr || msg.pSender != userName_) return;
    std::wstring stored = getUserConfigString(kSection, L"UserName", L"");
    if (!sameNoCase(userName_->GetText().GetData(), stored)) {
        password_->SetText(L"");
    } else if (rememberPassword_->IsSelected()) {
        std::wstring password = storedPassword();
        password_->SetText(password.c_str());
        wipe(password);
    }
}

LRESULT LoginFrame::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case kLoginResultMessage:
            onLoginResult(static_cast<int>(static_cast<intptr_t>(wParam)));
            return 0;
        case kPasswordNoticeMessage:
            switchPasswordPlaceholder(wParam);
            return 0;
        case WM_COPYDATA:
            // While the login window is the published one, another process can still look
            // at the windows; commands for the main window are not for it.
            return answerInspectionCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case WM_TIMER:
            if (wParam == kAutoLoginTimer) {
                startLogin();
                KillTimer(m_hWnd, kAutoLoginTimer);
                return 0;
            }
            break;
        default:
            break;
    }
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

LRESULT LoginFrame::OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if (handleDialogSysCommand(wParam, [this] { exit(); })) {
        handled = TRUE;
        return 0;
    }
    return WindowImplBase::OnSysCommand(msg, wParam, lParam, handled);
}

LRESULT LoginFrame::MessageHandler(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
    if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        handled = true;
        return TRUE;
    }
    return FALSE;
}

}  // namespace Orvane
