#pragma once
// One entry of the my-files history and the argument of every load: which folder (or
// search) in which view. Plain value.
#include <cstdint>
#include <string>

#include "foundation/FileRecords.h"

class UserContext;

namespace Orvane {

struct MyFilesDirNode {
    int listView = 1;             // 1 list, 0 tiles
    std::wstring keyword;         // not empty: a search result
    int64_t ownerId = -1;
    FILE_DIR_INFO folder;         // id 0: the root (and every search)
    UserContext* userContext = nullptr;  // may be null; loading never uses it

    bool isSearch() const { return !keyword.empty(); }
    // Name, context and the other folder fields are not compared.
    bool operator==(const MyFilesDirNode& other) const {
        return listView == other.listView && keyword == other.keyword && folder.id == other.folder.id &&
               ownerId == other.ownerId;
    }
    bool operator!=(const MyFilesDirNode& other) const { return !(*this == other); }
};

}  // namespace Orvane
