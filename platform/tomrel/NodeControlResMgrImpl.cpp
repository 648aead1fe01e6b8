// The access roles the cloud offers for share members, in the order they are offered.
#include "platform/tomrel/NodeControlResMgr.h"
#include "platform/tomrel/cloud/Roles.h"
#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

class NodeControlResMgrImpl : public NodeControlResMgr {
public:
    explicit NodeControlResMgrImpl(const ManagerEnv& env) : env_(env) {}

    int listSystemRoles(std::vector<SystemRoleNode>& roles) override {
        if (!env_.session || !env_.session->signedIn()) {
            return cloud::kInvalidArgument;
        }
        for (const cloud::AccessRole& role : cloud::accessRoles()) {
            SystemRoleNode node;
            node.name = role.name;
            node.description = role.description;
            roles.push_back(node);
        }
        return 0;
    }

private:
    ManagerEnv env_;
};

}  // namespace

std::unique_ptr<NodeControlResMgr> makeNodeControlResMgr(const ManagerEnv& env) {
    return std::make_unique<NodeControlResMgrImpl>(env);
}

}  // namespace tomrel
