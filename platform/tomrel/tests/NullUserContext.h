#pragma once
// A context of the signed-in user's own space (id 1) whose managers are all absent, for tests
// whose code reaches only a few of them: derive and return the ones the test provides.
#include <string>

#include "platform/tomrel/UserContext.h"

namespace tomrel::testing {

class NullUserContext : public UserContext {
public:
    int64_t getId() const override { return 1; }
    int32_t getUserType() const override { return UserContextType_Self; }
    std::wstring getName() const override { return std::wstring(); }
    UserContext* getParent() const override { return nullptr; }
    UserContextId getContextId() const override { return UserContextId(); }
    SyncFileSystemMgr* getSyncFileSystemMgr() override { return nullptr; }
    ShareResMgr* getShareResMgr() override { return nullptr; }
    TeamSpaceResMgr* getTeamSpaceMgr() override { return nullptr; }
    AsyncTaskMgr* getAsyncTaskMgr() override { return nullptr; }
    UserInfoMgr* getUserInfoMgr() override { return nullptr; }
    NetworkMgr* getNetworkMgr() override { return nullptr; }
    ConfigureMgr* getConfigureMgr() override { return nullptr; }
    SysConfigureMgr* getSysConfigureMgr() override { return nullptr; }
    WorkModeMgr* getWorkmodeMgr() override { return nullptr; }
    PathMgr* getPathMgr() override { return nullptr; }
    NotifyMgr* getNotifyMgr() override { return nullptr; }
    RestTaskMgr* getRestTaskMgr() override { return nullptr; }
    GroupResMgr* getGroupMgr() override { return nullptr; }
    NodeControlResMgr* getNodeControlMgr() override { return nullptr; }
};

}  // namespace tomrel::testing
