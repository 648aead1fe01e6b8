/*
 * Drives the my-files page: notifications enter through executeFunc, which looks up a handler by
 * key, and most handlers end in a load. Navigation goes through loadData, which updates the
 * history, lists the entry on the loader and then refreshes toolbar, path bar and tabs. Refreshes,
 * sorting and paging use reloadDir, which lists the current entry again in place and leaves the
 * history alone. Both share prepareLoad, queryListing and showListing. m_history with m_index says
 * what is shown and stays empty until init has run, so most entry points test for that first.
 */
#include "ui/spaces/MyFileMgrImpl.h"

#include <algorithm>
#include <cinttypes>

#include "foundation/GroupButtonItem.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "foundation/StrUtil.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/spaces/PageControls.h"
#include "ui/toolkit/ButtonMenu.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/GroupButton.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/NoticeParam.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/SelectDialog.h"
#include "ui/toolkit/SimpleNoticeFrame.h"
#include "ui/toolkit/TileLayoutList.h"

using DuiLib::CControlUI;
using DuiLib::TNotifyUI;

namespace Orvane {
namespace {

constexpr const char* kModule = "MyFile";
constexpr const wchar_t* kListItemSkin = L"myFileListItem.xml";
constexpr const wchar_t* kSearchItemSkin = L"myFileSearchListItem.xml";
constexpr const wchar_t* kTileItemSkin = L"myFileTileLayoutListItem.xml";

}  // namespace

MyFileMgr* MyFileMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageSlot<MyFileMgr>::get([&] {
        // The rows and tiles of every page take their thumbnails from the one manager.
        CMyFileElementUI::useThumbnails(ThumbMgr::getInstance());
        return new MyFileMgrImpl(ctx, paintManager, SpaceDialogs::create(paintManager, ctx));
    });
}

MyFileMgr::~MyFileMgr() { PageSlot<MyFileMgr>::forget(this); }

MyFileMgrImpl::MyFileMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager,
                             std::unique_ptr<SpaceDialogs> dialogs)
    : FilePageBase(ctx, paintManager, std::move(dialogs)), m_loader(ctx) {
    fillHandlers();
    if (auto* search = find<CSearchTxtUI>(L"myFile_searchtxt")) {
        search->setPlaceholder(commonText(L"myShare_searchDefault_text").c_str());
    }
    m_clearSearch = find<CControlUI>(L"myFile_clearsearchbtn");
    if (m_ctx != nullptr && m_ctx->getUserInfoMgr() != nullptr) m_ctx->getUserInfoMgr()->getUserInfo(m_user);
}

// The page's windows are closed while the members of this class still exist; they are destroyed
// only after this body, and the base after them.
MyFileMgrImpl::~MyFileMgrImpl() { closePageWindows(); }

void MyFileMgrImpl::fillHandlers() {
    // A key is the control's name without its prefix, an underscore and the notification type: a
    // click on myFile_back arrives as back_click. The same action needs one key per control that
    // can send it, so a new view must add its own keys to these groups.
    addHandlers({L"back_click", L"listItem_back", L"largeIconItem_back", L"SearchlistView_back", L"noFiles_back",
                 L"listView_back", L"tileLayout_listView_back"},
                &MyFileMgrImpl::onBack);
    addHandlers({L"next_click"}, &MyFileMgrImpl::onNext);
    addHandlers({L"update_click"}, &MyFileMgrImpl::onRefresh);
    addHandlers({L"search_click", L"searchtxt_return"}, &MyFileMgrImpl::onSearch);
    addHandlers({L"clearsearchbtn_click"}, &MyFileMgrImpl::onClearSearch);
    addHandlers({L"searchtxt_textchanged"}, &MyFileMgrImpl::onSearchTextChanged);
    addHandlers({L"list_selectchanged"}, &MyFileMgrImpl::onListView);
    addHandlers({L"largeIcon_selectchanged"}, &MyFileMgrImpl::onTileView);
    addHandlers({L"listHeaderItemNameSortIcon_click", L"listheaderitem_name_headerclick", L"listHeaderItemName_click"},
                &MyFileMgrImpl::onSortName);
    addHandlers({L"listHeaderItemSizeSortIcon_click", L"listheaderitem_size_headerclick", L"listHeaderItemSize_click"},
                &MyFileMgrImpl::onSortSize);
    addHandlers(
        {L"listHeaderItemCtimeSortIcon_click", L"listheaderitem_ctime_headerclick", L"listHeaderItemCtime_click"},
        &MyFileMgrImpl::onSortTime);
    addHandlers({L"listView_nextPage", L"tileLayout_listView_nextPage"}, &MyFileMgrImpl::onNextPage);
    addHandlers({L"listView_selectItemChanged", L"listView_selectchanged", L"SearchlistView_selectItemChanged",
                 L"SearchlistView_selectchanged", L"tileLayout_listView_selectItemChanged",
                 L"tileLayout_listView_selectchanged"},
                &MyFileMgrImpl::onSelectionChanged);
    addHandlers({L"listItem_itemselectall", L"largeIconItem_itemselectall", L"listView_listselectall",
                 L"tileLayout_listView_listselectall"},
                &MyFileMgrImpl::onSelectAll);
    // An itemselectall sent by the view itself carries the wanted state in wParam and only changes
    // m_selection, while the keys above also select the rows on screen.
    addHandlers({L"listView_itemselectall", L"tileLayout_listView_itemselectall"}, &MyFileMgrImpl::onSelectFolder);
    addHandlers({L"listItem_mouseenter", L"listItem_mouseleave"}, &MyFileMgrImpl::onHover);
    addHandlers({L"path_click"}, &MyFileMgrImpl::onSearchPath);
    addHandlers({L"more_click"}, &MyFileMgrImpl::onMore);
    addHandlers({L"create_click"}, &MyFileMgrImpl::createClick);
    addHandlers({L"listName_killfocus", L"name_killfocus"}, &MyFileMgrImpl::commitName);
    addHandlers({L"listItem_itemdbclick", L"largeIconItem_itemdbclick"}, &MyFileMgrImpl::openItem);
    addHandlers({L"download_click"}, &MyFileMgrImpl::downloadClick);
    addHandlers({L"upload_click"}, &MyFileMgrImpl::uploadClick);
    addHandlers({L"listView_itemDragFile", L"tileLayout_listView_itemDragFile", L"noFiles_itemDragFile"},
                &MyFileMgrImpl::dropFiles);
    addHandlers({L"listView_itemDragMove", L"tileLayout_listView_itemDragMove"}, &MyFileMgrImpl::dragMove);
    addHandlers({L"share_click"}, &MyFileMgrImpl::shareClick);
    addHandlers({L"isShare_click"}, &MyFileMgrImpl::rowShareClick);
    addHandlers({L"isShareLink_click"}, &MyFileMgrImpl::rowShareLinkClick);
    addHandlers({L"isSync_click"}, &MyFileMgrImpl::rowSyncClick);
    addHandlers({L"version_click"}, &MyFileMgrImpl::rowVersionClick);
    addHandlers({L"listItem_itemdelete", L"largeIconItem_itemdelete", L"listView_itemdelete",
                 L"tileLayout_listView_itemdelete"},
                &MyFileMgrImpl::deleteSelection);
    addHandlers({L"listView_menuadded", L"tileLayout_listView_menuadded", L"SearchlistView_menuadded"},
                &MyFileMgrImpl::listMenuAdded);
    addHandlers({L"listView_menuitemclick", L"tileLayout_listView_menuitemclick", L"SearchlistView_menuitemclick"},
                &MyFileMgrImpl::listMenuItemClick);
    addHandlers({L"more_menuadded"}, &MyFileMgrImpl::moreMenuAdded);
    addHandlers({L"more_menuitemclick"}, &MyFileMgrImpl::moreMenuItemClick);
}

void MyFileMgrImpl::executeFunc(const std::wstring& key, TNotifyUI& msg) {
    // Both steps run for every key. handleGroupKey drops the ones that do not start with "group",
    // the start of the path bar's control name, myFile_groupBtn.
    runHandler(key, msg);
    handleGroupKey(key, msg);
}

void MyFileMgrImpl::handleGroupKey(const std::wstring& key, TNotifyUI& msg) {
    if (!startsWith(key, L"group")) return;
    auto open = [this](int64_t folderId) { navigateToFolder(folderId); };
    routeBreadcrumbKey(find<CGroupButtonUI>(L"myFile_groupBtn"), key, msg, open, "Orvane::MyFileMgrImpl::executeFunc", kModule);
}

// ---- navigation and history ----

void MyFileMgrImpl::init() {
    // The history is rebuilt with the root as its only entry before loadData runs, because
    // loadData and the methods it calls read current(). Calling init again thus forgets all
    // earlier navigation.
    m_history.clear();
    MyFilesDirNode root;
    root.ownerId = userId();
    root.folder.id = 0;
    root.folder.name = commonText(L"myFile_base_name");
    root.userContext = m_ctx;
    m_history.push_back(root);
    m_index = 0;
    m_totalCount = 0;
    m_nextPage = false;
    m_reloadRequested = false;
    m_pageSize = pageLimit();
    m_nameSortIcon = find<DuiLib::CButtonUI>(L"myFile_listHeaderItemNameSortIcon");
    m_sizeSortIcon = find<DuiLib::CButtonUI>(L"myFile_listHeaderItemSizeSortIcon");
    m_timeSortIcon = find<DuiLib::CButtonUI>(L"myFile_listHeaderItemCtimeSortIcon");
    // The three views must be looked up before loadData below, since showListing fills them
    // through these pointers and skips focusing a null one.
    m_list = find<CCustomListUI>(L"myFile_listView");
    m_tiles = find<CTileLayoutListUI>(L"myFile_tileLayout_listView");
    m_searchList = find<CCustomListUI>(L"myFile_SearchlistView");
    loadData(root, false);
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"myFile_listTab")) tab->SelectItem(0);
    if (auto* option = find<DuiLib::COptionUI>(L"myFile_list")) option->Selected(true, false);
    updateTotal(0, 0);
    attachBandOnce({m_list, m_searchList}, {m_tiles});
}

void MyFileMgrImpl::loadData(MyFilesDirNode& given, bool noHistory) {
    MyFilesDirNode entry = given;  // given may live in the history, which may grow
    TraceObject trace(kModule, formatString("MyFileMgrImpl::loadData MyFilesDirNode id:%" PRId64 ", name:%s",
                                            entry.folder.id, wideToUtf8(entry.folder.name).c_str())
                                   .c_str());
    if (m_history.empty()) {
        m_history.push_back(entry);
        m_index = 0;
    } else if (!noHistory && entry != current()) {
        // Opening something new drops the entries ahead of the current one, as a browser does.
        // With history root, A, B and m_index 0, opening C erases A and B and leaves root, C with
        // m_index 1. An entry equal to the current one is only loaded again.
        m_history.erase(m_history.begin() + static_cast<std::ptrdiff_t>(m_index) + 1, m_history.end());
        m_history.push_back(entry);
        m_index = m_history.size() - 1;
    }
    // Published after the history has settled and before the listing starts, so isCurDir already
    // answers for the new folder while its content is being fetched.
    publishShown(current());
    m_page.offset = 0;
    m_selection.clear();
    m_pageSize = pageLimit();
    // A folder shown as tiles loads twice as many nodes per page: a limit of 50 becomes 100.
    // onNextPage advances by the same m_pageSize, so limit and step must stay equal or pages would
    // overlap or leave gaps.
    if (entry.listView == 0 && !entry.isSearch()) m_pageSize *= 2;
    m_page.limit = m_pageSize;
    loadDir(entry);
    // Set after the listing but before updateToolbar, which reads the folder's extraType, and
    // before updateBreadcrumb, which may fill in its name.
    m_currentFolder = entry.folder;
    updateToolbar();
    updateBreadcrumb(entry);
    const bool list = entry.listView != 0;
    if (auto* option = find<DuiLib::COptionUI>(list ? L"myFile_list" : L"myFile_largeIcon")) {
        // The second argument keeps the option from sending its selectchanged notification, which
        // would lead through switchView back into loadData.
        option->Selected(true, false);
    }
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"myFile_listTab")) {
        // The tab pages are 0 for the list, 1 for the tiles and 2 for search results. Tiles are
        // tested first, so a search made in the tile view stays on page 1, as in showListing.
        tab->SelectItem(!list ? 1 : entry.isSearch() ? 2 : 0);
    }
    updateTotal(0, 0);
}

bool MyFileMgrImpl::prepareLoad(MyFilesDirNode& entry) {
    // The flag is good for one load. Only onNextPage sets it; any other load finds it false and
    // starts again at offset 0, which also tells the fill methods that this is a first page.
    if (m_nextPage) {
        m_nextPage = false;
    } else {
        m_page.offset = 0;
    }
    m_page.orders.clear();
    auto* count = find<CControlUI>(L"myFile_count");
    auto* total = find<CControlUI>(L"myFile_Total");
    auto* noFiles = find<CControlUI>(L"myFile_noFiles");
    // Without these labels the load is given up before any query, and what is on screen stays.
    if (count == nullptr || total == nullptr || noFiles == nullptr) return false;
    if (entry.isSearch()) {
        // Searches ignore the user's sort key: results come by type and then newest change first.
        m_page.orders = {OrderParam{"type", "asc"}, OrderParam{"modifiedAt", "desc"}};
        // Everything is hidden while a search runs, so old rows do not stand beside the new query.
        // showListing makes the view that fits the entry visible again.
        for (CControlUI* hidden : std::initializer_list<CControlUI*>{noFiles, m_tiles, m_searchList, m_list, count, total}) {
            if (hidden != nullptr) hidden->SetVisible(false);
        }
    } else {
        // m_sortKey outlives the folder, so a sort order chosen in one folder also applies to the
        // folders opened later.
        m_page.orders = {m_sortKey};
    }
    return true;
}

void MyFileMgrImpl::loadDir(MyFilesDirNode& entry) {
    if (!prepareLoad(entry)) return;
    Listing listing;
    // The job gets its own copy of entry but fills listing, a local of this function, by
    // reference, and it also writes m_totalCount and m_shownTotal. Nothing may return or read
    // these between start and wait.
    m_loader.start([this, entry, &listing] { queryListing(entry, 0, listing); });
    m_loader.wait(*m_dialogs, m_list, m_modalBusy);
    showListing(entry, listing);
}

// Runs on the loader when called from loadDir and directly when called from reloadDir, so it must
// touch no controls. It only fills the listing and the totals; showing them is left to
// showListing.
void MyFileMgrImpl::queryListing(const MyFilesDirNode& entry, int flag, Listing& listing) {
    if (m_ctx == nullptr) return;
    if (entry.isSearch()) {
        // A search sets m_totalCount for the count label but leaves m_shownTotal at the last
        // folder's number.
        m_ctx->getShareResMgr()->searchNodes(wideToUtf8(entry.keyword), listing.nodes, m_page, m_totalCount,
                                             entry.listView != 0, listing.paths);
        return;
    }
    PathRecord path = pathOf(m_ctx, entry.folder.id);
    ProxyMgr::getInstance(m_ctx)->listFolderPage(m_ctx, path, listing.nodes, m_page, m_totalCount, flag);
    // Zero or a negative total shows as 0, so the label never gets a negative count from a query.
    m_shownTotal = m_totalCount > 0 ? static_cast<int>(m_totalCount) : 0;
}

// The synchronous counterpart of loadDir: the query runs on the calling thread without the loader.
// History, selection, toolbar and path bar are not updated here, which suits a reload of the same
// entry.
void MyFileMgrImpl::reloadDir(MyFilesDirNode& entry, int flag) {
    if (!prepareLoad(entry)) return;
    Listing listing;
    queryListing(entry, flag, listing);
    showListing(entry, listing);
}

void MyFileMgrImpl::showListing(const MyFilesDirNode& entry, Listing& listing) {
    showFileArea(!listing.nodes.empty());
    auto* tab = find<DuiLib::CTabLayoutUI>(L"myFile_listTab");
    if (tab != nullptr) {
        // The view mode is tested before the search, so search results fill the tiles when the
        // entry is in tile mode.
        if (entry.listView == 0) {
            tab->SelectItem(1);
            loadFileListLargeIcon(listing.nodes);
            if (m_tiles) {
                m_tiles->SetVisible(true);
                m_tiles->SetFocus();
            }
        } else if (entry.isSearch()) {
            tab->SelectItem(2);
            loadSearchResult(listing.nodes, listing.paths);
            setNamedVisible(L"myFile_count", true);
            if (m_searchList) {
                // Undoes the hiding that prepareLoad did for the search; without it the filled
                // list would stay invisible.
                m_searchList->SetVisible(true);
                m_searchList->SetFocus();
            }
        } else {
            tab->SelectItem(0);
            loadMyFileList(listing.nodes);
            setNamedVisible(L"myFile_Total", true);
            if (m_list) {
                m_list->SetVisible(true);
                m_list->SetFocus();
            }
        }
    }
    updateTotal(0, 0);
}

void MyFileMgrImpl::loadMyFileList(const std::list<FILE_DIR_INFO>& nodes) {
    // The offset test separates a first page from a following one: it is true at offset 0 and
    // false when onNextPage has moved the offset on.
    fillFileView(m_pm, m_list, kListItemSkin, nodes, m_ctx, m_page.offset == 0, "Orvane::MyFileMgrImpl::loadMyFileList",
                 kModule, [](CMyFileElementUI* item) { item->fillListItem(); });
}

void MyFileMgrImpl::loadSearchResult(const std::list<FILE_DIR_INFO>& nodes,
                                     const std::map<int64_t, std::wstring>& paths) {
    fillFileView(m_pm, m_searchList, kSearchItemSkin, nodes, m_ctx, m_page.offset == 0,
                 "Orvane::MyFileMgrImpl::loadSearchResult", kModule, [this, &paths](CMyFileElementUI* item) {
                 const FILE_DIR_INFO& node = item->node();
                 std::wstring path;
                 // The search usually delivers the paths along with the nodes. Only a node missing
                 // from the map costs a separate query, and if that finds nothing the row is
                 // filled with an empty path.
                 auto found = paths.find(node.id);
                 if (found != paths.end()) {
                     path = found->second;
                 } else if (m_ctx != nullptr) {
                     m_ctx->getShareResMgr()->getPathById(node.id, path);
                 }
                 item->fillSearchItem(path);
             });
}

void MyFileMgrImpl::loadFileListLargeIcon(const std::list<FILE_DIR_INFO>& nodes) {
    fillFileView(m_pm, m_tiles, kTileItemSkin, nodes, m_ctx, m_page.offset == 0,
                 "Orvane::MyFileMgrImpl::loadFileListLargeIcon", kModule,
                 [](CMyFileElementUI* item) { item->fillTileItem(); });
}

void MyFileMgrImpl::showFileArea(bool hasFiles) {
    setNamedVisible(L"myFile_files", hasFiles);
    setNamedVisible(L"myFile_noFiles", !hasFiles);
}

bool MyFileMgrImpl::stepHistory(size_t to, bool checkRoot) {
    const size_t from = m_index;
    // m_index moves first because current() reads it, and it is put back when the folder is gone.
    // Going back from 2 to 1 with folder 1 deleted shows the message and leaves m_index at 2.
    m_index = to;
    const int64_t folderId = current().folder.id;
    // Folder id 0 is the root, or a search, which carries the same id; going back to it skips the
    // query, while going forward checks it too. Any nonzero result counts as missing.
    if ((folderId != 0 || checkRoot) && m_ctx != nullptr &&
        m_ctx->getSyncFileSystemMgr()->checkNodeExist(pathOf(m_ctx, folderId), 3) != 0) {
        m_dialogs->ask(0, NoticeParam::Information, L"", L"NoSuchDest");
        m_index = from;
        return false;
    }
    // Loaded without touching the history, so the entries ahead of this one survive and the user
    // can still go forward.
    loadData(current(), true);
    return true;
}

void MyFileMgrImpl::onBack(TNotifyUI&) {
    if (m_index == 0 || m_history.empty()) return;
    stepHistory(m_index - 1, false);
}

void MyFileMgrImpl::onNext(TNotifyUI&) {
    // Adding 1 on the left instead of subtracting on the right matters with unsigned sizes: for an
    // empty history, size() - 1 would wrap to a huge number.
    if (m_index + 1 >= m_history.size()) return;
    stepHistory(m_index + 1, true);
}

void MyFileMgrImpl::navigateToFolder(int64_t folderId) {
    if (m_history.empty()) return;
    MyFilesDirNode entry;
    // The view mode is carried over but the keyword is not, so choosing a level in the path bar
    // ends a search.
    entry.listView = current().listView;
    entry.ownerId = userId();
    entry.folder.id = folderId;
    // Walks from the current entry down to the first: with m_index 2 it visits 2, 1, 0. The test
    // before the decrement lets index 0 be visited without the unsigned counter wrapping in the
    // body. The nearest match supplies the known folder record; with no match only the id is set,
    // and updateBreadcrumb fetches the name.
    for (size_t i = m_index + 1; i-- > 0;) {
        if (m_history[i].folder.id == folderId) {
            entry.folder = m_history[i].folder;
            entry.userContext = m_history[i].userContext;
            break;
        }
    }
    loadData(entry, false);
}

void MyFileMgrImpl::onRefresh(TNotifyUI&) { refresh(); }

void MyFileMgrImpl::refresh() {
    if (m_history.empty()) return;
    MyFilesDirNode copy = current();
    // Cleared just before the load so that only a request made during it counts. Such a request
    // leads to one more load, not to a loop.
    m_reloadRequested = false;
    loadData(copy, true);
    if (m_reloadRequested) loadData(copy, true);
    DuiLib::CContainerUI* view = current().listView != 0 ? static_cast<DuiLib::CContainerUI*>(m_list) : m_tiles;
    scrollToTop(view);
}

void MyFileMgrImpl::refreshCurDir() {
    // A reload must not replace rows under an open modal window that may be working on them. The
    // history test covers calls made before init.
    if (m_modalBusy || m_history.empty()) return;
    reloadDir(current(), 0);
}

// Asks the base, which publishShown keeps informed on each loadData, instead of reading m_history
// here: other threads may call this while the interface thread changes the history.
bool MyFileMgrImpl::isCurDir(int64_t ownerId, int64_t folderId) { return isShownFolder(ownerId, folderId, false); }

void MyFileMgrImpl::publishShown(const MyFilesDirNode& entry) {
    publishShownFolder(true, entry.isSearch(), entry.ownerId, entry.folder.id);
}

void MyFileMgrImpl::refreshDir(int64_t ownerId, int64_t folderId, int flag) {
    if (m_modalBusy || !isCurDir(ownerId, folderId)) return;
    reloadDir(current(), flag);
}

void MyFileMgrImpl::refreshDirAnyView(int64_t ownerId, int64_t folderId, int flag) {
    if (m_modalBusy || m_history.empty()) return;
    const MyFilesDirNode& entry = current();
    // Compared with the entry itself rather than through isCurDir, which leaves searches out. A
    // search entry has folder id 0, so a change reported for the root also repeats a shown search.
    if (entry.ownerId != ownerId || entry.folder.id != folderId) return;
    reloadDir(current(), flag);
}

void MyFileMgrImpl::openFolder(int64_t folderId) {
    MyFilesDirNode entry;
    // The list view is forced because the callers then select a row in m_list. The folder's name
    // stays empty here and is looked up by updateBreadcrumb.
    entry.listView = 1;
    entry.ownerId = userId();
    entry.folder.id = folderId;
    entry.userContext = m_ctx;
    loadData(entry, false);
}

void MyFileMgrImpl::openDirSelectId(int64_t folderId, int64_t itemId) {
    openFolder(folderId);
    if (itemId == -1) return;
    // Works because loadData returns only after the list has been filled. Only loaded rows can be
    // found, so an item beyond the first page is not selected.
    selectFileRow(m_list, [itemId](const FILE_DIR_INFO& node) { return node.id == itemId; });
}

void MyFileMgrImpl::openDirSelectName(int64_t folderId, const std::wstring& name) {
    openFolder(folderId);
    if (name.empty()) return;
    // The parent is compared as well as the name, so a row of another folder with the same name
    // does not match.
    selectFileRow(m_list, [&](const FILE_DIR_INFO& node) { return node.parentId == folderId && node.name == name; });
}

void MyFileMgrImpl::onSearchPath(TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    auto* row = reinterpret_cast<CMyFileElementUI*>(msg.pSender->GetTag());
    if (row == nullptr) return;
    // A copy, not a reference into the row, so both ids stay valid whatever the reload does to the
    // row.
    const FILE_DIR_INFO node = row->node();
    openDirSelectId(node.parentId, node.id);
}

// ---- search, views, sorting, paging ----

void MyFileMgrImpl::onSearch(TNotifyUI&) {
    if (m_history.empty()) return;
    MyFilesDirNode entry = current();
    auto* box = find<CControlUI>(L"myFile_searchtxt");
    entry.keyword = box != nullptr ? trimmedText(box->GetText().GetData()) : std::wstring();
    // The whole record is replaced, not just the id: a leftover extraType of a computer folder
    // would make updateToolbar hide the upload and create buttons. Id 0 makes the entry the root
    // of the space.
    entry.folder = FILE_DIR_INFO();
    entry.folder.id = 0;
    loadData(entry, false);
}

void MyFileMgrImpl::onClearSearch(TNotifyUI& msg) {
    auto* box = find<CSearchTxtUI>(L"myFile_searchtxt");
    if (box != nullptr) box->setSearchText(L"");
    if (msg.pSender != nullptr) msg.pSender->SetVisible(false);
    if (m_history.empty()) return;
    MyFilesDirNode entry = current();
    // The copied entry keeps owner and view mode. Without keyword and with folder 0 it is the
    // root, not the folder from which the search was started.
    entry.keyword.clear();
    entry.folder = FILE_DIR_INFO();
    entry.folder.id = 0;
    loadData(entry, false);
    // Focus is returned last because showListing gives it to the view it fills.
    if (box != nullptr) box->SetFocus();
}

void MyFileMgrImpl::onSearchTextChanged(TNotifyUI&) {
    auto* box = find<CControlUI>(L"myFile_searchtxt");
    if (m_clearSearch != nullptr && box != nullptr) m_clearSearch->SetVisible(!box->GetText().IsEmpty());
}

void MyFileMgrImpl::onListView(TNotifyUI&) { switchView(true); }
void MyFileMgrImpl::onTileView(TNotifyUI&) { switchView(false); }

void MyFileMgrImpl::switchView(bool listView) {
    if (m_list == nullptr || m_tiles == nullptr || m_history.empty()) return;
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"myFile_listTab")) tab->SelectItem(listView ? 0 : 1);
    if (!listView) setNamedVisible(L"myFile_Total", false);
    // Must be set before loadData: updateToolbar reads it to decide whether the total label is
    // shown, and would otherwise bring back the label hidden above.
    m_tileChosen = !listView;
    // The view being left is cleaned up, the tiles when changing to the list and the list when
    // changing to the tiles, before the other one is loaded.
    leaveFileView(listView ? static_cast<DuiLib::CContainerUI*>(m_tiles) : m_list);
    MyFilesDirNode entry = current();
    entry.listView = listView ? 1 : 0;
    loadData(entry, false);
}

void MyFileMgrImpl::onSortName(TNotifyUI&) { sortBy(L"myFile_listHeaderItemNameSortIcon", "name"); }
void MyFileMgrImpl::onSortSize(TNotifyUI&) { sortBy(L"myFile_listHeaderItemSizeSortIcon", "size"); }
void MyFileMgrImpl::onSortTime(TNotifyUI&) { sortBy(L"myFile_listHeaderItemCtimeSortIcon", "mtime"); }

void MyFileMgrImpl::sortBy(const wchar_t* iconName, const char* field) {
    DuiLib::CButtonUI* icons[] = {m_nameSortIcon, m_sizeSortIcon, m_timeSortIcon};
    // All three icons must exist, otherwise nothing changes; the loop further down uses them
    // without a test.
    for (DuiLib::CButtonUI* icon : icons) {
        if (icon == nullptr) return;
    }
    DuiLib::CButtonUI* clicked = find<DuiLib::CButtonUI>(iconName);
    if (clicked == nullptr || m_history.empty()) return;
    // Flips the arrow and returns the new direction, so a second click on the same column reverses
    // it: name with asc becomes name with desc.
    const bool ascending = toggleSortArrow(clicked);
    m_sortKey = OrderParam{field, ascending ? "asc" : "desc"};
    // Only the column that now sorts keeps its arrow visible.
    for (DuiLib::CButtonUI* icon : icons) icon->SetVisible(icon == clicked);
    m_page.orders = {m_sortKey};
    reloadDir(current(), 0);
}

void MyFileMgrImpl::onNextPage(TNotifyUI& msg) {
    // Searches have no further pages: their results stop at the first page's limit.
    if (m_history.empty() || current().isSearch() || !scrolledToNextPage(m_page, m_totalCount, msg)) return;
    m_page.offset += m_pageSize;
    // Tells prepareLoad to keep the offset just advanced. With a page size of 50, the first scroll
    // asks for offset 50; without the flag it would be reset to 0 and the first page would load
    // again.
    m_nextPage = true;
    reloadDir(current(), 0);
}

// ---- selection and toolbar ----

DuiLib::CContainerUI* MyFileMgrImpl::viewOnShow() const {
    // Before init there is no entry to ask, so the plain list stands in; it may still be null
    // then.
    if (m_history.empty()) return m_list;
    const MyFilesDirNode& entry = m_history[m_index];
    if (entry.listView == 0) return m_tiles;
    return entry.isSearch() ? static_cast<DuiLib::CContainerUI*>(m_searchList) : m_list;
}

void MyFileMgrImpl::collectSelection() { selectRowsOf<BaseContainerElement>(viewOnShow()); }

void MyFileMgrImpl::onSelectionChanged(TNotifyUI&) { updateToolbar(); }

void MyFileMgrImpl::onSelectAll(TNotifyUI& msg) {
    selectAllRows(viewOnShow());
    msg.wParam = 1;
    // After the rows on screen, the rest of the folder is taken into m_selection too, including
    // children whose page has not been loaded. A search has no folder to take them from, so there
    // only the rows count.
    if (!m_history.empty() && !current().isSearch()) selectWholeFolder(true);
}

void MyFileMgrImpl::onSelectFolder(TNotifyUI& msg) { selectWholeFolder(msg.wParam != 0); }

void MyFileMgrImpl::selectWholeFolder(bool select) {
    // Clearing comes first, so a call with false is simply a deselect.
    m_selection.clear();
    if (!select || m_ctx == nullptr) return;
    std::list<FILE_DIR_INFO> children;
    // Asks for the children without the page record, so the result does not depend on how far the
    // user has scrolled. With 300 children and 100 rows loaded, a full answer selects 300. The map
    // is keyed by id, so a node appears once.
    ProxyMgr::getInstance(m_ctx)->listChildren(m_ctx, pathOf(m_ctx, m_currentFolder.id), children);
    for (const FILE_DIR_INFO& child : children) m_selection[child.id] = UIFileNode{child, m_ctx};
}

void MyFileMgrImpl::updateToolbar() {
    // Between the request for a next page and its load the toolbar is left as it is; prepareLoad
    // clears the flag.
    if (m_nextPage) return;
    if (auto* back = find<CControlUI>(L"myFile_back")) back->SetEnabled(m_index > 0);
    if (auto* next = find<CControlUI>(L"myFile_next")) next->SetEnabled(m_index + 1 < m_history.size());
    auto* upload = find<CControlUI>(L"myFile_upload");
    auto* create = find<CControlUI>(L"myFile_create");
    auto* share = find<CControlUI>(L"myFile_share");
    auto* download = find<CControlUI>(L"myFile_download");
    auto* more = find<CControlUI>(L"myFile_more");
    auto* count = find<DuiLib::CLabelUI>(L"myFile_count");
    auto* total = find<CControlUI>(L"myFile_Total");
    auto* noFiles = find<CControlUI>(L"myFile_noFiles");
    // Back and next are already up to date at this point. The rest is set only if all these
    // controls exist, so none is tested again below.
    if (!upload || !create || !share || !download || !more || !count || !total || !noFiles) return;
    const bool noFilesShown = noFiles->IsVisible() && noFiles->IsEnabled();
    if (noFilesShown) noFiles->SetFocus();
    // m_selection is brought up to date here, before the lines below choose the buttons from it.
    collectSelection();
    if (m_selection.empty() || noFilesShown) {
        share->SetVisible(false);
        download->SetVisible(false);
        more->SetVisible(false);
    } else {
        // Only one item at a time can be shared, so the button goes when two or more are selected.
        share->SetVisible(m_selection.size() == 1);
        download->SetEnabled(true);
        download->SetVisible(true);
        more->SetEnabled(true);
        more->SetVisible(true);
    }
    if (m_list != nullptr) {
        const DuiLib::CStdValArray& selects = m_list->GetSelects();
        for (int i = 0; i < selects.GetSize(); ++i) {
            // GetSelects hands out pointers to row indexes, hence the cast and dereference. Rows
            // it still lists but which are no longer selected are taken out of m_selection;
            // otherwise a row deselected after a select-all would still be downloaded or deleted.
            auto* row = dynamic_cast<BaseContainerElement*>(m_list->GetItemAt(*static_cast<int*>(selects.GetAt(i))));
            if (row != nullptr && !row->IsSelected()) m_selection.erase(row->node().id);
        }
    }
    // A backup folder selected alone keeps the menu button; within a selection of several it hides
    // it.
    if (m_selection.size() > 1 && selectionHasBackupFolder()) more->SetVisible(false);
    upload->SetEnabled(true);
    upload->SetVisible(true);
    create->SetEnabled(true);
    create->SetVisible(true);
    count->SetVisible(false);
    if (!m_history.empty() && current().isSearch()) {
        // Overrides the visibility set just above: results come from many folders, so there is no
        // target for an upload or a new folder.
        upload->SetVisible(false);
        create->SetVisible(false);
        // The count text is shown only while nothing is selected, when the operation buttons are
        // hidden.
        if (m_selection.empty()) {
            share->SetVisible(false);
            download->SetVisible(false);
            more->SetVisible(false);
            std::wstring text = commonText(L"share2Me_showbtn_start_keyword") + L" " + std::to_wstring(m_totalCount) +
                                L" " + commonText(L"share2Me_showbtn_end_keyword");
            // A search delivers one page, so a larger total gets a note naming the limit: with 250
            // hits and a limit of 100 the note is added, with exactly 100 it is not.
            if (m_totalCount > m_page.limit) text += formatMsgDesc(L"msg_search_limit_info", m_page.limit);
            count->SetText(text.c_str());
            count->SetTextColor(0xFF666666);
            count->SetFont(10);
            count->SetVisible(true);
        }
        total->SetVisible(false);
    } else if (!m_tileChosen) {
        total->SetVisible(true);
    }
    // Comes last so that it wins over the lines that made both buttons visible: nothing can be
    // uploaded or created directly in a computer folder.
    if (equalsNoCase(m_currentFolder.extraType, L"computer")) {
        upload->SetVisible(false);
        create->SetVisible(false);
    }
}

void MyFileMgrImpl::updateTotal(int op, unsigned n) {
    // Lets a caller adjust the number without a query: 12 with op 2 and n 3 becomes 9. Any other
    // op, as in updateTotal(0, 0), only redraws the label. The next folder query replaces the
    // number.
    if (op == 1) m_shownTotal += static_cast<int>(n);
    if (op == 2) m_shownTotal -= static_cast<int>(n);
    auto* total = find<DuiLib::CLabelUI>(L"myFile_Total");
    if (total == nullptr) return;
    const std::wstring text = commonText(L"myFile_base_total_start") + L" " + std::to_wstring(m_shownTotal) + L" " +
                              commonText(L"myFile_base_total_end");
    total->SetText(text.c_str());
    total->SetFont(10);
    total->SetTextPadding(RECT{20, 20, 20, 15});
}

void MyFileMgrImpl::updateBreadcrumb(MyFilesDirNode& entry) {
    auto* group = find<CGroupButtonUI>(L"myFile_groupBtn");
    if (group == nullptr) return;
    // Two types share the name GroupButtonItem: the global one filled by the service, and the one
    // in Orvane that the bar takes. The loop at the end converts between them.
    std::list<::GroupButtonItem> levels;
    if (entry.isSearch()) {
        levels.push_back(::GroupButtonItem{0, L""});
    } else {
        // Delivers the ancestors without the folder itself, which is added below. For folder 7
        // inside 3, the list goes from 3 to 0, 3 and then 0, 3, 7; the bar receives 7, 3, 0.
        if (m_ctx != nullptr) m_ctx->getShareResMgr()->getFolderPath(entry.folder.id, levels);
        // The cloud leaves the root out of a folder's ancestors.
        if (entry.folder.id != 0 && (levels.empty() || levels.front().id != 0)) levels.push_front({0, L""});
        // Entries made from an id alone, as in openFolder, arrive without a name. It is fetched
        // here and copied to the history entry and m_currentFolder where they stand for the same
        // folder.
        if (entry.folder.name.empty() && m_ctx != nullptr) {
            FILE_DIR_INFO record;
            m_ctx->getSyncFileSystemMgr()->getNodeInfo(pathOf(m_ctx, entry.folder.id), record, 3);
            entry.folder.name = record.name;
            if (!m_history.empty() && current() == entry) current().folder.name = record.name;
            if (m_currentFolder.id == entry.folder.id) m_currentFolder.name = record.name;
        }
        levels.push_back(::GroupButtonItem{entry.folder.id, entry.folder.name});
    }
    // The root gets its display name last, whichever branch added it, because the levels made
    // above carry an empty one.
    if (!levels.empty() && levels.front().id == 0) levels.front().name = commonText(L"myFile_base_name");
    // The bar takes its levels from the current folder up to the root.
    std::vector<Orvane::GroupButtonItem> bar;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) bar.push_back({level->id, level->name});
    group->setGroup(L"myFile", bar);
}

void MyFileMgrImpl::onHover(TNotifyUI& msg) {
    if (m_list == nullptr || msg.pSender == nullptr) return;
    auto* row = dynamic_cast<CMyFileElementUI*>(msg.pSender);
    const bool dragging = m_list->dragWindow() != nullptr;
    if (msg.sType == L"mouseenter") {
        m_list->setCurEnter(m_list->GetItemIndex(msg.pSender));
        // During a drag the row under the mouse is marked but its operation buttons stay hidden.
        if (row != nullptr && !dragging) row->showOperations();
    } else {
        // Leaving a row during a drag keeps the mark, so the list still knows the last row
        // entered; the buttons are hidden in either case.
        if (!dragging) m_list->setCurEnter(-1);
        if (row != nullptr) row->hideOperations();
    }
}

void MyFileMgrImpl::onMore(TNotifyUI& msg) { showButtonMenu(msg); }

bool MyFileMgrImpl::updateThumbnail(const std::string& key) {
    // False tells the caller that no row took the picture, which is also the answer while a modal
    // window is open.
    if (m_modalBusy || m_history.empty()) return false;
    const MyFilesDirNode& entry = current();
    DuiLib::CContainerUI* view = entry.listView == 0 ? static_cast<DuiLib::CContainerUI*>(m_tiles)
                                 : entry.isSearch()  ? m_searchList
                                                     : m_list;
    if (view == nullptr) return false;
    for (int i = 0; i < view->GetCount(); ++i) {
        auto* item = dynamic_cast<CMyFileElementUI*>(view->GetItemAt(i));
        if (item == nullptr || !item->isWaitingThumbnail()) continue;
        // Stops at the first row that accepts the key, so one call serves at most one row, even if
        // several wait for the same picture.
        if (entry.listView == 0 ? item->setTileThumbnail(key) : item->setListThumbnail(key)) return true;
    }
    return false;
}

void MyFileMgrImpl::focusList() {
    const bool list = m_history.empty() || current().listView != 0;
    CControlUI* view = list ? static_cast<CControlUI*>(m_list) : m_tiles;
    if (view != nullptr) view->SetFocus();
}

}  // namespace Orvane
