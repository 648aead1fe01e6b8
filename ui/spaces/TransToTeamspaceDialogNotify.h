#pragma once
// TransToTeamspaceDialogNotify: every team space of the user as a place to save into,
// confirmed with OK: only create and OK are offered, for folders inside a team space.
#include "ui/spaces/TeamspaceCommonFileDialogNotify.h"

namespace Orvane {

class TransToTeamspaceDialogNotify : public TeamspaceCommonFileDialogNotify {
public:
    using TeamspaceCommonFileDialogNotify::TeamspaceCommonFileDialogNotify;

    bool isButtonVisible(const CommonFileDialogItemPtr& item, int button) override;
};

}  // namespace Orvane
