#pragma once
// What the listing cache reads of the cloud's shares and links for the signed-in user, in
// no particular order (the cache sorts and pages). Texts UTF-8.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/ShareRecords.h"
#include "platform/tomrel/cloud/CloudStore.h"

class UserContext;

namespace stashwell {

// The nodes shared with the user, directly or through a group the user belongs to: one row
// per node (its newest share), never the user's own nodes or nodes that are gone.
int sharesToUser(const std::shared_ptr<tomrel::cloud::CloudStore>& store, int64_t userId,
                 std::vector<ShareNode>& rows);
// The user's nodes that have members; `root` (the user's own context) gives their paths.
int sharedByUser(const std::shared_ptr<tomrel::cloud::CloudStore>& store, int64_t userId,
                 UserContext* root, std::vector<MyShareNode>& items);
// The nodes for which the user made links that can be reached, with their link counts.
int linkedByUser(const std::shared_ptr<tomrel::cloud::CloudStore>& store, int64_t userId,
                 UserContext* root, std::vector<MyShareNode>& items);

}  // namespace stashwell
