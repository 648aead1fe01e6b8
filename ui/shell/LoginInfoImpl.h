#pragma once
// The toast window of LoginInfo. Its place is a function of the screen, the window and the
// taskbar (toastPosition), so every placement is tested by table.
#include "platform/duilib/WindowImplBase.h"
#include "platform/win32/Display.h"
#include "ui/shell/LoginInfo.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"

namespace Orvane {

// The taskbar as SHAppBarMessage tells it.
struct TaskbarPlace {
    bool autoHide = false;
    UINT edge = ABE_BOTTOM;
    RECT rect{0, 0, 0, 0};
};

// The toast's top-left corner: the screen's bottom-right corner, moved clear of a taskbar
// on the right or at the bottom that does not hide itself.
POINT toastPosition(SIZE screen, SIZE window, const TaskbarPlace& taskbar);
// The taskbar of this session.
TaskbarPlace currentTaskbar();

class LoginInfoImpl : public DuiLib::WindowImplBase, public LoginInfo {
public:
    static constexpr const wchar_t* kClassName = L"OrvaneLoginInfoFrame";
    static constexpr const wchar_t* kSkinFile = L"LoginInfoFrame.xml";
    static constexpr DWORD kStyle = 0x96C80000;  // popup, visible, clipping, caption, system menu
    static constexpr UINT_PTR kCloseTimer = 5;
    static constexpr UINT kShowMs = 5000;

    explicit LoginInfoImpl(UserContext* context);
    ~LoginInfoImpl() override;

    void show() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;

    DUI_DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    DuiLib::CDuiString GetSkinFolder() override;
    DuiLib::CDuiString GetSkinFile() override { return kSkinFile; }
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override {
        return DialogBuilderCallbackImpl::getInstance()->CreateControl(className);
    }

private:
    // Sets the three texts from the user manager's record; false when a control is missing
    // or there was no earlier login.
    bool fill();

    UserContext* context_;
};

}  // namespace Orvane
