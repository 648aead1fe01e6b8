// The signed-in user's team spaces with the user's team role and access role.
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/cloud/TeamSpaceTable.h"
#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

constexpr int kNoCloud = -2007;

UserTeamSpaceNodeInfo toInfo(const cloud::TeamSpaceRow& space, const cloud::TeamMemberRow& member) {
    UserTeamSpaceNodeInfo info;
    // Callers read the team space's id from either of the two ids; both carry it.
    info.id = space.id;
    info.teamId = space.id;
    info.teamRole = member.teamRole;
    info.role = member.role;
    info.teamSpace.id = space.id;
    info.teamSpace.name = space.name;
    info.teamSpace.description = space.description;
    info.teamSpace.memberCount = space.memberCount;
    info.teamSpace.ownerName = space.ownerName;
    info.member.id = member.userId;
    return info;
}

class TeamSpaceResMgrImpl : public TeamSpaceResMgr {
public:
    explicit TeamSpaceResMgrImpl(const ManagerEnv& env) : env_(env) {}

    // Every context answers for the signed-in user, whatever space it stands for.
    int listTeamSpaces(std::vector<UserTeamSpaceNodeInfo>& spaces, PageParam& request) override {
        if (!env_.session || !env_.session->signedIn()) {
            return cloud::kInvalidArgument;
        }
        std::shared_ptr<cloud::CloudStore> store = env_.session->cloud();
        if (!store) {
            return kNoCloud;
        }
        std::vector<std::pair<cloud::TeamSpaceRow, cloud::TeamMemberRow>> rows;
        int64_t total = 0;
        int result =
            cloud::TeamSpaceTable(store).listForUser(env_.session->userId(), request, rows, total);
        for (const auto& row : rows) {
            spaces.push_back(toInfo(row.first, row.second));
        }
        return result;
    }

private:
    ManagerEnv env_;
};

}  // namespace

std::unique_ptr<TeamSpaceResMgr> makeTeamSpaceResMgr(const ManagerEnv& env) {
    return std::make_unique<TeamSpaceResMgrImpl>(env);
}

}  // namespace tomrel
