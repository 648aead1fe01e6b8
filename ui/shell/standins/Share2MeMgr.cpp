/*
 * Supplies the Share2MeMgr singleton from the shared folder page template; unlike MyFileMgrImpl it
 * has no AnyViewPageStandIn layer. getInstance fills the PageInstance slot and the destructor
 * empties it.
 */
#include "ui/shell/standins/Share2MeMgr.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class Share2MeMgrImpl : public FolderPageStandIn<Share2MeMgr> {
public:
    Share2MeMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) : FolderPageStandIn("Share2MeMgr", ctx, paintManager) {}
};

}  // namespace

Share2MeMgr* Share2MeMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<Share2MeMgr>::get<Share2MeMgrImpl>(ctx, paintManager);
}

Share2MeMgr::~Share2MeMgr() { PageInstance<Share2MeMgr>::forget(this); }

}  // namespace Orvane
