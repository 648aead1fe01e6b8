#pragma once
// Stashwell's thumbnail manager: small PNG pictures of image files, made on a worker thread
// from the file's current content in the embedded cloud into the cache folder
// "<local app data>\Orvane_Desk\Thumbnail", as "<user id>_<node id>_<size>.png". A finished
// thumbnail is announced as NotifyCommand 222 with p0 = its key (user id "_" node id "_"
// size, decimal) through the signed-in context's NotifyMgr. Only files that the signed-in
// user may preview or download are read; files that do not decode as a picture get none.
// Thread-safe.
#include <cstdint>
#include <string>

class ThumbMgr {
public:
    enum : int { kSmall = 0, kLarge = 1 };

    static ThumbMgr* getInstance();

    virtual ~ThumbMgr() = default;

    // The cached thumbnail of the node of the space `userId` (size 0 small, 1 large) as a
    // Windows path; empty while there is none, in which case it is asked for once.
    virtual std::wstring getThumbPath(int64_t userId, int64_t nodeId, int size) = 0;
    // The finished thumbnail of a key as a Windows path in UTF-8; empty when there is none
    // or the key is malformed.
    virtual std::string requestThumb(const std::string& key) = 0;
    // Returns once every thumbnail asked for is made or given up (for tests and shutdown).
    virtual void waitIdle() = 0;
};
