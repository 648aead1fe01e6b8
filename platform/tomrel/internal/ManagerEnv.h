#pragma once
// What each manager Impl is made with, and the factories of the managers. A context makes
// its managers on first use and owns them; the factories live beside each Impl.
#include <memory>

#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/internal/Session.h"

namespace tomrel {

struct ManagerEnv {
    UserContext* context = nullptr;  // the owning context
    UserContext* root = nullptr;     // the root context (== context for the root)
    std::shared_ptr<Session> session;
};

// The space owner of a context: the signed-in user for the root, the child's id otherwise.
int64_t spaceOwnerId(const ManagerEnv& env);

std::unique_ptr<SyncFileSystemMgr> makeSyncFileSystemMgr(const ManagerEnv& env);
std::unique_ptr<ShareResMgr> makeShareResMgr(const ManagerEnv& env);
std::unique_ptr<TeamSpaceResMgr> makeTeamSpaceResMgr(const ManagerEnv& env);
std::unique_ptr<AsyncTaskMgr> makeAsyncTaskMgr(const ManagerEnv& env);
std::unique_ptr<UserInfoMgr> makeUserInfoMgr(const ManagerEnv& env);
std::unique_ptr<NetworkMgr> makeNetworkMgr(const ManagerEnv& env);
std::unique_ptr<SysConfigureMgr> makeSysConfigureMgr(const ManagerEnv& env);
std::unique_ptr<PathMgr> makePathMgr(const ManagerEnv& env);
std::unique_ptr<RestTaskMgr> makeRestTaskMgr(const ManagerEnv& env);
std::unique_ptr<GroupResMgr> makeGroupResMgr(const ManagerEnv& env);
std::unique_ptr<NodeControlResMgr> makeNodeControlResMgr(const ManagerEnv& env);

}  // namespace tomrel
