// Share roles arrive with the sharing part of the cloud; until then the listing fails plainly.
#include "platform/tomrel/NodeControlResMgr.h"
#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

class NodeControlResMgrImpl : public NodeControlResMgr {
public:
    int listSystemRoles(std::vector<SystemRoleNode>&) override { return kTomrelNotAvailable; }
};

}  // namespace

std::unique_ptr<NodeControlResMgr> makeNodeControlResMgr(const ManagerEnv&) {
    return std::make_unique<NodeControlResMgrImpl>();
}

}  // namespace tomrel
