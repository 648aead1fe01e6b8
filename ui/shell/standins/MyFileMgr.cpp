#include "ui/shell/standins/MyFileMgr.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class MyFileMgrImpl : public FolderPageStandIn<MyFileMgr> {
public:
    MyFileMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) : FolderPageStandIn("MyFileMgr", ctx, paintManager) {}
};

}  // namespace

MyFileMgr* MyFileMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<MyFileMgr>::get<MyFileMgrImpl>(ctx, paintManager);
}

MyFileMgr::~MyFileMgr() { PageInstance<MyFileMgr>::forget(this); }

}  // namespace Orvane
