#include "ui/shell/standins/FullBackUpMgr.h"

#include "backup/engine/VaultineMgr.h"
#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class FullBackUpMgrImpl : public PageStandInOf<FullBackUpMgr> {
public:
    FullBackUpMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : PageStandInOf("FullBackUpMgr", ctx, paintManager), engine_(VaultineMgr::getInstance(ctx)) {}
    ~FullBackUpMgrImpl() override {
        if (engine_ != nullptr) VaultineMgr::releaseInstance();
    }

    void showErrorNotice() override { noteCall("showErrorNotice"); }
    void refresh() override {
        int state = engine_ != nullptr ? engine_->getTaskInfoSnapshot().state : -1;
        noteCall("refresh", L"state " + std::to_wstring(state));
    }
    void stopBackup() override { noteCall("stopBackup"); }

private:
    VaultineMgr* engine_;
};

}  // namespace

FullBackUpMgr* FullBackUpMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<FullBackUpMgr>::get<FullBackUpMgrImpl>(ctx, paintManager);
}

FullBackUpMgr::~FullBackUpMgr() { PageInstance<FullBackUpMgr>::forget(this); }

}  // namespace Orvane
