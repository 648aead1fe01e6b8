#pragma once
// A user context for engine tests: its configuration names the database folder, and its
// system configuration refuses the attributes a test chooses. The other managers are absent.
#include <cstdint>
#include <string>

#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/UserContext.h"

namespace engine_test {

class TestContext : public UserContext, public ConfigureMgr, public SysConfigureMgr {
public:
    explicit TestContext(const std::wstring& dbFolder = L"") {
        configure_.backupDbFolder = dbFolder;
    }

    uint32_t refusedAttributes = 0;  // any of these bits refuses an item

    int64_t getId() const override { return 1; }
    int32_t getUserType() const override { return 1; }
    std::wstring getName() const override { return L""; }
    UserContext* getParent() const override { return nullptr; }
    UserContextId getContextId() const override { return UserContextId(); }
    SyncFileSystemMgr* getSyncFileSystemMgr() override { return nullptr; }
    ShareResMgr* getShareResMgr() override { return nullptr; }
    TeamSpaceResMgr* getTeamSpaceMgr() override { return nullptr; }
    AsyncTaskMgr* getAsyncTaskMgr() override { return nullptr; }
    UserInfoMgr* getUserInfoMgr() override { return nullptr; }
    NetworkMgr* getNetworkMgr() override { return nullptr; }
    ConfigureMgr* getConfigureMgr() override { return this; }
    SysConfigureMgr* getSysConfigureMgr() override { return this; }
    WorkModeMgr* getWorkmodeMgr() override { return nullptr; }
    PathMgr* getPathMgr() override { return nullptr; }
    NotifyMgr* getNotifyMgr() override { return nullptr; }
    RestTaskMgr* getRestTaskMgr() override { return nullptr; }
    GroupResMgr* getGroupMgr() override { return nullptr; }
    NodeControlResMgr* getNodeControlMgr() override { return nullptr; }

    Configure getConfigure() override { return configure_; }
    void setConfigure(const Configure& configure) override { configure_ = configure; }
    int save() override { return 0; }

    bool isBackupDisable(const std::wstring&) override { return false; }
    bool isBackupDisableAttr(uint32_t attributes) override {
        return (attributes & refusedAttributes) != 0;
    }

private:
    Configure configure_;
};

}  // namespace engine_test
