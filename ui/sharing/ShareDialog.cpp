#include "ui/sharing/ShareDialog.h"

#include "foundation/LangText.h"
#include "platform/win32/Window.h"
#include "ui/toolkit/CommonLoadingFrame.h"
#include "ui/toolkit/NoticeFrame.h"

namespace Orvane {
namespace {

constexpr WPARAM kCaptionMaximise = 0xF032;

}  // namespace

ShareDialog::~ShareDialog() {
    if (m_notices) m_notices->closeAll();
}

void ShareDialog::makeNotices() {
    if (!m_notices) m_notices = std::make_unique<NoticeFrameMgr>(m_hWnd, nullptr);
}

bool ShareDialog::notice(int buttons, int iconKind, int mode, const std::wstring& textKey,
                         const std::wstring& titleKey) {
    makeNotices();
    m_shown.push_back(textKey);
    m_notices->showNotice(buttons, iconKind, mode, false, titleKey, textKey);
    return mode == 1 && NoticeFrame::answer();
}

void ShareDialog::setShown(const wchar_t* name, bool visible) {
    if (DuiLib::CControlUI* control = find(name)) control->SetVisible(visible);
}

int ShareDialog::windowHeight() const {
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    return rc.bottom - rc.top;
}

void ShareDialog::setWindowHeight(int height) {
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    ::MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, height, TRUE);
}

void ShareDialog::runLoading(std::function<void()> task) {
    std::shared_ptr<CommonLoadingFrame> frame;
    CommonLoadingFrame::create(frame, globalLangText().getSkinFolder(), m_hWnd, std::move(task));
}

LRESULT ShareDialog::OnSysCommand(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
    if (wParam == kCaptionMaximise) {
        handled = TRUE;
        return 0;
    }
    return CaptionDialog::OnSysCommand(msg, wParam, lParam, handled);
}

}  // namespace Orvane
