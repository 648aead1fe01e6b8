#pragma once
// The my-files page manager behind MyFileMgr. The page's own part (history, loading,
// views, paging, sorting, path bar, selection, toolbar) is MyFileMgrImpl.cpp; what it does
// to files and folders (new folder, names, open, transfers, copy and move, delete, sync,
// sharing, versions, the two menus) is MyFileOperations.cpp. Folders are listed on a
// worker thread while the interface thread waits up to the loading delay and then behind
// the loading frame; everything else runs on the interface thread.
#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "foundation/UserRecords.h"
#include "foundation/PageRecords.h"
#include "platform/tomrel/TomrelRecords.h"
#include "ui/spaces/FilePageBase.h"
#include "ui/spaces/MyFileMgr.h"
#include "ui/spaces/MyFilesDirNode.h"
#include "ui/spaces/PageLoader.h"
#include "ui/spaces/PageControls.h"
#include "ui/spaces/SpaceDialogs.h"
#include "ui/spaces/SpaceOperations.h"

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
class SelectDialog;

class MyFileMgrImpl : public FilePageBase<MyFileMgrImpl, MyFileMgr> {
public:
    // Listing results of one load: the nodes and the display paths of search hits.
    struct Listing {
        std::list<FILE_DIR_INFO> nodes;
        std::map<int64_t, std::wstring> paths;
    };

    MyFileMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager, std::unique_ptr<SpaceDialogs> dialogs);
    ~MyFileMgrImpl() override;

    void init() override;
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override;
    void refreshCurDir() override;
    void refreshDir(int64_t ownerId, int64_t folderId, int flag) override;
    bool isCurDir(int64_t ownerId, int64_t folderId) override;
    void refreshDirAnyView(int64_t ownerId, int64_t folderId, int flag) override;
    void openDirSelectName(int64_t folderId, const std::wstring& name) override;
    void openDirSelectId(int64_t folderId, int64_t itemId) override;
    bool updateThumbnail(const std::string& key) override;
    void refresh() override;
    void focusList() override;
    void updateTotal(int op, unsigned n) override;

    // Seen from outside, for the main window's tests and the benchmark.
    const std::vector<MyFilesDirNode>& history() const { return m_history; }
    size_t historyIndex() const { return m_index; }
    const PageParam& pageParam() const { return m_page; }
    int64_t totalCount() const { return m_totalCount; }
    const OrderParam& sortKey() const { return m_sortKey; }
    bool isLoading() const { return m_loader.loading(); }

private:
    void fillHandlers();
    void handleGroupKey(const std::wstring& key, DuiLib::TNotifyUI& msg);

    // Navigation and loading.
    MyFilesDirNode& current() { return m_history[m_index]; }
    void loadData(MyFilesDirNode& entry, bool noHistory);
    void loadDir(MyFilesDirNode& entry);
    void reloadDir(MyFilesDirNode& entry, int flag);
    void queryListing(const MyFilesDirNode& entry, int flag, Listing& listing);
    bool prepareLoad(MyFilesDirNode& entry);
    void showListing(const MyFilesDirNode& entry, Listing& listing);
    void loadMyFileList(const std::list<FILE_DIR_INFO>& nodes);
    void loadSearchResult(const std::list<FILE_DIR_INFO>& nodes, const std::map<int64_t, std::wstring>& paths);
    void loadFileListLargeIcon(const std::list<FILE_DIR_INFO>& nodes);
    void showFileArea(bool hasFiles);
    void updateBreadcrumb(MyFilesDirNode& entry);
    void updateToolbar();
    void collectSelection();
    void navigateToFolder(int64_t folderId);
    bool stepHistory(size_t to, bool checkRoot);
    void openFolder(int64_t folderId);

    // Handlers of the page.
    void onBack(DuiLib::TNotifyUI& msg);
    void onNext(DuiLib::TNotifyUI& msg);
    void onRefresh(DuiLib::TNotifyUI& msg);
    void onSearch(DuiLib::TNotifyUI& msg);
    void onClearSearch(DuiLib::TNotifyUI& msg);
    void onSearchTextChanged(DuiLib::TNotifyUI& msg);
    void onListView(DuiLib::TNotifyUI& msg);
    void onTileView(DuiLib::TNotifyUI& msg);
    void switchView(bool listView);
    void onSortName(DuiLib::TNotifyUI& msg);
    void onSortSize(DuiLib::TNotifyUI& msg);
    void onSortTime(DuiLib::TNotifyUI& msg);
    void sortBy(const wchar_t* iconName, const char* field);
    void onNextPage(DuiLib::TNotifyUI& msg);
    void onSelectionChanged(DuiLib::TNotifyUI& msg);
    void onSelectAll(DuiLib::TNotifyUI& msg);
    void onSelectFolder(DuiLib::TNotifyUI& msg);
    void selectWholeFolder(bool select);
    void onHover(DuiLib::TNotifyUI& msg);
    void onSearchPath(DuiLib::TNotifyUI& msg);
    void onMore(DuiLib::TNotifyUI& msg);

    // Operations (MyFileOperations.cpp).
    void createClick(DuiLib::TNotifyUI& msg);
    void commitName(DuiLib::TNotifyUI& msg);
    void commitNewFolder(CMyFileElementUI* row, DuiLib::CControlUI* edit, const std::wstring& name);
    void commitRename(CMyFileElementUI* row, DuiLib::CControlUI* edit, const std::wstring& name);
    void openItem(DuiLib::TNotifyUI& msg);
    void openFile(const UIFileNode& node);
    void downloadClick(DuiLib::TNotifyUI& msg);
    void downloadSelection();
    void uploadClick(DuiLib::TNotifyUI& msg);
    void dropFiles(DuiLib::TNotifyUI& msg);
    void dragMove(DuiLib::TNotifyUI& msg);
    void shareClick(DuiLib::TNotifyUI& msg);
    void rowShareClick(DuiLib::TNotifyUI& msg);
    void rowShareLinkClick(DuiLib::TNotifyUI& msg);
    void rowSyncClick(DuiLib::TNotifyUI& msg);
    void rowVersionClick(DuiLib::TNotifyUI& msg);
    void deleteSelection(DuiLib::TNotifyUI& msg);
    void listMenuAdded(DuiLib::TNotifyUI& msg);
    void listMenuItemClick(DuiLib::TNotifyUI& msg);
    void moreMenuAdded(DuiLib::TNotifyUI& msg);
    void moreMenuItemClick(DuiLib::TNotifyUI& msg);
    bool selectionHasBackupFolder() const;
    // The context menu's ids that do not fit the selection (one node or several).
    std::set<int> unfittingMenuIds() const;
    // Hides them (the "more" menu's ids are offset); hides the menu without a selection.
    void hideUnfitting(DuiLib::CMenuWnd* menu, int offset);
    // The context-menu action of an id (0 to 10).
    void runMenuAction(int id);
    bool placeContextMenu(DuiLib::TNotifyUI& msg, DuiLib::CMenuWnd* menu);
    // The cloud picker of a source; true when exactly one folder was confirmed.
    bool pickTarget(PickerSource source, const wchar_t* titleKey, int buttonMode, int& operation, PickedFolder& target);
    void copyOrMove();
    void saveToTeamSpace();
    void deleteWithQuestion(const std::list<UIFileNode>& nodes, bool updateTotalAfter);
    void changeSync(bool set);
    void showVersionsOf(const UIFileNode& node, bool reloadAfter);
    void shareNode(const UIFileNode& node);
    void renameCurrent();
    void openSelectedFolder();
    bool confirmNoNameConflict(const PickedFolder& target);
    void runServerTask(int64_t sourceOwnerId, const std::list<UIFileNode>& nodes, int64_t targetOwnerId,
                       int64_t targetFolderId, const std::string& operation, int flag);
    void noticeSyncResult(bool set, int result);
    // Uploads after the conflict question; true when started (result 0).
    UploadStart uploadTo(const std::list<std::wstring>& paths, const UIFileNode& target);
    const UIFileNode* firstSelected() const;
    DuiLib::CContainerUI* viewOnShow() const;

    CCustomListUI* m_list = nullptr;
    CTileLayoutListUI* m_tiles = nullptr;
    CCustomListUI* m_searchList = nullptr;
    DuiLib::CButtonUI* m_nameSortIcon = nullptr;
    DuiLib::CButtonUI* m_sizeSortIcon = nullptr;
    DuiLib::CButtonUI* m_timeSortIcon = nullptr;
    DuiLib::CControlUI* m_clearSearch = nullptr;

    std::vector<MyFilesDirNode> m_history;
    size_t m_index = 0;
    void publishShown(const MyFilesDirNode& entry);
    PageParam m_page;
    int64_t m_totalCount = 0;
    int m_pageSize = 100;
    bool m_nextPage = false;
    bool m_reloadRequested = false;
    bool m_tileChosen = false;
    int m_shownTotal = 0;
    OrderParam m_sortKey;
    FILE_DIR_INFO m_currentFolder;
    PageLoader m_loader;
    bool m_downloadChooserOpen = false;
    LoginUserInfo m_user;
};

}  // namespace Orvane
