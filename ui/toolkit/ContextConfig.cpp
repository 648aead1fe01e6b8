/*
 * Reads one string from a context's configuration, giving an empty one as soon as a pointer on the
 * way is null.
 */
#include "ui/toolkit/ContextConfig.h"

#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/UserContext.h"

namespace Orvane {

std::wstring configuredServerAddress(UserContext* context) {
    if (!context) return std::wstring();
    ConfigureMgr* configure = context->getConfigureMgr();
    return configure ? configure->getConfigure().serverAddress : std::wstring();
}

}  // namespace Orvane
