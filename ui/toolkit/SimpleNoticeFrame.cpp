/*
 * Colours, fills and shows a notice strip made of two existing controls, which are looked up by
 * name on each call, so a missing control turns the call into a no-op. showText fits its text to
 * the width that relayout stored last, so relayout has to run after a size change for the cut to
 * match the window. Until the first relayout the initial width applies.
 */
#include "ui/toolkit/SimpleNoticeFrame.h"

#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UILabel.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"

namespace Orvane {

namespace {

constexpr DWORD kFailureBack = 0xFFFCDDD7;
constexpr DWORD kFailureText = 0xFFCC4400;
constexpr DWORD kWarningBack = 0xFFFED62F;
constexpr DWORD kSuccessBack = 0xFFDAF0CC;
constexpr DWORD kSuccessText = 0xFF276600;

// Room the strip keeps beside the text, and what the label adds to a fitted text.
constexpr int kTextMargin = 52;
constexpr int kCutLabelExtra = 12;
constexpr int kWholeLabelExtra = 28;

// A control that is not found counts as 0, so relayout then gives its room to the strip.
int fixedWidthOf(DuiLib::CPaintManagerUI* pm, const wchar_t* name) {
    DuiLib::CControlUI* control = pm->FindControl(name);
    return control ? control->GetFixedWidth() : 0;
}

int fixedHeightOf(DuiLib::CPaintManagerUI* pm, const wchar_t* name) {
    DuiLib::CControlUI* control = pm->FindControl(name);
    return control ? control->GetFixedHeight() : 0;
}

}  // namespace

SimpleNoticeFrame::SimpleNoticeFrame(DuiLib::CPaintManagerUI* mainPaintManager) : m_pm(mainPaintManager) {}

// Measures the whole candidate after each added character rather than summing single widths. With
// availableWidth 720 the limit is 668: if the text so far is 660 wide and the next character makes
// it 672, the result is the text so far plus "..." and labelWidth is 660 + 12 = 672. A whole text
// 300 wide gets 328.
std::wstring SimpleNoticeFrame::fitText(const std::wstring& text, int availableWidth, int fontSize, int& labelWidth) {
    const int limit = availableWidth - kTextMargin;
    std::wstring fitted;
    int fittedWidth = 0;
    for (wchar_t ch : text) {
        // A line break ends the text without dots; the rest can still be read in the tooltip,
        // which gets the full text.
        if (ch == L'\n') break;
        int width = DuiLib::CTextMetrics::TextWidth((fitted + ch).c_str(), fontSize);
        if (width > limit) {
            labelWidth = fittedWidth + kCutLabelExtra;
            return fitted + L"...";
        }
        fitted += ch;
        fittedWidth = width;
    }
    labelWidth = DuiLib::CTextMetrics::TextWidth(fitted.c_str(), fontSize) + kWholeLabelExtra;
    return fitted;
}

void SimpleNoticeFrame::showText(const std::wstring& text, int kind) {
    if (!m_pm) return;
    auto* label = dynamic_cast<DuiLib::CLabelUI*>(m_pm->FindControl(L"text_simpleNoticeMsg"));
    DuiLib::CControlUI* strip = m_pm->FindControl(L"mianFrame_NoticeArea");
    if (!label || !strip) return;
    if (kind == Failure) {
        strip->SetBkColor(kFailureBack);
        label->SetTextColor(kFailureText);
    } else if (kind == Warning) {
        strip->SetBkColor(kWarningBack);
    } else {
        // Success, Information and any kind not tested above end up here.
        strip->SetBkColor(kSuccessBack);
        label->SetTextColor(kSuccessText);
    }
    int labelWidth = 0;
    // Measured with font kFont, the same 12 that the {f 12} tag below selects. Changing only one
    // of them would make the measured width differ from the drawn one.
    std::wstring fitted = fitText(text, m_availableWidth, m_pm->GetFontInfo(kFont)->iSize, labelWidth);
    label->SetText((L"{f 12}" + fitted + L"{/f}").c_str());
    label->SetShowHtml(true);
    label->SetToolTip(text.c_str());
    label->SetFixedWidth(labelWidth);
    // Setting a timer with the same window and id restarts it, so a second notice after three
    // seconds gets its full five seconds.
    strip->SetVisible(true);
    ::SetTimer(m_pm->GetPaintWindow(), kHideTimer, kShowMs, nullptr);
}

void SimpleNoticeFrame::relayout() {
    if (!m_pm) return;
    DuiLib::CControlUI* strip = m_pm->FindControl(L"mianFrame_NoticeArea");
    DuiLib::CControlUI* label = m_pm->FindControl(L"text_simpleNoticeMsg");
    if (!strip || !label) return;
    RECT rc{0, 0, 0, 0};
    ::GetWindowRect(m_pm->GetPaintWindow(), &rc);
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    const int left = fixedWidthOf(m_pm, L"leftRegion_verticalLayout");
    const int header = fixedHeightOf(m_pm, L"mainframe_header");
    const int stripHeight = strip->GetFixedHeight();
    // For a window 1000 wide with a navigation of 200, the strip gets 799, the label 760 and
    // m_availableWidth 800.
    strip->SetFixedWidth(w - left - 1);
    label->SetFixedWidth(w - left - 40);
    label->SetMinWidth(w - left - 40);
    m_availableWidth = w - left;
    // The order is left, top, right, bottom. Height 700, header 60 and strip 30 give a top of 610
    // and a bottom of 640, so the strip ends at h - header.
    std::wstring pos = L"0," + std::to_wstring(h - header - stripHeight) + L"," + std::to_wstring(w - left - 1) +
                       L"," + std::to_wstring(h - header);
    strip->SetAttribute(L"pos", pos.c_str());
}

void SimpleNoticeFrame::hide() {
    if (!m_pm) return;
    if (DuiLib::CControlUI* strip = m_pm->FindControl(L"mianFrame_NoticeArea")) strip->SetVisible(false);
}

}  // namespace Orvane
