#include "ui/spaces/TeamSpaceRights.h"

#include "platform/tomrel/SyncFileSystemMgr.h"

namespace Orvane {

bool hasRight(int rights, int right) { return (rights & right) != 0; }

TeamSpaceToolbar teamSpaceToolbar(int rights, bool anySelected, bool search) {
    TeamSpaceToolbar bar;
    bar.upload = hasRight(rights, SyncFileSystemMgr::kRightUpload) && !search;
    bar.create = hasRight(rights, SyncFileSystemMgr::kRightEdit) && !search;
    bar.download = hasRight(rights, SyncFileSystemMgr::kRightDownload) && anySelected;
    // Delete, link and the higher bits live behind the More button.
    bar.more = (rights & 0xFF) >= 32 && anySelected;
    bar.searchCount = search && !anySelected;
    return bar;
}

bool acceptsDrops(const UserTeamSpaceNodeInfo& space) {
    return !(space.teamRole == "member" && space.role == "viewer");
}

}  // namespace Orvane
