#include "ui/shell/standins/TeamSpaceMgr.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class TeamSpaceMgrImpl : public TeamSpaceMgr, private PageStandIn {
public:
    TeamSpaceMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : PageStandIn("TeamSpaceMgr", ctx, paintManager) {}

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
    void openTeamSpace(int64_t teamSpaceId) override {
        (void)teamSpaceId;
        noteCall("openTeamSpace");
    }
    void openDirSelectName(UserContext* spaceContext, int64_t dirId, const std::wstring& name) override {
        (void)spaceContext;
        (void)dirId;
        noteCall("openDirSelectName", name);
    }
    void refresh() override {
        noteCall("refresh");
    }
};

}  // namespace

TeamSpaceMgr* TeamSpaceMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<TeamSpaceMgr>::get<TeamSpaceMgrImpl>(ctx, paintManager);
}

TeamSpaceMgr::~TeamSpaceMgr() { PageInstance<TeamSpaceMgr>::forget(this); }

}  // namespace Orvane
