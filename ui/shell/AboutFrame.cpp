/*
 * Builds the about window and tracks the living frame in one pointer, set by the constructor and
 * cleared by the destructor. open ends the earlier frame, stores the version and creates the
 * window; the kit calls InitWindow during creation to fill the labels. The privacy text is fetched
 * in that same pass, so creation waits for the service.
 */
#include "ui/shell/AboutFrame.h"

#include "foundation/ConnectionGuarder.h"
#include "foundation/LangText.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/TomrelRecords.h"
#include "platform/wirenta/RestClient.h"

namespace Orvane {
namespace {

CAboutFrame* g_current = nullptr;

}  // namespace

CAboutFrame::CAboutFrame(UserContext* context) : context_(context) { g_current = this; }

CAboutFrame::~CAboutFrame() {
    // The test keeps an older frame from clearing the pointer of a newer one.
    if (g_current == this) g_current = nullptr;
}

CAboutFrame* CAboutFrame::current() { return g_current; }

CAboutFrame* CAboutFrame::open(UserContext* context, const std::wstring& version, HWND owner) {
    if (g_current != nullptr) {
        HWND old = g_current->GetHWND();
        // Destroying the window leads to OnFinalMessage, which deletes the frame; a direct delete
        // is only for a frame that has no window left to do so.
        if (old != nullptr && IsWindow(old)) {
            DestroyWindow(old);  // its final message deletes it
        } else {
            delete g_current;
        }
    }
    auto* frame = new CAboutFrame(context);
    // Must come before Create: InitWindow copies the version into its label once, and setVersion
    // changes only the stored text.
    frame->setVersion(version);
    if (!frame->Create(owner, kWindowName, WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0)) {
        return nullptr;  // a creation that failed has deleted the frame
    }
    frame->CenterWindow();
    frame->ShowWindow(true);
    return frame;
}

void CAboutFrame::OnClick(DuiLib::TNotifyUI& msg) {
    if (msg.pSender != nullptr && msg.pSender->GetName() == L"closebtn") Close(IDCANCEL);
}

DuiLib::CDuiString CAboutFrame::GetSkinFolder() { return globalLangText().getSkinFolder(); }

LRESULT CAboutFrame::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

void CAboutFrame::OnFinalMessage(HWND hwnd) {
    WindowImplBase::OnFinalMessage(hwnd);
    delete this;
}

void CAboutFrame::InitWindow() {
    if (DuiLib::CControlUI* version = m_PaintManager.FindControl(L"label_ver_num")) version->SetText(version_.c_str());
    if (DuiLib::CControlUI* powered = m_PaintManager.FindControl(L"label_powered_by")) {
        powered->SetText(globalLangText().getFrameText(L"label_copy_rigth_text").c_str());
    }
    DuiLib::CControlUI* privacy = m_PaintManager.FindControl(L"label_privacy_statement");
    if (privacy != nullptr) showPrivacyStatement(privacy);
}

// The service's answer is not checked: without one the statement's heading stands alone.
void CAboutFrame::showPrivacyStatement(DuiLib::CControlUI* label) {
    DeclarationInfo info;
    {
        // The inner scope ends the guard before the label is filled, so it covers just the
        // request.
        ConnectionGuarder guard(context_);
        guard.client()->getDeclaration("pc", info);
    }
    std::wstring text = globalLangText().getFrameText(L"about_privacy_statement") + utf8ToWide(info.content);
    label->SetText(text.c_str());
}

}  // namespace Orvane
