#include "ui/spaces/SaveToMyFileDialogNotify.h"

namespace Orvane {

bool SaveToMyFileDialogNotify::isButtonVisible(const CommonFileDialogItemPtr& item, int button) {
    if (itemData(item) == nullptr || item->kind == 1) return false;
    if (button == kButtonMove || button == kButtonCopy) return false;
    return item->type == 0;
}

}  // namespace Orvane
