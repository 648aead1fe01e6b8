#include "ui/sharing/MyShareMgrImpl.h"

#include <boost/thread.hpp>

#include "foundation/LangText.h"
#include "foundation/LogAssist.h"
#include "foundation/StrUtil.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIDlgBuilder.h"
#include "platform/duilib/UIMenu.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "ui/sharing/MyShareRows.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/SelectDialog.h"
#include "ui/toolkit/ShareElements.h"
#include "ui/toolkit/TileLayoutList.h"

namespace Orvane {

using DuiLib::TNotifyUI;

namespace {

constexpr const char* kModule = "MyShareMgr";
constexpr int kPollStepMs = 10;
constexpr int kEmptyPage = 2;
const wchar_t* const kTabPages[2] = {L"myShare_listTabShare", L"myShare_listTabLink"};
const wchar_t* const kSortIcons[4] = {L"myShare_listHeaderItemNameSortIcon", L"myShare_listHeaderItemPathSortIcon",
                                      L"myShare_listHeaderItemSizeSortIcon", L"myShare_listHeaderItemLinkSortIcon"};
const char* const kSortFields[4] = {"name", "path", "size", "linkCount"};

MyShareMgr* g_instance = nullptr;

std::wstring richPart(const wchar_t* format, const std::wstring& text) {
    return std::wstring(format) + text + L"{/f}{/c}";
}

std::wstring arrowImage(const wchar_t* file, const wchar_t* source) {
    return std::wstring(L"file='..\\Image\\") + file + L"' source='" + source + L"' dest='0,6,6,12'";
}

}  // namespace

// One of the four loaders: which view it fills from which item file, and how.
struct MyShareMgrImpl::Loader {
    const wchar_t* view;
    const wchar_t* itemFile;
    MyShareKind kind;
    bool tile;
    int page;
    const char* function;
};

namespace {

// Per tab (shares, links), the list and the tile loader.
const MyShareMgrImpl::Loader kLoaders[2][2] = {
    {{L"myShare_ListShare", L"myshareShareListItem.xml", MyShareKind::Shares, false, 0, "Orvane::MyShareMgrImpl::loadShareList"},
     {L"myShare_TileShare", L"myshareIconItem.xml", MyShareKind::Shares, true, 1, "Orvane::MyShareMgrImpl::loadShareTile"}},
    {{L"myShare_ListLink", L"myshareLinkListItem.xml", MyShareKind::Links, false, 0, "Orvane::MyShareMgrImpl::loadLinkList"},
     {L"myShare_TileLink", L"myshareIconItem.xml", MyShareKind::Links, true, 1, "Orvane::MyShareMgrImpl::loadLinkTile"}},
};

}  // namespace

MyShareMgr* MyShareMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    if (g_instance == nullptr) g_instance = new MyShareMgrImpl(ctx, paintManager, MySharePageServices::create(ctx, paintManager));
    return g_instance;
}

MyShareMgr::~MyShareMgr() {
    if (g_instance == this) g_instance = nullptr;
}

MyShareMgrImpl::MyShareMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager,
                               std::unique_ptr<MySharePageServices> services)
    : m_ctx(ctx), m_pm(paintManager), m_services(std::move(services)) {
    if (auto* box = find<CSearchTxtUI>(L"myShare_searchtxt")) {
        box->setPlaceholder(globalLangText().getCommonText(L"myShare_searchDefault_text").c_str());
        box->showPlaceholder();
    }
    if (m_ctx != nullptr && m_ctx->getConfigureMgr() != nullptr) {
        m_loadingDelay = m_ctx->getConfigureMgr()->getConfigure().loadingDelay;
    }
    fillHandlers();
}

MyShareMgrImpl::~MyShareMgrImpl() {
    if (m_selectWindow != nullptr && ::IsWindow(m_selectWindow)) ::DestroyWindow(m_selectWindow);
    if (m_loader && m_loader->joinable()) m_loader->join();
    m_services.reset();  // closes the page's open boxes
}

template <class T>
T* MyShareMgrImpl::find(const wchar_t* name) const {
    return m_pm == nullptr ? nullptr : dynamic_cast<T*>(m_pm->FindControl(name));
}

void MyShareMgrImpl::setVisible(const wchar_t* name, bool visible) {
    if (auto* control = find(name)) control->SetVisible(visible);
}

void MyShareMgrImpl::addHandlers(std::initializer_list<const wchar_t*> keys, const Handler& handler) {
    for (const wchar_t* key : keys) m_handlers[key] = handler;
}

void MyShareMgrImpl::fillHandlers() {
    addHandlers({L"setShare_click"}, [this](TNotifyUI&) { setShare(); });
    addHandlers({L"canclShare_click", L"ListShare_itemdelete", L"ListLink_itemdelete", L"TileShare_itemdelete",
                 L"TileLink_itemdelete", L"listItem_itemdelete"},
                [this](TNotifyUI&) { cancelShare(); });
    addHandlers({L"flush_click"}, [this](TNotifyUI&) { refresh(); });
    addHandlers({L"back_click", L"ListShare_back", L"ListLink_back"}, [this](TNotifyUI&) { goBack(); });
    addHandlers({L"next_click"}, [this](TNotifyUI&) { goForward(); });
    addHandlers({L"searchbtn_click", L"searchtxt_return"}, [this](TNotifyUI&) { search(); });
    addHandlers({L"ListShare_selectItemChanged", L"TileShare_selectItemChanged", L"ListLink_selectItemChanged",
                 L"TileLink_selectItemChanged", L"ListShare_selectchanged", L"TileShare_selectchanged",
                 L"ListLink_selectchanged", L"TileLink_selectchanged"},
                [this](TNotifyUI&) { updateButtons(); });
    addHandlers({L"listheaderitem_name_headerclick", L"listHeaderItemNameSortIcon_click", L"listHeaderItemName_click"},
                [this](TNotifyUI&) { sortBy("name"); });
    addHandlers({L"listheaderitem_path_headerclick", L"listHeaderItemPathSortIcon_click", L"listHeaderItemPath_click"},
                [this](TNotifyUI&) { sortBy("path"); });
    addHandlers({L"listheaderitem_size_headerclick", L"listHeaderItemSizeSortIcon_click", L"listHeaderItemSize_click"},
                [this](TNotifyUI&) { sortBy("size"); });
    addHandlers({L"listheaderitem_link_headerclick", L"listHeaderItemLinkSortIcon_click", L"listHeaderItemLink_click"},
                [this](TNotifyUI&) { sortBy("linkCount"); });
    addHandlers({L"sharePath_click"}, [this](TNotifyUI& msg) { openItemFolder(msg); });
    addHandlers({L"shareLink_click"}, [this](TNotifyUI& msg) { openItemLinks(msg); });
    addHandlers({L"ListShare_listselectall", L"TileShare_listselectall", L"ListLink_listselectall",
                 L"TileLink_listselectall"},
                [this](TNotifyUI&) { selectAllInView(); });
    // The lists that hold the rows send these, under their own names.
    addHandlers({L"List_itemselectall", L"ListShare_itemselectall", L"ListLink_itemselectall"},
                [this](TNotifyUI& msg) { selectAll(msg.wParam != 0); });
    addHandlers({L"List_nextPage", L"ListShare_nextPage", L"ListLink_nextPage", L"TileShare_nextPage",
                 L"TileLink_nextPage"},
                [this](TNotifyUI& msg) { nextPage(msg); });
    addHandlers({L"SharedOpt_selectchanged"}, [this](TNotifyUI&) { showTab(false); });
    addHandlers({L"LinkedOpt_selectchanged"}, [this](TNotifyUI&) { showTab(true); });
    addHandlers({L"listOpt_selectchanged"}, [this](TNotifyUI&) { showView(true); });
    addHandlers({L"tabloidOpt_selectchanged"}, [this](TNotifyUI&) { showView(false); });
    addHandlers({L"ListShare_menuadded", L"ListLink_menuadded", L"TileShare_menuadded", L"TileLink_menuadded"},
                [this](TNotifyUI& msg) { prepareMenu(msg); });
    addHandlers({L"ListShare_menuitemclick", L"ListLink_menuitemclick", L"TileShare_menuitemclick",
                 L"TileLink_menuitemclick"},
                [this](TNotifyUI& msg) { menuCommand(msg); });
    addHandlers({L"clearsearchbtn_click"}, [this](TNotifyUI&) { clearSearch(); });
    addHandlers({L"searchtxt_textchanged"}, [this](TNotifyUI& msg) { searchTextChanged(msg); });
}

void MyShareMgrImpl::executeFunc(const std::wstring& key, TNotifyUI& msg) {
    auto found = m_handlers.find(key);
    if (found != m_handlers.end()) found->second(msg);
}

int MyShareMgrImpl::pageLimit() const { return getUserConfigInt(L"SETTINGS", L"PageLimit", 100); }

bool MyShareMgrImpl::onLinksTab() const {
    auto* tabs = find<DuiLib::CTabLayoutUI>(L"myShare_listTabShareOrLink");
    return tabs != nullptr && tabs->GetCurSel() == 1;
}

DuiLib::CTabLayoutUI* MyShareMgrImpl::currentPages() const {
    return find<DuiLib::CTabLayoutUI>(kTabPages[onLinksTab() ? 1 : 0]);
}

DuiLib::CContainerUI* MyShareMgrImpl::currentView() const {
    const bool links = onLinksTab();
    const bool list = m_listView[links ? 1 : 0];
    const wchar_t* name = links ? (list ? L"myShare_ListLink" : L"myShare_TileLink")
                                : (list ? L"myShare_ListShare" : L"myShare_TileShare");
    return find<DuiLib::CContainerUI>(name);
}

void MyShareMgrImpl::init() {
    m_listView[0] = m_listView[1] = true;
    if (auto* option = find<DuiLib::COptionUI>(L"myShare_listOpt")) option->Selected(true, false);
    m_history.assign(1, std::wstring());
    m_index = 0;
    m_total = -1;
    m_appending = false;
    m_pageSize = pageLimit();
    m_page.offset = 0;
    m_page.limit = 2 * m_pageSize;
    resetOrder();
    load(kLoaders[0][0], !m_services->isCached(MyShareKind::Shares));
    buildSelectWindow();
}

void MyShareMgrImpl::resetOrder() {
    m_page.orders.clear();
    for (const char* field : {"name", "linkCount", "size", "path"}) m_page.orders.push_back(OrderParam{field, "asc"});
    setVisible(L"myShare_listHeaderItemNameSortIcon", false);
    if (auto* icon = find<DuiLib::CButtonUI>(L"myShare_listHeaderItemTypeSortIcon")) {
        icon->SetNormalImage(L"..\\img\\list_icon_ase.png");
        icon->SetVisible(true);
    }
}

void MyShareMgrImpl::buildSelectWindow() {
    if (m_selectWindow != nullptr || m_pm == nullptr) return;
    auto* band = new SelectDialog();
    if (!band->show(m_pm->GetPaintWindow(), POINT{0, 0})) {
        delete band;
        return;
    }
    m_selectWindow = band->GetHWND();
    for (const wchar_t* name : {L"myShare_ListShare", L"myShare_ListLink"}) {
        if (auto* list = find<CCustomListUI>(name)) list->SetSelectWnd(band, m_selectWindow, &band->paintManager());
    }
    for (const wchar_t* name : {L"myShare_TileShare", L"myShare_TileLink"}) {
        if (auto* tiles = find<CTileLayoutListUI>(name)) tiles->setSelectWnd(band, m_selectWindow, &band->paintManager());
    }
    ::ShowWindow(m_selectWindow, SW_HIDE);
}

void MyShareMgrImpl::refreshCurList() { reloadList(currentKeyword(), false); }

void MyShareMgrImpl::refresh() {
    reloadList(currentKeyword(), true);
    if (DuiLib::CContainerUI* view = currentView()) view->SetScrollPos(SIZE{0, 0});
}

bool MyShareMgrImpl::updateThumbnail(const std::string& key) {
    for (const wchar_t* name : {L"myShare_ListShare", L"myShare_ListLink"}) {
        auto* list = find<DuiLib::CContainerUI>(name);
        if (list == nullptr) continue;
        for (int i = 0; i < list->GetCount(); ++i) {
            auto* row = dynamic_cast<CMyShareElementUI*>(list->GetItemAt(i));
            if (row != nullptr && updateMyShareThumbnail(*row, *m_services, key)) return true;
        }
    }
    return false;
}

void MyShareMgrImpl::reloadList(const std::wstring& keyword, bool fresh) {
    auto* tabs = find<DuiLib::CTabLayoutUI>(L"myShare_listTabShareOrLink");
    auto* linkPages = find<DuiLib::CTabLayoutUI>(kTabPages[1]);
    if (tabs == nullptr || linkPages == nullptr || find(kTabPages[0]) == nullptr) return;
    if (!fresh && keyword != currentKeyword()) {
        m_history.resize(m_index + 1);
        m_history.push_back(keyword);
        m_index = m_history.size() - 1;
    }
    m_pageSize = pageLimit();
    auto* listOption = find<DuiLib::COptionUI>(L"myShare_listOpt");
    const bool list = listOption != nullptr && listOption->IsSelected();
    m_page.limit = list ? m_pageSize : 2 * m_pageSize;
    if (m_appending) {
        m_appending = false;
    } else {
        m_page.offset = 0;
    }
    const int tab = tabs->GetCurSel() == 1 ? 1 : 0;
    m_keyword[tab] = keyword;
    load(kLoaders[tab][list ? 0 : 1], fresh);
    if (tab == 1 && m_total <= 0) linkPages->SelectItem(kEmptyPage);
}

void MyShareMgrImpl::load(const Loader& loader, bool fresh) {
    auto* view = find<DuiLib::CContainerUI>(loader.view);
    if (view == nullptr) return;
    if (view->GetCount() > 0 && m_page.offset == 0) view->RemoveAll();
    if (m_loader && m_loader->joinable()) m_loader->join();
    std::list<MyShareNode> nodes;
    m_loading.store(true, std::memory_order_release);
    const std::string keyword = wideToUtf8(currentKeyword());
    const MyShareKind kind = loader.kind;
    m_loader = std::make_unique<boost::thread>([this, &nodes, kind, keyword, fresh] { loadThread(nodes, kind, keyword, fresh); });
    for (int waited = 0; m_loading.load(std::memory_order_acquire) && waited < m_loadingDelay; waited += kPollStepMs) {
        m_services->pause(kPollStepMs);
    }
    if (m_loading.load(std::memory_order_acquire)) m_services->waitBehindFrame(m_loader.get(), view->GetPos());
    // The list, the request and the total are the loader's until it has ended.
    if (m_loader->joinable()) m_loader->join();
    showListed(loader, view, nodes);
}

void MyShareMgrImpl::loadThread(std::list<MyShareNode>& nodes, MyShareKind kind, std::string keyword, bool fresh) {
    // A reload asked for fresh goes to the cloud even after the first listing, so it can
    // correct what the cache holds.
    m_services->list(kind, keyword, nodes, m_page, m_total, fresh);
    if (fresh) m_listed[kind == MyShareKind::Links ? 1 : 0].store(true);
    m_loading.store(false, std::memory_order_release);
}

void MyShareMgrImpl::showListed(const Loader& loader, DuiLib::CContainerUI* view, const std::list<MyShareNode>& nodes) {
    for (const MyShareNode& node : nodes) {
        DuiLib::CDialogBuilder builder;
        DuiLib::CControlUI* built = builder.Create(loader.itemFile, nullptr, DialogBuilderCallbackImpl::getInstance(), m_pm, nullptr);
        auto* item = dynamic_cast<CMyShareElementUI*>(built);
        if (item != nullptr) {
            setMyShareNode(*item, node);
            if (loader.tile) {
                fillMyShareTileItem(*item, *m_services);
            } else {
                fillMyShareListItem(*item, *m_services);
            }
        }
        if (item == nullptr || !view->Add(item)) {
            delete built;
            CLogAssist::WriteLog(loader.function, __LINE__, kModule, LOG_ERROR, -1, "add node failed.");
        }
    }
    view->SetFocus();
    updateButtons();
    if (auto* pages = find<DuiLib::CTabLayoutUI>(kTabPages[loader.kind == MyShareKind::Links ? 1 : 0])) {
        pages->SelectItem(m_total > 0 ? loader.page : kEmptyPage);
    }
}

void MyShareMgrImpl::collectSelection() {
    m_selection.clear();
    DuiLib::CContainerUI* view = currentView();
    if (view == nullptr) return;
    for (int i = 0; i < view->GetCount(); ++i) {
        auto* item = dynamic_cast<CMyShareElementUI*>(view->GetItemAt(i));
        if (item != nullptr && item->IsSelected()) m_selection[item->item().id] = item->item();
    }
}

void MyShareMgrImpl::updateButtons() {
    if (m_appending) return;
    if (auto* back = find(L"myShare_back")) back->SetEnabled(m_index > 0);
    if (auto* next = find(L"myShare_next")) next->SetEnabled(m_index + 1 < m_history.size());
    collectSelection();
    setVisible(L"myShare_setShare", m_selection.size() == 1);
    setVisible(L"myShare_canclShare", !m_selection.empty());
    auto* count = find(L"myShare_sharecount");
    if (count == nullptr) return;
    count->SetVisible(m_selection.empty() && m_total >= 0);
    if (!count->IsVisible()) return;
    const bool searching = !currentKeyword().empty();
    const std::wstring start = globalLangText().getCommonText(searching ? L"share2Me_showbtn_start_keyword" : L"myShare_showbtn_start_text");
    const std::wstring end = globalLangText().getCommonText(searching ? L"share2Me_showbtn_end_keyword" : L"myShare_showbtn_end_text");
    const std::wstring text = richPart(L"{c #666666}{f 10}", start) + L" " +
                              richPart(L"{c #000000}{f 12}", std::to_wstring(m_total)) + L" " +
                              richPart(L"{c #666666}{f 10}", end);
    count->SetText(text.c_str());
}

void MyShareMgrImpl::nextPage(TNotifyUI& msg) {
    if (m_page.offset + m_page.limit >= m_total) return;
    if (static_cast<int64_t>(msg.lParam) < static_cast<int64_t>(msg.wParam) - 100) return;
    m_page.offset += m_page.limit;
    m_appending = true;
    reloadList(currentKeyword(), false);
}

void MyShareMgrImpl::sortBy(const std::string& field) {
    DuiLib::CTabLayoutUI* pages = currentPages();
    if (pages == nullptr || m_pm == nullptr) return;
    DuiLib::CControlUI* icons[4];
    for (int i = 0; i < 4; ++i) icons[i] = m_pm->FindSubControlByName(pages, kSortIcons[i]);
    if (icons[0] == nullptr || icons[1] == nullptr || icons[2] == nullptr) return;
    int picked = -1;
    for (int i = 0; i < 4; ++i) {
        if (field == kSortFields[i]) picked = i;
    }
    if (picked < 0 || icons[picked] == nullptr) return;
    auto& orders = m_page.orders;
    if (!onLinksTab() && orders.size() == 4) {
        orders.remove_if([](const OrderParam& order) { return order.field == "linkCount"; });
    } else if (onLinksTab() && orders.size() == 3) {
        orders.push_back(OrderParam{"linkCount", "asc"});
    }
    std::string direction = "asc";
    for (auto it = orders.begin(); it != orders.end(); ++it) {
        if (it->field != field) continue;
        it->direction = it->direction == "asc" ? "desc" : "asc";
        direction = it->direction;
        orders.splice(orders.begin(), orders, it);
        break;
    }
    const wchar_t* file = direction == "desc" ? L"ic_tab_head_arrowdown.png" : L"ic_tab_head_arrowup.png";
    auto* arrow = dynamic_cast<DuiLib::CButtonUI*>(icons[picked]);
    if (arrow != nullptr) {
        arrow->SetNormalImage(arrowImage(file, L"0,0,6,6").c_str());
        arrow->SetHotImage(arrowImage(file, L"0,16,6,22").c_str());
    }
    for (int i = 0; i < 4; ++i) {
        if (icons[i] != nullptr) icons[i]->SetVisible(i == picked);
    }
    reloadList(currentKeyword(), false);
}

void MyShareMgrImpl::search() {
    auto* box = find(L"myShare_searchtxt");
    reloadList(box != nullptr ? trimmed(box->GetText().GetData()) : std::wstring(), false);
}

void MyShareMgrImpl::clearSearch() {
    auto* box = find<CSearchTxtUI>(L"myShare_searchtxt");
    if (box != nullptr) box->setSearchText(L"");
    setVisible(L"myShare_clearsearchbtn", false);
    reloadList(L"", false);
    if (box != nullptr) box->SetFocus();
}

void MyShareMgrImpl::searchTextChanged(TNotifyUI& msg) {
    if (msg.pSender != nullptr) setVisible(L"myShare_clearsearchbtn", !msg.pSender->GetText().IsEmpty());
}

void MyShareMgrImpl::goBack() {
    if (m_index == 0) return;
    --m_index;
    reloadList(currentKeyword(), true);
}

void MyShareMgrImpl::goForward() {
    if (m_index + 1 >= m_history.size()) return;
    ++m_index;
    reloadList(currentKeyword(), true);
}

void MyShareMgrImpl::showTab(bool links) {
    const int shown = links ? 1 : 0;
    auto* box = find<CSearchTxtUI>(L"myShare_searchtxt");
    if (box != nullptr) {
        m_boxText[1 - shown] = box->GetText().GetData();
        box->setSearchText(m_boxText[shown].c_str());
    }
    setVisible(L"myShare_clearsearchbtn", !m_boxText[shown].empty());
    if (auto* tabs = find<DuiLib::CTabLayoutUI>(L"myShare_listTabShareOrLink")) tabs->SelectItem(shown);
    if (auto* option = find<DuiLib::COptionUI>(m_listView[shown] ? L"myShare_listOpt" : L"myShare_tabloidOpt")) {
        option->Selected(true, false);
    }
    for (const wchar_t* name : {L"myShare_sharecount", L"myShare_setShare", L"myShare_canclShare"}) setVisible(name, false);
    reloadList(m_keyword[shown], links ? !m_services->isCached(MyShareKind::Links) : false);
}

void MyShareMgrImpl::showView(bool list) {
    const int shown = onLinksTab() ? 1 : 0;
    if (DuiLib::CTabLayoutUI* pages = currentPages()) pages->SelectItem(list ? 0 : 1);
    m_listView[shown] = list;
    reloadList(m_keyword[shown], false);
}

void MyShareMgrImpl::setShare() {
    collectSelection();
    if (m_selection.size() != 1) return;
    const UIFileNode node = myShareFileNode(m_selection.begin()->second);
    if (onLinksTab()) {
        m_services->showLinks(node, true);
    } else {
        m_services->showShareFrame(node);
    }
}

void MyShareMgrImpl::openItemLinks(TNotifyUI& msg) {
    auto* row = msg.pSender == nullptr ? nullptr : reinterpret_cast<CMyShareElementUI*>(msg.pSender->GetTag());
    if (row != nullptr) m_services->showLinks(row->fileNode(), false);
}

void MyShareMgrImpl::openItemFolder(TNotifyUI& msg) {
    auto* row = msg.pSender == nullptr ? nullptr : reinterpret_cast<CMyShareElementUI*>(msg.pSender->GetTag());
    if (row != nullptr) m_services->openInMyFiles(row->item().parentId, row->item().id);
}

void MyShareMgrImpl::cancelShare() {
    if (!m_services->ask(1, 2, L"msg_setting_sharetil", L"msg_canclShareConfirm_Notice")) return;
    collectSelection();
    const MyShareKind kind = currentKind();
    std::list<int64_t> cancelled;
    size_t failed = 0;
    for (const auto& entry : m_selection) {
        if (m_services->cancel(kind, entry.first) != 0) {
            ++failed;
            continue;
        }
        // Only what was really cancelled leaves the cache.
        cancelled.push_back(entry.first);
        m_services->forget(kind, cancelled);
    }
    m_selection.clear();
    if (failed > 0) m_services->ask(0, 4, L"msg_setting_sharetil", L"msg_canclShare_failed");
    reloadList(currentKeyword(), true);
}

void MyShareMgrImpl::selectAllInView() {
    DuiLib::CContainerUI* view = currentView();
    if (auto* list = dynamic_cast<CCustomListUI*>(view)) list->selectAll(true);
    if (auto* tiles = dynamic_cast<CTileLayoutListUI*>(view)) tiles->selectAll(true);
    selectAll(true);
}

void MyShareMgrImpl::selectAll(bool whole) {
    m_selection.clear();
    if (!whole) return;
    PageParam everything;
    everything.offset = 0;
    everything.limit = 0;
    std::list<MyShareNode> nodes;
    int64_t total = 0;
    m_services->list(currentKind(), wideToUtf8(currentKeyword()), nodes, everything, total, false);
    for (const MyShareNode& node : nodes) m_selection[node.id] = node;
}

void MyShareMgrImpl::prepareMenu(TNotifyUI& msg) {
    auto* menu = reinterpret_cast<DuiLib::CMenuWnd*>(msg.wParam);
    if (menu == nullptr) return;
    if (msg.pSender != nullptr) collectSelection();
    menu->ShowWindow(false);
    if (m_selection.empty()) return;
    DuiLib::CContainerUI* view = currentView();
    for (int i = 0; view != nullptr && i < view->GetCount(); ++i) {
        auto* item = dynamic_cast<CMyShareElementUI*>(view->GetItemAt(i));
        if (item != nullptr && item->IsSelected() && DuiLib::PtInRect(item->GetPos(), msg.ptMouse)) {
            menu->ShowWindow(true);
            break;
        }
    }
    if (m_selection.size() >= 2) {
        if (DuiLib::CMenuItemUI* item = menu->FindItemById(1)) item->SetVisible(false);
    }
}

void MyShareMgrImpl::menuCommand(TNotifyUI& msg) {
    if (msg.lParam == 0) cancelShare();
    if (msg.lParam == 1) setShare();
}

}  // namespace Orvane
