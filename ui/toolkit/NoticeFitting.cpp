#include "ui/toolkit/NoticeFitting.h"

#include "platform/duilib/UILabel.h"
#include "platform/win32/Window.h"

namespace Orvane {

namespace {

constexpr int kGrowFromHeight = 200;
constexpr int kOkOnlySpacerWidth = 296;

const wchar_t* const kPictures[] = {
    L"..\\Image\\ic_diago_info_success.png", L"..\\Image\\ic_diago_info_inform.png",
    L"..\\Image\\ic_diago_info_quoto.png",   L"..\\Image\\ic_diago_info_wranning.png",
    L"..\\Image\\ic_diago_info_wrong.png",
};

}  // namespace

NoticeFit fitNotice(const std::vector<NoticeFitRow>& rows, int textWidth, int messageHeight) {
    const NoticeFitRow* row = &rows.back();
    for (const NoticeFitRow& candidate : rows) {
        if (textWidth <= candidate.upToWidth) {
            row = &candidate;
            break;
        }
    }
    return NoticeFit{(messageHeight - row->offset) / 2, 100 + 10 * row->extraLines, 10 * row->extraLines};
}

void applyNoticeFit(DuiLib::CPaintManagerUI& pm, HWND window, const std::vector<NoticeFitRow>& rows, int textWidth) {
    auto* text = dynamic_cast<DuiLib::CLabelUI*>(pm.FindControl(L"text_noticemsg"));
    DuiLib::CControlUI* block = pm.FindControl(L"layout_msg");
    if (!text || !block) return;
    NoticeFit fit = fitNotice(rows, textWidth, block->GetFixedHeight());
    text->SetTextPadding(RECT{0, fit.textInsetTop, 0, 0});
    block->SetFixedHeight(fit.messageHeight);
    RECT rc{0, 0, 0, 0};
    GetWindowRect(window, &rc);
    if (rc.bottom - rc.top >= kGrowFromHeight) {
        MoveWindow(window, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top + fit.extraHeight, TRUE);
    }
    pm.Invalidate();
}

void showOkButtonOnly(DuiLib::CPaintManagerUI& pm) {
    DuiLib::CControlUI* spacer = pm.FindControl(L"ctrl_blankspace");
    DuiLib::CControlUI* cancel = pm.FindControl(L"btn_cancel");
    if (!spacer || !cancel) return;
    cancel->SetVisible(false);
    spacer->SetFixedWidth(kOkOnlySpacerWidth);
}

bool noticePicture(int kind, std::wstring& picture) {
    if (kind < 0 || kind >= static_cast<int>(sizeof(kPictures) / sizeof(kPictures[0]))) return false;
    picture = kPictures[kind];
    return true;
}

bool fixedNoticeCaption(int kind, std::wstring& captionKey) {
    switch (kind) {
    case 0:
        captionKey = L"msg_success_title";
        return true;
    case 2:
        captionKey = L"msg_setting_confirm";
        return true;
    case 3:
        captionKey = L"msg_warning_title";
        return true;
    default:
        return false;
    }
}

}  // namespace Orvane
