#include "ui/toolkit/ContextConfig.h"

namespace Orvane {

std::wstring configuredServerAddress(UserContext*) { return std::wstring(); }

}  // namespace Orvane
