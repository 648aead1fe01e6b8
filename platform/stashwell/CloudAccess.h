#pragma once
// How Stashwell reaches the embedded cloud behind a user context: its own connection to the
// context's cloud folder (one per folder in the process, shared by the listing cache, the
// message listener and the thumbnail manager) and the signed-in user the context acts for.
// Thread-safe.
#include <cstdint>
#include <memory>

#include "platform/tomrel/cloud/CloudStore.h"

class UserContext;

namespace stashwell {

// The root of the context's chain: the signed-in user's own context.
UserContext* rootOf(UserContext* ctx);
// The signed-in user of the context's session; -1 while nobody is signed in.
int64_t signedInUser(UserContext* ctx);
// The cloud the context's configuration names; null (and `result` set) when it cannot be
// opened.
std::shared_ptr<tomrel::cloud::CloudStore> cloudOf(UserContext* ctx, int& result);

}  // namespace stashwell
