#pragma once
// The team spaces page: the signed-in user's team spaces as tiles, and inside one a folder at
// a time as a list, as tiles or as search results, with history and breadcrumb. Each team
// space is reached through its own context. Made once per process by getInstance (later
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

    // First visit: the tiles of the team spaces.
    virtual void init() = 0;
    // A notification of a control named "teamSpace_..."; key is the rest of the name, "_"
    // and the notification type.
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    // Opens a folder of the space of that context and selects the row of that name (empty: none).
    virtual void openDirSelectName(UserContext* spaceContext, int64_t folderId, const std::wstring& name) = 0;
    // Opens a folder and selects the row of that id (-1: none).
    virtual void openDirSelectId(UserContext* spaceContext, int64_t folderId, int64_t itemId) = 0;
    // Opens the root folder of the team space of that id; without its tile the tiles stay.
    virtual void openTeamSpace(int64_t teamSpaceId) = 0;
    virtual void refreshCurDir() = 0;
    // Reloads the folder when it is shown (not as a search) and no modal window is open.
    virtual void refreshDir(int64_t ownerId, int64_t folderId, int flag) = 0;
    virtual bool isCurDir(int64_t ownerId, int64_t folderId) = 0;
    // As refreshDir, also while a search is shown.
    virtual void refreshDirAnyView(int64_t ownerId, int64_t folderId, int flag) = 0;
    // True when a row or tile waiting for the thumbnail of that key took it.
    virtual bool updateThumbnail(const std::string& key) = 0;
    virtual void focusList() = 0;
    // The user's refresh (toolbar and F5).
    virtual void refresh() = 0;
};

}  // namespace Orvane
