#pragma once
// The per-space context of the user-context library. The root context is the signed-in
// user's own space; child contexts stand for a team space (2) or the space of a user who
// shares with the signed-in one (4). Contexts are owned by UserContextMgr and live until
// UserContextMgr::releaseInstance; callers never delete them.
//
// Every getter returns a usable manager of this context, never null; the managers are owned
// by the context. All calls are thread-safe.
#include <cstdint>
#include <string>

#include "platform/tomrel/TomrelRecords.h"

class SyncFileSystemMgr;
class ShareResMgr;
class TeamSpaceResMgr;
class AsyncTaskMgr;
class UserInfoMgr;
class NetworkMgr;
class ConfigureMgr;
class SysConfigureMgr;
class WorkModeMgr;
class PathMgr;
class NotifyMgr;
class RestTaskMgr;
class GroupResMgr;
class NodeControlResMgr;

class UserContext {
public:
    virtual ~UserContext() = default;

    // The space's id: for the root context the signed-in user's id (-1 while nobody is
    // signed in), for a child the team-space or owner id it was made with.
    virtual int64_t getId() const = 0;
    // A UserContextType value.
    virtual int32_t getUserType() const = 0;
    // The name given at creation (team-space or owner name; empty for the root).
    virtual std::wstring getName() const = 0;
    // The context this one was made under; null for the root.
    virtual UserContext* getParent() const = 0;
    // The key under which UserContextMgr::getUserContext finds this context.
    virtual UserContextId getContextId() const = 0;

    virtual SyncFileSystemMgr* getSyncFileSystemMgr() = 0;
    virtual ShareResMgr* getShareResMgr() = 0;
    virtual TeamSpaceResMgr* getTeamSpaceMgr() = 0;
    virtual AsyncTaskMgr* getAsyncTaskMgr() = 0;
    virtual UserInfoMgr* getUserInfoMgr() = 0;
    virtual NetworkMgr* getNetworkMgr() = 0;
    virtual ConfigureMgr* getConfigureMgr() = 0;
    virtual SysConfigureMgr* getSysConfigureMgr() = 0;
    virtual WorkModeMgr* getWorkmodeMgr() = 0;
    virtual PathMgr* getPathMgr() = 0;
    virtual NotifyMgr* getNotifyMgr() = 0;
    virtual RestTaskMgr* getRestTaskMgr() = 0;
    virtual GroupResMgr* getGroupMgr() = 0;
    virtual NodeControlResMgr* getNodeControlMgr() = 0;
};
