#pragma once
// TeamspaceCommonFileDialogNotify: the picker's data source over team spaces, with the
// create, move and copy buttons. Mode 0 shows every team space of the user in which the
// user is more than a viewer, below one root item; mode 1 shows only the team space of the
// source's context, its root item being that space's root folder. The root item that
// lists team spaces cannot be chosen; only folders inside a team space can be renamed.
// Team-space contexts made while listing are kept by the item data and never released
// (the context manager owns them).
#include "ui/spaces/MyFileCommonFileDialogNotify.h"

namespace Orvane {

struct TeamspaceCommonFileDialogData : MyFileCommonFileDialogData {
    TeamspaceCommonFileDialogData() { level = 2; }
};

class TeamspaceCommonFileDialogNotify : public MyFileCommonFileDialogNotify {
public:
    enum : int { kAllTeamSpaces = 0, kCurrentTeamSpace = 1 };

    // context: the main context in mode 0, the current team space's context in mode 1.
    TeamspaceCommonFileDialogNotify(UserContext* context, int language, int mode);

    int listChildren(const CommonFileDialogItemPtr& parent, CommonFileDialogItemList& children) override;
    std::wstring getIcon(const CommonFileDialogItemPtr& item) override;
    bool isButtonVisible(const CommonFileDialogItemPtr& item, int button) override;
    bool canSelect(const CommonFileDialogItemPtr& item) override;
    bool isRenamable(const CommonFileDialogItemPtr& item) override;
    // Node id -1, no context, level 2.
    std::shared_ptr<MyFileCommonFileDialogData> newItemData() override;

    int mode() const { return m_mode; }

protected:
    // Level of the item's data; -1 without data.
    static int levelOf(const CommonFileDialogItemPtr& item);

private:
    int listTeamSpaces(CommonFileDialogItemList& children);

    int m_mode;
};

}  // namespace Orvane
