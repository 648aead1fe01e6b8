#pragma once
// A user context for engine tests: its configuration names the database folder, and its
// system configuration refuses the attributes a test chooses. The other managers are absent.
#include <cstdint>
#include <string>

#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/tests/NullUserContext.h"

namespace engine_test {

class TestContext : public tomrel::testing::NullUserContext,
                    public ConfigureMgr,
                    public SysConfigureMgr {
public:
    explicit TestContext(const std::wstring& dbFolder = L"") {
        configure_.backupDbFolder = dbFolder;
    }

    uint32_t refusedAttributes = 0;  // any of these bits refuses an item

    ConfigureMgr* getConfigureMgr() override { return this; }
    SysConfigureMgr* getSysConfigureMgr() override { return this; }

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
