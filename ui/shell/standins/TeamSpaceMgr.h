#pragma once
// Stand-in of the team spaces page manager, with the operations the main window calls, until
// the page's own subsystem replaces it. Created once per process by getInstance (later
// calls ignore their arguments) and deleted by the main window. Interface thread only.
#include <cstdint>
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class TeamSpaceMgr {
public:
    static TeamSpaceMgr* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    virtual ~TeamSpaceMgr();

    virtual void init() = 0;
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    virtual void refreshDir(int64_t ownerId, int64_t dirId, int flag) = 0;
    virtual void openTeamSpace(int64_t teamSpaceId) = 0;
    virtual void openDirSelectName(UserContext* spaceContext, int64_t dirId, const std::wstring& name) = 0;
    virtual void refresh() = 0;
    // The navigation's visits and change events.
    virtual void focusList() = 0;
    virtual void refreshCurDir() = 0;
    virtual bool isCurDir(int64_t ownerId, int64_t dirId) = 0;
    virtual bool updateThumbnail(const std::string& key) = 0;
    virtual void refreshDirAnyView(int64_t ownerId, int64_t dirId, int flag) = 0;
};

}  // namespace Orvane
