#include "ui/shell/standins/LeftRegionMgr.h"

#include "platform/duilib/UITabLayout.h"
#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"
#include "ui/transfers/FullBackUpMgr.h"

namespace Orvane {
namespace {

class LeftRegionMgrImpl : public PageStandInOf<LeftRegionMgr> {
public:
    static constexpr int kBackupPage = 5;

    LeftRegionMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : PageStandInOf("LeftRegionMgr", ctx, paintManager) {}

    // The backup entry shows the backup page and loads the panel the first time.
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override {
        PageStandInOf::executeFunc(key, msg);
        if (key != L"backup_selectchanged" || paintManager_ == nullptr) return;
        if (auto* pages = dynamic_cast<DuiLib::CTabLayoutUI*>(paintManager_->FindControl(L"tb_listView"))) {
            pages->SelectItem(kBackupPage);
        }
        if (backupShown_) return;
        backupShown_ = true;
        FullBackUpMgr::getInstance(ctx_, paintManager_)->init();
    }

    // Every page counts as loaded, so a refresh command reaches the stand-in pages.
    bool isPageLoaded(int page) override {
        (void)page;
        return true;
    }
    bool isSuspended() override { return false; }
    void gotoPage(int page) override { noteCall("gotoPage", std::to_wstring(page)); }
    void queueRefresh(int userType, int64_t ownerId, int64_t dirId) override {
        (void)userType;
        noteCall("queueRefresh", std::to_wstring(ownerId) + L"/" + std::to_wstring(dirId));
    }
    void broadcastRefreshDir(int64_t ownerId, int64_t dirId) override {
        noteCall("broadcastRefreshDir", std::to_wstring(ownerId) + L"/" + std::to_wstring(dirId));
    }
    void broadcastThumbnail(const std::string& key) override {
        (void)key;
        noteCall("broadcastThumbnail");
    }

private:
    bool backupShown_ = false;
};

}  // namespace

LeftRegionMgr* LeftRegionMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<LeftRegionMgr>::get<LeftRegionMgrImpl>(ctx, paintManager);
}

LeftRegionMgr::~LeftRegionMgr() { PageInstance<LeftRegionMgr>::forget(this); }

}  // namespace Orvane
