#pragma once
// The login: the start-up decision of LoginMgr::login and the login window that it runs
// modally when no silent login succeeds. The window checks its input, keeps placeholders
// in the user-name and password edits, signs in on a login thread (which only calls the
// user manager and posts the result), shows the result's notice, asks for an unsigned
// declaration, and remembers the options, the user name and the password (stored through
// the key store only). No password is logged.
//
// Threads: the window and every member belong to the interface thread. At most one login
// thread runs; it is joined before login() returns, so it never reaches the user manager
// after the context is gone.
#include <memory>
#include <string>
#include <thread>

#include "platform/duilib/WindowImplBase.h"
#include "ui/shell/LoginMgr.h"
#include "ui/shell/LoginRules.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"

class UserInfoMgr;

namespace DuiLib {
class CEditUI;
class COptionUI;
}  // namespace DuiLib

namespace Orvane {

class NoticeFrameMgr;

class LoginFrame : public DuiLib::WindowImplBase, public LoginMgr {
public:
    static constexpr const wchar_t* kClassName = L"OrvaneLoginFrame";
    static constexpr const wchar_t* kSkinFile = L"LoginDialog.xml";
    static constexpr DWORD kStyle = 0x96C80000;  // popup, visible, clipping, caption, system menu
    static constexpr DWORD kExStyle = 0x60000;   // app window, static edge
    static constexpr UINT kLoginResultMessage = 2025;     // wParam: the result code
    static constexpr UINT kPasswordNoticeMessage = 2026;  // wParam: one of the two below
    static constexpr WPARAM kShowPasswordEdit = 0;
    static constexpr WPARAM kShowPlaceholder = 1;
    static constexpr UINT_PTR kAutoLoginTimer = 1;
    static constexpr UINT kAutoLoginDelayMs = 500;
    static constexpr DWORD kPlaceholderColor = 0xFF999999;
    static constexpr DWORD kTextColor = 0xFF000000;

    LoginFrame();
    ~LoginFrame() override;

    bool login(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) override;
    void exit() override;
    void logout() override;
    HWND getHWND() override { return m_hWnd; }

    void OnClick(DuiLib::TNotifyUI& msg) override;
    void OnSetFocusNotify(DuiLib::TNotifyUI& msg);
    void OnKillFocusNotify(DuiLib::TNotifyUI& msg);
    void OnReturn(DuiLib::TNotifyUI& msg);
    void OnTextChanged(DuiLib::TNotifyUI& msg);

    DUI_DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void InitWindow() override;
    DuiLib::CDuiString GetSkinFolder() override;
    DuiLib::CDuiString GetSkinFile() override { return kSkinFile; }
    LRESULT OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override {
        return DialogBuilderCallbackImpl::getInstance()->CreateControl(className);
    }

private:
    UserInfoMgr* users() const;
    int silentLogin(StartupLogin kind);
    void runWindow();
    void endWindow();
    void succeed();
    // Asks the user manager once whether a declaration must be signed and shows it; false
    // when the user declined (and has been logged out).
    bool declarationAccepted(HWND parent);

    void startLogin();
    void setBusy(bool busy);
    bool inputValid(const std::wstring& name, const std::wstring& password) const;
    void onLoginResult(int code);
    void joinLoginThread();
    void rememberWindowLogin();
    void switchPasswordPlaceholder(WPARAM request);
    void showUserName(const std::wstring& name);
    void endRun(int isLogOut);

    UserContext* ctx_ = nullptr;
    DuiLib::CEditUI* userName_ = nullptr;
    DuiLib::CEditUI* passwordNotice_ = nullptr;
    DuiLib::CEditUI* password_ = nullptr;
    DuiLib::COptionUI* rememberPassword_ = nullptr;
    DuiLib::COptionUI* autoLogin_ = nullptr;
    DuiLib::CControlUI* loginButton_ = nullptr;
    DuiLib::CControlUI* cancelButton_ = nullptr;
    std::unique_ptr<NoticeFrameMgr> notices_;
    std::thread loginThread_;
    std::wstring userNamePlaceholder_;
    // The texts of the login that runs, kept for remembering them after its success.
    std::wstring pendingName_;
    std::wstring pendingPassword_;
    bool succeeded_ = false;
    bool runEnded_ = false;  // exit or logout was called: late results are dropped
};

}  // namespace Orvane
