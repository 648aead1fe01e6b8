#include "ui/shell/LoginRules.h"

#include "ui/toolkit/NoticeParam.h"

namespace Orvane {

StartupLogin startupLogin(int64_t isLogOut, int loginType) {
    switch (static_cast<int32_t>(isLogOut)) {
        case kSignInAgain:
            return loginType == kLoginTypeSilent ? StartupLogin::Silent : StartupLogin::StoredCredentials;
        case kEndedNormally:
        case kEndedNormallyToo:
            return StartupLogin::Silent;
        default:
            return StartupLogin::NotLoggedIn;
    }
}

bool startsLoginByItself(int64_t isLogOut, bool autoLoginSelected) {
    int32_t value = static_cast<int32_t>(isLogOut);
    return autoLoginSelected && (value == kEndedNormally || value == kEndedNormallyToo);
}

LoginResultAction loginResultAction(int code) {
    auto failure = [](const wchar_t* textKey, LoginResultAction::After after) {
        LoginResultAction action;
        action.notice = true;
        action.iconKind = NoticeParam::Failure;
        action.titleKey = L"msg_failure_title";
        action.textKey = textKey;
        action.after = after;
        return action;
    };
    switch (code) {
        case 0: {
            LoginResultAction action;
            action.after = LoginResultAction::Succeed;
            return action;
        }
        case -1017: {
            LoginResultAction action;
            action.notice = true;
            action.iconKind = NoticeParam::Warning;
            action.modal = true;
            action.changePasswordButton = true;
            action.titleKey = L"msg_login_tile";
            action.textKey = L"msg_login_changepwd";
            action.after = LoginResultAction::LogOut;
            return action;
        }
        case -1403:
            return failure(L"msg_login_locked", LoginResultAction::ControlsBack);
        case -2006:
        case -2007:
            return failure(L"msg_login_couldntconnect", LoginResultAction::ControlsBack);
        default:
            return failure(L"msg_login_failed", LoginResultAction::ClearPasswordAndControlsBack);
    }
}

}  // namespace Orvane
