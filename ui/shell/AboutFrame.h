#pragma once
// The about window: the version, the copyright text and the privacy statement the service
// gives for the desktop client. Modeless; it deletes itself when its window ends, and at
// most one exists (open closes the one before). Interface thread only.
#include <string>

#include "platform/duilib/WindowImplBase.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"

class UserContext;

namespace Orvane {

class CAboutFrame : public DuiLib::WindowImplBase {
public:
    static constexpr const wchar_t* kClassName = L"DUI_ABOUT_CLS_NAME";
    static constexpr const wchar_t* kSkinFile = L"about.xml";
    static constexpr const wchar_t* kWindowName = L"DUI_ABOUT";
    static constexpr const wchar_t* kDefaultVersion = L"0.0.0.1";

    explicit CAboutFrame(UserContext* context);
    ~CAboutFrame() override;

    // Closes the about window that is open, then makes and shows a new one with the
    // version text; null when its window cannot be made.
    static CAboutFrame* open(UserContext* context, const std::wstring& version, HWND owner = nullptr);
    // The about window that exists; null when none.
    static CAboutFrame* current();

    void setVersion(const std::wstring& version) { version_ = version; }
    // The kit has no default caption buttons, so the close button is handled here.
    void OnClick(DuiLib::TNotifyUI& msg) override;

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hwnd) override;
    void InitWindow() override;
    DuiLib::CDuiString GetSkinFolder() override;
    DuiLib::CDuiString GetSkinFile() override { return kSkinFile; }
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override {
        return DialogBuilderCallbackImpl::getInstance()->CreateControl(className);
    }

private:
    void showPrivacyStatement(DuiLib::CControlUI* label);

    UserContext* context_;
    std::wstring version_ = kDefaultVersion;
};

}  // namespace Orvane
