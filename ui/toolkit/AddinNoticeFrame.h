#pragma once
// The message box of the office add-in. It runs inside the office program, so it finds
// its skin through the install folder of the registry, shows the message text as a format
// of the caller's arguments, and is one box object per process reached through
// NoticeImpl. It shares the skin, the controls, the icon pictures and the answer flag
// (NoticeFrame::answer) with the desktop program's box. Interface thread only.
#include <initializer_list>
#include <string>

#include "foundation/SafeFormat.h"
#include "platform/duilib/WindowImplBase.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/NoticeFitting.h"

namespace Orvane {

class NoticeImpl {
public:
    virtual ~NoticeImpl() = default;
    // args fill the "MSGDESC" text's conversions, each checked against its conversion.
    virtual void showModeless(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& textKey,
                              std::initializer_list<orvane::FormatArg> args = {}) = 0;
    // Returns when the box closed; read NoticeFrame::answer() then.
    virtual void showModal(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& textKey,
                           std::initializer_list<orvane::FormatArg> args = {}) = 0;
};

// The process's box, made on first use with that call's parent (the add-in passes none).
NoticeImpl* getNoticeImpl(HWND parent = nullptr);

class AddinNoticeFrame : public DuiLib::WindowImplBase, public NoticeImpl {
public:
    static constexpr const wchar_t* kClassName = L"OrvaneNoticeMsgFrame";
    static constexpr DWORD kModelessStyle = 0x96C80000;
    static constexpr DWORD kModelessExStyle = 0x100;   // WS_EX_WINDOWEDGE
    static constexpr DWORD kModalStyle = 0x10CF0000;   // WS_VISIBLE | WS_OVERLAPPEDWINDOW
    static constexpr DWORD kModalExStyle = 0x8;        // WS_EX_TOPMOST

    explicit AddinNoticeFrame(HWND parent);
    ~AddinNoticeFrame() override;

    void showModeless(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& textKey,
                      std::initializer_list<orvane::FormatArg> args = {}) override;
    void showModal(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& textKey,
                   std::initializer_list<orvane::FormatArg> args = {}) override;

    void OnClick(DuiLib::TNotifyUI& msg) override;

    // The "MSGDESC" text of textKey formatted with args (at most 1023 characters); the key
    // itself when it has no text.
    static std::wstring messageText(const std::wstring& textKey, std::initializer_list<orvane::FormatArg> args);
    // The install folder's skin folder of the interface language ("...\skin\en\").
    static std::wstring skinFolder();
    static NoticeFit fitFor(int textWidth, int messageHeight);
    // The caption key of an icon kind; false for kinds that keep the skin's caption.
    static bool captionOf(int kind, const std::wstring& titleKey, std::wstring& captionKey);
    // Whether a control (with all its parents) is of the plain kinds that let the window
    // be dragged by it.
    static bool isPlainChain(DuiLib::CControlUI* control);

    DUI_DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override {
        return DialogBuilderCallbackImpl::getInstance()->CreateControl(className);
    }
    DuiLib::CDuiString GetSkinFolder() override { return L""; }
    DuiLib::CDuiString GetSkinFile() override;
    LRESULT OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
    LRESULT OnNcHitTest(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;

private:
    bool open(int mode, int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& textKey,
              std::initializer_list<orvane::FormatArg> args);
    void fill(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& message);
    void closeWith(bool confirmed);

    HWND m_parent;
};

}  // namespace Orvane
