/*
 * Hands out fresh path records, looking up the owner id from its own copy of the environment on
 * each makePath call and leaving the record's defaults otherwise.
 */
#include "platform/tomrel/PathMgr.h"

#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

class PathMgrImpl : public PathMgr {
public:
    explicit PathMgrImpl(const ManagerEnv& env) : env_(env) {}

    PathRecord makePath() override {
        PathRecord path;
        path.ownerId = spaceOwnerId(env_);
        return path;
    }

private:
    ManagerEnv env_;
};

}  // namespace

std::unique_ptr<PathMgr> makePathMgr(const ManagerEnv& env) {
    return std::make_unique<PathMgrImpl>(env);
}

}  // namespace tomrel
