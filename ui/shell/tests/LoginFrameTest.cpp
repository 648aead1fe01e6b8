// The login over a scripted user manager: the start-up decision for every "IsLogOut",
// "LoginType", silent result and "AutoLogin", the login window's result table, input
// checks, placeholders, options and system commands, and the declaration on every path.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "foundation/KeyStore.h"
#include "foundation/LangText.h"
#include "platform/duilib/UIEdit.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"
#include "ui/shell/DeclareFrame.h"
#include "ui/shell/LoginFrame.h"
#include "ui/shell/WindowInspection.h"
#include "ui/shell/tests/LoginFakes.h"
#include "ui/shell/tests/LoginTestSupport.h"
#include "ui/toolkit/NoticeFrame.h"

namespace Orvane {
namespace {

using DuiLib::CUITestDriver;
using DuiLib::CWindowWnd;
using testing::LoginContext;
using testing::currentUserId;
using testing::runUntil;
using testing::takeQuit;
using testing::textOf;
using testing::userInfo;
using testing::userText;

constexpr DWORD kFormerUser = 7;

class LoginFrameTest : public ::testing::Test {
protected:
    LoginFrameTest() { setCurrentUser(kFormerUser); }

    static void setInfo(const wchar_t* key, int64_t value) { setUserConfigInt64(L"USERINFO", key, value); }
    static void storeCredentials(const std::wstring& name, const std::wstring& password) {
        setUserConfigString(L"USERINFO", L"UserName", name);
        setUserConfigString(L"USERINFO", L"PassWord", KeyStoreEncrypt(password));
    }
    static DuiLib::CEditUI* edit(HWND hwnd, const wchar_t* name) {
        return dynamic_cast<DuiLib::CEditUI*>(CUITestDriver::Find(hwnd, name));
    }
    static DuiLib::COptionUI* option(HWND hwnd, const wchar_t* name) {
        return dynamic_cast<DuiLib::COptionUI*>(CUITestDriver::Find(hwnd, name));
    }
    static bool visible(HWND hwnd, const wchar_t* name) { return CUITestDriver::Find(hwnd, name)->IsVisible(); }
    static bool enabled(HWND hwnd, const wchar_t* name) { return CUITestDriver::Find(hwnd, name)->IsEnabled(); }

    // Fills the edits and clicks "btn_login".
    void startLogin(HWND hwnd, const wchar_t* name, const wchar_t* password) {
        edit(hwnd, L"edit_username")->SetText(name);
        edit(hwnd, L"edit_password")->SetText(password);
        ASSERT_TRUE(driver_.Click(hwnd, L"btn_login"));
    }
    // Runs the login with an action inside the login window's modal loop.
    bool loginWithWindow(LoginFrame& frame, LoginContext& ctx, std::function<void(HWND)> inWindow) {
        driver_.AnswerNextModal(LoginFrame::kClassName, [inWindow](CWindowWnd& window) { inWindow(window.GetHWND()); });
        return frame.login(&ctx, nullptr);
    }
    // The run ended without a restart and without a logout.
    void expectEndedLikeExit() {
        EXPECT_TRUE(takeQuit());
        EXPECT_EQ(0, userInfo(L"IsLogOut"));
        EXPECT_EQ(0, ctx_.users.count("logout"));
    }
    static std::vector<HWND> notices() { return win32::liveWindows(NoticeFrame::kClassName); }
    static std::wstring noticeText(HWND notice) { return textOf(notice, L"text_noticemsg"); }

    testing::PrivateInstall install_;
    LoginContext ctx_;
    CUITestDriver driver_;
};

TEST_F(LoginFrameTest, StartupDecisionTable) {
    struct Case {
        int64_t isLogOut;
        int loginType;
        int silentResult;
        int autoLogin;
        const char* call;  // the user manager's sign-in call; "" for none
        bool window;
        bool timer;
        bool result;
    };
    const Case cases[] = {
        {0, 1, 0, 0, "autoLogin", false, false, true},
        {2, 1, 0, 1, "autoLogin", false, false, true},
        {0, 1, -1, 0, "autoLogin", true, false, false},
        {0, 1, -1, 1, "autoLogin", true, true, false},
        {2, 1, -2006, 1, "autoLogin", true, true, false},
        {1, 1, 0, 1, "", true, false, false},
        {1, 0, 0, 0, "", true, false, false},
        {3, 1, 0, 0, "autoLogin", false, false, true},
        {3, 0, 0, 0, "login ada/secret", false, false, true},
        {3, 2, -1401, 1, "login ada/secret", true, false, false},
        {4, 1, 0, 1, "", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.isLogOut << "/" << c.loginType << "/" << c.silentResult << "/"
                                          << c.autoLogin);
        setCurrentUser(kFormerUser);
        setInfo(L"IsLogOut", c.isLogOut);
        setInfo(L"LoginType", c.loginType);
        setInfo(L"AutoLogin", c.autoLogin);
        setInfo(L"RemPassWord", c.autoLogin);
        storeCredentials(L"ada", L"secret");
        LoginContext ctx;
        ctx.users.autoLoginResult = ctx.users.storedLoginResult = c.silentResult;
        LoginFrame frame;
        bool shown = false;
        bool timer = false;
        if (c.window) {
            driver_.AnswerNextModal(LoginFrame::kClassName, [&](CWindowWnd& window) {
                shown = true;
                uint64_t due = 0;
                timer = win32::timerPending(window.GetHWND(), LoginFrame::kAutoLoginTimer, &due);
                if (timer) {
                    EXPECT_LE(due, 500u);
                }
                window.Close(0);
            });
        }
        EXPECT_EQ(c.result, frame.login(&ctx, nullptr));
        EXPECT_EQ(c.window, shown);
        EXPECT_EQ(c.timer, timer);
        EXPECT_EQ(0, driver_.PendingAnswers());
        std::vector<std::string> calls = ctx.users.calls();
        EXPECT_EQ(std::string(c.call), calls.empty() ? std::string() : calls.front());
        if (c.result) {
            EXPECT_EQ(42u, currentUserId());
            EXPECT_EQ(0, userInfo(L"IsLogOut"));
            EXPECT_EQ(1, ctx.users.count("getDeclarationInfo"));
        } else {
            // A window that ends without a login ends the run like an exit.
            EXPECT_EQ(kFormerUser, currentUserId());
            EXPECT_EQ(0, userInfo(L"IsLogOut"));
        }
        EXPECT_FALSE(IsWindow(frame.getHWND()));
    }
}

TEST_F(LoginFrameTest, FailedSilentLoginWithAutoLoginShowsTheWindowFilledAndLogsInByItself) {
    setInfo(L"IsLogOut", 0);
    setInfo(L"AutoLogin", 1);
    setInfo(L"RemPassWord", 1);
    storeCredentials(L"ada", L"secret");
    ctx_.users.autoLoginResult = -1;
    LoginFrame frame;
    bool ok = loginWithWindow(frame, ctx_, [&](HWND hwnd) {
        EXPECT_EQ(L"ada", textOf(hwnd, L"edit_username"));
        EXPECT_EQ(LoginFrame::kTextColor, edit(hwnd, L"edit_username")->GetTextColor());
        EXPECT_EQ(L"secret", textOf(hwnd, L"edit_password"));
        EXPECT_TRUE(visible(hwnd, L"edit_password"));
        EXPECT_FALSE(visible(hwnd, L"edit_passwordnotice"));
        EXPECT_TRUE(option(hwnd, L"opt_autologin")->IsSelected());
        EXPECT_TRUE(option(hwnd, L"opt_rempsw")->IsSelected());
        testing::keepPicture(hwnd, "login-filled");
        driver_.FireWindowTimer(hwnd, LoginFrame::kAutoLoginTimer);
        EXPECT_FALSE(win32::timerPending(hwnd, LoginFrame::kAutoLoginTimer));
        // While it runs, cancel stands where the login button was and the input is locked.
        EXPECT_TRUE(visible(hwnd, L"btn_cancel"));
        EXPECT_FALSE(visible(hwnd, L"btn_login"));
        for (const wchar_t* name : {L"edit_username", L"edit_password", L"opt_rempsw", L"opt_autologin", L"btn_login"}) {
            EXPECT_FALSE(enabled(hwnd, name)) << name;
        }
        testing::keepPicture(hwnd, "login-running");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(1, ctx_.users.count("login ada/secret"));
    EXPECT_EQ(42u, currentUserId());
    EXPECT_EQ(0, userInfo(L"IsLogOut"));
    EXPECT_EQ(1, userInfo(L"RemPassWord"));
    EXPECT_EQ(1, userInfo(L"AutoLogin"));
    EXPECT_EQ(L"ada", userText(L"UserName"));
    // Kept only as the key store's cipher text.
    std::wstring stored = userText(L"PassWord");
    EXPECT_EQ(std::wstring::npos, stored.find(L"secret"));
    EXPECT_EQ(L"secret", KeyStoreDecrypt(stored));
}

TEST_F(LoginFrameTest, WindowLoginWithoutRememberingKeepsNoPassword) {
    setInfo(L"IsLogOut", 1);
    storeCredentials(L"old", L"former");
    LoginFrame frame;
    bool ok = loginWithWindow(frame, ctx_, [&](HWND hwnd) {
        EXPECT_FALSE(option(hwnd, L"opt_rempsw")->IsSelected());
        startLogin(hwnd, L"bob", L"pw1");
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(1, ctx_.users.count("login bob/pw1"));
    EXPECT_EQ(0, userInfo(L"RemPassWord"));
    EXPECT_EQ(0, userInfo(L"AutoLogin"));
    EXPECT_EQ(L"bob", userText(L"UserName"));
    EXPECT_EQ(L"", userText(L"PassWord"));
    EXPECT_EQ(0, userInfo(L"IsLogOut"));
}

TEST_F(LoginFrameTest, FailedResultsShowTheirNoticeAndGiveTheControlsBack) {
    struct Case {
        int code;
        const wchar_t* textKey;
        bool passwordKept;
    };
    const Case cases[] = {{-1403, L"msg_login_locked", true},
                          {-2006, L"msg_login_couldntconnect", true},
                          {-2007, L"msg_login_couldntconnect", true},
                          {-1401, L"msg_login_failed", false},
                          {-5, L"msg_login_failed", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        setInfo(L"IsLogOut", 1);
        LoginContext ctx;
        ctx.users.windowLoginResult = c.code;
        LoginFrame frame;
        bool ok = loginWithWindow(frame, ctx, [&](HWND hwnd) {
            startLogin(hwnd, L"bob", L"pw");
            runUntil([&] { return visible(hwnd, L"btn_login"); });
            std::vector<HWND> open = notices();
            ASSERT_EQ(1u, open.size());
            EXPECT_EQ(getMsgDesc(c.textKey), noticeText(open[0]));
            EXPECT_EQ(getMsgTitle(L"msg_failure_title"), textOf(open[0], L"label_caption"));
            if (c.code == -1403) testing::keepPicture(open[0], "login-locked-notice");
            EXPECT_EQ(c.passwordKept ? L"pw" : L"", textOf(hwnd, L"edit_password"));
            EXPECT_FALSE(visible(hwnd, L"btn_cancel"));
            for (const wchar_t* name : {L"edit_username", L"edit_password", L"opt_rempsw", L"btn_login"}) {
                EXPECT_TRUE(enabled(hwnd, name)) << name;
            }
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(1, ctx.users.count("getDeclarationInfo"));
        EXPECT_EQ(kFormerUser, currentUserId());
        EXPECT_TRUE(notices().empty());  // the window's boxes go with it
    }
}

TEST_F(LoginFrameTest, PasswordToBeChangedWarnsModallyAndLogsOut) {
    setInfo(L"IsLogOut", 0);
    ctx_.users.windowLoginResult = -1017;
    LoginFrame frame;
    std::wstring warning;
    driver_.AnswerNextModal(LoginFrame::kClassName, [&](CWindowWnd& window) {
        HWND hwnd = window.GetHWND();
        driver_.AnswerNextModal(NoticeFrame::kClassName, [&](CWindowWnd& box) {
            warning = noticeText(box.GetHWND());
            EXPECT_TRUE(visible(box.GetHWND(), L"btn_changepwd"));
            box.Close(IDOK);
        });
        startLogin(hwnd, L"bob", L"pw");
        runUntil([] { return false; });
    });
    EXPECT_FALSE(frame.login(&ctx_, nullptr));
    EXPECT_TRUE(takeQuit());
    EXPECT_EQ(getMsgDesc(L"msg_login_changepwd"), warning);
    EXPECT_EQ(1, userInfo(L"IsLogOut"));
    EXPECT_EQ(1, ctx_.users.count("logout"));
}

TEST_F(LoginFrameTest, InputChecksAndPlaceholders) {
    setInfo(L"IsLogOut", 1);
    LoginFrame frame;
    bool ok = loginWithWindow(frame, ctx_, [&](HWND hwnd) {
        DuiLib::CEditUI* name = edit(hwnd, L"edit_username");
        const std::wstring placeholder = name->GetText().GetData();
        EXPECT_EQ(L"User name", placeholder);
        EXPECT_EQ(LoginFrame::kPlaceholderColor, name->GetTextColor());
        EXPECT_TRUE(visible(hwnd, L"edit_passwordnotice"));
        EXPECT_FALSE(visible(hwnd, L"edit_password"));
        testing::keepPicture(hwnd, "login-empty");

        driver_.SendNotify(name, DUI_MSGTYPE_SETFOCUS);
        EXPECT_EQ(L"", textOf(hwnd, L"edit_username"));
        EXPECT_EQ(LoginFrame::kTextColor, name->GetTextColor());
        driver_.SendNotify(name, DUI_MSGTYPE_KILLFOCUS);
        EXPECT_EQ(placeholder, textOf(hwnd, L"edit_username"));
        EXPECT_EQ(LoginFrame::kPlaceholderColor, name->GetTextColor());

        driver_.SendNotify(CUITestDriver::Find(hwnd, L"edit_passwordnotice"), DUI_MSGTYPE_SETFOCUS);
        driver_.Pump();
        EXPECT_TRUE(visible(hwnd, L"edit_password"));
        EXPECT_FALSE(visible(hwnd, L"edit_passwordnotice"));
        driver_.SendNotify(edit(hwnd, L"edit_password"), DUI_MSGTYPE_KILLFOCUS);
        driver_.Pump();
        EXPECT_FALSE(visible(hwnd, L"edit_password"));
        EXPECT_TRUE(visible(hwnd, L"edit_passwordnotice"));

        // The placeholder in any letter case, an empty name or an empty password: no login.
        const std::pair<const wchar_t*, const wchar_t*> refused[] = {
            {L"USER NAME", L"pw"}, {L"user name", L"pw"}, {L"", L"pw"}, {L"bob", L""}};
        for (const auto& [user, password] : refused) {
            startLogin(hwnd, user, password);
            driver_.Pump();
            std::vector<HWND> open = notices();
            ASSERT_EQ(1u, open.size()) << user;  // the same box again replaces the last one
            EXPECT_EQ(getMsgDesc(L"msg_login_noticeInput"), noticeText(open[0]));
            EXPECT_TRUE(visible(hwnd, L"btn_login"));
            EXPECT_TRUE(enabled(hwnd, L"edit_username"));
        }
        // Return in a control starts a login too.
        edit(hwnd, L"edit_username")->SetText(L"bob");
        edit(hwnd, L"edit_password")->SetText(L"pw");
        driver_.SendNotify(edit(hwnd, L"edit_password"), DUI_MSGTYPE_RETURN);
        EXPECT_FALSE(visible(hwnd, L"btn_login"));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(1, ctx_.users.count("login bob/pw"));
    EXPECT_EQ(2u, ctx_.users.calls().size());  // that one login and the declaration question
}

TEST_F(LoginFrameTest, NameChangesAndOptions) {
    setInfo(L"IsLogOut", 1);
    setInfo(L"RemPassWord", 1);
    storeCredentials(L"ada", L"secret");
    LoginFrame frame;
    bool ok = loginWithWindow(frame, ctx_, [&](HWND hwnd) {
        DuiLib::CEditUI* name = edit(hwnd, L"edit_username");
        auto typeName = [&](const wchar_t* text) {
            name->SetText(text);
            driver_.SendNotify(name, DUI_MSGTYPE_TEXTCHANGED);
        };
        EXPECT_EQ(L"secret", textOf(hwnd, L"edit_password"));
        typeName(L"bob");
        EXPECT_EQ(L"", textOf(hwnd, L"edit_password"));
        typeName(L"ADA");
        EXPECT_EQ(L"secret", textOf(hwnd, L"edit_password"));

        DuiLib::COptionUI* remember = option(hwnd, L"opt_rempsw");
        DuiLib::COptionUI* automatic = option(hwnd, L"opt_autologin");
        ASSERT_TRUE(driver_.Click(automatic));  // auto-login brings remember-password along
        EXPECT_TRUE(automatic->IsSelected());
        EXPECT_TRUE(remember->IsSelected());
        testing::keepPicture(hwnd, "login-options");
        ASSERT_TRUE(driver_.Click(remember));  // and dropping remember-password drops auto-login
        EXPECT_FALSE(remember->IsSelected());
        EXPECT_FALSE(automatic->IsSelected());
        ASSERT_TRUE(driver_.Click(remember));
        EXPECT_TRUE(remember->IsSelected());
        EXPECT_FALSE(automatic->IsSelected());

        ASSERT_TRUE(driver_.Click(remember));
        typeName(L"bob");
        typeName(L"ada");
        EXPECT_EQ(L"", textOf(hwnd, L"edit_password"));  // refilled only while remembering
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(ok);
}

TEST_F(LoginFrameTest, AnotherProcessCanLookAtTheLoginWindow) {
    setInfo(L"IsLogOut", 1);
    LoginFrame frame;
    std::wstring tree;
    DWORD answer = 1;
    loginWithWindow(frame, ctx_, [&](HWND hwnd) {
        DWORD published = 0;
        ASSERT_EQ(ERROR_SUCCESS, readRegNumber(SettingKey, L"hWnd", published));
        EXPECT_NE(0u, published);
        std::atomic<bool> done{false};
        std::thread requester([&] {
            answer = requestControlTree(LoginFrame::kClassName, tree);
            done = true;
            PostMessageW(hwnd, WM_NULL, 0, 0);  // wakes the loop below
        });
        runUntil([&] { return done.load(); });
        requester.join();
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(0u, answer);
    EXPECT_NE(std::wstring::npos, tree.find(L"name=\"edit_username\"")) << tree;
}

TEST_F(LoginFrameTest, EscapeMinimisesCaptionDoubleClickIsIgnoredAndCloseExits) {
    setInfo(L"IsLogOut", 1);
    LoginFrame frame;
    bool ok = loginWithWindow(frame, ctx_, [&](HWND hwnd) {
        driver_.PressKey(hwnd, VK_ESCAPE);
        EXPECT_TRUE(IsIconic(hwnd));
        ShowWindow(hwnd, SW_RESTORE);
        SendMessageW(hwnd, WM_SYSCOMMAND, 0xF032, 0);
        EXPECT_FALSE(IsZoomed(hwnd));
        EXPECT_TRUE(IsWindow(hwnd));
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    EXPECT_FALSE(ok);
    expectEndedLikeExit();
}

TEST_F(LoginFrameTest, AQuitFromOutsideAfterALogoutEndsWithoutARestart) {
    setInfo(L"IsLogOut", 1);
    LoginFrame frame;
    bool ok = loginWithWindow(frame, ctx_, [](HWND) { PostQuitMessage(0); });  // what "stop" sends
    EXPECT_FALSE(ok);
    expectEndedLikeExit();
}

TEST_F(LoginFrameTest, CancelDuringALoginQuitsAndDropsTheLateResult) {
    setInfo(L"IsLogOut", 1);
    ctx_.users.holdWindowLogin = true;
    LoginFrame frame;
    bool ok = loginWithWindow(frame, ctx_, [&](HWND hwnd) {
        startLogin(hwnd, L"bob", L"pw");
        ASSERT_TRUE(driver_.Click(hwnd, L"btn_cancel"));
        EXPECT_TRUE(win32::quitPending());
        ctx_.users.release();
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(takeQuit());
    EXPECT_EQ(1, ctx_.users.count("login bob/pw"));  // it ran, and was waited for
    EXPECT_EQ(0, ctx_.users.count("getDeclarationInfo"));
    EXPECT_EQ(kFormerUser, currentUserId());
    EXPECT_EQ(0, userInfo(L"IsLogOut"));
}

// The declaration window logs out through the process's login, so these use it.
class DeclarationTest : public LoginFrameTest {
protected:
    DeclarationTest() {
        ctx_.users.declaration.mustSign = 1;
        ctx_.users.declaration.declarationId = "d-7";
        ctx_.users.declaration.content = "Files stay yours.";
    }
    LoginMgr* login() { return LoginMgr::getInstance(nullptr); }
    static std::vector<HWND> declarations() { return win32::liveWindows(DeclareFrame::kClassName); }
};

TEST_F(DeclarationTest, DeclinedInTheWindowStaysALogout) {
    setInfo(L"IsLogOut", 1);
    std::wstring shownText;
    driver_.AnswerNextModal(LoginFrame::kClassName, [&](CWindowWnd& window) {
        driver_.AnswerNextModal(DeclareFrame::kClassName, [&](CWindowWnd& declaration) {
            shownText = textOf(declaration.GetHWND(), L"text_declareinfo");
            testing::keepPicture(declaration.GetHWND(), "declaration");
            EXPECT_TRUE(CUITestDriver::ClickNamed(declaration.GetHWND(), L"btn_cancel"));
        });
        startLogin(window.GetHWND(), L"bob", L"pw");
        runUntil([] { return false; });
    });
    EXPECT_FALSE(login()->login(&ctx_, nullptr));
    EXPECT_TRUE(takeQuit());
    EXPECT_EQ(L"Files stay yours.", shownText);
    // The result table did not run after the decline: no success, no "IsLogOut" 0.
    EXPECT_EQ(kFormerUser, currentUserId());
    EXPECT_EQ(1, userInfo(L"IsLogOut"));
    EXPECT_EQ(-99, userInfo(L"RemPassWord"));
    EXPECT_EQ(1, ctx_.users.count("logout"));
    EXPECT_TRUE(ctx_.rest.signedIds.empty());
    EXPECT_TRUE(declarations().empty());
}

TEST_F(DeclarationTest, SilentLoginAsksOnceAndAcceptingSignsIt) {
    setInfo(L"IsLogOut", 0);
    ctx_.users.autoLoginResult = 0;
    int shown = 0;
    driver_.AnswerNextModal(DeclareFrame::kClassName, [&](CWindowWnd& declaration) {
        ++shown;
        HWND hwnd = declaration.GetHWND();
        SendMessageW(hwnd, WM_SYSCOMMAND, 0xF032, 0);  // a caption double click
        EXPECT_FALSE(IsZoomed(hwnd));
        EXPECT_TRUE(CUITestDriver::ClickNamed(hwnd, L"btn_ok"));
    });
    EXPECT_TRUE(login()->login(&ctx_, nullptr));
    EXPECT_EQ(1, shown);
    EXPECT_EQ(std::vector<std::string>{"d-7"}, ctx_.rest.signedIds);
    EXPECT_EQ(1, ctx_.rest.released);
    EXPECT_EQ(0, userInfo(L"IsLogOut"));
    EXPECT_FALSE(win32::quitPending());
    EXPECT_TRUE(declarations().empty());
}

TEST_F(DeclarationTest, StoredCredentialLoginClosedByTheTitleBarLogsOut) {
    setInfo(L"IsLogOut", 3);
    setInfo(L"LoginType", 0);
    storeCredentials(L"ada", L"secret");
    ctx_.users.storedLoginResult = 0;
    driver_.AnswerNextModal(DeclareFrame::kClassName, [&](CWindowWnd& declaration) {
        SendMessageW(declaration.GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0);  // also Alt+F4
    });
    EXPECT_FALSE(login()->login(&ctx_, nullptr));
    EXPECT_TRUE(takeQuit());
    EXPECT_EQ(1, userInfo(L"IsLogOut"));
    EXPECT_EQ(1, ctx_.users.count("logout"));
    EXPECT_TRUE(declarations().empty());
}

TEST_F(DeclarationTest, CloseButtonLogsOutLikeCancel) {
    setInfo(L"IsLogOut", 0);
    ctx_.users.autoLoginResult = 0;
    driver_.AnswerNextModal(DeclareFrame::kClassName, CUITestDriver::ClickControl(L"btn_close"));
    EXPECT_FALSE(login()->login(&ctx_, nullptr));
    EXPECT_TRUE(takeQuit());
    EXPECT_EQ(1, userInfo(L"IsLogOut"));
    EXPECT_EQ(1, ctx_.users.count("logout"));
    EXPECT_TRUE(ctx_.rest.signedIds.empty());
    EXPECT_TRUE(declarations().empty());
}

TEST_F(DeclarationTest, RefusedSignatureLogsOutAndClosesTheWindow) {
    setInfo(L"IsLogOut", 0);
    ctx_.users.autoLoginResult = 0;
    ctx_.rest.signResult = kRestRefused;
    driver_.AnswerNextModal(DeclareFrame::kClassName, CUITestDriver::ClickControl(L"btn_ok"));
    EXPECT_FALSE(login()->login(&ctx_, nullptr));
    EXPECT_TRUE(takeQuit());
    EXPECT_EQ(std::vector<std::string>{"d-7"}, ctx_.rest.signedIds);
    EXPECT_EQ(1, userInfo(L"IsLogOut"));
    EXPECT_TRUE(declarations().empty());
}

TEST_F(DeclarationTest, SkinWithoutTheTextCountsAsADecline) {
    std::ofstream(install_.hostFile("skin/en/declareFrame.xml"))
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"300,200\"><VerticalLayout>"
           "<Button name=\"btn_ok\" /></VerticalLayout></Window>\n";
    setInfo(L"IsLogOut", 0);
    ctx_.users.autoLoginResult = 0;
    EXPECT_FALSE(login()->login(&ctx_, nullptr));
    EXPECT_TRUE(takeQuit());
    EXPECT_EQ(1, userInfo(L"IsLogOut"));
    EXPECT_TRUE(ctx_.rest.signedIds.empty());
    driver_.Pump();
    EXPECT_TRUE(declarations().empty());
}

TEST_F(DeclarationTest, NoDeclarationAskedForMeansNoWindow) {
    ctx_.users.declaration = DeclarationInfo();
    setInfo(L"IsLogOut", 0);
    ctx_.users.autoLoginResult = 0;
    EXPECT_TRUE(login()->login(&ctx_, nullptr));
    EXPECT_EQ(0, driver_.PendingAnswers());
    EXPECT_EQ(1, ctx_.users.count("getDeclarationInfo"));
}

}  // namespace
}  // namespace Orvane
