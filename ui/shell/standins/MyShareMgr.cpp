/*
 * Supplies the MyShareMgr singleton, which logs the refreshes it is asked for; getInstance fills
 * the PageInstance slot and the destructor empties it.
 */
#include "ui/shell/standins/MyShareMgr.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class MyShareMgrImpl : public PageStandInOf<MyShareMgr> {
public:
    MyShareMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) : PageStandInOf("MyShareMgr", ctx, paintManager) {}

    void refreshCurList() override { noteCall("refreshCurList"); }
    void refresh() override { noteCall("refresh"); }
    // False tells the caller that no thumbnail was updated here; unlike the refreshes, the call is
    // not logged.
    bool updateThumbnail(const std::string&) override { return false; }
};

}  // namespace

MyShareMgr* MyShareMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<MyShareMgr>::get<MyShareMgrImpl>(ctx, paintManager);
}

MyShareMgr::~MyShareMgr() { PageInstance<MyShareMgr>::forget(this); }

}  // namespace Orvane
