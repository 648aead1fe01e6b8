#pragma once
// The one UserContext implementation. Managers are made on first use and owned by the
// context; the configuration, notification and work-mode managers are the process's, owned
// by UserContextMgr and shared by every context.
#include <memory>
#include <mutex>
#include <string>

#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {

struct SharedManagers {
    ConfigureMgr* configure = nullptr;
    NotifyMgr* notify = nullptr;
    WorkModeMgr* workMode = nullptr;
};

class UserContextImpl : public UserContext {
public:
    // Root context: parent null, type 1, id from the session.
    UserContextImpl(std::shared_ptr<Session> session, const SharedManagers& shared,
                    UserContext* parent, UserContext* root, int64_t id, int32_t type,
                    std::wstring name);
    ~UserContextImpl() override;

    int64_t getId() const override;
    int32_t getUserType() const override { return type_; }
    std::wstring getName() const override { return name_; }
    UserContext* getParent() const override { return parent_; }
    UserContextId getContextId() const override;

    SyncFileSystemMgr* getSyncFileSystemMgr() override;
    ShareResMgr* getShareResMgr() override;
    TeamSpaceResMgr* getTeamSpaceMgr() override;
    AsyncTaskMgr* getAsyncTaskMgr() override;
    UserInfoMgr* getUserInfoMgr() override;
    NetworkMgr* getNetworkMgr() override;
    ConfigureMgr* getConfigureMgr() override { return shared_.configure; }
    SysConfigureMgr* getSysConfigureMgr() override;
    WorkModeMgr* getWorkmodeMgr() override { return shared_.workMode; }
    PathMgr* getPathMgr() override;
    NotifyMgr* getNotifyMgr() override { return shared_.notify; }
    RestTaskMgr* getRestTaskMgr() override;
    GroupResMgr* getGroupMgr() override;
    NodeControlResMgr* getNodeControlMgr() override;

private:
    template <typename Mgr>
    Mgr* lazy(std::unique_ptr<Mgr>& slot, std::unique_ptr<Mgr> (*make)(const ManagerEnv&));

    ManagerEnv env_;
    SharedManagers shared_;
    UserContext* parent_;
    int64_t id_;
    int32_t type_;
    std::wstring name_;

    // Recursive: a manager being made may ask its context for another one.
    std::recursive_mutex mutex_;
    std::unique_ptr<UserInfoMgr> userInfo_;
    std::unique_ptr<PathMgr> path_;
    std::unique_ptr<NetworkMgr> network_;
    std::unique_ptr<SysConfigureMgr> sysConfigure_;
    std::unique_ptr<GroupResMgr> group_;
    std::unique_ptr<NodeControlResMgr> nodeControl_;
    std::unique_ptr<TeamSpaceResMgr> teamSpace_;
    std::unique_ptr<ShareResMgr> share_;
    std::unique_ptr<SyncFileSystemMgr> fileSystem_;
    // Last: their workers may still call the managers above while they stop.
    std::unique_ptr<RestTaskMgr> restTask_;
    std::unique_ptr<AsyncTaskMgr> asyncTask_;
};

}  // namespace tomrel
