// Team spaces arrive with the sharing part of the cloud; until then the listing fails plainly.
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

class TeamSpaceResMgrImpl : public TeamSpaceResMgr {
public:
    int listTeamSpaces(std::vector<UserTeamSpaceNodeInfo>&, PageParam&) override {
        return kTomrelNotAvailable;
    }
};

}  // namespace

std::unique_ptr<TeamSpaceResMgr> makeTeamSpaceResMgr(const ManagerEnv&) {
    return std::make_unique<TeamSpaceResMgrImpl>();
}

}  // namespace tomrel
