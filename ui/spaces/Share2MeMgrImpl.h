#pragma once
// The shared-with-me page manager behind Share2MeMgr. The page's own part (history, loading,
// views, paging, sorting, path bar, selection, toolbar) is Share2MeMgrImpl.cpp; what it does
// to the rows (open, transfers, names, save, copy and move, delete, leaving shares, the two
// menus) is Share2MeOperations.cpp. Every listing runs on the interface thread.
#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/PageRecords.h"
#include "foundation/UserRecords.h"
#include "platform/tomrel/TomrelRecords.h"
#include "ui/spaces/FilePageBase.h"
#include "ui/spaces/PageControls.h"
#include "ui/spaces/Share2MeMgr.h"
#include "ui/spaces/ShareDirNode.h"
#include "ui/spaces/SpaceDialogs.h"
#include "ui/spaces/SpaceOperations.h"

struct ShareNode;
class ThumbMgr;
namespace DuiLib {
class CControlUI;
class CButtonUI;
class CContainerUI;
class CMenuWnd;
}  // namespace DuiLib

namespace Orvane {

class CCustomListUI;
class CTileLayoutListUI;
class CShare2MeElementUI;

class Share2MeMgrImpl : public FilePageBase<Share2MeMgrImpl, Share2MeMgr> {
public:
    // thumbnails may be null (no thumbnails then).
    Share2MeMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager, std::unique_ptr<SpaceDialogs> dialogs,
                    ThumbMgr* thumbnails = nullptr);
    ~Share2MeMgrImpl() override;

    void init() override;
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override;
    void refreshCurDir() override;
    void refreshDir(int64_t ownerId, int64_t folderId, int flag) override;
    bool isCurDir(int64_t ownerId, int64_t folderId) override;
    void openDirSelectName(int64_t parentId, const std::wstring& name) override;
    void openDirSelectId(int64_t ownerId, int64_t nodeId) override;
    bool updateThumbnail(const std::string& key) override;
    void focusList() override;
    void refresh() override;

    // Seen from outside, for tests.
    const std::vector<ShareDirNode>& history() const { return m_history; }
    size_t historyIndex() const { return m_index; }
    const PageParam& pageParam() const { return m_page; }
    int64_t rowsReturned() const { return m_rowsReturned; }

private:
    void fillHandlers();
    void handleGroupKey(const std::wstring& key, DuiLib::TNotifyUI& msg);

    // Navigation and loading.
    ShareDirNode& current() { return m_history[m_index]; }
    const ShareDirNode& current() const { return m_history[m_index]; }
    ShareDirNode rootEntry(bool listView) const;
    void loadData(const ShareDirNode& entry, bool keepHistory, int flag);
    void reloadDir(const ShareDirNode& entry, int flag);
    void fillView(DuiLib::CContainerUI* view, bool tiles, const std::vector<ShareNode>& rows);
    void updateBreadcrumb(const ShareDirNode& entry);
    void updateToolbar();
    void updateShareToolbar(int selected);
    void updateRootToolbar(int selected);
    void collectSelection();
    void navigateToFolder(int64_t folderId);
    // The entry of a folder row opened from the current entry.
    ShareDirNode folderEntry(const CShare2MeElementUI* row);
    void openFolderRow(CShare2MeElementUI* row);
    void goToRoot();
    int rightsOf(UserContext* ctx, int64_t id, int start) const;
    // The folder shown grants the right (never at the root, whose rights are 0).
    bool currentAllows(int right) const;
    void showListTab(bool listView);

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
    void onSortOwner(DuiLib::TNotifyUI& msg);
    void onSortSize(DuiLib::TNotifyUI& msg);
    void onSortTime(DuiLib::TNotifyUI& msg);
    void sortBy(const std::string& field, std::string direction);
    void onNextPage(DuiLib::TNotifyUI& msg);
    void onSelectionChanged(DuiLib::TNotifyUI& msg);
    void onSelectAll(DuiLib::TNotifyUI& msg);
    void selectAllChildren(DuiLib::TNotifyUI& msg);
    void onMore(DuiLib::TNotifyUI& msg);

    // Operations (Share2MeOperations.cpp).
    void openItem(DuiLib::TNotifyUI& msg);
    void downloadClick(DuiLib::TNotifyUI& msg);
    // The cloud grants the right on the first selected row (lowest id).
    bool firstSelectedAllows(int right) const;
    void downloadNodes(const std::list<UIFileNode>& nodes);
    void uploadClick(DuiLib::TNotifyUI& msg);
    UploadStart uploadTo(const std::list<std::wstring>& paths);
    void dropFiles(DuiLib::TNotifyUI& msg);
    void createClick(DuiLib::TNotifyUI& msg);
    void commitName(DuiLib::TNotifyUI& msg);
    void renameRow(CShare2MeElementUI* row);
    void saveClick(DuiLib::TNotifyUI& msg);
    void saveToMyFiles();
    void copyMove();
    void deleteSelection();
    void dragMove(DuiLib::TNotifyUI& msg);
    void exitClick(DuiLib::TNotifyUI& msg);
    void exitShare();
    void shareClick(DuiLib::TNotifyUI& msg);
    void versionClick(DuiLib::TNotifyUI& msg);
    void showVersionsOf(CShare2MeElementUI* row);
    void menuAdded(DuiLib::TNotifyUI& msg);
    bool placeContextMenu(DuiLib::TNotifyUI& msg, DuiLib::CMenuWnd* menu);
    void menuItemClick(DuiLib::TNotifyUI& msg);
    void moreMenuAdded(DuiLib::TNotifyUI& msg);
    void moreMenuItemClick(DuiLib::TNotifyUI& msg);
    bool hasRegularItem() const;
    bool confirmNoNameConflict(const PickedFolder& target);
    void runServerTask(UserContext* source, const std::list<UIFileNode>& nodes, int64_t targetOwnerId,
                       int64_t targetFolderId, const std::string& operation, int flag);
    CShare2MeElementUI* currentRow() const;
    DuiLib::CContainerUI* viewOnShow() const;

    ThumbMgr* m_thumbnails;

    CCustomListUI* m_list = nullptr;
    CTileLayoutListUI* m_tiles = nullptr;

    std::vector<ShareDirNode> m_history;
    size_t m_index = 0;
    PageParam m_page;
    int64_t m_totalCount = 0;
    int64_t m_rowsReturned = 0;
    int m_pageSize = 100;
    // Set from the interface thread only; atomic so that a look from elsewhere never races.
    std::atomic<bool> m_nextPage{false};
    bool m_reloadRequested = false;
    bool m_downloadChooserOpen = false;
    LoginUserInfo m_user;
};

}  // namespace Orvane
