/*
 * Supplies the TransTaskMgr singleton, which keeps no task state: each update is turned into text
 * and logged through noteCall. getInstance fills the PageInstance slot and the destructor empties
 * it, so a later call builds a new page.
 */
#include "ui/shell/standins/TransTaskMgr.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class TransTaskMgrImpl : public PageStandInOf<TransTaskMgr> {
public:
    TransTaskMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) : PageStandInOf("TransTaskMgr", ctx, paintManager) {}

    void updateStatus(const std::wstring& taskId, int status) override {
        noteCall("updateStatus", taskId + L" " + std::to_wstring(status));
    }
    // A space parts the task from its numbers and a slash parts the amounts: task "t1" with 50 of
    // 100 is noted as "t1 50/100".
    void updateProgress(const std::wstring& taskId, int64_t transferred, int64_t total) override {
        noteCall("updateProgress", taskId + L" " + std::to_wstring(transferred) + L"/" + std::to_wstring(total));
    }
    void updateSpeed(int64_t upload, int64_t download) override {
        noteCall("updateSpeed", std::to_wstring(upload) + L"/" + std::to_wstring(download));
    }
    void updateSize(const std::wstring& taskId, int64_t size) override {
        noteCall("updateSize", taskId + L" " + std::to_wstring(size));
    }
    void addTaskCount(int64_t count) override { noteCall("addTaskCount", std::to_wstring(count)); }
    // Both message parameters are dropped; the log shows just that the dialog was asked for.
    void showErrorDialog(LPARAM, WPARAM) override { noteCall("showErrorDialog"); }
};

}  // namespace

TransTaskMgr* TransTaskMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<TransTaskMgr>::get<TransTaskMgrImpl>(ctx, paintManager);
}

TransTaskMgr::~TransTaskMgr() { PageInstance<TransTaskMgr>::forget(this); }

}  // namespace Orvane
