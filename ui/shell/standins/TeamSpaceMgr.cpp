/*
 * Supplies the TeamSpaceMgr singleton: the shared templates answer the folder operations, this
 * class logs the two that open a space or folder, and the PageInstance slot is filled by
 * getInstance and emptied by the destructor.
 */
#include "ui/shell/standins/TeamSpaceMgr.h"

#include "ui/shell/standins/PageInstance.h"
#include "ui/shell/standins/PageStandIn.h"

namespace Orvane {
namespace {

class TeamSpaceMgrImpl : public AnyViewPageStandIn<SpacePageStandIn<TeamSpaceMgr>> {
public:
    TeamSpaceMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager)
        : AnyViewPageStandIn("TeamSpaceMgr", ctx, paintManager) {}

    void openTeamSpace(int64_t teamSpaceId) override { noteCall("openTeamSpace", std::to_wstring(teamSpaceId)); }
    // The space context is left out of the log; folder 30 with name "c" is noted as "30/c".
    void openDirSelectName(UserContext*, int64_t dirId, const std::wstring& name) override {
        noteCall("openDirSelectName", std::to_wstring(dirId) + L"/" + name);
    }
};

}  // namespace

TeamSpaceMgr* TeamSpaceMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<TeamSpaceMgr>::get<TeamSpaceMgrImpl>(ctx, paintManager);
}

TeamSpaceMgr::~TeamSpaceMgr() { PageInstance<TeamSpaceMgr>::forget(this); }

}  // namespace Orvane
