#include "ui/sharing/RecipientRows.h"

#include "foundation/StrUtil.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIList.h"
#include "ui/sharing/RecipientSearch.h"
#include "ui/toolkit/ShareElements.h"

namespace Orvane {
namespace {

ShareFrameListContainerElement* addRow(DuiLib::CListUI* list, const RecipientRowSkin& skin,
                                       DuiLib::IDialogBuilderCallback* factory, DuiLib::CPaintManagerUI* manager,
                                       const std::wstring& markup, const std::wstring& department) {
    DuiLib::CDialogBuilder builder;
    auto* row = dynamic_cast<ShareFrameListContainerElement*>(builder.Create(skin.file, nullptr, factory, manager));
    if (row == nullptr) return nullptr;
    if (auto* name = dynamic_cast<DuiLib::CLabelUI*>(row->FindSubControl(skin.nameLabel))) {
        name->SetShowHtml(true);
        name->SetText(markup.c_str());
    }
    if (DuiLib::CControlUI* dept = row->FindSubControl(skin.deptLabel)) {
        dept->SetText(department.c_str());
        dept->SetToolTip(department.c_str());
    }
    if (!list->Add(row)) return nullptr;
    return row;
}

}  // namespace

UIShareUserInfo shownGroupOf(const GroupNode& group) {
    UIShareUserInfo shown;
    shown.id = group.id;
    shown.name = utf8ToWide(group.name);
    shown.description = utf8ToWide(group.description);
    shown.reserved1 = group.reserved1;
    shown.reserved2 = group.reserved2;
    for (size_t i = 0; i < group.reserved3.size(); ++i) shown.reserved3[i] = utf8ToWide(group.reserved3[i]);
    return shown;
}

bool addGroupRow(DuiLib::CListUI* list, const RecipientRowSkin& skin, DuiLib::IDialogBuilderCallback* factory,
                 DuiLib::CPaintManagerUI* manager, const GroupNode& group) {
    // A group's description is shown whole: only a user's department path loses its top levels.
    const std::wstring description = group.description.empty() ? L"-" : utf8ToWide(group.description);
    ShareFrameListContainerElement* row =
        addRow(list, skin, factory, manager, recipientMarkup(group.name, group.name), description);
    if (row == nullptr) return false;
    row->shownUser() = shownGroupOf(group);
    return true;
}

bool addUserRow(DuiLib::CListUI* list, const RecipientRowSkin& skin, DuiLib::IDialogBuilderCallback* factory,
                DuiLib::CPaintManagerUI* manager, const ShareUserInfo& user) {
    ShareFrameListContainerElement* row = addRow(list, skin, factory, manager,
                                                 recipientMarkup(user.name, user.loginName),
                                                 departmentShown(user.departmentPath));
    if (row == nullptr) return false;
    row->user() = user;
    return true;
}

int fillResultRows(DuiLib::CListUI* list, const RecipientRowSkin& skin, DuiLib::IDialogBuilderCallback* factory,
                   DuiLib::CPaintManagerUI* manager, const std::vector<GroupNode>& groups,
                   const std::vector<ShareUserInfo>& users) {
    list->RemoveAll();
    for (const GroupNode& group : groups) addGroupRow(list, skin, factory, manager, group);
    for (const ShareUserInfo& user : users) addUserRow(list, skin, factory, manager, user);
    return list->GetCount();
}

bool isOver(const RECT& rc, POINT point) {
    return point.x >= rc.left && point.x <= rc.right && point.y >= rc.top && point.y <= rc.bottom;
}

}  // namespace Orvane
