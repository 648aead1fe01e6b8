/*
 * Lays the chosen users out as tags in horizontal rows and sizes the box to the rows shown.
 * setUsers rebuilds everything: it measures each name, starts a new row when the running width
 * gets too large, and lets addTag fill the row. A row joins the control only when it is full or
 * the users run out; showRows then sets the height and the scroll bars from the row count.
 */
#include "ui/toolkit/UserListControl.h"

#include <string>

#include "platform/duilib/UIButton.h"
#include "platform/duilib/UIHorizontalLayout.h"
#include "platform/duilib/UILabel.h"

namespace Orvane {

namespace {

const wchar_t* kDeleteImage = L"..\\Image\\ic_popup_share_persondelete.png";

}  // namespace

DuiLib::CHorizontalLayoutUI* CUserListControlUI::newRow() {
    auto* row = new DuiLib::CHorizontalLayoutUI();
    row->SetFixedWidth(kRowWidth);
    row->SetFixedHeight(kRowHeight);
    row->SetPadding(RECT{5, 0, 5, 0});
    return row;
}

void CUserListControlUI::addTag(DuiLib::CHorizontalLayoutUI* row, const UIShareUserInfo& user, int position,
                                int tagWidth) {
    std::wstring shown = user.name;
    // A tag this wide gets a whole row's width: the name is cut to 550 - 30 = 520 pixels, the rest
    // being the gap, the button and the spacer.
    if (tagWidth >= kWideTag) {
        shown = DuiLib::CTextMetrics::EndEllipsis(user.name.c_str(), kRowWidth - kTagExtras, kFont).GetData();
        tagWidth = kRowWidth;
    }
    auto* name = new DuiLib::CLabelUI();
    name->SetShowHtml(true);
    // Escaping comes after the cut, so the width is measured on the plain name and no escape is
    // split.
    name->SetText((L"{f 12}" + std::wstring(DuiLib::CTextMetrics::EscapeMarkup(shown.c_str()).GetData()) + L"{/f}").c_str());
    name->SetToolTip(user.name.c_str());
    name->SetFixedWidth(tagWidth - kTagExtras);
    name->SetAttribute(L"align", L"left");
    name->SetAttribute(L"valign", L"center");
    name->SetFont(kFont);
    name->SetTextColor(0xFF000000);
    auto* remove = new DuiLib::CButtonUI();
    remove->SetFixedWidth(kDeleteSize);
    remove->SetFixedHeight(kDeleteSize);
    // Centred on the name's line, a little apart from it.
    const int above = (kRowHeight - kDeleteSize) / 2;
    remove->SetPadding(RECT{kDeleteGap, above, 0, kRowHeight - kDeleteSize - above});
    for (const wchar_t* face : {L"normalimage", L"hotimage", L"pushedimage"}) remove->SetAttribute(face, kDeleteImage);
    remove->SetName((L"userDelete_" + std::to_wstring(position)).c_str());
    auto* spacer = new DuiLib::CLabelUI();
    spacer->SetFixedWidth(kSpacerWidth);
    row->Add(name);
    row->Add(remove);
    row->Add(spacer);
}

void CUserListControlUI::setUsers(const std::vector<UIShareUserInfo>& users, int& heightOut) {
    RemoveAll();
    DuiLib::CHorizontalLayoutUI* row = nullptr;
    int rowWidth = 0;
    int rows = 0;
    int position = 0;
    for (const UIShareUserInfo& user : users) {
        // Positions count from 1, so the first user's button is userDelete_1.
        ++position;
        const int tagWidth = DuiLib::CTextMetrics::TextWidth(user.name.c_str(), kFont) + kTagExtras;
        if (row == nullptr) row = newRow();
        if (tagWidth < kWideTag) {
            rowWidth += tagWidth;
            // The new tag is counted before the test: 300 and then 270 give 560 and stay together,
            // 300 and 271 give 561 and wrap, leaving 271 as the new row's width.
            if (rowWidth - 10 > kWrapWidth) {
                Add(row);
                ++rows;
                row = newRow();
                rowWidth = tagWidth;
            }
        }
        addTag(row, user, position, tagWidth);
    }
    if (row != nullptr) {
        Add(row);
        ++rows;
    }
    showRows(rows, heightOut);
}

void CUserListControlUI::showRows(int rows, int& heightOut) {
    const bool scrolls = rows > kRowsShown;
    SetAttribute(L"vscrollbar", scrolls ? L"true" : L"false");
    SetAttribute(L"hscrollbar", L"false");
    // Five rows give 3 x 25 = 75 pixels and a scroll bar; no users give 0.
    const int shown = scrolls ? kRowsShown : rows;
    SetFixedHeight(shown * kRowHeight);
    heightOut = shown * kRowHeight;
    SetScrollPos(SIZE{0, rows * kRowHeight});
}

}  // namespace Orvane
