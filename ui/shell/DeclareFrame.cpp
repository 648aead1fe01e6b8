#include "ui/shell/DeclareFrame.h"

#include <new>

#include "foundation/ConnectionGuarder.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/RegistryValues.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/win32/RemoteWindows.h"
#include "platform/wirenta/RestClient.h"
#include "ui/shell/LoginMgr.h"
#include "ui/shell/WindowInspection.h"
#include "ui/toolkit/DialogSysCommand.h"

namespace Orvane {

DUI_BEGIN_MESSAGE_MAP(DeclareFrame, DuiLib::WindowImplBase)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, DeclareFrame::OnClick)
DUI_END_MESSAGE_MAP()

Declare* createDeclareFrame(HWND parent, UserContext* context) {
    return new (std::nothrow) DeclareFrame(parent, context);
}

DeclareFrame::DeclareFrame(HWND parent, UserContext* context) : parent_(parent), context_(context) {}

DuiLib::CDuiString DeclareFrame::GetSkinFolder() { return globalLangText().getSkinFolder(); }

void DeclareFrame::OnFinalMessage(HWND hwnd) {
    WindowImplBase::OnFinalMessage(hwnd);
    if (ended_ != nullptr) *ended_ = true;
    delete this;
}

bool DeclareFrame::show() {
    const HWND parent = parent_;
    bool ended = false;
    ended_ = &ended;
    if (!Create(parent, kWindowName, kStyle, kExStyle, 0, 0, 0, 0)) {
        // A window that failed after its first message has deleted the object already.
        if (!ended) delete this;
        // Nobody can accept what cannot be shown.
        LoginMgr::getInstance(parent)->logout();
        return false;
    }
    ended_ = nullptr;
    DeclarationInfo info;
    if (context_ != nullptr && context_->getUserInfoMgr() != nullptr) {
        context_->getUserInfoMgr()->getDeclarationInfo(info);
    }
    declarationId_ = info.declarationId;
    DuiLib::CControlUI* text = m_PaintManager.FindControl(L"text_declareinfo");
    if (text == nullptr) {
        // Without its text the declaration cannot be read, so it counts as declined.
        decline();
        return false;
    }
    text->SetText(utf8ToWide(info.content).c_str());
    CenterWindow();
    // Shown before any other window at a silent sign-in, it is the one other processes
    // reach, so the declaration can be looked at and answered without a screen.
    if (parent == nullptr) {
        publishToOtherProcesses(m_hWnd, "Login");
    }
    CLogAssist::WriteLog("Orvane::DeclareFrame", __LINE__, "Login", LOG_EVENT, 0, "declaration shown");
    // Members must not be read after this: the window deletes the object when it ends.
    return ShowModal() == IDOK;
}

// The window closes before the run ends, so a modal loop never outlives its window.
void DeclareFrame::decline() {
    Close(IDCANCEL);
    LoginMgr::getInstance(parent_)->logout();
}

void DeclareFrame::accept() {
    int result = -1;
    {
        ConnectionGuarder guard(context_);
        result = guard.client()->signDeclaration(declarationId_, std::string());
    }
    if (result != 0) return decline();
    Close(IDOK);
}

LRESULT DeclareFrame::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) return answerInspectionCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

void DeclareFrame::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    DuiLib::CDuiString name = msg.pSender->GetName();
    if (name == L"btn_close" || name == L"btn_cancel") {
        decline();
    } else if (name == L"btn_ok") {
        accept();
    }
}

LRESULT DeclareFrame::OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if (handleDialogSysCommand(wParam, [this] { decline(); })) {
        handled = TRUE;
        return 0;
    }
    return WindowImplBase::OnSysCommand(msg, wParam, lParam, handled);
}

}  // namespace Orvane
