/*
 * Notifications are dispatched by key to handlers, and navigation runs through gotoDir, which
 * records the target in the history, loads it, then redraws breadcrumb and toolbar. m_history and
 * m_index say what is on show, and other methods read it through current(), so the index has to be
 * right before anything is loaded. Listings pass through prepareLoad, queryListing and
 * showListing; loadDir does this behind a loader for navigation, while reloadDir repeats it in
 * place for refreshes, sorting and further pages. m_page, m_totalCount and m_nextPage carry the
 * paging state between these steps, and m_tileContexts matches the space tiles by index.
 */
#include "ui/spaces/TeamSpaceMgrImpl.h"

#include <cinttypes>
#include <memory>

#include "foundation/GroupButtonItem.h"
#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/StrUtil.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UILabel.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/TeamSpaceResMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "ui/spaces/PageControls.h"
#include "ui/spaces/TeamSpaceRights.h"
#include "ui/toolkit/ButtonMenu.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/GroupButton.h"
#include "ui/toolkit/MyFileElement.h"
#include "ui/toolkit/NoticeParam.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/SelectDialog.h"
#include "ui/toolkit/SimpleNoticeFrame.h"
#include "ui/toolkit/TeamSpaceManageElements.h"
#include "ui/toolkit/TileLayoutList.h"

using DuiLib::CControlUI;
using DuiLib::TNotifyUI;

namespace Orvane {
namespace {

constexpr const char* kModule = "TeamSpaceMgr";
constexpr const wchar_t* kSpaceTileSkin = L"teamSpaceTileLayoutListItem.xml";
constexpr const wchar_t* kListItemSkin = L"myTeamSpaceFileItem.xml";
constexpr const wchar_t* kTileItemSkin = L"teamSpaceFileTileLayoutListItem.xml";
constexpr const wchar_t* kSearchItemSkin = L"myTeamSpaceSearchItem.xml";
constexpr int kTeamSpaceContext = 2;

// Puts the same text in the tooltip, so a name cut off by the tile can still be read. A null
// control is ignored, which lets callers pass the result of FindSubControl unchecked.
void setTextAndTip(CControlUI* control, const std::wstring& text) {
    if (control == nullptr) return;
    control->SetText(text.c_str());
    control->SetToolTip(text.c_str());
}

}  // namespace

TeamSpaceMgr* TeamSpaceMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageSlot<TeamSpaceMgr>::get(
        [&] { return new TeamSpaceMgrImpl(ctx, paintManager, SpaceDialogs::create(paintManager, ctx)); });
}

// Without this the slot would go on holding a pointer to the deleted page and getInstance would
// return it.
TeamSpaceMgr::~TeamSpaceMgr() { PageSlot<TeamSpaceMgr>::forget(this); }

// The handlers must be registered here, before the first notification reaches executeFunc. The
// loader gets the user's own context, not that of a space.
TeamSpaceMgrImpl::TeamSpaceMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager,
                                   std::unique_ptr<SpaceDialogs> dialogs)
    : FilePageBase(ctx, paintManager, std::move(dialogs)), m_loader(ctx) {
    m_pageSize = pageLimit();
    // A lookup can give null when the skin lacks the control, so the methods below test these four
    // pointers before they use them.
    m_list = find<CCustomListUI>(L"teamSpace_FilelistView");
    m_searchList = find<CCustomListUI>(L"teamSpace_SearchlistView");
    m_spaceTiles = find<CTileLayoutListUI>(L"teamSpace_tileLayout_listView");
    m_tiles = find<CTileLayoutListUI>(L"teamSpace_tile_FilelistView");
    if (m_spaceTiles != nullptr) {
        // The colours are ARGB with full opacity: the selected tile is light blue, the hovered one
        // grey, and the rest nearly white.
        DuiLib::TListInfoUI* info = m_spaceTiles->GetListInfo();
        info->dwSelectedBkColor = 0xFFDEF0FF;
        info->dwHotBkColor = 0xFFEBEBEB;
        info->dwBkColor = 0xFFFAFAFA;
    }
    if (auto* search = find<CSearchTxtUI>(L"teamSpace_fileSearchtxt")) {
        search->setPlaceholder(commonText(L"myShare_searchDefault_text").c_str());
    }
    fillHandlers();
    if (m_ctx != nullptr && m_ctx->getUserInfoMgr() != nullptr) m_ctx->getUserInfoMgr()->getUserInfo(m_user);
}

TeamSpaceMgrImpl::~TeamSpaceMgrImpl() { closePageWindows(); }

// Keys are control name and notification type without the "teamSpace_" prefix: a click on
// teamSpace_back arrives as "back_click" and runs onBack. Renaming a control in the skin therefore
// silently disconnects its handler unless the key here changes too.
void TeamSpaceMgrImpl::fillHandlers() {
    addHandlers({L"back_click", L"listItem_back", L"File_largeIconItem_back", L"FilelistView_back",
                 L"tile_FilelistView_back", L"noFiles_back", L"SearchlistView_back"},
                &TeamSpaceMgrImpl::onBack);
    addHandlers({L"next_click"}, &TeamSpaceMgrImpl::onNext);
    addHandlers({L"update_click"}, &TeamSpaceMgrImpl::onRefresh);
    addHandlers({L"more_click"}, &TeamSpaceMgrImpl::onMore);
    addHandlers({L"tileLayout_listView_selectchanged"}, &TeamSpaceMgrImpl::onTileSelectChanged);
    addHandlers({L"largeIconItem_itemdbclick"}, &TeamSpaceMgrImpl::onTileOpen);
    addHandlers({L"name_click"}, &TeamSpaceMgrImpl::onTileName);
    addHandlers({L"largeIconItem_mouseenter", L"largeIconItem_mouseleave"}, &TeamSpaceMgrImpl::onTileHover);
    addHandlers({L"FilelistView_selectItemChanged", L"SearchlistView_selectItemChanged",
                 L"tile_FilelistView_selectItemChanged", L"FilelistView_selectchanged", L"SearchlistView_selectchanged",
                 L"tile_FilelistView_selectchanged"},
                &TeamSpaceMgrImpl::onSelectionChanged);
    addHandlers({L"listHeaderItemNameSortIcon_click", L"listHeaderItemName_click", L"listheaderitem_name_headerclick"},
                &TeamSpaceMgrImpl::onSortName);
    addHandlers({L"listHeaderItemSizeSortIcon_click", L"listHeaderItemSize_click", L"listheaderitem_size_headerclick"},
                &TeamSpaceMgrImpl::onSortSize);
    addHandlers({L"listheaderitem_type_headerclick"}, &TeamSpaceMgrImpl::onSortType);
    addHandlers(
        {L"listHeaderItemCtimeSortIcon_click", L"listHeaderItemCtime_click", L"listheaderitem_mtime_headerclick"},
        &TeamSpaceMgrImpl::onSortTime);
    addHandlers({L"fileSearch_click", L"fileSearchtxt_return"}, &TeamSpaceMgrImpl::onSearch);
    addHandlers({L"clearsearchbtn_click"}, &TeamSpaceMgrImpl::onClearSearch);
    addHandlers({L"fileSearchtxt_textchanged"}, &TeamSpaceMgrImpl::onSearchTextChanged);
    addHandlers({L"filelist_selectchanged"}, &TeamSpaceMgrImpl::onListView);
    addHandlers({L"largeIcon_selectchanged"}, &TeamSpaceMgrImpl::onTileView);
    addHandlers({L"FilelistView_nextPage", L"tile_FilelistView_nextPage"}, &TeamSpaceMgrImpl::onNextPage);
    addHandlers({L"listItem_itemclick", L"File_largeIconItem_itemclick"}, &TeamSpaceMgrImpl::onRowClick);
    addHandlers({L"listItem_mouseenter", L"listItem_mouseleave"}, &TeamSpaceMgrImpl::onRowHover);
    // "Select all" has two forms. These keys select the rows on show and then the folder's
    // children, while the pair registered next goes straight to the children and leaves the rows
    // alone.
    addHandlers({L"listItem_itemselectall", L"File_largeIconItem_itemselectall", L"FilelistView_listselectall",
                 L"tile_FilelistView_listselectall"},
                &TeamSpaceMgrImpl::onSelectAll);
    addHandlers({L"FilelistView_itemselectall", L"tile_FilelistView_itemselectall"},
                &TeamSpaceMgrImpl::onSelectAllChildren);
    addHandlers({L"List_path_click"}, &TeamSpaceMgrImpl::onSearchPath);
    addHandlers({L"listItem_itemdbclick", L"File_largeIconItem_itemdbclick"}, &TeamSpaceMgrImpl::openItem);
    addHandlers({L"listItem_itemdelete", L"File_largeIconItem_itemdelete", L"FilelistView_itemdelete",
                 L"tile_FilelistView_itemdelete"},
                &TeamSpaceMgrImpl::deleteSelection);
    addHandlers({L"downFile_click"}, &TeamSpaceMgrImpl::downloadClick);
    addHandlers({L"tile_FilelistView_itemDragMove", L"FilelistView_itemDragMove"}, &TeamSpaceMgrImpl::dragMove);
    addHandlers({L"create_click", L"detail_click", L"look_click"}, &TeamSpaceMgrImpl::openWebPage);
    addHandlers({L"createDir_click"}, &TeamSpaceMgrImpl::createDirClick);
    addHandlers({L"List_listName_killfocus", L"File_name_killfocus"}, &TeamSpaceMgrImpl::commitName);
    addHandlers({L"uploadFile_click"}, &TeamSpaceMgrImpl::uploadClick);
    addHandlers({L"shareLink_click", L"List_isShareLink_click"}, &TeamSpaceMgrImpl::shareLinkClick);
    addHandlers({L"List_version_click"}, &TeamSpaceMgrImpl::showVersions);
    addHandlers({L"tile_FilelistView_itemDragFile", L"FilelistView_itemDragFile", L"noFiles_itemDragFile"},
                &TeamSpaceMgrImpl::dropFiles);
    addHandlers({L"FilelistView_menuadded", L"tile_FilelistView_menuadded", L"SearchlistView_menuadded",
                 L"more_menuadded"},
                &TeamSpaceMgrImpl::menuAdded);
    addHandlers({L"FilelistView_menuitemclick", L"tile_FilelistView_menuitemclick", L"SearchlistView_menuitemclick",
                 L"more_menuitemclick"},
                &TeamSpaceMgrImpl::menuItemClick);
}

// The key goes to both the handler table and the breadcrumb. They do not compete, because no key
// in the table begins with "group"; a new handler key should keep it that way.
void TeamSpaceMgrImpl::executeFunc(const std::wstring& key, TNotifyUI& msg) {
    runHandler(key, msg);
    handleGroupKey(key, msg);
}

// Breadcrumb buttons are created at run time from the current path, so they cannot be listed in
// the handler table and are recognised by their "group" prefix. The callback turns the chosen
// folder id into a history step.
void TeamSpaceMgrImpl::handleGroupKey(const std::wstring& key, TNotifyUI& msg) {
    if (!startsWith(key, L"group")) return;
    auto open = [this](int64_t folderId) { goToBreadcrumb(folderId); };
    routeBreadcrumbKey(find<CGroupButtonUI>(L"teamSpace_groupBtn"), key, msg, open, "Orvane::TeamSpaceMgrImpl::executeFunc", kModule);
}

// ---- navigation ----

TeamSpaceDirNode TeamSpaceMgrImpl::spaceListNode() const {
    TeamSpaceDirNode node;
    node.folderId = TeamSpaceDirNode::kSpaceList;
    node.name = commonText(L"teamSpace_base_name");
    node.context = m_ctx;
    return node;
}

// Starts a fresh history holding just the space tiles. The entry is pushed before gotoDir runs, so
// gotoDir finds it equal to the current one and loads it without adding a second.
void TeamSpaceMgrImpl::init() {
    m_history.clear();
    m_history.push_back(spaceListNode());
    m_index = 0;
    gotoDir(m_history[0], false);
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"teamSpace_listFileTab")) tab->SelectItem(0);
    if (auto* option = find<DuiLib::COptionUI>(L"teamSpace_filelist")) option->Selected(true, false);
    attachBandOnce({m_list, m_searchList}, {m_spaceTiles, m_tiles});
}

// Moves the page to a node. With noPush the caller has already set m_index and the history stays
// as it is; otherwise a node that differs from the current one becomes the newest entry. The node
// is loaded in either case, so calling this with the current node acts as a reload.
void TeamSpaceMgrImpl::gotoDir(const TeamSpaceDirNode& given, bool noPush) {
    const TeamSpaceDirNode node = given;  // given may live in the history, which may grow
    if (m_history.empty()) {
        m_history.push_back(node);
        m_index = 0;
    } else if (!noPush && node != current()) {
        // Going somewhere new drops the forward entries, as in a browser. With entries A, B, C and
        // m_index 0, opening D erases B and C, and the history becomes A, D with m_index 1.
        m_history.erase(m_history.begin() + static_cast<std::ptrdiff_t>(m_index) + 1, m_history.end());
        m_history.push_back(node);
        m_index = m_history.size() - 1;
    }
    const TeamSpaceDirNode& shown = current();
    publishShownFolder(!shown.isSpaceList(), shown.isSearch(), userIdOf(shown.context), shown.folderId);
    if (node.isSpaceList()) {
        loadTeamSpace();
        if (auto* tab = find<DuiLib::CTabLayoutUI>(L"teamSpace_listTab")) tab->SelectItem(0);
    } else {
        // The selection belongs to the folder being left, and a newly opened folder starts at its
        // first page.
        m_selection.clear();
        m_page.offset = 0;
        loadDir(node);
    }
    updateBreadcrumb(node);
    updateToolbar();
    // The pages of this outer tab are 0 for the space tiles, 1 for the list and 2 for the file
    // tiles. They differ from those of teamSpace_listFileTab, where 0 is the list, 1 the file
    // tiles and 2 the search results.
    auto* tab = find<DuiLib::CTabLayoutUI>(L"teamSpace_listTab");
    if (node.isSpaceList()) {
        if (tab) tab->SelectItem(0);
        showSpaceHeader(true);
    } else if (node.listView) {
        if (auto* option = find<DuiLib::COptionUI>(L"teamSpace_filelist")) option->Selected(true, false);
        if (tab) tab->SelectItem(1);
        showSpaceHeader(false);
    } else {
        if (auto* option = find<DuiLib::COptionUI>(L"teamSpace_largeIcon")) option->Selected(true, false);
        if (tab) tab->SelectItem(2);
    }
}

// Asks the space's own file system manager, but for the user id of the page's own context, since
// the rights wanted are those of the signed-in user. On a missing context or a failed lookup the
// caller's fallback is returned: 0 for a newly opened node, the rights known so far when an
// existing one is refreshed.
int TeamSpaceMgrImpl::resolveRights(UserContext* context, int64_t folderId, int fallback) const {
    if (context == nullptr || context->getSyncFileSystemMgr() == nullptr) return fallback;
    int rights = 0;
    const int64_t user = userIdOf(m_ctx);
    if (context->getSyncFileSystemMgr()->resolveNode(pathOf(context, folderId), user, rights) != 0) return fallback;
    return rights;
}

// Builds a node for a clicked breadcrumb level. A level below the space tiles lies in the current
// space, so context and space are taken from the current entry, while the rights are resolved anew
// because they can differ from folder to folder.
void TeamSpaceMgrImpl::goToBreadcrumb(int64_t folderId) {
    if (m_history.empty()) return;
    TeamSpaceDirNode node;
    node.folderId = folderId;
    if (folderId == TeamSpaceDirNode::kSpaceList) {
        node.context = m_ctx;
    } else {
        node.context = current().context;
        node.space = current().space;
        node.rights = resolveRights(node.context, folderId, 0);
    }
    // Looks for a known name from the current entry back to the oldest; with m_index 2 it visits
    // 2, 1, 0. Forward entries are not searched. If nothing matches, the name stays empty and
    // updateBreadcrumb fetches it.
    for (size_t i = m_index + 1; i-- > 0;) {
        if (m_history[i].folderId == folderId) {
            node.name = m_history[i].name;
            break;
        }
    }
    gotoDir(node, false);
}

// Moves to an existing history entry, and returns false with the position unchanged when its
// folder is gone. The index is moved first because current() and gotoDir work from it. Callers
// must pass an index inside the history.
bool TeamSpaceMgrImpl::stepHistory(size_t to) {
    const size_t from = m_index;
    m_index = to;
    TeamSpaceDirNode& node = current();
    // checkNodeExist gives 0 when the folder is still there. The space tiles and a space's root
    // (id 0) have no folder record to test here, so they skip the check.
    if (!node.isSpaceList() && node.folderId != 0 && node.context != nullptr &&
        node.context->getSyncFileSystemMgr()->checkNodeExist(pathOf(node.context, node.folderId), 3) != 0) {
        m_dialogs->ask(0, NoticeParam::Information, L"", L"NoSuchDest");
        m_index = from;
        return false;
    }
    gotoDir(node, true);
    // gotoDir worked with the rights stored when the entry was made. They are resolved again here,
    // keeping the stored value if that fails, and the toolbar is updated a second time to reflect
    // them.
    if (!current().isSpaceList()) current().rights = resolveRights(current().context, current().folderId, current().rights);
    updateToolbar();
    return true;
}

void TeamSpaceMgrImpl::onBack(TNotifyUI&) {
    if (m_index == 0 || m_history.empty()) return;
    stepHistory(m_index - 1);
}

void TeamSpaceMgrImpl::onNext(TNotifyUI&) {
    // Also covers an empty history, where 0 + 1 >= 0 holds and nothing happens.
    if (m_index + 1 >= m_history.size()) return;
    stepHistory(m_index + 1);
}

void TeamSpaceMgrImpl::onRefresh(TNotifyUI&) { refresh(); }

// Reloads the current entry without touching the history. The rights are resolved before the load
// because loadFileList decides from them whether a row can be renamed.
void TeamSpaceMgrImpl::refresh() {
    if (m_history.empty()) return;
    TeamSpaceDirNode& node = current();
    if (!node.isSpaceList()) node.rights = resolveRights(node.context, node.folderId, node.rights);
    // The flag is cleared before the load and tested after it. If it was raised in between, the
    // listing just fetched may predate the change, so the folder is loaded once more.
    m_nameCommitted = false;
    gotoDir(current(), true);
    if (m_nameCommitted) gotoDir(current(), true);
    DuiLib::CContainerUI* view = current().listView ? static_cast<DuiLib::CContainerUI*>(m_list) : m_tiles;
    scrollToTop(view);
}

// Leaves the space tiles alone, since reloadDir returns at once for them. While a modal window is
// open the request is dropped, not queued.
void TeamSpaceMgrImpl::refreshCurDir() {
    if (m_modalBusy || m_history.empty()) return;
    reloadDir(current(), 0);
}

bool TeamSpaceMgrImpl::isCurDir(int64_t ownerId, int64_t folderId) { return isShownFolder(ownerId, folderId, false); }

void TeamSpaceMgrImpl::refreshDir(int64_t ownerId, int64_t folderId, int flag) {
    if (m_modalBusy || !isCurDir(ownerId, folderId)) return;
    const TeamSpaceDirNode copy = current();
    reloadDir(copy, flag);
}

// Compares owner and folder directly with the current entry instead of asking isCurDir, so a
// search passes too. Search nodes carry folder id 0, so a search matches a change in the root of
// its space.
void TeamSpaceMgrImpl::refreshDirAnyView(int64_t ownerId, int64_t folderId, int flag) {
    if (m_modalBusy || m_history.empty()) return;
    // A separate copy keeps the node stable while a search runs behind its modal frame.
    const TeamSpaceDirNode copy = current();
    if (copy.isSpaceList() || userIdOf(copy.context) != ownerId || copy.folderId != folderId) return;
    reloadDir(copy, flag);
}

// Switches between the button group of the space tiles (level1) and that of a folder (level2). The
// two change together or not at all: if either is missing from the skin, both keep their state.
void TeamSpaceMgrImpl::showSpaceHeader(bool listLevel) {
    auto* level1 = find<CControlUI>(L"teamSpace_btngroup_level1");
    auto* level2 = find<CControlUI>(L"teamSpace_btngroup_level2");
    if (level1 != nullptr && level2 != nullptr) {
        level1->SetVisible(listLevel);
        level2->SetVisible(!listLevel);
        setNamedVisible(L"teamSpace_detail", !listLevel);
    }
    setNamedVisible(L"teamSpace_switch", true);
    const wchar_t* inside[] = {L"teamSpace_filelist", L"teamSpace_largeIcon", L"teamSpace_devide",
                               L"teamSpace_fileSearchLayout"};
    // Tests the whole set first, so that a skin lacking one of these controls leaves the others as
    // they were instead of half switched.
    for (const wchar_t* name : inside) {
        if (named(name) == nullptr) return;
    }
    for (const wchar_t* name : inside) setNamedVisible(name, !listLevel);
}

// Brings the buttons in line with history position, rights and selection. It reads the selection
// from the rows itself, so handlers need not collect it first. While a further page is pending it
// does nothing.
void TeamSpaceMgrImpl::updateToolbar() {
    if (m_nextPage) return;
    if (auto* back = find<CControlUI>(L"teamSpace_back")) back->SetEnabled(m_index > 0);
    if (auto* next = find<CControlUI>(L"teamSpace_next")) next->SetEnabled(m_index + 1 < m_history.size());
    auto* fileTab = find<DuiLib::CTabLayoutUI>(L"teamSpace_listFileTab");
    if (fileTab == nullptr || m_history.empty()) return;
    collectSelection();
    auto* noFiles = find<CControlUI>(L"teamSpace_noFiles");
    // With an empty folder there is no list to hold the keyboard focus, so the placeholder takes
    // it.
    if (noFiles != nullptr && noFiles->IsVisible() && noFiles->IsEnabled()) noFiles->SetFocus();
    const TeamSpaceDirNode& node = current();
    const TeamSpaceToolbar bar = teamSpaceToolbar(node.rights, !m_selection.empty(), node.isSearch());
    // Dropping files depends on the upload right alone, whereas the buttons follow the computed
    // bar, which is also given the selection and whether a search is shown.
    const bool mayUpload = hasRight(node.rights, SyncFileSystemMgr::kRightUpload);
    setNamedVisible(L"teamSpace_uploadFile", bar.upload);
    CControlUI* dropList = fileTab->GetCurSel() != 0 ? static_cast<CControlUI*>(m_tiles) : m_list;
    if (dropList != nullptr) dropList->SetAttribute(L"droptarget", mayUpload ? L"true" : L"false");
    setNamedVisible(L"teamSpace_createDir", bar.create);
    if (auto* download = find<CControlUI>(L"teamSpace_downFile")) {
        download->SetEnabled(bar.download);
        download->SetVisible(bar.download);
    }
    if (auto* more = find<CControlUI>(L"teamSpace_more")) {
        more->SetEnabled(bar.more);
        more->SetVisible(bar.more);
    }
    auto* count = find<DuiLib::CLabelUI>(L"teamSpace_count");
    if (count == nullptr) return;
    // Hidden first and shown again at the end, so leaving a search also removes its count.
    count->SetVisible(false);
    if (!bar.searchCount) return;
    std::wstring text = commonText(L"share2Me_showbtn_start_keyword") + L" " + std::to_wstring(m_totalCount) + L" " +
                        commonText(L"share2Me_showbtn_end_keyword");
    // The total can exceed what one query returns. With 120 hits and a limit of 100 the label
    // gives 120 and adds the limit message with 100.
    if (m_totalCount > m_page.limit) text += formatMsgDesc(L"msg_search_limit_info", m_page.limit);
    count->SetText(text.c_str());
    count->SetTextColor(0xFF666666);
    count->SetFont(10);
    count->SetVisible(true);
}

void TeamSpaceMgrImpl::onMore(TNotifyUI& msg) { showButtonMenu(msg); }

// ---- the tiles ----

void TeamSpaceMgrImpl::loadTeamSpace() {
    // Makes the file area visible again first, because an empty folder visited earlier may have
    // left the "no files" placeholder in its place.
    auto* files = find<CControlUI>(L"teamSpace_Files");
    auto* noFiles = find<CControlUI>(L"teamSpace_noFiles");
    if (files != nullptr && noFiles != nullptr) {
        files->SetVisible(true);
        noFiles->SetVisible(false);
    }
    if (m_spaceTiles == nullptr) return;
    // Tiles and contexts are emptied together because they share their indexes, and the hover
    // index is reset because the tile it pointed to is gone.
    m_spaceTiles->RemoveAll();
    m_tileContexts.clear();
    m_hotTile = -1;
    std::vector<UserTeamSpaceNodeInfo> spaces;
    if (m_ctx != nullptr) {
        TeamSpaceResMgr* teams = m_ctx->getTeamSpaceMgr();
        // The task writes into the local list, so wait has to come before the list is read or goes
        // out of scope. One page of up to 100 spaces is requested, and onNextPage does not page
        // the tiles.
        m_loader.start([teams, &spaces] {
            PageParam page;
            page.offset = 0;
            page.limit = 100;
            if (teams != nullptr) teams->listTeamSpaces(spaces, page);
        });
        m_loader.wait(*m_dialogs, m_spaceTiles, m_modalBusy);
    }
    setNamedVisible(L"teamSpace_noTeamSpace", spaces.empty());
    for (const UserTeamSpaceNodeInfo& space : spaces) addSpaceTile(space);
}

// Builds one tile from the skin and records its context. Until Add succeeds the tile belongs to
// this method, which is why both failure paths delete it.
void TeamSpaceMgrImpl::addSpaceTile(const UserTeamSpaceNodeInfo& space) {
    DuiLib::CDialogBuilder builder;
    CControlUI* built = builder.Create(kSpaceTileSkin, nullptr, DialogBuilderCallbackImpl::getInstance(), m_pm, nullptr);
    // The skin's root element must be of this class. If the cast fails, the control that was built
    // is deleted through its base pointer; deleting null is harmless.
    auto* tile = dynamic_cast<TeamSpaceTileLayoutListContainerElement*>(built);
    if (tile == nullptr) {
        delete built;
        return;
    }
    tile->space() = space;
    const std::wstring name = utf8ToWide(space.teamSpace.name);
    // Interned by the context manager: the same space always gets the same context.
    UserContext* context =
        UserContextMgr::getInstance()->createUserContext(m_ctx, space.teamId, kTeamSpaceContext, name);
    setTextAndTip(tile->FindSubControl(L"teamSpace_name"), name);
    setTextAndTip(tile->FindSubControl(L"teamSpace_description"), utf8ToWide(space.teamSpace.description));
    if (CControlUI* owner = tile->FindSubControl(L"teamSpace_owner")) {
        owner->SetText((commonText(L"teamSpace_auther") + L":" + utf8ToWide(space.teamSpace.ownerName)).c_str());
    }
    if (CControlUI* members = tile->FindSubControl(L"teamSpace_memNum")) {
        members->SetText((commonText(L"teamSpace_memNum") + std::to_wstring(space.teamSpace.memberCount)).c_str());
    }
    if (!m_spaceTiles->Add(tile)) {
        delete tile;
        CLogAssist::WriteLog("Orvane::TeamSpaceMgrImpl::loadTeamSpace", __LINE__, kModule, LOG_ERROR, -1,
                             "add node failed.");
        return;
    }
    // Added only after the tile itself is in, so that m_tileContexts[i] belongs to tile i.
    // Recording it before a failed Add would shift later tiles onto the wrong space.
    m_tileContexts.push_back(context);
    // This map is not emptied when the tiles are reloaded, so history entries can still find their
    // space's name; a renamed space overwrites its entry.
    m_spaceNames[context] = name;
}

// Prefers the name seen when the tiles were last loaded, then the name held by the context, and
// gives an empty string for a null context that was not recorded.
std::wstring TeamSpaceMgrImpl::spaceNameOf(UserContext* context) const {
    auto found = m_spaceNames.find(context);
    if (found != m_spaceNames.end()) return found->second;
    return context != nullptr ? context->getName() : std::wstring();
}

// The detail button concerns a single space, so it is available with exactly one tile selected.
// With none or several, m_currentSpace keeps its former value.
void TeamSpaceMgrImpl::onTileSelectChanged(TNotifyUI&) {
    if (m_spaceTiles == nullptr) return;
    const DuiLib::CStdValArray& selects = m_spaceTiles->GetSelects();
    const bool one = selects.GetSize() == 1;
    if (one) {
        // GetSelects stores integers, and GetAt returns a pointer to the stored one, hence the
        // cast and the dereference.
        auto* tile = dynamic_cast<TeamSpaceTileLayoutListContainerElement*>(
            m_spaceTiles->GetItemAt(*static_cast<int*>(selects.GetAt(0))));
        if (tile != nullptr) m_currentSpace = tile->space();
    }
    if (auto* detail = find<CControlUI>(L"teamSpace_detail")) {
        detail->SetEnabled(one);
        detail->SetVisible(one);
    }
}

void TeamSpaceMgrImpl::onTileOpen(TNotifyUI&) {
    if (m_spaceTiles == nullptr) return;
    const DuiLib::CStdValArray& selects = m_spaceTiles->GetSelects();
    if (selects.GetSize() != 1) return;
    openSpaceTile(*static_cast<int*>(selects.GetAt(0)));
}

// Opens the tile under the pointer, as noted by onTileHover, whatever is selected. With no tile
// hovered the index is -1, which openSpaceTile rejects.
void TeamSpaceMgrImpl::onTileName(TNotifyUI&) { openSpaceTile(m_hotTile); }

void TeamSpaceMgrImpl::onTileHover(TNotifyUI& msg) {
    if (m_spaceTiles == nullptr) return;
    m_hotTile = msg.sType == L"mouseenter" ? m_spaceTiles->GetItemIndex(msg.pSender) : -1;
}

// Enters the root folder (id 0) of a tile's space. The index is checked against m_tileContexts,
// the array read below, so stale or negative indexes do nothing. Rights fall back to 0, meaning
// none, if they cannot be resolved.
void TeamSpaceMgrImpl::openSpaceTile(int tileIndex) {
    if (m_spaceTiles == nullptr || tileIndex < 0 || tileIndex >= static_cast<int>(m_tileContexts.size())) return;
    auto* tile = dynamic_cast<TeamSpaceTileLayoutListContainerElement*>(m_spaceTiles->GetItemAt(tileIndex));
    if (tile == nullptr) return;
    m_currentSpace = tile->space();
    TeamSpaceDirNode node;
    node.folderId = 0;
    node.space = tile->space();
    node.context = m_tileContexts[static_cast<size_t>(tileIndex)];
    node.name = utf8ToWide(tile->space().teamSpace.name);
    node.rights = resolveRights(node.context, 0, 0);
    gotoDir(node, false);
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"teamSpace_listTab")) tab->SelectItem(1);
    showSpaceHeader(false);
    if (auto* option = find<DuiLib::COptionUI>(L"teamSpace_filelist")) option->Selected(true, false);
    updateToolbar();
}

// Goes to the space tiles first, which reloads them: the search below needs fresh tiles, and Back
// from the opened space then leads to them.
void TeamSpaceMgrImpl::openTeamSpace(int64_t teamSpaceId) {
    gotoDir(spaceListNode(), false);
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"teamSpace_listFileTab")) tab->SelectItem(0);
    if (auto* option = find<DuiLib::COptionUI>(L"teamSpace_filelist")) option->Selected(true, false);
    if (m_spaceTiles == nullptr) return;
    for (int i = 0; i < m_spaceTiles->GetCount(); ++i) {
        auto* tile = dynamic_cast<TeamSpaceTileLayoutListContainerElement*>(m_spaceTiles->GetItemAt(i));
        if (tile == nullptr || tile->space().teamId != teamSpaceId) continue;
        openSpaceTile(i);
        return;
    }
}

// Leaves the name empty, because callers know just the id; updateBreadcrumb looks it up and stores
// it in the history entry.
void TeamSpaceMgrImpl::openFolder(UserContext* context, int64_t folderId) {
    TeamSpaceDirNode node;
    node.folderId = folderId;
    node.context = context;
    node.rights = resolveRights(context, folderId, 0);
    gotoDir(node, false);
}

// openFolder has waited for the listing when it returns, so the row can be looked for right away.
// An item beyond the first page has no row yet and is not found.
void TeamSpaceMgrImpl::openDirSelectId(UserContext* spaceContext, int64_t folderId, int64_t itemId) {
    openFolder(spaceContext, folderId);
    if (itemId == -1) return;
    selectFileRow(m_list, [itemId](const FILE_DIR_INFO& node) { return node.id == itemId; });
}

void TeamSpaceMgrImpl::openDirSelectName(UserContext* spaceContext, int64_t folderId, const std::wstring& name) {
    openFolder(spaceContext, folderId);
    if (name.empty()) return;
    selectFileRow(m_list, [&name](const FILE_DIR_INFO& node) { return node.name == name; });
}

// ---- folder listing ----

bool TeamSpaceMgrImpl::prepareLoad(const TeamSpaceDirNode& node) {
    // Sets up m_page for one query. The order matters: the limit is recomputed, then the offset is
    // kept or reset, then the sort order is rebuilt. It returns false when the count label or the
    // placeholder is missing, and the callers then load nothing.
    m_pageSize = pageLimit();
    // File tiles outside a search get twice the rows per page. If pageLimit() gives 50, a list
    // asks for 50 and tiles for 100.
    if (!node.listView && !node.isSearch()) m_pageSize *= 2;
    m_page.limit = m_pageSize;
    // onNextPage has already advanced the offset and raised this flag. It holds for one load;
    // other loads start again at offset 0.
    if (m_nextPage) {
        m_nextPage = false;
    } else {
        m_page.offset = 0;
    }
    m_page.orders.clear();
    auto* count = find<CControlUI>(L"teamSpace_count");
    auto* noFiles = find<CControlUI>(L"teamSpace_noFiles");
    if (count == nullptr || noFiles == nullptr) return false;
    if (!node.isSearch()) {
        m_page.orders.push_back(OrderParam{m_sortKey, m_sortDirection});
        return true;
    }
    // Searches are sent without a sort order. The old views are hidden so that earlier rows do not
    // stay on screen during the search; showListing makes the right one visible afterwards.
    for (CControlUI* hidden : std::initializer_list<CControlUI*>{noFiles, count, m_list, m_searchList, m_tiles}) {
        if (hidden != nullptr) hidden->SetVisible(false);
    }
    return true;
}

// Fetches one page into listing and the overall count into m_totalCount. loadDir runs it inside
// the loader and reloadDir calls it directly, so it must not touch controls. Without a context the
// listing stays empty and the count unchanged.
void TeamSpaceMgrImpl::queryListing(const TeamSpaceDirNode& node, int flag, Listing& listing) {
    if (m_ctx == nullptr || node.context == nullptr) return;
    if (node.isSearch()) {
        // The search covers the space of the context; the folder id is not passed on.
        node.context->getShareResMgr()->searchNodes(wideToUtf8(node.keyword), listing.nodes, m_page, m_totalCount,
                                                    node.listView, listing.paths);
        return;
    }
    ProxyMgr::getInstance(m_ctx)->listFolderPage(node.context, pathOf(node.context, node.folderId), listing.nodes,
                                                 m_page, m_totalCount, flag);
}

void TeamSpaceMgrImpl::loadDir(const TeamSpaceDirNode& node) {
    if (!prepareLoad(node)) return;
    Listing listing;
    // The node is captured by value but the listing by reference, so wait must come before
    // showListing reads it.
    m_loader.start([this, node, &listing] { queryListing(node, 0, listing); });
    m_loader.wait(*m_dialogs, m_list, m_modalBusy);
    showListing(node, listing);
}

// Runs a search behind a progress frame placed over the list. If the frame ends before the search
// does, listing stays empty and m_totalCount keeps its value, because results are taken over only
// once the task is done.
void TeamSpaceMgrImpl::searchBehindFrame(const TeamSpaceDirNode& node, Listing& listing) {
    if (node.context == nullptr) return;
    // The task owns what it fills: a window closed early leaves it running after this call.
    struct Search {
        Listing listing;
        PageParam page;
        int64_t total = 0;
    };
    auto search = std::make_shared<Search>();
    // The task gets its own copy of the page settings and plain copies of keyword and view, so it
    // shares no member of this page that could change while it runs.
    search->page = m_page;
    UserContext* context = node.context;
    const std::string keyword = wideToUtf8(node.keyword);
    const bool listView = node.listView;
    const RECT rect = m_list != nullptr ? m_list->GetPos() : RECT{0, 0, 0, 0};
    bool done = false;
    whileModal([&] {
        done = m_dialogs->runBehindFrame(
            [search, context, keyword, listView] {
                context->getShareResMgr()->searchNodes(keyword, search->listing.nodes, search->page, search->total,
                                                       listView, search->listing.paths);
            },
            rect);
    });
    if (!done) return;
    listing = std::move(search->listing);
    m_totalCount = search->total;
}

// Fetches the node again without changing history, breadcrumb or toolbar. Folders are queried
// directly, while searches go behind the frame. The flag is passed on for folders and has no
// effect on a search.
void TeamSpaceMgrImpl::reloadDir(const TeamSpaceDirNode& node, int flag) {
    if (node.isSpaceList() || !prepareLoad(node)) return;
    Listing listing;
    if (node.isSearch()) {
        searchBehindFrame(node, listing);
    } else {
        queryListing(node, flag, listing);
    }
    showListing(node, listing);
}

// Picks the view for a listing. The tile view is tested first, so a search made in tile view
// appears in m_tiles, and the separate search list serves searches in list view.
void TeamSpaceMgrImpl::showListing(const TeamSpaceDirNode& node, Listing& listing) {
    showFileArea(!listing.nodes.empty());
    auto* tab = find<DuiLib::CTabLayoutUI>(L"teamSpace_listFileTab");
    if (tab == nullptr) return;
    if (!node.listView) {
        loadFileTile(node.context, listing.nodes);
        tab->SelectItem(1);
        if (m_tiles) {
            m_tiles->SetVisible(true);
            m_tiles->SetFocus();
        }
    } else if (node.isSearch()) {
        setNamedVisible(L"teamSpace_count", true);
        loadSearchResult(node.context, listing.nodes, listing.paths);
        tab->SelectItem(2);
        if (m_searchList) m_searchList->SetVisible(true);
    } else {
        loadFileList(node.context, listing.nodes);
        tab->SelectItem(0);
        if (m_list) {
            m_list->SetVisible(true);
            m_list->SetFocus();
        }
    }
}

void TeamSpaceMgrImpl::showFileArea(bool hasFiles) {
    auto* noFiles = find<CControlUI>(L"teamSpace_noFiles");
    auto* files = find<CControlUI>(L"teamSpace_Files");
    if (noFiles == nullptr || files == nullptr) return;
    noFiles->SetVisible(!hasFiles);
    files->SetVisible(hasFiles);
    if (!hasFiles) noFiles->SetFocus();
}

void TeamSpaceMgrImpl::loadFileList(UserContext* context, const std::list<FILE_DIR_INFO>& nodes) {
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"teamSpace_listFileTab")) tab->SelectItem(0);
    if (m_list == nullptr) return;
    // Whether files can be dragged or dropped depends on the kind of space, and whether rows can
    // be renamed on the rights of the current history entry. The rename lock is set as the rows
    // are filled, so changed rights show after the next load.
    const bool drops = m_history.empty() || acceptsDrops(current().space);
    m_list->SetDropEnabled(drops);
    m_list->setDragEnabled(drops);
    const bool mayRename = !m_history.empty() && hasRight(current().rights, SyncFileSystemMgr::kRightEdit);
    // The offset test tells fillFileView whether this is the first page or a further one; the tile
    // and search views pass the same test.
    fillFileView(m_pm, m_list, kListItemSkin, nodes, context, m_page.offset == 0,
                 "Orvane::TeamSpaceMgrImpl::loadFileList", kModule, [mayRename](CMyFileElementUI* item) {
                     item->fillListItem();
                     if (!mayRename) item->setRenameLocked(true);
                 });
}

void TeamSpaceMgrImpl::loadFileTile(UserContext* context, const std::list<FILE_DIR_INFO>& nodes) {
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"teamSpace_listFileTab")) tab->SelectItem(1);
    if (m_tiles == nullptr) return;
    const bool drops = m_history.empty() || acceptsDrops(current().space);
    m_tiles->SetDropEnabled(drops);
    m_tiles->setDragEnabled(drops);
    fillFileView(m_pm, m_tiles, kTileItemSkin, nodes, context, m_page.offset == 0,
                 "Orvane::TeamSpaceMgrImpl::loadFileTile", kModule,
                 [](CMyFileElementUI* item) { item->fillTileItem(); });
}

void TeamSpaceMgrImpl::loadSearchResult(UserContext* context, const std::list<FILE_DIR_INFO>& nodes,
                                        const std::map<int64_t, std::wstring>& paths) {
    fillFileView(m_pm, m_searchList, kSearchItemSkin, nodes, context, m_page.offset == 0,
                 "Orvane::TeamSpaceMgrImpl::loadSearchResult", kModule, [context, &paths](CMyFileElementUI* item) {
                     std::wstring path;
                     // The search may return no path for some hits. Those are looked up one by one
                     // through the context, which costs an extra call per row.
                     auto found = paths.find(item->node().id);
                     if (found != paths.end()) {
                         path = found->second;
                     } else if (context != nullptr) {
                         context->getShareResMgr()->getPathById(item->node().id, path);
                     }
                     item->fillSearchItem(path);
                 });
}

// Builds the path from the root down and turns it round at the end. For folder 42 "Docs" directly
// under space "Alpha", the levels become root, then 42; the root is named "Alpha", the list of
// spaces goes in front, and the bar receives Docs, Alpha, list of spaces.
void TeamSpaceMgrImpl::updateBreadcrumb(const TeamSpaceDirNode& node) {
    auto* group = find<CGroupButtonUI>(L"teamSpace_groupBtn");
    if (group == nullptr) return;
    std::list<::GroupButtonItem> levels;
    if (!node.isSpaceList()) {
        // A search covers the space and not a folder, so it is shown as the space's root, without
        // the folder it was started from.
        if (node.isSearch() || node.folderId == 0) {
            levels.push_back(::GroupButtonItem{0, L""});
        } else if (node.folderId > 0 && node.context != nullptr) {
            node.context->getShareResMgr()->getFolderPath(node.folderId, levels);
            // The cloud leaves the space's root out of a folder's ancestors.
            if (levels.empty() || levels.front().id != 0) levels.push_front({0, L""});
            std::wstring name = node.name;
            if (name.empty()) {
                FILE_DIR_INFO record;
                node.context->getSyncFileSystemMgr()->getNodeInfo(pathOf(node.context, node.folderId), record, 3);
                name = record.name;
                // Keeps the fetched name in the history, so a later visit or breadcrumb click need
                // not ask for it again. The comparison makes sure the entry is still the one the
                // name belongs to.
                if (!m_history.empty() && current() == node) current().name = name;
            }
            levels.push_back(::GroupButtonItem{node.folderId, name});
        }
        if (!levels.empty() && levels.front().id == 0) levels.front().name = spaceNameOf(node.context);
    }
    levels.push_front(::GroupButtonItem{TeamSpaceDirNode::kSpaceList, commonText(L"teamSpace_base_name")});
    // The bar takes its levels from the current folder up to the root.
    std::vector<Orvane::GroupButtonItem> bar;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) bar.push_back({level->id, level->name});
    group->setGroup(L"teamSpace", bar);
}

// Follows the same choice as showListing and must stay in step with it, since selection,
// thumbnails and focus work on the view returned here. The result can be null if the skin lacks
// that control.
DuiLib::CContainerUI* TeamSpaceMgrImpl::viewOnShow() const {
    if (m_history.empty()) return m_list;
    const TeamSpaceDirNode& node = m_history[m_index];
    if (!node.listView) return m_tiles;
    return node.isSearch() ? static_cast<DuiLib::CContainerUI*>(m_searchList) : m_list;
}

void TeamSpaceMgrImpl::collectSelection() {
    const bool spaceList = m_history.empty() || current().isSpaceList();
    // On the space tiles no view is passed, so selected spaces are not taken for selected files.
    selectRowsOf<BaseContainerElement>(spaceList ? nullptr : viewOnShow());
}

void TeamSpaceMgrImpl::onSelectionChanged(TNotifyUI&) { updateToolbar(); }

void TeamSpaceMgrImpl::onRowClick(TNotifyUI& msg) {
    if (msg.wParam == 1) collectSelection();
}

// On entering a row, offers the share link if the user has the link right, no drag is under way
// and at most one row is selected. On leaving, the row goes back to its resting state.
void TeamSpaceMgrImpl::onRowHover(TNotifyUI& msg) {
    if (m_list == nullptr || msg.pSender == nullptr || m_history.empty()) return;
    auto* row = dynamic_cast<CMyFileElementUI*>(msg.pSender);
    const bool mayLink = hasRight(current().rights, SyncFileSystemMgr::kRightLink);
    if (msg.sType == L"mouseenter") {
        m_list->setCurEnter(m_list->GetItemIndex(msg.pSender));
        if (row != nullptr && m_list->dragWindow() == nullptr && mayLink && m_list->GetSelects().GetSize() <= 1) {
            row->SetMouseChildEnabled(true);
            if (CControlUI* rowLink = row->FindSubControl(L"teamSpace_List_isShareLink")) {
                rowLink->SetEnabled(true);
                rowLink->SetVisible(true);
            }
            if (CControlUI* operations = row->FindSubControl(L"teamSpace_List_listOperation")) {
                operations->SetVisible(true);
            }
        }
        return;
    }
    m_list->setCurEnter(-1);
    if (row == nullptr) return;
    row->SetMouseChildEnabled(false);
    CControlUI* operations = row->FindSubControl(L"teamSpace_List_listOperation");
    CControlUI* rowLink = row->FindSubControl(L"teamSpace_List_isShareLink");
    if (operations != nullptr && operations->IsVisible() && mayLink && rowLink != nullptr) {
        // A row that has a link keeps its icon as a mark but disabled; others hide it. Flags 0x6
        // contain 0x2, so the icon stays, while with 0x4 it disappears.
        const bool hasLink = (row->node().flags & 0x2) != 0;
        if (hasLink) {
            rowLink->SetEnabled(false);
        } else {
            rowLink->SetVisible(false);
        }
    }
}

void TeamSpaceMgrImpl::onSelectAll(TNotifyUI& msg) {
    selectAllRows(viewOnShow());
    // onSelectAllChildren takes 0 as "deselect" and would stop after clearing, so the value is set
    // before the call. A search is left out because its hits are not the children of the current
    // folder.
    msg.wParam = 1;
    if (!m_history.empty() && !current().isSearch()) onSelectAllChildren(msg);
}

// Replaces the selection with the folder's children as reported by listChildren. No page is
// passed, so entries not yet scrolled into view are covered as well. With wParam 0 the selection
// is just cleared.
void TeamSpaceMgrImpl::onSelectAllChildren(TNotifyUI& msg) {
    m_selection.clear();
    if (msg.wParam == 0 || m_ctx == nullptr || m_history.empty()) return;
    UserContext* context = current().context;
    if (context == nullptr) return;
    std::list<FILE_DIR_INFO> children;
    ProxyMgr::getInstance(m_ctx)->listChildren(context, pathOf(context, current().folderId), children);
    for (const FILE_DIR_INFO& child : children) m_selection[child.id] = UIFileNode{child, context};
}

void TeamSpaceMgrImpl::onSearchPath(TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    // The path button carries a pointer to its row in its tag, so the tag must be that row or
    // null. The record is copied before navigation, which may rebuild the rows.
    auto* row = reinterpret_cast<CMyFileElementUI*>(msg.pSender->GetTag());
    if (row == nullptr) return;
    const FILE_DIR_INFO node = row->node();
    openDirSelectId(row->userContext(), node.parentId, node.id);
}

// ---- search, views, sorting, paging ----

void TeamSpaceMgrImpl::onSearch(TNotifyUI&) {
    // Starts from the current node, so context, rights and view mode carry over. The search
    // becomes a history entry of its own, and Back returns to the folder it was started from.
    if (m_history.empty()) return;
    TeamSpaceDirNode node = current();
    auto* box = find<CSearchTxtUI>(L"teamSpace_fileSearchtxt");
    node.keyword = box != nullptr ? trimmedText(box->GetText().GetData()) : std::wstring();
    node.folderId = 0;
    gotoDir(node, false);
}

void TeamSpaceMgrImpl::onClearSearch(TNotifyUI& msg) {
    auto* box = find<CSearchTxtUI>(L"teamSpace_fileSearchtxt");
    if (box != nullptr) box->setSearchText(L"");
    if (msg.pSender != nullptr) msg.pSender->SetVisible(false);
    if (m_history.empty()) return;
    TeamSpaceDirNode node = current();
    // Leads to the root of the space, not to the folder where the search began; that one is still
    // reachable with Back.
    node.keyword.clear();
    node.folderId = 0;
    gotoDir(node, false);
    if (box != nullptr) box->SetFocus();
}

void TeamSpaceMgrImpl::onSearchTextChanged(TNotifyUI&) {
    auto* box = find<CControlUI>(L"teamSpace_fileSearchtxt");
    if (box != nullptr) setNamedVisible(L"teamSpace_clearsearchbtn", !box->GetText().IsEmpty());
}

void TeamSpaceMgrImpl::onListView(TNotifyUI&) { switchView(true); }
void TeamSpaceMgrImpl::onTileView(TNotifyUI&) { switchView(false); }

// Changes between list and tiles for the current node. The folder is loaded again instead of
// moving the rows across, because the two views use different row skins and page sizes. The view
// being left is closed down before the new one fills.
void TeamSpaceMgrImpl::switchView(bool listView) {
    if (m_list == nullptr || m_tiles == nullptr || m_history.empty()) return;
    if (auto* tab = find<DuiLib::CTabLayoutUI>(L"teamSpace_listFileTab")) tab->SelectItem(listView ? 0 : 1);
    leaveFileView(listView ? static_cast<DuiLib::CContainerUI*>(m_tiles) : m_list);
    TeamSpaceDirNode node = current();
    node.listView = listView;
    gotoDir(node, false);
}

void TeamSpaceMgrImpl::onSortName(TNotifyUI&) { sortBy("name"); }
void TeamSpaceMgrImpl::onSortSize(TNotifyUI&) { sortBy("size"); }
void TeamSpaceMgrImpl::onSortType(TNotifyUI&) { sortBy("typeStr"); }
void TeamSpaceMgrImpl::onSortTime(TNotifyUI&) { sortBy("mtime"); }

// Sorts by a column and reloads from the first page. The key and direction are members, so they
// apply to folders opened later too. If one of the three icons is missing, nothing is sorted.
void TeamSpaceMgrImpl::sortBy(const char* key) {
    auto* nameIcon = find<DuiLib::CButtonUI>(L"teamSpace_listHeaderItemNameSortIcon");
    auto* sizeIcon = find<DuiLib::CButtonUI>(L"teamSpace_listHeaderItemSizeSortIcon");
    auto* timeIcon = find<DuiLib::CButtonUI>(L"teamSpace_listHeaderItemCtimeSortIcon");
    if (nameIcon == nullptr || sizeIcon == nullptr || timeIcon == nullptr || m_history.empty()) return;
    const std::string field = key;
    // "typeStr" has no icon of its own and uses the arrow of the time column to remember its
    // direction; that icon is then hidden, since it is shown for "mtime" alone.
    DuiLib::CButtonUI* icon = field == "name" ? nameIcon : field == "size" ? sizeIcon : timeIcon;
    const bool ascending = toggleSortArrow(icon);
    m_sortKey = field;
    m_sortDirection = ascending ? "asc" : "desc";
    nameIcon->SetVisible(field == "name");
    sizeIcon->SetVisible(field == "size");
    timeIcon->SetVisible(field == "mtime");
    m_page.orders = {OrderParam{m_sortKey, m_sortDirection}};
    const TeamSpaceDirNode copy = current();
    reloadDir(copy, 0);
}

// Loads the next page when the view has been scrolled far enough. With a page size of 100 the
// offset goes from 0 to 100 and then 200. Searches and the space tiles are not paged.
void TeamSpaceMgrImpl::onNextPage(TNotifyUI& msg) {
    if (m_history.empty() || current().isSearch() || current().isSpaceList()) return;
    if (!scrolledToNextPage(m_page, m_totalCount, msg)) return;
    m_page.offset += m_pageSize;
    // Must be set before reloadDir, because prepareLoad would otherwise put the offset back to 0
    // and load the first page again.
    m_nextPage = true;
    const TeamSpaceDirNode copy = current();
    reloadDir(copy, 0);
}

// Offers the thumbnail to the waiting rows of the view on show and stops at the first that takes
// it, so one call serves one row. It returns false while a modal window is open or the space tiles
// are shown.
bool TeamSpaceMgrImpl::updateThumbnail(const std::string& key) {
    if (m_modalBusy || m_history.empty() || current().isSpaceList()) return false;
    const bool tiles = !current().listView;
    DuiLib::CContainerUI* view = viewOnShow();
    if (view == nullptr) return false;
    for (int i = 0; i < view->GetCount(); ++i) {
        auto* item = dynamic_cast<CMyFileElementUI*>(view->GetItemAt(i));
        if (item == nullptr || !item->isWaitingThumbnail()) continue;
        if (tiles ? item->setTileThumbnail(key) : item->setListThumbnail(key)) return true;
    }
    return false;
}

// Does nothing on the space tiles, where viewOnShow would name a file view that is not on screen.
void TeamSpaceMgrImpl::focusList() {
    if (m_history.empty() || current().isSpaceList()) return;
    if (CControlUI* view = viewOnShow()) view->SetFocus();
}

}  // namespace Orvane
