#pragma once
// Hands a copy, move, save or delete to the cloud's server-task manager and reports a
// refusal on the page's notice strip; the outcome of an accepted task comes back later as
// commands to the main window.
#include <cstdint>
#include <list>
#include <string>

#include "foundation/FileRecords.h"

class UserContext;

namespace Orvane {

class SpaceDialogs;

// The manager's answer (0 accepted).
int submitServerTask(SpaceDialogs& dialogs, UserContext* ctx, int64_t sourceOwnerId, int64_t sourceFolderId,
                     const std::list<UIFileNode>& nodes, int64_t targetOwnerId, int64_t targetFolderId,
                     const std::string& operation, int flag);

}  // namespace Orvane
