#pragma once
#include "platform/stashwell/ThumbMgr.h"

class ThumbMgrImpl final : public ThumbMgr {
public:
    std::wstring getThumbPath(int64_t userId, int64_t nodeId, int size) override;
    std::string requestThumb(const std::string& key) override;
};
