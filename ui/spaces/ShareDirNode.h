#pragma once
// One entry of the shared-with-me history and the argument of every load: the root (folder
// 0, optionally searched) or a folder inside a share, with its owner, the way down to it,
// its rights and the context of the space that holds it. Plain value.
#include <cstdint>
#include <vector>
#include <string>

#include "ui/toolkit/GroupButton.h"

class UserContext;

namespace Orvane {

struct ShareDirNode {
    bool listView = true;
    std::wstring keyword;                 // root entries only
    std::vector<GroupButtonItem> path;    // root first, the folder itself left out
    int64_t folderId = -1;                // 0 the root
    int64_t ownerId = -1;                 // the root: the signed-in user
    std::wstring ownerName;
    int64_t shareTime = 0;
    std::wstring name;
    int rights = 0;
    UserContext* userContext = nullptr;
    // The folder's own extra type ("computer" for a whole-machine backup), so that back and
    // next know it as well as opening the folder does.
    std::wstring extraType;

    bool isRoot() const { return folderId == 0; }
    // Path, names, rights and context are not compared.
    bool operator==(const ShareDirNode& other) const {
        return listView == other.listView && keyword == other.keyword && folderId == other.folderId &&
               ownerId == other.ownerId;
    }
    bool operator!=(const ShareDirNode& other) const { return !(*this == other); }
    // "id:..., name:..., isListView:..., ownerName:..." (or ", keyWord:..." at the root).
    std::string logText() const;
};

}  // namespace Orvane
