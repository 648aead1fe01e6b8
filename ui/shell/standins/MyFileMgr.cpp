#include "ui/shell/standins/MyFileMgr.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class MyFileMgrImpl : public MyFileMgr, private PageStandIn {
public:
    MyFileMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : PageStandIn("MyFileMgr", ctx, paintManager) {}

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

MyFileMgr* MyFileMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<MyFileMgr>::get<MyFileMgrImpl>(ctx, paintManager);
}

MyFileMgr::~MyFileMgr() { PageInstance<MyFileMgr>::forget(this); }

}  // namespace Orvane
