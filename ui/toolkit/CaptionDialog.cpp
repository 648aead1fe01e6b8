/*
 * Runs a skinned window as a modal dialog and answers the hooks its base class calls for the skin
 * folder, custom controls and hit testing. The window has to exist before it can be centred, and
 * centring comes before the modal loop, which returns only after closing.
 */
#include "ui/toolkit/CaptionDialog.h"

#include "foundation/LangText.h"
#include "ui/toolkit/CaptionHitTest.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"

namespace Orvane {
namespace {

constexpr DWORD kStyle = 0x96C80000;  // popup, visible, caption, system menu, clipping

}  // namespace

UINT CaptionDialog::runModal(HWND owner, const std::wstring& windowText) {
    if (Create(owner, windowText.c_str(), kStyle, WS_EX_WINDOWEDGE) == nullptr) return static_cast<UINT>(-1);
    CenterWindow();
    return ShowModal();
}

DuiLib::CDuiString CaptionDialog::GetSkinFolder() { return globalLangText().getSkinFolder().c_str(); }

DuiLib::CControlUI* CaptionDialog::CreateControl(LPCTSTR className) {
    return DialogBuilderCallbackImpl::getInstance()->CreateControl(className);
}

LRESULT CaptionDialog::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    // Marks the message as answered, so the value returned below is the final one.
    handled = TRUE;
    return captionHitTest(m_hWnd, m_PaintManager, lParam);
}

}  // namespace Orvane
