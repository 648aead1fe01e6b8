#include "ui/toolkit/SearchTxt.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"

namespace Orvane {

CSearchTxtUI::CSearchTxtUI() { showPlaceholder(); }

void CSearchTxtUI::setPlaceholder(const DuiLib::CDuiString& text) {
    m_placeholder = text;
    if (m_placeholderShown) showPlaceholder();
}

void CSearchTxtUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    if (std::wcscmp(name, L"limitchars") == 0) {
        m_charLimit = value != nullptr ? value : L"";
        return;
    }
    DuiLib::CEditUI::SetAttribute(name, value);
}

DuiLib::CDuiString CSearchTxtUI::GetText() const {
    if (m_placeholderShown) return DuiLib::CDuiString();
    return DuiLib::CEditUI::GetText();
}

void CSearchTxtUI::setPlaceholderFlag(bool shown) {
    if (m_tracking) m_placeholderShown = shown;
}

void CSearchTxtUI::setSearchText(const DuiLib::CDuiString& text) {
    if (text.IsEmpty()) {
        showPlaceholder();
        setPlaceholderFlag(true);
        return;
    }
    DuiLib::CEditUI::SetText(text);
    SetTextColor(kTextColor);
    setPlaceholderFlag(false);
}

void CSearchTxtUI::showPlaceholder() {
    DuiLib::CEditUI::SetText(m_placeholder);
    SetTextColor(kPlaceholderColor);
}

void CSearchTxtUI::frameParent(const wchar_t* image) {
    if (!IsEnabled() || m_pParent == nullptr) return;
    if (m_pParent->GetInterface(L"HorizontalLayout") == nullptr) return;
    m_pParent->SetBkImage(image);
}

void CSearchTxtUI::onFocusGained() {
    if (m_placeholderShown) {
        DuiLib::CEditUI::SetText(L"");
        SetTextColor(kTextColor);
        setPlaceholderFlag(false);
    }
    frameParent(kFocusedFrame);
}

bool CSearchTxtUI::onFocusLost() {
    if (!DuiLib::CEditUI::GetText().IsEmpty()) {
        SetTextColor(kTextColor);
        setPlaceholderFlag(false);
        return true;
    }
    setPlaceholderFlag(true);
    showPlaceholder();
    frameParent(kNormalFrame);
    return false;
}

bool CSearchTxtUI::refuseCharacter(wchar_t ch) {
    if (m_charLimit.empty()) return false;
    if (ch != L' ' && m_charLimit.find(ch) != std::wstring::npos) {
        notifyWindow(L"editinvalidcharacter");
        return true;
    }
    notifyWindow(L"editrestornormal");
    return false;
}

void CSearchTxtUI::notifyWindow(const wchar_t* type) {
    if (m_pManager != nullptr) m_pManager->SendNotify(this, type);
}

void CSearchTxtUI::DoEvent(DuiLib::TEventUI& event) {
    switch (event.Type) {
        case DuiLib::UIEVENT_SETFOCUS: onFocusGained(); break;
        case DuiLib::UIEVENT_CHAR:
            if (refuseCharacter(static_cast<wchar_t>(event.chKey))) return;
            break;
        case DuiLib::UIEVENT_KILLFOCUS:
            if (!m_charLimit.empty()) notifyWindow(L"editrestornormal");
            if (onFocusLost()) return;
            break;
        case DuiLib::UIEVENT_MOUSEENTER:
            if (!IsFocused()) frameParent(kHotFrame);
            break;
        case DuiLib::UIEVENT_MOUSELEAVE:
            if (!IsFocused()) frameParent(kNormalFrame);
            break;
        default: break;
    }
    DuiLib::CEditUI::DoEvent(event);
}

}  // namespace Orvane
