#pragma once
// CUserListControlUI ("UserListControl"): the share window's box of chosen users, one tag
// (name, delete button "userDelete_<position>", spacer) per user, wrapped into rows of 550
// pixels; at most three rows show, with a scroll bar past that. Names go in as markup
// with their braces escaped, so a name from the server cannot restyle the tag.
#include <vector>

#include "foundation/UserRecords.h"
#include "platform/duilib/UIVerticalLayout.h"

namespace DuiLib {
class CHorizontalLayoutUI;
}

namespace Orvane {

class CUserListControlUI : public DuiLib::CVerticalLayoutUI {
public:
    static constexpr int kFont = 12;
    static constexpr int kRowWidth = 550;
    static constexpr int kRowHeight = 25;
    static constexpr int kWrapWidth = 560;
    static constexpr int kWideTag = 551;
    static constexpr int kDeleteSize = 18;
    static constexpr int kDeleteGap = 2;
    static constexpr int kSpacerWidth = 10;
    // What a tag adds to its name: the gap before the delete button, the button and the spacer.
    static constexpr int kTagExtras = kDeleteGap + kDeleteSize + kSpacerWidth;
    static constexpr int kRowsShown = 3;

    void setUsers(const std::vector<UIShareUserInfo>& users, int& heightOut);

private:
    static DuiLib::CHorizontalLayoutUI* newRow();
    static void addTag(DuiLib::CHorizontalLayoutUI* row, const UIShareUserInfo& user, int position, int tagWidth);
    void showRows(int rows, int& heightOut);
};

}  // namespace Orvane
