// Groups arrive with the sharing part of the cloud; until then the listing fails plainly.
#include "platform/tomrel/GroupResMgr.h"
#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

class GroupResMgrImpl : public GroupResMgr {
public:
    int listGroupMembers(const GroupNode&, const std::string&, const std::string&, PageParam&,
                         int64_t&, std::list<ShareUserInfo>&) override {
        return kTomrelNotAvailable;
    }
};

}  // namespace

std::unique_ptr<GroupResMgr> makeGroupResMgr(const ManagerEnv&) {
    return std::make_unique<GroupResMgrImpl>();
}

}  // namespace tomrel
