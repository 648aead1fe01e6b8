// The login's decisions: the start-up path for what the last run left, when the window
// logs in by itself, and what every result code shows and does.
#include "ui/shell/LoginRules.h"

#include <gtest/gtest.h>

#include "ui/toolkit/NoticeParam.h"

namespace Orvane {
namespace {

TEST(LoginRulesTest, StartupPathFollowsIsLogOutAndLoginType) {
    struct Case {
        int64_t isLogOut;
        int loginType;
        StartupLogin expected;
    };
    const Case cases[] = {
        {0, 1, StartupLogin::Silent},
        {0, 0, StartupLogin::Silent},  // LoginType matters only for 3
        {2, 1, StartupLogin::Silent},
        {1, 1, StartupLogin::NotLoggedIn},
        {1, 0, StartupLogin::NotLoggedIn},
        {3, 1, StartupLogin::Silent},
        {3, 0, StartupLogin::StoredCredentials},
        {3, 2, StartupLogin::StoredCredentials},
        {4, 1, StartupLogin::NotLoggedIn},
        {-1, 1, StartupLogin::NotLoggedIn},
        {(int64_t{1} << 32) | 3, 0, StartupLogin::StoredCredentials},  // low 32 bits count
        {int64_t{1} << 32, 1, StartupLogin::Silent},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, startupLogin(c.isLogOut, c.loginType)) << c.isLogOut << " " << c.loginType;
    }
}

TEST(LoginRulesTest, WindowLogsInByItselfOnlyWithAutoLoginAfterANormalEnd) {
    struct Case {
        int64_t isLogOut;
        bool autoLogin;
        bool expected;
    };
    const Case cases[] = {{0, true, true},   {2, true, true},   {0, false, false}, {1, true, false},
                          {3, true, false},  {4, true, false},  {(int64_t{5} << 32), true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, startsLoginByItself(c.isLogOut, c.autoLogin)) << c.isLogOut << " " << c.autoLogin;
    }
}

TEST(LoginRulesTest, EveryResultCodeHasItsNoticeAndAfterwards) {
    struct Case {
        int code;
        bool notice;
        int kind;
        bool modal;
        bool passwordButton;
        const wchar_t* title;
        const wchar_t* text;
        LoginResultAction::After after;
    };
    const Case cases[] = {
        {0, false, 0, false, false, L"", L"", LoginResultAction::Succeed},
        {-1017, true, NoticeParam::Warning, true, true, L"msg_login_tile", L"msg_login_changepwd",
         LoginResultAction::LogOut},
        {-1403, true, NoticeParam::Failure, false, false, L"msg_failure_title", L"msg_login_locked",
         LoginResultAction::ControlsBack},
        {-2006, true, NoticeParam::Failure, false, false, L"msg_failure_title", L"msg_login_couldntconnect",
         LoginResultAction::ControlsBack},
        {-2007, true, NoticeParam::Failure, false, false, L"msg_failure_title", L"msg_login_couldntconnect",
         LoginResultAction::ControlsBack},
        {-1401, true, NoticeParam::Failure, false, false, L"msg_failure_title", L"msg_login_failed",
         LoginResultAction::ClearPasswordAndControlsBack},
        {1, true, NoticeParam::Failure, false, false, L"msg_failure_title", L"msg_login_failed",
         LoginResultAction::ClearPasswordAndControlsBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        LoginResultAction action = loginResultAction(c.code);
        EXPECT_EQ(c.notice, action.notice);
        EXPECT_EQ(c.after, action.after);
        if (!c.notice) continue;
        EXPECT_EQ(c.kind, action.iconKind);
        EXPECT_EQ(c.modal, action.modal);
        EXPECT_EQ(c.passwordButton, action.changePasswordButton);
        EXPECT_EQ(c.title, action.titleKey);
        EXPECT_EQ(c.text, action.textKey);
    }
}

}  // namespace
}  // namespace Orvane
