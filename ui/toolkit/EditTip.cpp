#include "ui/toolkit/EditTip.h"

namespace Orvane {
namespace {

constexpr int kFont = 12;
constexpr int kPadding = 8;  // left and right of the text, frame included

}  // namespace

EditTip* EditTip::create(HWND owner) {
    auto* tip = new EditTip();
    if (!tip->createPopup(owner, L"")) {
        delete tip;
        return nullptr;
    }
    ::ShowWindow(tip->GetHWND(), SW_HIDE);
    return tip;
}

void EditTip::showUnder(const RECT& rect, const std::wstring& text) {
    DuiLib::CControlUI* label = m_pm.FindControl(L"editTip_text");
    if (label == nullptr) return;
    label->SetText(text.c_str());
    const SIZE size{m_pm.GetTextSize(text.c_str(), kFont).cx + 2 * kPadding, kHeight};
    const POINT at{(rect.left + rect.right - size.cx) / 2, rect.bottom + kGap};
    moveToParentPoint(at, &size);
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    label->Invalidate();
}

void EditTip::hide() { ::ShowWindow(m_hWnd, SW_HIDE); }

std::wstring EditTip::text() {
    DuiLib::CControlUI* label = m_pm.FindControl(L"editTip_text");
    return label != nullptr ? std::wstring(label->GetText().GetData()) : std::wstring();
}

}  // namespace Orvane
