/*
 * Turns a folder's rights bits into answers for the page by testing single bits and combining them
 * with the selection and search state. The toolbar answer lists what to show, while the menu
 * answer is a set of ids to hide, so an empty set shows the whole menu.
 */
#include "ui/spaces/TeamSpaceRights.h"

#include "platform/tomrel/SyncFileSystemMgr.h"

namespace Orvane {

bool hasRight(int rights, int right) { return (rights & right) != 0; }

// The low byte reaches 32 exactly when one of bits 5 to 7 is set: 31 gives no More button, 32
// does, and 256 alone does not.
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

// With rights 0, one selected folder and moreMenu false, everything but kMenuOpen ends up hidden.
std::set<int> teamSpaceHiddenMenuItems(int rights, size_t count, int singleType, bool moreMenu) {
    std::set<int> hidden;
    if (moreMenu) hidden.insert({kMenuOpen, kMenuDownload});
    if (count == 1) {
        hidden.insert(singleType == 1 ? kMenuOpen : kMenuVersions);
        if (!hasRight(rights, SyncFileSystemMgr::kRightLink)) hidden.insert(kMenuShareLink);
        if (!hasRight(rights, SyncFileSystemMgr::kRightEdit)) hidden.insert(kMenuRename);
    } else {
        // Count 0 lands here too and is treated like a multiple selection.
        hidden.insert({kMenuOpen, kMenuShareLink, kMenuRename, kMenuVersions});
    }
    if (!hasRight(rights, SyncFileSystemMgr::kRightDownload)) hidden.insert({kMenuDownload, kMenuSaveToMyFiles});
    if (!hasRight(rights, SyncFileSystemMgr::kRightEdit)) hidden.insert(kMenuCopyMove);
    if (!hasRight(rights, SyncFileSystemMgr::kRightDelete)) hidden.insert(kMenuDelete);
    return hidden;
}

bool acceptsDrops(const UserTeamSpaceNodeInfo& space) {
    return !(space.teamRole == "member" && space.role == "viewer");
}

}  // namespace Orvane
