#pragma once
// Whether copying, moving or saving nodes into a folder would meet a name already there.
#include <list>

#include "foundation/FileRecords.h"

class UserContext;

namespace Orvane {

// True when the target folder (listed through ctx) holds a child whose name equals,
// exactly, the name of one of the nodes.
bool hasNameConflict(const std::list<UIFileNode>& nodes, const FILE_DIR_INFO& target, UserContext* ctx);

}  // namespace Orvane
