#pragma once
// The busy window both loading frames show: window class "CommonLoadingFrame", the skin
// "CommonLoadingFrame.xml" of the caller's skin folder, created with the frames' title and
// styles. Interface thread only.
#include <string>

#include "platform/duilib/WindowImplBase.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"

namespace Orvane {

class LoadingWindowBase : public DuiLib::WindowImplBase {
public:
    static constexpr const wchar_t* kClassName = L"CommonLoadingFrame";
    static constexpr const wchar_t* kSkinFile = L"CommonLoadingFrame.xml";
    static constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;  // 0x10CF0000
    static constexpr DWORD kExStyle = WS_EX_STATICEDGE;                // 0x20000

    explicit LoadingWindowBase(const std::wstring& skinFolder) : m_skinFolder(skinFolder) {}
    // A window still open (a quit ended the modal loop early) goes with its object.
    ~LoadingWindowBase() override;

    // Creates the window over parent; false when it could not be created.
    bool createOver(HWND parent);
    // Centres on the parent, or over area when given (parent-client coordinates).
    void centre(const RECT* area);

    // The window object outlives its window: its owner deletes it.
    void OnFinalMessage(HWND hwnd) override { WindowImplBase::OnFinalMessage(hwnd); }

protected:
    LPCTSTR GetWindowClassName() const override { return kClassName; }
    DuiLib::CControlUI* CreateControl(LPCTSTR className) override {
        return DialogBuilderCallbackImpl::getInstance()->CreateControl(className);
    }
    DuiLib::CDuiString GetSkinFolder() override { return m_skinFolder; }
    DuiLib::CDuiString GetSkinFile() override { return kSkinFile; }

    std::wstring m_skinFolder;
};

}  // namespace Orvane
