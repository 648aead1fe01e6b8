#pragma once
// The declaration window: the declaration text, accept ("btn_ok") or decline ("btn_cancel",
// "btn_close", the title bar's close, Alt+F4). Accepting signs it at the service; a refused
// signature, a decline or a skin without "text_declareinfo" logs the user out.
// Made by createDeclareFrame; deletes itself when its window ends. Interface thread only.
#include <string>

#include "platform/duilib/WindowImplBase.h"
#include "ui/shell/Declare.h"

namespace Orvane {

class DeclareFrame : public DuiLib::WindowImplBase, public Declare {
public:
    static constexpr const wchar_t* kClassName = L"DeclareFrame";
    static constexpr const wchar_t* kWindowName = L"OrvaneDeclareFrame";
    static constexpr const wchar_t* kSkinFile = L"declareFrame.xml";
    static constexpr DWORD kStyle = 0x10CF0000;  // visible, overlapped window
    static constexpr DWORD kExStyle = 0x80;      // tool window

    DeclareFrame(HWND parent, UserContext* context);

    bool show() override;
    void OnClick(DuiLib::TNotifyUI& msg) override;

    DUI_DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    void OnFinalMessage(HWND hwnd) override;
    DuiLib::CDuiString GetSkinFolder() override;
    DuiLib::CDuiString GetSkinFile() override { return kSkinFile; }
    LRESULT OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    ~DeclareFrame() override = default;
    void decline();
    void accept();

    HWND parent_;
    UserContext* context_;
    std::string declarationId_;
    bool* ended_ = nullptr;  // set while a creation runs, to learn whether it deleted the object
};

}  // namespace Orvane
