/*
 * Gives a context its id and its managers. The manager getters here go through lazy(), which makes
 * a manager from env_ on the first call and hands out the same pointer afterwards. env_ carries
 * the context, its root and the shared session, so a manager made here can reach its siblings and
 * the sign-in state.
 */
#include "platform/tomrel/internal/UserContextImpl.h"

#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/GroupResMgr.h"
#include "platform/tomrel/NetworkMgr.h"
#include "platform/tomrel/NodeControlResMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/RestTaskMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/UserInfoMgr.h"

namespace tomrel {

int64_t spaceOwnerId(const ManagerEnv& env) {
    // A root has no fixed owner: the answer is -1 before sign-in and the account's id afterwards.
    if (env.context == nullptr || env.context == env.root) {
        return env.session ? env.session->userId() : -1;
    }
    return env.context->getId();
}

UserContextImpl::UserContextImpl(std::shared_ptr<Session> session, const SharedManagers& shared,
                                 UserContext* parent, UserContext* root, int64_t id, int32_t type,
                                 std::wstring name)
    : shared_(shared), parent_(parent), id_(id), type_(type), name_(std::move(name)) {
    env_.context = this;
    // A null root makes this context its own root, which spaceOwnerId() detects by comparing the
    // pointers.
    env_.root = root != nullptr ? root : this;
    env_.session = std::move(session);
}

UserContextImpl::~UserContextImpl() {
    // Stop the workers before the managers they use go away.
    asyncTask_.reset();
    restTask_.reset();
}

// A root asks the session on each call, so its id follows sign-in and sign-out; id_ counts only
// below a parent.
int64_t UserContextImpl::getId() const { return parent_ == nullptr ? env_.session->userId() : id_; }

UserContextId UserContextImpl::getContextId() const {
    UserContextId key;
    key.id = getId();
    // A root names itself as its parent: signed in as 7, it gives id 7 and parentId 7.
    key.parentId = parent_ != nullptr ? parent_->getId() : key.id;
    key.type = type_;
    key.name = name_;
    return key;
}

template <typename Mgr>
Mgr* UserContextImpl::lazy(std::unique_ptr<Mgr>& slot,
                           std::unique_ptr<Mgr> (*make)(const ManagerEnv&)) {
    // The lock spans the check and the making, so two threads asking at once get one manager.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!slot) {
        slot = make(env_);
    }
    return slot.get();
}

SyncFileSystemMgr* UserContextImpl::getSyncFileSystemMgr() {
    return lazy(fileSystem_, &makeSyncFileSystemMgr);
}
ShareResMgr* UserContextImpl::getShareResMgr() { return lazy(share_, &makeShareResMgr); }
TeamSpaceResMgr* UserContextImpl::getTeamSpaceMgr() {
    return lazy(teamSpace_, &makeTeamSpaceResMgr);
}
AsyncTaskMgr* UserContextImpl::getAsyncTaskMgr() { return lazy(asyncTask_, &makeAsyncTaskMgr); }
UserInfoMgr* UserContextImpl::getUserInfoMgr() { return lazy(userInfo_, &makeUserInfoMgr); }
NetworkMgr* UserContextImpl::getNetworkMgr() { return lazy(network_, &makeNetworkMgr); }
SysConfigureMgr* UserContextImpl::getSysConfigureMgr() {
    return lazy(sysConfigure_, &makeSysConfigureMgr);
}
PathMgr* UserContextImpl::getPathMgr() { return lazy(path_, &makePathMgr); }
RestTaskMgr* UserContextImpl::getRestTaskMgr() { return lazy(restTask_, &makeRestTaskMgr); }
GroupResMgr* UserContextImpl::getGroupMgr() { return lazy(group_, &makeGroupResMgr); }
NodeControlResMgr* UserContextImpl::getNodeControlMgr() {
    return lazy(nodeControl_, &makeNodeControlResMgr);
}

}  // namespace tomrel
