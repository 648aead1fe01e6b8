#pragma once
// NoticeFrame: the system's message box. It shows an icon by kind, a caption, one message
// and either OK or OK and Cancel, optionally a change-password button. Texts are keys of
// the language's message file ("MSGTITLE", "MSGDESC"). The user's answer is one
// process-wide flag, read right after a modal box returned: true when the user confirmed,
// false for every other way of closing. Each modal showing clears it first, so a box that
// failed to show never hands back an earlier "yes". Interface thread only. The object
// outlives its window; its owner deletes it (a window still open is destroyed with it).
#include <string>

#include "platform/duilib/WindowImplBase.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/NoticeFitting.h"
#include "ui/toolkit/NoticeParam.h"

class UserContext;

namespace Orvane {

class NoticeFrame : public DuiLib::WindowImplBase {
public:
    static constexpr const wchar_t* kClassName = L"OrvaneNoticeMsgFrame";
    static constexpr const wchar_t* kSkinFile = L"NoticeMsgDailog.xml";
    static constexpr DWORD kStyle = 0x96C80000;   // popup, visible, caption, system menu, clipping
    static constexpr DWORD kExStyle = 0x100;      // WS_EX_WINDOWEDGE
    static constexpr int kTextFont = 14;
    enum Buttons { OkOnly = 0, OkCancel = 1 };
    enum Mode { Modeless = 0, Modal = 1 };

    NoticeFrame(HWND parent, UserContext* context);
    ~NoticeFrame() override;

    // Creates the window owned by the parent, centres it, fills it and shows it: modeless
    // (returns at once) or modal (returns when the box closed).
    void Show(int buttons, const NoticeParam& param, int mode, bool changePasswordButton);
    void fillContent(int buttons, const NoticeParam& param, bool changePasswordButton);
    // Fits the message block and the window to a text that is textWidth pixels wide.
    void fitToText(int textWidth);

    int getButtons() const { return m_buttons; }
    int getIconKind() const { return m_iconKind; }
    const std::wstring& getTitleKey() const { return m_titleKey; }
    const std::wstring& getTextKey() const { return m_textKey; }
    int getMode() const { return m_mode; }

    // The answer of the last box that closed.
    static bool answer();
    static void setAnswer(bool confirmed);

    static NoticeFit fitFor(int textWidth, int messageHeight);
    // The "MSGTITLE" key of the caption and the picture of an icon kind; false for kinds
    // that keep the skin's.
    static bool iconOf(int kind, const std::wstring& titleKey, std::wstring& captionKey, std::wstring& picture);

    void OnClick(DuiLib::TNotifyUI& msg) override;

    DUI_DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override {
        return DialogBuilderCallbackImpl::getInstance()->CreateControl(className);
    }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hwnd) override;
    DuiLib::CDuiString GetSkinFolder() override;
    DuiLib::CDuiString GetSkinFile() override { return kSkinFile; }
    LRESULT OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
    LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void closeWith(bool confirmed);
    void openPasswordPage();
    template <class T>
    T* find(const wchar_t* name);

    HWND m_parent;
    UserContext* m_context;
    int m_buttons = OkOnly;
    int m_iconKind = NoticeParam::Information;
    std::wstring m_titleKey;
    std::wstring m_textKey;
    int m_mode = Modal;
};

}  // namespace Orvane
