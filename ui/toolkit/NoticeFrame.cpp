#include "ui/toolkit/NoticeFrame.h"

#include <climits>

#include "foundation/LangText.h"
#include "platform/duilib/UIButton.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIText.h"
#include "ui/toolkit/ContextConfig.h"
#include "ui/toolkit/DialogSysCommand.h"
#include "ui/toolkit/WebPortal.h"

namespace Orvane {

namespace {

bool g_answer = false;

constexpr int kPasswordMessageHeight = 80;

// The desktop program's fitting table.
const std::vector<NoticeFitRow> kFitRows = {
    {400, 50, 0}, {800, 70, 0}, {1100, 80, 2}, {1300, 95, 3}, {INT_MAX, 80, 4},
};

}  // namespace

DUI_BEGIN_MESSAGE_MAP(NoticeFrame, DuiLib::WindowImplBase)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, NoticeFrame::OnClick)
DUI_END_MESSAGE_MAP()

NoticeFrame::NoticeFrame(HWND parent, UserContext* context) : m_parent(parent), m_context(context) {}

NoticeFrame::~NoticeFrame() {
    // The procedure must not reach a half-destroyed box.
    if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

bool NoticeFrame::answer() { return g_answer; }
void NoticeFrame::setAnswer(bool confirmed) { g_answer = confirmed; }

template <class T>
T* NoticeFrame::find(const wchar_t* name) {
    return dynamic_cast<T*>(m_PaintManager.FindControl(name));
}

DuiLib::CDuiString NoticeFrame::GetSkinFolder() { return globalLangText().getSkinFolder(); }

void NoticeFrame::Show(int buttons, const NoticeParam& param, int mode, bool changePasswordButton) {
    if (mode == Modal) g_answer = false;
    m_mode = mode;
    std::wstring windowText = getMsgTitle(param.title);
    if (!Create(m_parent, windowText.c_str(), kStyle, kExStyle, 0, 0, 0, 0)) {
        // Keep what the box was asked for, for the duplicate rule.
        m_buttons = buttons;
        m_iconKind = param.type;
        m_titleKey = param.title;
        m_textKey = param.text;
        return;
    }
    CenterWindow();
    fillContent(buttons, param, changePasswordButton);
    if (mode == Modal) {
        ShowModal();
    } else {
        ShowWindow(true);
    }
}

void NoticeFrame::fillContent(int buttons, const NoticeParam& param, bool changePasswordButton) {
    m_buttons = buttons;
    m_iconKind = param.type;
    m_titleKey = param.title;
    m_textKey = param.text;
    auto* caption = find<DuiLib::CLabelUI>(L"label_caption");
    if (!m_titleKey.empty() && caption) caption->SetText(getMsgTitle(m_titleKey).c_str());
    auto* text = find<DuiLib::CLabelUI>(L"text_noticemsg");
    auto* block = m_PaintManager.FindControl(L"layout_msg");
    if (!text || !block) return;
    if (changePasswordButton) {
        auto* password = m_PaintManager.FindControl(L"btn_changepwd");
        if (!password) return;
        block->SetFixedHeight(kPasswordMessageHeight);
        password->SetVisible(true);
    }
    // The box passes no arguments: a conversion in the text stays as written.
    std::wstring message = globalLangText().getMsgDesc(m_textKey);
    fitToText(m_PaintManager.GetTextSize(message.c_str(), kTextFont).cx);
    text->SetText(message.c_str());
    if (buttons == OkOnly) showOkButtonOnly(m_PaintManager);
    auto* icon = m_PaintManager.FindControl(L"btn_noticetype");
    std::wstring captionKey, picture;
    if (icon && iconOf(m_iconKind, m_titleKey, captionKey, picture)) {
        if (caption) caption->SetText(getMsgTitle(captionKey).c_str());
        icon->SetBkImage(picture.c_str());
    }
}

bool NoticeFrame::iconOf(int kind, const std::wstring& titleKey, std::wstring& captionKey, std::wstring& picture) {
    if (!noticePicture(kind, picture)) return false;
    if (!fixedNoticeCaption(kind, captionKey)) {
        const wchar_t* fallback = kind == NoticeParam::Failure ? L"msg_failure_title" : L"msg_message_title";
        captionKey = titleKey.empty() ? fallback : titleKey;
    }
    return true;
}

NoticeFit NoticeFrame::fitFor(int textWidth, int messageHeight) { return fitNotice(kFitRows, textWidth, messageHeight); }

void NoticeFrame::fitToText(int textWidth) { applyNoticeFit(m_PaintManager, m_hWnd, kFitRows, textWidth); }

void NoticeFrame::closeWith(bool confirmed) {
    g_answer = confirmed;
    Close(confirmed ? IDOK : IDCANCEL);
}

void NoticeFrame::OnClick(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return;
    DuiLib::CDuiString name = msg.pSender->GetName();
    if (name == L"btn_ok") {
        closeWith(true);
    } else if (name == L"btn_close" || name == L"btn_cancel") {
        closeWith(false);
    } else if (name == L"btn_changepwd") {
        openPasswordPage();
    }
}

void NoticeFrame::openPasswordPage() {
    if (!m_context) return;
    openWebPortal(configuredServerAddress(m_context));
}

LRESULT NoticeFrame::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCLBUTTONDBLCLK) return 0;
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

void NoticeFrame::OnFinalMessage(HWND hwnd) { WindowImplBase::OnFinalMessage(hwnd); }

LRESULT NoticeFrame::OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if (handleDialogSysCommand(wParam, [this] { closeWith(false); })) {
        handled = TRUE;
        return 0;
    }
    return WindowImplBase::OnSysCommand(msg, wParam, lParam, handled);
}

LRESULT NoticeFrame::MessageHandler(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
    if (msg != WM_KEYDOWN) return FALSE;
    if (wParam == VK_RETURN) {
        if (auto* ok = m_PaintManager.FindControl(L"btn_ok")) {
            ok->SetFocus();
            ok->Activate();
        }
        handled = true;
        return TRUE;
    }
    if (wParam == VK_ESCAPE) {
        closeWith(false);
        handled = true;
        return TRUE;
    }
    return FALSE;
}

}  // namespace Orvane
