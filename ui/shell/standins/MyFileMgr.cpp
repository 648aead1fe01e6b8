/*
 * Supplies the MyFileMgr singleton from the shared page templates; AnyViewPageStandIn adds
 * refreshDirAnyView as the outer layer, and the destructor empties the PageInstance slot that
 * getInstance fills.
 */
#include "ui/shell/standins/MyFileMgr.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class MyFileMgrImpl : public AnyViewPageStandIn<FolderPageStandIn<MyFileMgr>> {
public:
    MyFileMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : AnyViewPageStandIn("MyFileMgr", ctx, paintManager) {}
};

}  // namespace

MyFileMgr* MyFileMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<MyFileMgr>::get<MyFileMgrImpl>(ctx, paintManager);
}

MyFileMgr::~MyFileMgr() { PageInstance<MyFileMgr>::forget(this); }

}  // namespace Orvane
