#pragma once
// The team-spaces page manager behind TeamSpaceMgr: the tiles of the user's team spaces
// (listed on a worker thread), and inside a space its folders with history, breadcrumb,
// rights-driven toolbar, views, paging, sorting, search and selection. The rows are the
// kit's team-space rows over the same file records as my files.
#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/PageRecords.h"
#include "foundation/TeamSpaceRecords.h"
#include "foundation/UserRecords.h"
#include "platform/tomrel/TomrelRecords.h"
#include "ui/spaces/FilePageBase.h"
#include "ui/spaces/PageControls.h"
#include "ui/spaces/PageLoader.h"
#include "ui/spaces/SpaceDialogs.h"
#include "ui/spaces/SpaceOperations.h"
#include "ui/spaces/TeamSpaceDirNode.h"
#include "ui/spaces/TeamSpaceMgr.h"

namespace DuiLib {
class CControlUI;
class CButtonUI;
class CContainerUI;
class CMenuWnd;
}  // namespace DuiLib

namespace Orvane {

class CCustomListUI;
class CTileLayoutListUI;
class CMyFileElementUI;

class TeamSpaceMgrImpl : public FilePageBase<TeamSpaceMgrImpl, TeamSpaceMgr> {
public:
    struct Listing {
        std::list<FILE_DIR_INFO> nodes;
        std::map<int64_t, std::wstring> paths;
    };

    TeamSpaceMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager, std::unique_ptr<SpaceDialogs> dialogs);
    ~TeamSpaceMgrImpl() override;

    void init() override;
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override;
    void openDirSelectName(UserContext* spaceContext, int64_t folderId, const std::wstring& name) override;
    void openDirSelectId(UserContext* spaceContext, int64_t folderId, int64_t itemId) override;
    void openTeamSpace(int64_t teamSpaceId) override;
    void refreshCurDir() override;
    void refreshDir(int64_t ownerId, int64_t folderId, int flag) override;
    bool isCurDir(int64_t ownerId, int64_t folderId) override;
    void refreshDirAnyView(int64_t ownerId, int64_t folderId, int flag) override;
    bool updateThumbnail(const std::string& key) override;
    void focusList() override;
    void refresh() override;

    // Seen from outside, for tests.
    const std::vector<TeamSpaceDirNode>& history() const { return m_history; }
    size_t historyIndex() const { return m_index; }
    const PageParam& pageParam() const { return m_page; }
    int64_t totalCount() const { return m_totalCount; }
    const UserTeamSpaceNodeInfo& currentSpace() const { return m_currentSpace; }
    bool isLoading() const { return m_loader.loading(); }

private:
    void fillHandlers();
    void handleGroupKey(const std::wstring& key, DuiLib::TNotifyUI& msg);

    TeamSpaceDirNode& current() { return m_history[m_index]; }
    TeamSpaceDirNode spaceListNode() const;
    void gotoDir(const TeamSpaceDirNode& node, bool noPush);
    void goToBreadcrumb(int64_t folderId);
    bool stepHistory(size_t to);
    int resolveRights(UserContext* context, int64_t folderId, int fallback) const;
    void showSpaceHeader(bool listLevel);
    void updateToolbar();

    // The tiles.
    void loadTeamSpace();
    void addSpaceTile(const UserTeamSpaceNodeInfo& space);
    void openSpaceTile(int tileIndex);
    // The breadcrumb's name of a space's root: the tile's name (the context is the cloud's
    // shared one and may have been made without it), else the context's.
    std::wstring spaceNameOf(UserContext* context) const;

    // Folder listing.
    bool prepareLoad(const TeamSpaceDirNode& node);
    void loadDir(const TeamSpaceDirNode& node);
    void reloadDir(const TeamSpaceDirNode& node, int flag);
    void queryListing(const TeamSpaceDirNode& node, int flag, Listing& listing);
    // A search listed again: on a thread of its own behind the loading window.
    void searchBehindFrame(const TeamSpaceDirNode& node, Listing& listing);
    void showListing(const TeamSpaceDirNode& node, Listing& listing);
    void showFileArea(bool hasFiles);
    void loadFileList(UserContext* context, const std::list<FILE_DIR_INFO>& nodes);
    void loadFileTile(UserContext* context, const std::list<FILE_DIR_INFO>& nodes);
    void loadSearchResult(UserContext* context, const std::list<FILE_DIR_INFO>& nodes,
                          const std::map<int64_t, std::wstring>& paths);
    void updateBreadcrumb(const TeamSpaceDirNode& node);
    void collectSelection();
    void openFolder(UserContext* context, int64_t folderId);
    DuiLib::CContainerUI* viewOnShow() const;
    void sortBy(const char* key);

    // Handlers.
    void onBack(DuiLib::TNotifyUI& msg);
    void onNext(DuiLib::TNotifyUI& msg);
    void onRefresh(DuiLib::TNotifyUI& msg);
    void onMore(DuiLib::TNotifyUI& msg);
    void onTileSelectChanged(DuiLib::TNotifyUI& msg);
    void onTileOpen(DuiLib::TNotifyUI& msg);
    void onTileName(DuiLib::TNotifyUI& msg);
    void onTileHover(DuiLib::TNotifyUI& msg);
    void onSelectionChanged(DuiLib::TNotifyUI& msg);
    void onSortName(DuiLib::TNotifyUI& msg);
    void onSortSize(DuiLib::TNotifyUI& msg);
    void onSortType(DuiLib::TNotifyUI& msg);
    void onSortTime(DuiLib::TNotifyUI& msg);
    void onSearch(DuiLib::TNotifyUI& msg);
    void onClearSearch(DuiLib::TNotifyUI& msg);
    void onSearchTextChanged(DuiLib::TNotifyUI& msg);
    void onListView(DuiLib::TNotifyUI& msg);
    void onTileView(DuiLib::TNotifyUI& msg);
    void switchView(bool listView);
    void onNextPage(DuiLib::TNotifyUI& msg);
    void onRowClick(DuiLib::TNotifyUI& msg);
    void onRowHover(DuiLib::TNotifyUI& msg);
    void onSelectAll(DuiLib::TNotifyUI& msg);
    void onSelectAllChildren(DuiLib::TNotifyUI& msg);
    void onSearchPath(DuiLib::TNotifyUI& msg);

    // Operations (TeamSpaceOperations.cpp).
    bool currentAllows(int right) const;
    CMyFileElementUI* currentRow() const;
    void openItem(DuiLib::TNotifyUI& msg);
    void downloadClick(DuiLib::TNotifyUI& msg);
    void downloadNodes(const std::list<UIFileNode>& nodes);
    void deleteSelection(DuiLib::TNotifyUI& msg);
    void dragMove(DuiLib::TNotifyUI& msg);
    int runServerTask(UserContext* context, const std::list<UIFileNode>& nodes, int64_t targetOwnerId,
                      int64_t targetFolderId, const std::string& operation, int flag);
    void openWebPage(DuiLib::TNotifyUI& msg);
    // Menus: one item table for the lists' context menus and the More menu.
    void menuAdded(DuiLib::TNotifyUI& msg);
    bool placeContextMenu(DuiLib::TNotifyUI& msg, DuiLib::CMenuWnd* menu);
    std::set<int> hiddenMenuItems(bool moreMenu) const;
    void menuItemClick(DuiLib::TNotifyUI& msg);
    void runMenuItem(int id, DuiLib::TNotifyUI& msg);
    // Uploads.
    void uploadClick(DuiLib::TNotifyUI& msg);
    void dropFiles(DuiLib::TNotifyUI& msg);
    UIFileNode currentFolderNode() const;
    // Asks before names already in the folder are met, then starts the upload.
    UploadStart uploadInto(const std::list<std::wstring>& paths, const UIFileNode& target);
    // Folders and names.
    void createDirClick(DuiLib::TNotifyUI& msg);
    void commitName(DuiLib::TNotifyUI& msg);
    void commitNewFolder(CMyFileElementUI* row, DuiLib::CControlUI* edit, const std::wstring& name);
    void commitRename(CMyFileElementUI* row, DuiLib::CControlUI* edit, const std::wstring& name);
    void renameCurrent();
    // Copy, move, save, delete from the menu.
    void copyOrMove();
    void saveToMyFiles();
    void deleteFromMenu();
    // Links and versions.
    CMyFileElementUI* linkRow() const;
    void shareLinkClick(DuiLib::TNotifyUI& msg);
    void showVersions(DuiLib::TNotifyUI& msg);
    void showVersionsOf(const UIFileNode& node);

    CCustomListUI* m_list = nullptr;
    CCustomListUI* m_searchList = nullptr;
    CTileLayoutListUI* m_spaceTiles = nullptr;
    CTileLayoutListUI* m_tiles = nullptr;

    UserTeamSpaceNodeInfo m_currentSpace;
    std::vector<UserContext*> m_tileContexts;  // per tile, in tile order
    std::map<UserContext*, std::wstring> m_spaceNames;
    int m_hotTile = -1;
    std::vector<TeamSpaceDirNode> m_history;
    size_t m_index = 0;
    int64_t m_totalCount = 0;
    PageParam m_page;
    int m_pageSize = 100;
    bool m_nextPage = false;
    bool m_nameCommitted = false;
    LoginUserInfo m_user;
    std::string m_sortKey = "name";
    std::string m_sortDirection = "ASC";
    PageLoader m_loader;
    bool m_downloadChooserOpen = false;
};

}  // namespace Orvane
