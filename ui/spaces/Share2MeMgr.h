#pragma once
// The shared-with-me page: at its root one row per share that other users gave the signed-in
// user, inside a share that folder of the owner's space, with history, path bar, sorting,
// paging and the operations the rights allow. Made once per process by getInstance (later
// calls ignore their arguments) and deleted by the main window. Interface thread only.
#include <cstdint>
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class Share2MeMgr {
public:
    static Share2MeMgr* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    virtual ~Share2MeMgr();

    // First visit: the shares, newest first, in the list view.
    virtual void init() = 0;
    // A notification of a control named "share2Me_..."; key is the rest of the name, "_" and
    // the notification type.
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    // Reloads what is shown unless a modal window of the page is open.
    virtual void refreshCurDir() = 0;
    // Reloads the folder when it is shown and no modal window is open.
    virtual void refreshDir(int64_t ownerId, int64_t folderId, int flag) = 0;
    virtual bool isCurDir(int64_t ownerId, int64_t folderId) = 0;
    // At the root: selects the row of that parent and name (empty name: nothing at all).
    virtual void openDirSelectName(int64_t parentId, const std::wstring& name) = 0;
    // At the root: selects the file row of that owner and node, or opens the folder row.
    virtual void openDirSelectId(int64_t ownerId, int64_t nodeId) = 0;
    // True when a row or tile waiting for the thumbnail of that key took it.
    virtual bool updateThumbnail(const std::string& key) = 0;
    virtual void focusList() = 0;
    // The user's refresh (toolbar and F5).
    virtual void refresh() = 0;
};

}  // namespace Orvane
