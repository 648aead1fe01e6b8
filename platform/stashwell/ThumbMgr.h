#pragma once
// Stashwell's thumbnail manager: local paths of the thumbnails of picture files. This build
// makes no thumbnails, so every path is empty and the pages show the file-type icons.
// Thread-safe.
#include <cstdint>
#include <string>

class ThumbMgr {
public:
    static ThumbMgr* getInstance();

    virtual ~ThumbMgr() = default;

    // The cached thumbnail of the node (size 0 small, 1 large); empty while there is none.
    virtual std::wstring getThumbPath(int64_t userId, int64_t nodeId, int size) = 0;
    // The finished thumbnail of a key (user id "_" node id "_" size, decimal), UTF-8;
    // empty when there is none.
    virtual std::string requestThumb(const std::string& key) = 0;
};
