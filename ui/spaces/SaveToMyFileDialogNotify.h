#pragma once
// SaveToMyFileDialogNotify: the user's own files as a place to save into, confirmed with
// OK: only create and OK are offered, for folders, and never on a "computer" folder.
#include "ui/spaces/MyFileCommonFileDialogNotify.h"

namespace Orvane {

class SaveToMyFileDialogNotify : public MyFileCommonFileDialogNotify {
public:
    using MyFileCommonFileDialogNotify::MyFileCommonFileDialogNotify;

    bool isButtonVisible(const CommonFileDialogItemPtr& item, int button) override;
};

}  // namespace Orvane
