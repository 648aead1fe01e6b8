#pragma once
// The synchronisation mark of a cloud node: bit kSyncFlag of the node's flags (the flag 8
// that listings show as "synchronised"). Takes the store's lock itself.
#include <cstdint>

#include "platform/tomrel/cloud/CloudStore.h"

namespace tomrel::cloud {

constexpr int32_t kSyncFlag = 8;

// Sets or clears the mark; kNodeMissing when the node is gone.
int setSyncFlag(CloudStore& store, int64_t nodeId, bool set);

}  // namespace tomrel::cloud
