#include "platform/stashwell/ThumbMgrImpl.h"

ThumbMgr* ThumbMgr::getInstance() {
    static ThumbMgrImpl instance;
    return &instance;
}

std::wstring ThumbMgrImpl::getThumbPath(int64_t, int64_t, int) { return std::wstring(); }

std::string ThumbMgrImpl::requestThumb(const std::string&) { return std::string(); }
