#include "ui/sharing/MessageBoxText.h"

#include "platform/duilib/UIRichEdit.h"

namespace Orvane {
namespace {

constexpr DWORD kGrey = 0x99999999;

}  // namespace

void MessageBoxText::showMessage(const std::wstring& message) {
    if (message.empty()) return showPlaceholder();
    m_box->SetText(message.c_str());
}

void MessageBoxText::showPlaceholder() {
    m_box->SetText(m_placeholder.c_str());
    m_box->SetTextColor(kGrey);
}

void MessageBoxText::enter() {
    if (std::wstring(m_box->GetText()) != m_placeholder) return;
    m_box->SetText(L"");
    m_box->SetTextColor(0);
    m_box->SetAttribute(L"maxchar", L"2000");
}

bool MessageBoxText::leave() {
    if (!std::wstring(m_box->GetText()).empty()) return true;
    showPlaceholder();
    return false;
}

void MessageBoxText::newLine() {
    const int caret = m_box->GetCaret();
    m_box->SetSel(caret, caret);
    m_box->ReplaceSel(L"\r\n");
}

std::wstring MessageBoxText::message() const {
    const std::wstring text = m_box->GetText().GetData();
    return text == m_placeholder ? std::wstring() : text;
}

}  // namespace Orvane
