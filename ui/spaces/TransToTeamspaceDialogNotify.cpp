/*
 * Swaps the base's move and copy buttons for OK, still on folders from level 1 down.
 */
#include "ui/spaces/TransToTeamspaceDialogNotify.h"

namespace Orvane {

bool TransToTeamspaceDialogNotify::isButtonVisible(const CommonFileDialogItemPtr& item, int button) {
    if (button == kButtonMove || button == kButtonCopy || levelOf(item) <= 0) return false;
    return item->type == 0;
}

}  // namespace Orvane
