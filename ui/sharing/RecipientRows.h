#pragma once
// The rows of the search-result drop-downs of the invite area and the link mail dialog:
// one row per found group or user, built from the dialog's row skin. Interface thread.
#include <string>
#include <vector>

#include "foundation/UserRecords.h"
#include "platform/win32/Types.h"

namespace DuiLib {
class CListUI;
class CPaintManagerUI;
class IDialogBuilderCallback;
}  // namespace DuiLib

namespace Orvane {

struct RecipientRowSkin {
    const wchar_t* file;        // the row's skin
    const wchar_t* nameLabel;   // shows the markup of the name and login
    const wchar_t* deptLabel;   // shows the department (text and tooltip)
};

// Appends one row; false when the skin gave no row.
bool addGroupRow(DuiLib::CListUI* list, const RecipientRowSkin& skin, DuiLib::IDialogBuilderCallback* factory,
                 DuiLib::CPaintManagerUI* manager, const GroupNode& group);
bool addUserRow(DuiLib::CListUI* list, const RecipientRowSkin& skin, DuiLib::IDialogBuilderCallback* factory,
                DuiLib::CPaintManagerUI* manager, const ShareUserInfo& user);
// Empties the list and adds one row per group, then per user; the number of rows.
int fillResultRows(DuiLib::CListUI* list, const RecipientRowSkin& skin, DuiLib::IDialogBuilderCallback* factory,
                   DuiLib::CPaintManagerUI* manager, const std::vector<GroupNode>& groups,
                   const std::vector<ShareUserInfo>& users);
// Whether the point lies on the control's rectangle, its edges included.
bool isOver(const RECT& rc, POINT point);
// The group of a row as the invite area keeps it.
UIShareUserInfo shownGroupOf(const GroupNode& group);

}  // namespace Orvane
