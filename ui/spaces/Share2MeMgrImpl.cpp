#include "ui/spaces/Share2MeMgrImpl.h"

#include <cinttypes>
#include <cwctype>

#include "foundation/ExtensionLists.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "foundation/ShareRecords.h"
#include "foundation/SkinConfMgr.h"
#include "foundation/StrUtil.h"
#include "foundation/TimeText.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIServices.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/stashwell/ThumbMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/spaces/PageControls.h"
#include "ui/toolkit/ButtonMenu.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/GroupButton.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/SelectDialog.h"
#include "ui/toolkit/ShareElements.h"
#include "ui/toolkit/TileLayoutList.h"

using DuiLib::CControlUI;
using DuiLib::TNotifyUI;

namespace Orvane {
namespace {

constexpr const char* kModule = "Share2Me";
constexpr const wchar_t* kListItemSkin = L"share2MeListItem.xml";
constexpr const wchar_t* kTileItemSkin = L"share2MeIconItem.xml";
constexpr const wchar_t* kArrowUp = L"file='..\\Image\\ic_tab_head_arrowup.png' source='0,0,6,6' dest='6,6,12,12'";
constexpr const wchar_t* kArrowUpHot = L"file='..\\Image\\ic_tab_head_arrowup.png' source='0,16,6,22' dest='6,6,12,12'";
constexpr const wchar_t* kArrowDown = L"file='..\\Image\\ic_tab_head_arrowdown.png' source='0,0,6,6' dest='6,6,12,12'";
constexpr const wchar_t* kArrowDownHot =
    L"file='..\\Image\\ic_tab_head_arrowdown.png' source='0,16,6,22' dest='6,6,12,12'";
constexpr int kRowTimeKind = 1;
constexpr int kTabList = 0, kTabTiles = 1, kTabEmptyRoot = 2, kTabEmptyShare = 3;

ShareQuery queryOf(const ShareDirNode& entry) {
    ShareQuery query;
    query.folderId = entry.folderId;
    query.ownerId = entry.ownerId;
    query.ownerName = wideToUtf8(entry.ownerName);
    query.shareTime = entry.shareTime;
    query.keyword = wideToUtf8(entry.keyword);
    return query;
}

// The row's user id for thumbnail keys; -1 without a context.
int64_t rowUserId(const CShare2MeElementUI* row) { return userIdOf(row->userContext()); }

void setRowNode(CShare2MeElementUI* row, const ShareNode& share, UserContext* ctx, int64_t parentId) {
    FILE_DIR_INFO node;
    node.id = share.nodeId;
    node.parentId = parentId;
    node.name = utf8ToWide(share.nodeName);
    node.type = share.nodeType;
    node.size = share.size;
    node.extraType = utf8ToWide(share.extraType);
    if (node.type == -3) {
        node.type = 0;
        node.extraType = L"computer";
    }
    row->setNode(node);
    row->ownerId = share.ownerId;
    row->ownerName = utf8ToWide(share.ownerName);
    row->shareTime = share.shareTime;
    // A top-level share lives in its owner's space; the cloud hands out one context per owner.
    row->setUserContext(parentId != 0 || ctx == nullptr
                            ? ctx
                            : UserContextMgr::getInstance()->createUserContext(ctx, share.ownerId, 4, row->ownerName));
}

std::wstring rowIcon(CShare2MeElementUI* row, ThumbMgr* thumbnails, bool tile) {
    const FILE_DIR_INFO& node = row->node();
    row->waitingThumbnail = false;
    std::wstring icon;
    if (node.type == 1 && isThumbnailExt(node.name) && thumbnails != nullptr) {
        icon = thumbnails->getThumbPath(rowUserId(row), node.id, tile ? ThumbMgr::kLarge : ThumbMgr::kSmall);
        row->waitingThumbnail = icon.empty();
    }
    if (icon.empty() && SkinConfMgr::getInstance() != nullptr) {
        SkinConfMgr* icons = SkinConfMgr::getInstance();
        icon = tile ? icons->getLargeFileIcon(node.type, node.name, 0, node.extraType)
                    : icons->getFileIcon(node.type, node.name, 0, node.extraType);
    }
    row->iconPath = icon;
    return icon;
}

void setText(CControlUI* control, const std::wstring& text) {
    if (control == nullptr) return;
    control->SetText(text.c_str());
    control->SetToolTip(text.c_str());
}

void fillListItem(CShare2MeElementUI* row, ThumbMgr* thumbnails, bool editAllowed) {
    const FILE_DIR_INFO& node = row->node();
    const std::wstring icon = rowIcon(row, thumbnails, false);
    if (auto* button = dynamic_cast<DuiLib::CButtonUI*>(row->FindSubControl(L"share2Me_fileicon"))) {
        button->SetNormalImage(icon.c_str());
        button->SetTag(reinterpret_cast<UINT_PTR>(row));
    }
    CControlUI* name = row->FindSubControl(L"share2Me_filename");
    setText(name, node.name);
    if (name != nullptr && name->GetParent() != nullptr) name->GetParent()->SetToolTip(node.name.c_str());
    setText(row->FindSubControl(L"share2Me_shareUser"), row->ownerName);
    if (CControlUI* size = row->FindSubControl(L"share2Me_filesize")) {
        size->SetText(node.type == 1 ? formatFileSize(node.size).c_str() : L"-");
    }
    if (CControlUI* time = row->FindSubControl(L"share2Me_sharetime")) {
        time->SetText(formatTimeText(kRowTimeKind, static_cast<uint64_t>(row->shareTime), globalLangText().getLanguage()).c_str());
    }
    row->setRenameLocked(!editAllowed);
}

void fillTileItem(CShare2MeElementUI* row, ThumbMgr* thumbnails, bool editAllowed) {
    const std::wstring icon = rowIcon(row, thumbnails, true);
    if (CControlUI* picture = row->FindSubControl(L"share2Me_icon")) {
        picture->SetBkImage(icon.c_str());
        picture->SetTag(reinterpret_cast<UINT_PTR>(row));
    }
    setText(row->FindSubControl(L"share2Me_name"), row->node().name);
    row->SetToolTip(row->node().name.c_str());
    row->setRenameLocked(!editAllowed);
}

bool takeThumbnail(CShare2MeElementUI* row, ThumbMgr* thumbnails, const std::string& key, bool tile) {
    if (!row->waitingThumbnail || thumbnails == nullptr) return false;
    const std::string own = std::to_string(rowUserId(row)) + "_" + std::to_string(row->node().id) + (tile ? "_1" : "_0");
    if (own != key) return false;
    const std::string path = thumbnails->requestThumb(key);
    if (path.empty()) return false;
    const std::wstring image = utf8ToWide(path);
    if (tile) {
        if (CControlUI* picture = row->FindSubControl(L"share2Me_icon")) picture->SetBkImage(image.c_str());
    } else if (auto* button = dynamic_cast<DuiLib::CButtonUI*>(row->FindSubControl(L"share2Me_fileicon"))) {
        button->SetNormalImage(image.c_str());
    }
    row->waitingThumbnail = false;
    return true;
}

}  // namespace

std::string ShareDirNode::logText() const {
    std::string text = formatString("id:%" PRId64 ", name:%s, isListView:%d", folderId, wideToUtf8(name).c_str(),
                                    listView ? 1 : 0);
    if (folderId != 0) return text + ", ownerName:" + wideToUtf8(ownerName);
    return text + ", keyWord:" + wideToUtf8(keyword);
}

Share2MeMgr* Share2MeMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageSlot<Share2MeMgr>::get([&] {
        return new Share2MeMgrImpl(ctx, paintManager, SpaceDialogs::create(paintManager, ctx), ThumbMgr::getInstance());
    });
}

Share2MeMgr::~Share2MeMgr() { PageSlot<Share2MeMgr>::forget(this); }

Share2MeMgrImpl::Share2MeMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager,
                                 std::unique_ptr<SpaceDialogs> dialogs, ThumbMgr* thumbnails)
    : FilePageBase(ctx, paintManager, std::move(dialogs)), m_thumbnails(thumbnails) {
    fillHandlers();
    m_list = find<CCustomListUI>(L"share2Me_List");
    m_tiles = find<CTileLayoutListUI>(L"share2Me_Tile");
    if (auto* search = find<CSearchTxtUI>(L"share2Me_searchtxt")) {
        search->setPlaceholder(commonText(L"share2Me_searchDefault_text").c_str());
    }
    if (m_ctx != nullptr && m_ctx->getUserInfoMgr() != nullptr) m_ctx->getUserInfoMgr()->getUserInfo(m_user);
}

Share2MeMgrImpl::~Share2MeMgrImpl() { closePageWindows(); }

void Share2MeMgrImpl::fillHandlers() {
    using S = Share2MeMgrImpl;
    addHandlers({L"back_click", L"listItem_back", L"iconItem_back", L"List_back", L"Tile_back", L"noFiles_back"},
                &S::onBack);
    addHandlers({L"next_click"}, &S::onNext);
    addHandlers({L"flush_click"}, &S::onRefresh);
    addHandlers({L"searchbtn_click", L"searchtxt_return"}, &S::onSearch);
    addHandlers({L"clearsearchbtn_click"}, &S::onClearSearch);
    addHandlers({L"searchtxt_textchanged"}, &S::onSearchTextChanged);
    addHandlers({L"listOpt_selectchanged"}, &S::onListView);
    addHandlers({L"tabloidOpt_selectchanged"}, &S::onTileView);
    addHandlers({L"listheaderitem_name_headerclick", L"listHeaderItemNameSortIcon_click", L"listHeaderItemName_click"},
                &S::onSortName);
    addHandlers(
        {L"listheaderitem_owner_headerclick", L"listHeaderItemOwnerSortIcon_click", L"listHeaderItemOwner_click"},
        &S::onSortOwner);
    addHandlers({L"listheaderitem_size_headerclick", L"listHeaderItemSizeSortIcon_click", L"listHeaderItemSize_click"},
                &S::onSortSize);
    addHandlers({L"listheaderitem_time_headerclick", L"listHeaderItemTimeSortIcon_click", L"listHeaderItemTime_click"},
                &S::onSortTime);
    addHandlers({L"List_nextPage", L"Tile_nextPage"}, &S::onNextPage);
    addHandlers({L"List_selectItemChanged", L"Tile_selectItemChanged", L"List_selectchanged", L"Tile_selectchanged"},
                &S::onSelectionChanged);
    addHandlers({L"List_listselectall", L"Tile_listselectall"}, &S::onSelectAll);
    addHandlers({L"List_itemselectall"}, &S::selectAllChildren);
    addHandlers({L"more_click"}, &S::onMore);
    addHandlers({L"upload_click"}, &S::uploadClick);
    addHandlers({L"create_click"}, &S::createClick);
    addHandlers({L"share_click"}, &S::shareClick);
    addHandlers({L"download_click"}, &S::downloadClick);
    addHandlers({L"version_click"}, &S::versionClick);
    addHandlers({L"save_click"}, &S::saveClick);
    addHandlers({L"exit_click", L"listItem_itemdelete", L"iconItem_itemdelete", L"List_itemdelete"}, &S::exitClick);
    addHandlers({L"filename_killfocus", L"name_killfocus"}, &S::commitName);
    addHandlers({L"listItem_itemdbclick", L"iconItem_itemdbclick"}, &S::openItem);
    addHandlers({L"List_itemDragMove", L"Tile_itemDragMove"}, &S::dragMove);
    addHandlers({L"List_itemDragFile", L"Tile_itemDragFile", L"noFiles_itemDragFile"}, &S::dropFiles);
    addHandlers({L"List_menuadded", L"Tile_menuadded"}, &S::menuAdded);
    addHandlers({L"List_menuitemclick", L"Tile_menuitemclick"}, &S::menuItemClick);
    addHandlers({L"more_menuadded"}, &S::moreMenuAdded);
    addHandlers({L"more_menuitemclick"}, &S::moreMenuItemClick);
}

void Share2MeMgrImpl::executeFunc(const std::wstring& key, TNotifyUI& msg) {
    if (m_handlers.count(key) != 0) {
        CLogAssist::WriteLog("Orvane::Share2MeMgrImpl::executeFunc", __LINE__, kModule, LOG_EVENT, 0, "executeFunc %s",
                             wideToUtf8(key).c_str());
        runHandler(key, msg);
        return;
    }
    handleGroupKey(key, msg);
}

void Share2MeMgrImpl::handleGroupKey(const std::wstring& key, TNotifyUI& msg) {
    if (!startsWith(key, L"group")) return;
    auto open = [this](int64_t folderId) { navigateToFolder(folderId); };
    routeBreadcrumbKey(find<CGroupButtonUI>(L"share2Me_groupBtn"), key, msg, open, "Orvane::Share2MeMgrImpl::executeFunc", kModule);
}

// ---- navigation and loading ----

ShareDirNode Share2MeMgrImpl::rootEntry(bool listView) const {
    ShareDirNode root;
    root.listView = listView;
    root.folderId = 0;
    root.ownerId = userId();
    root.name = commonText(L"share2Me_base_name");
    root.userContext = m_ctx;
    return root;
}

void Share2MeMgrImpl::init() {
    m_history.clear();
    m_history.push_back(rootEntry(true));
    m_index = 0;
    sortBy("stime", "desc");
    if (m_rowsReturned > 0) {
        if (auto* tab = find<DuiLib::CTabLayoutUI>(L"share2Me_listTab")) tab->SelectItem(kTabList);
    }
    attachBandOnce({m_list}, {m_tiles});
}

void Share2MeMgrImpl::loadData(const ShareDirNode& given, bool keepHistory, int flag) {
    const ShareDirNode entry = given;  // given may live in the history, which may change
    TraceObject trace(kModule, formatString("Share2MeMgrImpl::loadData ShareDirNode:%s", entry.logText().c_str()).c_str());
    if (m_history.empty()) {
        m_history.push_back(entry);
        m_index = 0;
    } else if (!keepHistory && entry != current()) {
        m_history.erase(m_history.begin() + static_cast<std::ptrdiff_t>(m_index) + 1, m_history.end());
        m_history.push_back(entry);
        m_index = m_history.size() - 1;
    }
    publishShownFolder(true, !current().keyword.empty(), current().ownerId, current().folderId);
    m_selection.clear();
    m_pageSize = pageLimit();
    if (!current().listView) m_pageSize *= 2;
    m_page.limit = m_pageSize;
    m_page.offset = 0;
    reloadDir(entry, flag);
    updateBreadcrumb(entry);
    updateToolbar();
    if (!keepHistory) return;
    showListTab(entry.listView);
    if (entry.isRoot()) {
        if (auto* search = find<CSearchTxtUI>(L"share2Me_searchtxt")) search->setSearchText(entry.keyword.c_str());
    }
}

void Share2MeMgrImpl::reloadDir(const ShareDirNode& entry, int flag) {
    if (!m_nextPage.exchange(false)) m_page.offset = 0;
    std::vector<ShareNode> rows;
    if (m_ctx != nullptr && entry.userContext != nullptr) {
        ProxyMgr::getInstance(m_ctx)->listShareToMe(entry.userContext, queryOf(entry), rows, m_page, m_totalCount, flag);
    }
    m_rowsReturned = static_cast<int64_t>(rows.size());
    DuiLib::CContainerUI* view = entry.listView ? static_cast<DuiLib::CContainerUI*>(m_list) : m_tiles;
    fillView(view, !entry.listView, rows);
    if (view != nullptr) view->NeedUpdate();
}

void Share2MeMgrImpl::fillView(DuiLib::CContainerUI* view, bool tiles, const std::vector<ShareNode>& rows) {
    if (view == nullptr || m_history.empty()) return;
    if (view->GetCount() > 0 && m_page.offset == 0) view->RemoveAll();
    const ShareDirNode& entry = current();
    const bool editAllowed = (entry.rights & SyncFileSystemMgr::kRightEdit) != 0;
    if (auto* target = dynamic_cast<FileListDropTarget*>(view)) target->setDragEnabled(editAllowed);
    const char* function = tiles ? "Orvane::Share2MeMgrImpl::loadLargeIcon" : "Orvane::Share2MeMgrImpl::loadList";
    for (const ShareNode& share : rows) {
        DuiLib::CDialogBuilder builder;
        CControlUI* built = builder.Create(tiles ? kTileItemSkin : kListItemSkin, nullptr,
                                           DialogBuilderCallbackImpl::getInstance(), m_pm, nullptr);
        auto* row = dynamic_cast<CShare2MeElementUI*>(built);
        if (row == nullptr) {
            delete built;
            CLogAssist::WriteLog(function, __LINE__, kModule, LOG_ERROR, -1, "add node failed.");
            continue;
        }
        setRowNode(row, share, entry.userContext, entry.folderId);
        if (tiles) {
            fillTileItem(row, m_thumbnails, editAllowed);
        } else {
            fillListItem(row, m_thumbnails, editAllowed);
        }
        if (!view->Add(row)) {
            delete row;
            CLogAssist::WriteLog(function, __LINE__, kModule, LOG_ERROR, -1, "add node failed.");
        }
    }
}

void Share2MeMgrImpl::updateBreadcrumb(const ShareDirNode& entry) {
    auto* group = find<CGroupButtonUI>(L"share2Me_groupBtn");
    if (group == nullptr) return;
    std::vector<GroupButtonItem> levels = entry.path;
    levels.push_back(GroupButtonItem{entry.folderId, entry.name});
    // The bar takes its levels from the current folder up to the root.
    group->setGroup(L"share2Me", std::vector<GroupButtonItem>(levels.rbegin(), levels.rend()));
}

void Share2MeMgrImpl::navigateToFolder(int64_t folderId) {
    if (m_history.empty()) return;
    ShareDirNode entry;
    entry.folderId = folderId;
    if (folderId == 0) {
        entry = rootEntry(true);
    } else {
        for (const ShareDirNode& earlier : m_history) {
            if (earlier.folderId == folderId) {
                entry = earlier;
                break;
            }
        }
    }
    entry.listView = current().listView;
    loadData(entry, false, 0);
}

ShareDirNode Share2MeMgrImpl::folderEntry(const CShare2MeElementUI* row) {
    const ShareDirNode& from = current();
    ShareDirNode entry;
    entry.listView = from.listView;
    entry.folderId = row->node().id;
    entry.ownerId = row->ownerId;
    entry.ownerName = row->ownerName;
    entry.shareTime = row->shareTime;
    entry.name = row->node().name;
    entry.path = from.path;
    entry.path.push_back(GroupButtonItem{from.folderId, from.name});
    entry.userContext = row->userContext();
    entry.extraType = row->node().extraType;
    entry.rights = rightsOf(row->userContext(), row->node().id, 0);
    return entry;
}

void Share2MeMgrImpl::openFolderRow(CShare2MeElementUI* row) {
    const ShareDirNode entry = folderEntry(row);
    loadData(entry, false, 0);
}

int Share2MeMgrImpl::rightsOf(UserContext* ctx, int64_t id, int start) const {
    int rights = start;
    if (ctx == nullptr || ctx->getSyncFileSystemMgr() == nullptr) return rights;
    const int64_t user = userId();
    ctx->getSyncFileSystemMgr()->resolveNode(pathOf(ctx, id), user, rights);
    return rights;
}

bool Share2MeMgrImpl::currentAllows(int right) const {
    return !m_history.empty() && (current().rights & right) != 0;
}

// Selects the view's option and, when the last listing returned rows, the view's tab.
void Share2MeMgrImpl::showListTab(bool listView) {
    if (auto* option = find<DuiLib::COptionUI>(listView ? L"share2Me_listOpt" : L"share2Me_tabloidOpt")) {
        option->Selected(true, false);
    }
    if (m_rowsReturned == 0) return;
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"share2Me_listTab")) tab->SelectItem(listView ? kTabList : kTabTiles);
}

void Share2MeMgrImpl::onBack(TNotifyUI&) {
    if (m_history.empty() || m_index == 0) return;
    --m_index;
    loadData(current(), true, 0);
}

void Share2MeMgrImpl::onNext(TNotifyUI&) {
    if (m_index + 1 >= m_history.size()) return;
    ++m_index;
    loadData(current(), true, 0);
}

void Share2MeMgrImpl::onRefresh(TNotifyUI&) { refresh(); }

void Share2MeMgrImpl::refresh() {
    if (m_history.empty()) return;
    const ShareDirNode copy = current();
    m_reloadRequested = false;
    loadData(current(), true, 1);
    if (m_reloadRequested) loadData(current(), true, 1);
    DuiLib::CContainerUI* view = copy.listView ? static_cast<DuiLib::CContainerUI*>(m_list) : m_tiles;
    scrollToTop(view);
}

void Share2MeMgrImpl::refreshCurDir() {
    if (isModalBusy() || m_history.empty()) return;
    reloadDir(current(), 0);
}

bool Share2MeMgrImpl::isCurDir(int64_t ownerId, int64_t folderId) { return isShownFolder(ownerId, folderId, true); }

void Share2MeMgrImpl::refreshDir(int64_t ownerId, int64_t folderId, int flag) {
    if (isModalBusy() || !isCurDir(ownerId, folderId)) return;
    loadData(current(), false, flag);
}

void Share2MeMgrImpl::goToRoot() {
    const ShareDirNode root = rootEntry(true);
    if (m_history.empty()) {
        m_history.push_back(root);
        m_index = 0;
    } else if (root != current()) {
        m_history.erase(m_history.begin() + static_cast<std::ptrdiff_t>(m_index) + 1, m_history.end());
        m_history.push_back(root);
        m_index = m_history.size() - 1;
    }
    sortBy("stime", "desc");
    // The list is shown whatever view was chosen before, so the view option must say so too:
    // the toolbar picks the tab from it.
    showListTab(true);
}

void Share2MeMgrImpl::openDirSelectId(int64_t ownerId, int64_t nodeId) {
    goToRoot();
    if (m_list == nullptr) return;
    for (int i = 0; i < m_list->GetCount(); ++i) {
        auto* row = dynamic_cast<CShare2MeElementUI*>(m_list->GetItemAt(i));
        if (row == nullptr || row->node().id != nodeId || row->ownerId != ownerId) continue;
        if (row->node().type == 1) {
            selectRowInView(m_list, i);
        } else {
            openFolderRow(row);
        }
        return;
    }
}

void Share2MeMgrImpl::openDirSelectName(int64_t parentId, const std::wstring& name) {
    if (name.empty()) return;
    goToRoot();
    if (m_list == nullptr) return;
    for (int i = 0; i < m_list->GetCount(); ++i) {
        auto* row = dynamic_cast<CShare2MeElementUI*>(m_list->GetItemAt(i));
        if (row == nullptr || row->node().parentId != parentId || row->node().name != name) continue;
        selectRowInView(m_list, i);
        return;
    }
}

// ---- search, views, sorting, paging ----

void Share2MeMgrImpl::onSearch(TNotifyUI&) {
    if (m_history.empty()) return;
    ShareDirNode entry = current();
    auto* box = find<CControlUI>(L"share2Me_searchtxt");
    entry.keyword = box != nullptr ? trimmedText(box->GetText().GetData()) : std::wstring();
    loadData(entry, false, 0);
}

void Share2MeMgrImpl::onClearSearch(TNotifyUI&) {
    auto* box = find<CSearchTxtUI>(L"share2Me_searchtxt");
    if (box != nullptr) box->setSearchText(L"");
    setNamedVisible(L"share2Me_clearsearchbtn", false);
    if (m_history.empty()) return;
    ShareDirNode entry = current();
    entry.keyword.clear();
    loadData(entry, false, 0);
    if (box != nullptr) box->SetFocus();
}

void Share2MeMgrImpl::onSearchTextChanged(TNotifyUI& msg) {
    setNamedVisible(L"share2Me_clearsearchbtn", msg.pSender != nullptr && !msg.pSender->GetText().IsEmpty());
}

void Share2MeMgrImpl::onListView(TNotifyUI&) { switchView(true); }
void Share2MeMgrImpl::onTileView(TNotifyUI&) { switchView(false); }

void Share2MeMgrImpl::switchView(bool listView) {
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"share2Me_listTab")) tab->SelectItem(listView ? kTabList : kTabTiles);
    if (m_history.empty()) return;
    ShareDirNode entry = current();
    entry.listView = listView;
    loadData(entry, false, 0);
}

void Share2MeMgrImpl::onSortName(TNotifyUI&) { sortBy("name", ""); }
void Share2MeMgrImpl::onSortOwner(TNotifyUI&) { sortBy("owner_name", ""); }
void Share2MeMgrImpl::onSortSize(TNotifyUI&) { sortBy("size", ""); }
void Share2MeMgrImpl::onSortTime(TNotifyUI&) { sortBy("stime", ""); }

void Share2MeMgrImpl::sortBy(const std::string& field, std::string direction) {
    DuiLib::CButtonUI* icons[] = {find<DuiLib::CButtonUI>(L"share2Me_listHeaderItemNameSortIcon"),
                                  find<DuiLib::CButtonUI>(L"share2Me_listHeaderItemOwnerSortIcon"),
                                  find<DuiLib::CButtonUI>(L"share2Me_listHeaderItemSizeSortIcon"),
                                  find<DuiLib::CButtonUI>(L"share2Me_listHeaderItemTimeSortIcon")};
    for (DuiLib::CButtonUI* icon : icons) {
        if (icon == nullptr || m_history.empty()) return;
    }
    DuiLib::CButtonUI* column = field == "name" ? icons[0] : field == "owner_name" ? icons[1] : field == "size" ? icons[2] : icons[3];
    if (direction.empty()) {
        const bool up = column->IsVisible() && DuiLib::CDuiString(column->GetNormalImage()).CompareNoCase(kArrowUp) == 0;
        direction = up ? "desc" : "asc";
    }
    const bool down = direction == "desc";
    column->SetNormalImage(down ? kArrowDown : kArrowUp);
    column->SetHotImage(down ? kArrowDownHot : kArrowUpHot);
    for (DuiLib::CButtonUI* icon : icons) icon->SetVisible(icon == column);
    m_page.orders = {OrderParam{field, direction}};
    loadData(current(), false, 0);
}

void Share2MeMgrImpl::onNextPage(TNotifyUI& msg) {
    if (m_history.empty() || !current().keyword.empty() || !scrolledToNextPage(m_page, m_totalCount, msg)) return;
    m_page.offset += m_pageSize;
    m_nextPage.store(true);
    reloadDir(current(), 0);
}

// ---- selection and toolbar ----

DuiLib::CContainerUI* Share2MeMgrImpl::viewOnShow() const {
    if (m_history.empty() || current().listView) return m_list;
    return m_tiles;
}

void Share2MeMgrImpl::collectSelection() { selectRowsOf<CShare2MeElementUI>(viewOnShow()); }

void Share2MeMgrImpl::onSelectionChanged(TNotifyUI&) { updateToolbar(); }

void Share2MeMgrImpl::onSelectAll(TNotifyUI& msg) {
    selectAllRows(viewOnShow());
    msg.wParam = 1;
    selectAllChildren(msg);
}

void Share2MeMgrImpl::selectAllChildren(TNotifyUI& msg) {
    m_selection.clear();
    if (msg.wParam == 0 || m_history.empty() || m_ctx == nullptr) return;
    const ShareDirNode& entry = current();
    PageParam all = m_page;
    all.offset = 0;
    all.limit = 0;
    std::vector<ShareNode> rows;
    int64_t total = 0;
    ProxyMgr::getInstance(m_ctx)->listShareToMe(entry.userContext, queryOf(entry), rows, all, total, 0);
    for (const ShareNode& share : rows) {
        FILE_DIR_INFO node;
        node.id = share.nodeId;
        node.parentId = entry.folderId;
        node.name = utf8ToWide(share.nodeName);
        node.type = share.nodeType;
        node.size = share.size;
        m_selection[node.id] = UIFileNode{node, entry.userContext};
    }
}

void Share2MeMgrImpl::updateToolbar() {
    if (m_nextPage.load() || m_history.empty()) return;
    if (auto* back = find<CControlUI>(L"share2Me_back")) back->SetEnabled(m_index > 0);
    if (auto* next = find<CControlUI>(L"share2Me_next")) next->SetEnabled(m_index + 1 < m_history.size());
    setNamedVisible(L"share2Me_searchLayout", current().isRoot());
    collectSelection();
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"share2Me_listTab")) {
        if (m_rowsReturned > 0) {
            auto* listOption = find<DuiLib::COptionUI>(L"share2Me_listOpt");
            tab->SelectItem(listOption == nullptr || listOption->IsSelected() ? kTabList : kTabTiles);
        } else {
            m_rowsReturned = 0;
            tab->SelectItem(current().isRoot() ? kTabEmptyRoot : kTabEmptyShare);
            if (!current().isRoot()) tab->SetFocus();
        }
    }
    const int selected = static_cast<int>(m_selection.size());
    setNamedVisible(L"share2Me_version", selected == 1 && m_selection.begin()->second.fileData.type == 1);
    if (current().isRoot()) {
        updateRootToolbar(selected);
    } else {
        updateShareToolbar(selected);
    }
}

void Share2MeMgrImpl::updateShareToolbar(int selected) {
    ShareDirNode& entry = current();
    entry.rights = rightsOf(entry.userContext, entry.folderId, entry.rights);
    const int rights = entry.rights;
    const bool backupRoot = equalsNoCase(entry.extraType, L"computer");
    setNamedVisible(L"share2Me_upload", !backupRoot && (rights & SyncFileSystemMgr::kRightUpload) != 0);
    setNamedVisible(L"share2Me_create", !backupRoot && (rights & SyncFileSystemMgr::kRightEdit) != 0);
    setNamedVisible(L"share2Me_exit", false);
    const bool any = selected > 0;
    const bool edit = (rights & SyncFileSystemMgr::kRightEdit) != 0;
    const bool download = (rights & SyncFileSystemMgr::kRightDownload) != 0;
    setNamedVisible(L"share2Me_share", any && selected == 1 && (rights & SyncFileSystemMgr::kRightLink) != 0);
    setNamedVisible(L"share2Me_download", any && download);
    setNamedVisible(L"share2Me_more", any && edit);
    setNamedVisible(L"share2Me_save", any && download && !edit);
    auto* count = find<CControlUI>(L"share2Me_count");
    if (count == nullptr) return;
    if (any || (rights & (SyncFileSystemMgr::kRightUpload | SyncFileSystemMgr::kRightEdit)) != 0) {
        count->SetVisible(false);
        return;
    }
    // The owner's name is shown as it is, not read as markup.
    const std::wstring ownerName = DuiLib::CTextMetrics::EscapeMarkup(entry.ownerName.c_str()).GetData();
    const std::wstring text = L"{c #666666}{f 10}" + commonText(L"share2Me_showbtnname_start_text") +
                              L"{/f}{/c} {c #000000}{f 12}" + ownerName + L" {/f}{/c}{c #666666}{f 10}" +
                              commonText(L"share2Me_showbtnname_end_text") + L"{/f}{/c}";
    count->SetText(text.c_str());
    count->SetVisible(true);
}

void Share2MeMgrImpl::updateRootToolbar(int selected) {
    for (const wchar_t* name : {L"share2Me_upload", L"share2Me_create", L"share2Me_share", L"share2Me_more"}) {
        setNamedVisible(name, false);
    }
    setNamedVisible(L"share2Me_exit", selected > 0);
    if (auto* count = find<CControlUI>(L"share2Me_count")) {
        if (selected == 0) {
            const bool searched = !current().keyword.empty();
            const std::wstring text =
                L"{c #666666}{f 10}" +
                commonText(searched ? L"share2Me_showbtn_start_keyword" : L"share2Me_showbtn_start_text") +
                L"{/f}{/c} {c #000000}{f 12}" + std::to_wstring(m_rowsReturned) + L"{/f}{/c} {c #666666}{f 10}" +
                commonText(searched ? L"share2Me_showbtn_end_keyword" : L"share2Me_showbtn_end_text") + L"{/f}{/c}";
            count->SetText(text.c_str());
        }
        count->SetVisible(selected == 0);
    }
    bool download = false;
    bool save = false;
    if (selected == 1) {
        // Nothing is offered until the cloud has granted the row's rights.
        const UIFileNode& row = m_selection.begin()->second;
        const int rights = rightsOf(row.userContext, row.fileData.id, 0);
        download = (rights & SyncFileSystemMgr::kRightDownload) != 0;
        save = download && !isBackupFolder(row.fileData);
    }
    setNamedVisible(L"share2Me_download", download);
    setNamedVisible(L"share2Me_save", save);
}

void Share2MeMgrImpl::onMore(TNotifyUI& msg) { showButtonMenu(msg); }

bool Share2MeMgrImpl::updateThumbnail(const std::string& key) {
    if (isModalBusy() || m_history.empty()) return false;
    const bool tiles = !current().listView;
    DuiLib::CContainerUI* view = viewOnShow();
    if (view == nullptr) return false;
    for (int i = 0; i < view->GetCount(); ++i) {
        auto* row = dynamic_cast<CShare2MeElementUI*>(view->GetItemAt(i));
        if (row != nullptr && takeThumbnail(row, m_thumbnails, key, tiles)) return true;
    }
    return false;
}

void Share2MeMgrImpl::focusList() {
    if (CControlUI* view = viewOnShow()) view->SetFocus();
}

}  // namespace Orvane
