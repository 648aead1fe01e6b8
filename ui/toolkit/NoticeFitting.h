#pragma once
// What the message boxes share: fitting the message block and the window to the width of
// the text, and the picture and caption of each icon kind. Interface thread only.
#include <string>
#include <vector>

#include "platform/duilib/UIManager.h"

namespace Orvane {

// What a box does when it is fitted to a text of some width.
struct NoticeFit {
    int textInsetTop;    // top inset of the message text
    int messageHeight;   // new fixed height of "layout_msg"
    int extraHeight;     // pixels the window grows when it is at least 200 high
};

// One row of a fitting table: texts up to upToWidth pixels (the last row takes the rest)
// get the inset base "messageHeight - offset" and extraLines more lines.
struct NoticeFitRow {
    int upToWidth;
    int offset;
    int extraLines;
};

NoticeFit fitNotice(const std::vector<NoticeFitRow>& rows, int textWidth, int messageHeight);
// Fits "text_noticemsg", "layout_msg" and the window of a box; nothing when either control
// is missing.
void applyNoticeFit(DuiLib::CPaintManagerUI& pm, HWND window, const std::vector<NoticeFitRow>& rows, int textWidth);

// For a box with OK only: hides "btn_cancel" and widens "ctrl_blankspace" to 296 pixels, so
// that OK takes Cancel's place; nothing unless both exist.
void showOkButtonOnly(DuiLib::CPaintManagerUI& pm);

// The picture of icon kinds 0 to 4; false for other kinds (they keep the skin's).
bool noticePicture(int kind, std::wstring& picture);
// The fixed "MSGTITLE" caption key of kinds 0, 2 and 3; false for the others.
bool fixedNoticeCaption(int kind, std::wstring& captionKey);

}  // namespace Orvane
