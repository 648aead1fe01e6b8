#pragma once
// Where a download from the cloud lands: the fixed download folder of the settings when
// one is set, else the one existing local folder the user chooses. Shared by every page
// that downloads. Interface thread only.
#include <functional>
#include <list>

#include "foundation/FileRecords.h"

namespace Orvane {

class SpaceDialogs;

// Runs a modal step; a page marks itself busy around it.
using ModalStep = std::function<void(const std::function<void()>&)>;

// Starts the download of the nodes into the folder, asking for it when needed. chooserOpen
// is set while the chooser is open, and a call made meanwhile does nothing. A choice that
// is not exactly one existing folder is told in a warning box (run through whileModal when
// given) and nothing starts.
void downloadToLocalFolder(SpaceDialogs& dialogs, const std::list<UIFileNode>& nodes, bool& chooserOpen,
                           const ModalStep& whileModal = nullptr);

}  // namespace Orvane
