#include "ui/toolkit/AddinNoticeFrame.h"

#include <climits>
#include <cwctype>
#include <memory>

#include "foundation/LangText.h"
#include "foundation/RegistryValues.h"
#include "platform/duilib/UILabel.h"
#include "ui/toolkit/CaptionHitTest.h"
#include "ui/toolkit/NoticeFitting.h"
#include "ui/toolkit/NoticeFrame.h"

namespace Orvane {

namespace {

constexpr size_t kMessageChars = 1023;
constexpr int kTextFont = 14;

// The add-in's own fitting table.
const std::vector<NoticeFitRow> kFitRows = {
    {800, 90, 0}, {1100, 90, 2}, {1300, 95, 3}, {INT_MAX, 100, 4},
};

}  // namespace

DUI_BEGIN_MESSAGE_MAP(AddinNoticeFrame, DuiLib::WindowImplBase)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, AddinNoticeFrame::OnClick)
DUI_END_MESSAGE_MAP()

NoticeImpl* getNoticeImpl(HWND parent) {
    static std::unique_ptr<AddinNoticeFrame> box(new AddinNoticeFrame(parent));
    return box.get();
}

AddinNoticeFrame::AddinNoticeFrame(HWND parent) : m_parent(parent) {}

AddinNoticeFrame::~AddinNoticeFrame() {
    if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
}

std::wstring AddinNoticeFrame::skinFolder() {
    std::wstring folder = getAppPath();
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder + (globalLangText().getLanguage() == LangText::Chinese ? L"skin\\ch\\" : L"skin\\en\\");
}

DuiLib::CDuiString AddinNoticeFrame::GetSkinFile() { return (skinFolder() + L"NoticeMsgDailog.xml").c_str(); }

std::wstring AddinNoticeFrame::messageText(const std::wstring& textKey, std::initializer_list<orvane::FormatArg> args) {
    std::wstring format = globalLangText().getMsgDescFormat(textKey);
    if (format.empty()) return textKey;
    return orvane::safeFormatArgs(format, args, kMessageChars);
}

NoticeFit AddinNoticeFrame::fitFor(int textWidth, int messageHeight) {
    return fitNotice(kFitRows, textWidth, messageHeight);
}

bool AddinNoticeFrame::captionOf(int kind, const std::wstring& titleKey, std::wstring& captionKey) {
    if (fixedNoticeCaption(kind, captionKey)) return true;
    if (kind == 1) {
        captionKey = titleKey;
        return true;
    }
    if (kind == 4) {
        captionKey = L"msg_failure_title";
        return true;
    }
    return false;
}

void AddinNoticeFrame::showModeless(int buttons, int iconKind, const std::wstring& titleKey,
                                    const std::wstring& textKey, std::initializer_list<orvane::FormatArg> args) {
    if (open(NoticeFrame::Modeless, buttons, iconKind, titleKey, textKey, args)) ShowWindow(true);
}

void AddinNoticeFrame::showModal(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& textKey,
                                 std::initializer_list<orvane::FormatArg> args) {
    NoticeFrame::setAnswer(false);
    if (open(NoticeFrame::Modal, buttons, iconKind, titleKey, textKey, args)) ShowModal();
}

bool AddinNoticeFrame::open(int mode, int buttons, int iconKind, const std::wstring& titleKey,
                            const std::wstring& textKey, std::initializer_list<orvane::FormatArg> args) {
    // One object, one window: a box still open gives way to the new one.
    if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
    std::wstring windowText = getMsgTitle(titleKey);
    if (windowText.empty()) windowText = globalLangText().getWindowName(L"windowname_noticemsg_key");
    bool modal = mode == NoticeFrame::Modal;
    if (!Create(m_parent, windowText.c_str(), modal ? kModalStyle : kModelessStyle,
                modal ? kModalExStyle : kModelessExStyle, 0, 0, 0, 0)) {
        return false;
    }
    CenterWindow();
    fill(buttons, iconKind, titleKey, messageText(textKey, args));
    return true;
}

void AddinNoticeFrame::fill(int buttons, int iconKind, const std::wstring& titleKey, const std::wstring& message) {
    auto* caption = dynamic_cast<DuiLib::CLabelUI*>(m_PaintManager.FindControl(L"label_caption"));
    if (!titleKey.empty() && caption) caption->SetText(getMsgTitle(titleKey).c_str());
    DuiLib::CControlUI* text = m_PaintManager.FindControl(L"text_noticemsg");
    if (!text || !m_PaintManager.FindControl(L"layout_msg")) return;
    applyNoticeFit(m_PaintManager, m_hWnd, kFitRows, m_PaintManager.GetTextSize(message.c_str(), kTextFont).cx);
    text->SetText(message.c_str());
    if (buttons == NoticeFrame::OkOnly) showOkButtonOnly(m_PaintManager);
    DuiLib::CControlUI* icon = m_PaintManager.FindControl(L"btn_noticetype");
    std::wstring captionKey, picture;
    if (icon && noticePicture(iconKind, picture) && captionOf(iconKind, titleKey, captionKey)) {
        if (caption) caption->SetText(getMsgTitle(captionKey).c_str());
        icon->SetBkImage(picture.c_str());
    }
}

void AddinNoticeFrame::closeWith(bool confirmed) {
    NoticeFrame::setAnswer(confirmed);
    Close(confirmed ? IDOK : IDCANCEL);
}

void AddinNoticeFrame::OnClick(DuiLib::TNotifyUI& msg) {
    if (!msg.pSender) return;
    DuiLib::CDuiString name = msg.pSender->GetName();
    if (name == L"btn_ok" || name == L"btn_return") {
        closeWith(true);
    } else if (name == L"btn_close" || name == L"btn_cancel") {
        closeWith(false);
    }
}

LRESULT AddinNoticeFrame::OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        handled = TRUE;
        closeWith(false);
        return 0;
    }
    return WindowImplBase::OnSysCommand(msg, wParam, lParam, handled);
}

bool AddinNoticeFrame::isPlainChain(DuiLib::CControlUI* control) { return isCaptionChain(control); }

LRESULT AddinNoticeFrame::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& handled) {
    handled = TRUE;
    return captionHitTest(m_hWnd, m_PaintManager, lParam);
}

}  // namespace Orvane
