#pragma once
// Where a download from the cloud lands: the fixed download folder of the settings when
// one is set, else the one existing local folder the user chooses. Shared by every page
// that downloads. Interface thread only.
#include <functional>
#include <list>

#include "foundation/FileRecords.h"

class UserContext;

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

// Asks in the open-file dialog over ctx (run through whileModal) what to do with a cloud file:
// open downloads it into a fresh cache folder to be opened, save runs save. A cache folder that
// cannot be made is logged under the function's and module's names and nothing is downloaded.
void openOrSaveFile(SpaceDialogs& dialogs, UserContext* ctx, const UIFileNode& node, const ModalStep& whileModal,
                    const std::function<void()>& save, const char* function, const char* module);

}  // namespace Orvane
