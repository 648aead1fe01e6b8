#pragma once
// What the toolkit reads of a user context's configuration. Interface thread or any
// thread the context allows.
#include <string>

class UserContext;

namespace Orvane {

// The configured server address of the context's configuration record; empty when there
// is no context or no configuration.
std::wstring configuredServerAddress(UserContext* context);

}  // namespace Orvane
