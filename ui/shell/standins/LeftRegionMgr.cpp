#include "ui/shell/standins/LeftRegionMgr.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class LeftRegionMgrImpl : public PageStandInOf<LeftRegionMgr> {
public:
    LeftRegionMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : PageStandInOf("LeftRegionMgr", ctx, paintManager) {}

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
};

}  // namespace

LeftRegionMgr* LeftRegionMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<LeftRegionMgr>::get<LeftRegionMgrImpl>(ctx, paintManager);
}

LeftRegionMgr::~LeftRegionMgr() { PageInstance<LeftRegionMgr>::forget(this); }

}  // namespace Orvane
