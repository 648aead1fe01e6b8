#pragma once
// Rights of a user on nodes of a space the user does not own. Each part of the cloud that
// grants such rights (shares, team spaces) registers one source; the rights word of a node
// is the union of what every source grants. The provider is installed in NodeTable when the
// library loads. Sources are called with the store's lock held and must not block on
// anything but the store.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/tomrel/cloud/NodeTable.h"

struct sqlite3;

namespace tomrel::cloud {

// The rights word (SyncFileSystemMgr::kRight* bits) that the source grants `userId` on
// `node` (id 0 stands for the root of node.ownerId); 0 for none. A negative answer is an
// error and grants nothing.
using RightsSource = std::function<int(sqlite3* db, int64_t userId, const NodeRow& node)>;

// Registers (or, under the same name, replaces) a source. Thread-safe.
void registerRightsSource(const std::string& name, RightsSource source);

// The union of every source's rights; what NodeTable's provider answers.
int rightsFromSources(CloudStore& store, int64_t userId, const NodeRow& node);

}  // namespace tomrel::cloud
