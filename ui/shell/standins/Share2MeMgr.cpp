#include "ui/shell/standins/Share2MeMgr.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class Share2MeMgrImpl : public Share2MeMgr, private PageStandIn {
public:
    Share2MeMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : PageStandIn("Share2MeMgr", ctx, paintManager) {}

    void init() override {
        noteCall("init");
    }
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override {
        (void)msg;
        noteCall("executeFunc", key);
    }
    void refreshDir(int64_t ownerId, int64_t dirId, int flag) override {
        (void)ownerId;
        (void)dirId;
        (void)flag;
        noteCall("refreshDir");
    }
    void openDirSelectId(int64_t ownerId, int64_t dirId) override {
        (void)ownerId;
        (void)dirId;
        noteCall("openDirSelectId");
    }
    void openDirSelectName(int64_t ownerId, const std::wstring& name) override {
        (void)ownerId;
        noteCall("openDirSelectName", name);
    }
    void refresh() override {
        noteCall("refresh");
    }
};

}  // namespace

Share2MeMgr* Share2MeMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<Share2MeMgr>::get<Share2MeMgrImpl>(ctx, paintManager);
}

Share2MeMgr::~Share2MeMgr() { PageInstance<Share2MeMgr>::forget(this); }

}  // namespace Orvane
