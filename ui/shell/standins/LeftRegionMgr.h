#pragma once
// Stand-in of the left navigation's manager, with the operations the main window calls,
// until the left navigation is built. Pages: 0 my files, 1 shared with me, 2 my shares,
// 3 team spaces. Created once per process by getInstance (later calls ignore their
// arguments) and deleted by the main window. Interface thread only.
#include <cstdint>
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class LeftRegionMgr {
public:
    static LeftRegionMgr* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    virtual ~LeftRegionMgr();

    virtual void init() = 0;
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    virtual bool isPageLoaded(int page) = 0;
    virtual bool isSuspended() = 0;
    virtual void gotoPage(int page) = 0;
    virtual void queueRefresh(int userType, int64_t ownerId, int64_t dirId) = 0;
    virtual void broadcastRefreshDir(int64_t ownerId, int64_t dirId) = 0;
    virtual void broadcastThumbnail(const std::string& key) = 0;
};

}  // namespace Orvane
