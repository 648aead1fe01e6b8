#include "ui/spaces/FilePageBase.h"

#include "foundation/UserConfig.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"

namespace Orvane {

int64_t userIdOf(UserContext* ctx) {
    return ctx != nullptr && ctx->getUserInfoMgr() != nullptr ? ctx->getUserInfoMgr()->getUserId() : -1;
}

PathRecord pathIn(UserContext* ctx, int64_t id) {
    PathRecord path = ctx->getPathMgr()->makePath();
    path.id = id;
    return path;
}

int pageLimitSetting() { return getUserConfigInt(L"SETTINGS", L"PageLimit", 100); }

}  // namespace Orvane
