#include "ui/toolkit/EditHint.h"

#include "foundation/LangText.h"
#include "platform/duilib/UIControl.h"
#include "ui/toolkit/RenameRichEdit.h"

namespace Orvane {
namespace {

constexpr UINT kToolInfoSize = 48;

RECT unpackRect(WPARAM wParam, LPARAM lParam) {
    return RECT{static_cast<LONG>(LOWORD(wParam)), static_cast<LONG>(LOWORD(lParam)),
                static_cast<LONG>(HIWORD(wParam)), static_cast<LONG>(HIWORD(lParam))};
}

}  // namespace

EditHint::~EditHint() {
    if (m_hint != nullptr && ::IsWindow(m_hint)) ::DestroyWindow(m_hint);
}

bool EditHint::handle(const DuiLib::TNotifyUI& msg) {
    const std::wstring type = msg.sType.GetData();
    if (type == L"richeditcharacterexcced") {
        show(msg, globalLangText().getCommonText(L"common_tooltip_maxchar"));
    } else if (type == L"richeditinvalidcharacter") {
        auto* edit =
            msg.pSender == nullptr
                ? nullptr
                : static_cast<CRenameRichEditUI*>(msg.pSender->GetInterface(L"RenameRichEdit"));
        const std::wstring invalid = edit == nullptr ? L"" : edit->invalidCharacters();
        show(msg,
             globalLangText().getCommonText(L"common_tooltip_character") + L"(" + invalid + L")");
    } else if (type == L"richeditrestornormal") {
        if (m_hint != nullptr) ::SendMessageW(m_hint, TTM_ACTIVATE, FALSE, 0);
    } else {
        return false;
    }
    return true;
}

void EditHint::show(const DuiLib::TNotifyUI& msg, const std::wstring& text) {
    m_text = text;
    m_info.cbSize = kToolInfoSize;
    m_info.uFlags = TTF_CENTERTIP;
    m_info.hwnd = m_owner;
    m_info.rect = unpackRect(msg.wParam, msg.lParam);
    m_info.lpszText = &m_text[0];
    if (m_hint == nullptr) {
        InitCommonControls();
        m_hint = ::CreateWindowExW(
            0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_owner, nullptr, nullptr, nullptr);
        if (m_hint == nullptr) return;
        ::SendMessageW(m_hint, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&m_info));
    }
    ::SendMessageW(m_hint, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&m_info));
    ::SendMessageW(m_hint, TTM_ACTIVATE, TRUE, 0);
}

}  // namespace Orvane
