#pragma once
// The left navigation: one option per page of the tab layout "tb_listView" (0 my files,
// 1 shared with me, 2 my shares, 3 team spaces, 4 transfers, 5 backup, 6 other). A page's
// manager is initialised on its first visit; later visits refresh it as the page needs.
// Change events for remote folders (queueRefresh) are coalesced by a worker thread into
// few refreshes: the visible page gets command 118, a hidden page whose current folder
// changed is marked and refreshed on its next visit. Reached by the dispatcher with the
// prefix "leftRegion_" cut off the control name. Interface thread only; the worker is
// internal.
#include <cstdint>
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class LeftRegionMgr {
public:
    enum Page {
        kMyFiles = 0,
        kShare2Me = 1,
        kMyShares = 2,
        kTeamSpaces = 3,
        kTransfers = 4,
        kBackup = 5,
        kOther = 6
    };

    // The first call creates the navigation (later calls ignore their arguments); the main
    // window deletes it, and a later call creates a new one.
    static LeftRegionMgr* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    virtual ~LeftRegionMgr();

    // Visits my files.
    virtual void init() = 0;
    // Keys: "<page>_selectchanged" visits that page, "userRegion_click" opens the account
    // settings web page; any other key does nothing.
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    virtual int getCurPage() = 0;
    // Visits page 0, 1 or 3 and selects its option; other pages do nothing.
    virtual void gotoPage(int page) = 0;
    // A remote folder changed: user type 2 is a team space (page 3), 4 shared with me
    // (page 1), any other my files (page 0). Dropped while suspended or for a page never
    // visited.
    virtual void queueRefresh(int userType, int64_t ownerId, int64_t dirId) = 0;
    virtual void broadcastRefreshDir(int64_t ownerId, int64_t dirId) = 0;
    // A thumbnail became ready; the first loaded page whose item takes it ends the offer.
    virtual void broadcastThumbnail(const std::string& key) = 0;
    virtual bool isPageLoaded(int page) = 0;
    virtual void setSuspend(bool suspended) = 0;
    virtual bool isSuspended() = 0;
};

}  // namespace Orvane
