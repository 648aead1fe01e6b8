#include "ui/shell/standins/TransTaskMgr.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class TransTaskMgrImpl : public TransTaskMgr, private PageStandIn {
public:
    TransTaskMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : PageStandIn("TransTaskMgr", ctx, paintManager) {}

    void init() override {
        noteCall("init");
    }
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override {
        (void)msg;
        noteCall("executeFunc", key);
    }
    void updateStatus(const std::wstring& taskId, int status) override {
        (void)status;
        noteCall("updateStatus", taskId);
    }
    void updateProgress(const std::wstring& taskId, int64_t transferred, int64_t total) override {
        (void)transferred;
        (void)total;
        noteCall("updateProgress", taskId);
    }
    void updateSpeed(int64_t upload, int64_t download) override {
        (void)upload;
        (void)download;
        noteCall("updateSpeed");
    }
    void updateSize(const std::wstring& taskId, int64_t size) override {
        (void)size;
        noteCall("updateSize", taskId);
    }
    void addTaskCount(int64_t count) override {
        (void)count;
        noteCall("addTaskCount");
    }
};

}  // namespace

TransTaskMgr* TransTaskMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<TransTaskMgr>::get<TransTaskMgrImpl>(ctx, paintManager);
}

TransTaskMgr::~TransTaskMgr() { PageInstance<TransTaskMgr>::forget(this); }

}  // namespace Orvane
