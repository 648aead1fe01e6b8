#pragma once
// The my-files page: the signed-in user's own cloud space in the main window, one folder at
// a time as a list, as tiles or as search results, with history, path bar, sorting, paging,
// and the operations on the selection. Made once per process by getInstance (later calls
// ignore their arguments) and deleted by the main window. Interface thread only.
#include <cstdint>
#include <string>

#include "platform/duilib/UIDefine.h"
#include "platform/duilib/UIManager.h"

class UserContext;

namespace Orvane {

class MyFileMgr {
public:
    static MyFileMgr* getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager);
    virtual ~MyFileMgr();

    // First visit: the root folder in the list view.
    virtual void init() = 0;
    // A notification of a control named "myFile_..."; key is the rest of the name, "_" and
    // the notification type.
    virtual void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) = 0;
    // Reloads what is shown unless a modal window of the page is open.
    virtual void refreshCurDir() = 0;
    // Reloads the folder when it is shown (not as a search) and no modal window is open.
    virtual void refreshDir(int64_t ownerId, int64_t folderId, int flag) = 0;
    // True when that folder is shown (not as a search); any thread may ask.
    virtual bool isCurDir(int64_t ownerId, int64_t folderId) = 0;
    // As refreshDir, also while a search is shown.
    virtual void refreshDirAnyView(int64_t ownerId, int64_t folderId, int flag) = 0;
    // Opens the folder in the list view and selects the row of that name (empty: none).
    virtual void openDirSelectName(int64_t folderId, const std::wstring& name) = 0;
    // Opens the folder in the list view and selects the row of that id (-1: none).
    virtual void openDirSelectId(int64_t folderId, int64_t itemId) = 0;
    // True when a row or tile waiting for the thumbnail of that key took it.
    virtual bool updateThumbnail(const std::string& key) = 0;
    // The user's refresh (toolbar and F5).
    virtual void refresh() = 0;
    virtual void focusList() = 0;
    // op 1 adds n to the shown total, op 2 subtracts it; then the total label is redrawn.
    virtual void updateTotal(int op, unsigned n) = 0;
};

}  // namespace Orvane
