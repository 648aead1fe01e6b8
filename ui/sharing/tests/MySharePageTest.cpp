// The my-shares page in a window of its own skin, over scripted shares and links: sorting
// per tab, the search history, paging, cancelling, the rows and pictures of each tab.
#include <gtest/gtest.h>

#include <boost/thread.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/SkinConfMgr.h"
#include "foundation/UserConfig.h"
#include "platform/duilib/UIButton.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/duilib/UITestDriver.h"
#include "ui/sharing/MyShareMgrImpl.h"
#include "ui/toolkit/CustomList.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"
#include "ui/toolkit/SearchTxt.h"
#include "ui/toolkit/ShareElements.h"
#include "ui/toolkit/TileLayoutList.h"
#include "ui/toolkit/tests/ToolkitFixture.h"

namespace Orvane::testing {
namespace {

int index(MyShareKind kind) { return kind == MyShareKind::Links ? 1 : 0; }

// Shares and links as the cache would answer them (in the order given), recording every call.
class ScriptedShares : public MySharePageServices {
public:
    struct Listing {
        MyShareKind kind;
        std::string keyword;
        PageParam page;
        bool fresh;
    };

    std::vector<MyShareNode> items[2];
    bool cached[2] = {false, false};
    std::set<int64_t> failingCancels;
    std::vector<int64_t> cancelled;
    std::vector<std::list<int64_t>> forgotten;
    std::vector<std::wstring> asked;
    bool answer = true;
    std::vector<std::pair<int64_t, int64_t>> opened;
    std::vector<int64_t> shareFrames;
    std::vector<std::pair<int64_t, bool>> linkDialogs;
    std::map<int64_t, std::wstring> thumbs;
    std::map<std::string, std::string> lateThumbs;
    std::function<bool()> loading;
    int frames = 0;

    std::vector<Listing> listings() {
        std::lock_guard<std::mutex> lock(mutex_);
        return listings_;
    }

    bool isCached(MyShareKind kind) override { return cached[index(kind)]; }
    int list(MyShareKind kind, const std::string& keyword, std::list<MyShareNode>& nodes, PageParam& page,
             int64_t& total, bool fresh) override {
        std::lock_guard<std::mutex> lock(mutex_);
        listings_.push_back(Listing{kind, keyword, page, fresh});
        std::vector<MyShareNode> matching;
        for (const MyShareNode& node : items[index(kind)]) {
            if (node.name.find(keyword) != std::string::npos) matching.push_back(node);
        }
        total = static_cast<int64_t>(matching.size());
        const size_t end = page.limit == 0 ? matching.size() : std::min(matching.size(), size_t(page.offset + page.limit));
        for (size_t i = size_t(page.offset); i < end; ++i) nodes.push_back(matching[i]);
        return 0;
    }
    int forget(MyShareKind, const std::list<int64_t>& ids) override {
        forgotten.push_back(ids);
        return 0;
    }
    int cancel(MyShareKind, int64_t id) override {
        cancelled.push_back(id);
        return failingCancels.count(id) > 0 ? -1 : 0;
    }
    bool isSignedIn() override { return true; }
    int64_t userId() override { return 7; }
    std::wstring thumbPath(int64_t nodeId, bool) override {
        auto found = thumbs.find(nodeId);
        return found == thumbs.end() ? L"" : found->second;
    }
    std::string requestThumb(const std::string& key) override {
        auto found = lateThumbs.find(key);
        return found == lateThumbs.end() ? "" : found->second;
    }
    std::wstring fileIcon(int type, const std::wstring& name, const std::wstring& kind, bool large) override {
        SkinConfMgr* icons = SkinConfMgr::getInstance();
        return large ? icons->getLargeFileIcon(type, name, 0, kind) : icons->getFileIcon(type, name, 0, kind);
    }
    void openInMyFiles(int64_t folderId, int64_t itemId) override { opened.emplace_back(folderId, itemId); }
    bool ask(int, int, const std::wstring&, const std::wstring& textKey) override {
        asked.push_back(textKey);
        return answer;
    }
    void showShareFrame(const UIFileNode& node) override { shareFrames.push_back(node.fileData.id); }
    void showLinks(const UIFileNode& node, bool withShareButton) override {
        linkDialogs.emplace_back(node.fileData.id, withShareButton);
    }
    void waitBehindFrame(boost::thread* loader, const RECT&) override {
        ++frames;
        loader->join();
    }
    // A listing is never held here: waiting for it to end keeps the frame away on any machine.
    void pause(int) override {
        while (loading && loading()) std::this_thread::yield();
    }

private:
    std::mutex mutex_;
    std::vector<Listing> listings_;
};

MyShareNode item(int64_t id, const std::string& name, int type, int64_t size = 0, int64_t links = 0,
                 const std::string& path = "/Projects") {
    MyShareNode node;
    node.id = id;
    node.parentId = 100 + id;
    node.name = name;
    node.type = type;
    node.size = size;
    node.linkCount = links;
    node.path = path;
    return node;
}

std::vector<MyShareNode> manyItems(int count) {
    std::vector<MyShareNode> items;
    for (int i = 1; i <= count; ++i) items.push_back(item(i, "file " + std::to_string(i) + ".txt", 1, 1024 * i));
    return items;
}

std::string orderText(const PageParam& page) {
    std::string text;
    for (const OrderParam& order : page.orders) text += (text.empty() ? "" : " ") + order.field + ":" + order.direction;
    return text;
}

class MySharePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        install_ = std::make_unique<ToolkitInstall>();
        window_ = driver_.BuildWindow(
            L"<Window size=\"960,600\"><VerticalLayout><Include source=\"mySharePage.xml\"/></VerticalLayout></Window>",
            L"MySharePageTest", L"skin\\en\\", DialogBuilderCallbackImpl::getInstance());
        ASSERT_TRUE(window_);
        auto services = std::make_unique<ScriptedShares>();
        shares_ = services.get();
        page_ = std::make_unique<MyShareMgrImpl>(nullptr, pm(), std::move(services));
        shares_->loading = [this] { return page_->isLoading(); };
        shares_->items[0] = {item(1, "Budget.xlsx", 1, 52000, 0, "/Finance"), item(2, "Projects", 0, 0, 2),
                             item(3, "photo.png", 1, 2048000, 1, "/Pictures")};
        shares_->items[1] = {item(4, "Handbook.pdf", 1, 880000, 3, "/Docs"), item(5, "Releases", 0, 0, 1)};
    }
    void TearDown() override {
        page_.reset();
        window_.reset();
        install_.reset();
    }

    DuiLib::CPaintManagerUI* pm() { return DuiLib::CUITestDriver::ManagerOf(window_->GetHWND()); }
    template <class T = DuiLib::CControlUI>
    T* find(const wchar_t* name) {
        return dynamic_cast<T*>(DuiLib::CUITestDriver::Find(window_->GetHWND(), name));
    }
    void send(const std::wstring& key, DuiLib::CControlUI* sender = nullptr, WPARAM wParam = 0, LPARAM lParam = 0) {
        DuiLib::TNotifyUI msg;
        msg.pSender = sender;
        msg.wParam = wParam;
        msg.lParam = lParam;
        page_->executeFunc(key, msg);
    }
    void search(const std::wstring& text) {
        find<CSearchTxtUI>(L"myShare_searchtxt")->setSearchText(text.c_str());
        send(L"searchtxt_return");
    }
    CMyShareElementUI* rowAt(const wchar_t* view, int at) {
        return dynamic_cast<CMyShareElementUI*>(find<DuiLib::CContainerUI>(view)->GetItemAt(at));
    }
    std::wstring textOf(CMyShareElementUI* row, const wchar_t* name) {
        DuiLib::CControlUI* control = row->FindSubControl(name);
        return control == nullptr ? L"<none>" : control->GetText().GetData();
    }
    ScriptedShares::Listing lastListing() { return shares_->listings().back(); }
    int pageOf(const wchar_t* tab) { return find<DuiLib::CTabLayoutUI>(tab)->GetCurSel(); }

    std::unique_ptr<ToolkitInstall> install_;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    ScriptedShares* shares_ = nullptr;
    std::unique_ptr<MyShareMgrImpl> page_;
};

TEST_F(MySharePageTest, InitListsTheSharesAndFillsEachRow) {
    shares_->thumbs[3] = L"C:\\thumbs\\photo.png";
    page_->init();
    ASSERT_EQ(1u, shares_->listings().size());
    const auto first = lastListing();
    EXPECT_EQ(MyShareKind::Shares, first.kind);
    EXPECT_TRUE(first.fresh);  // nothing cached yet
    EXPECT_EQ(0, first.page.offset);
    EXPECT_EQ(200, first.page.limit);
    EXPECT_EQ("name:asc linkCount:asc size:asc path:asc", orderText(first.page));
    EXPECT_EQ(0, shares_->frames);
    EXPECT_EQ(0, pageOf(L"myShare_listTabShare"));
    EXPECT_EQ(3, page_->total());

    CMyShareElementUI* folder = rowAt(L"myShare_ListShare", 1);
    EXPECT_EQ(L"Projects", textOf(folder, L"myShare_filename"));
    EXPECT_EQ(L"-", textOf(folder, L"myShare_fileSize"));
    EXPECT_EQ(L" 2 link(s)", textOf(folder, L"myShare_shareLink"));
    EXPECT_EQ(L"/Projects", textOf(folder, L"myShare_sharePath"));
    auto* photoIcon = dynamic_cast<DuiLib::CButtonUI*>(rowAt(L"myShare_ListShare", 2)->FindSubControl(L"myShare_fileicon"));
    EXPECT_EQ(std::wstring(L"C:\\thumbs\\photo.png"), photoIcon->GetNormalImage());
    EXPECT_FALSE(std::wstring(dynamic_cast<DuiLib::CButtonUI*>(folder->FindSubControl(L"myShare_fileicon"))
                                  ->GetNormalImage())
                     .empty());
    EXPECT_TRUE(find(L"myShare_sharecount")->IsVisible());
    EXPECT_NE(std::wstring::npos, std::wstring(find(L"myShare_sharecount")->GetText().GetData()).find(L"{f 12}3{/f}"));

    // Opening the row's folder and links.
    send(L"sharePath_click", folder->FindSubControl(L"myShare_sharePath"));
    send(L"shareLink_click", folder->FindSubControl(L"myShare_shareLink"));
    EXPECT_EQ((std::vector<std::pair<int64_t, int64_t>>{{102, 2}}), shares_->opened);
    EXPECT_EQ((std::vector<std::pair<int64_t, bool>>{{2, false}}), shares_->linkDialogs);
}

TEST_F(MySharePageTest, ALateThumbnailReachesTheRowThatAwaitsIt) {
    shares_->items[1].push_back(item(9, "chart.png", 1, 4000, 1));
    shares_->lateThumbs["7_9_0"] = "C:\\thumbs\\chart.png";
    page_->init();
    send(L"LinkedOpt_selectchanged");
    EXPECT_FALSE(page_->updateThumbnail("7_4_0"));
    EXPECT_TRUE(page_->updateThumbnail("7_9_0"));
    auto* icon = dynamic_cast<DuiLib::CButtonUI*>(rowAt(L"myShare_ListLink", 2)->FindSubControl(L"myShare_fileicon"));
    EXPECT_EQ(std::wstring(L"C:\\thumbs\\chart.png"), icon->GetNormalImage());
    EXPECT_FALSE(page_->updateThumbnail("7_9_0"));  // no longer awaited
}

struct SortCase {
    const char* name;
    std::vector<std::wstring> steps;  // keys sent after init; "links" / "shares" switch tabs
    std::string orders;
    const wchar_t* arrow;              // the one visible arrow
    const wchar_t* arrowFile;
};

TEST_F(MySharePageTest, SortingFollowsTheTableOfEachTab) {
    const SortCase cases[] = {
        {"shares name", {L"listheaderitem_name_headerclick"}, "name:desc size:asc path:asc",
         L"myShare_listHeaderItemNameSortIcon", L"ic_tab_head_arrowdown.png"},
        {"shares name twice", {L"listheaderitem_name_headerclick", L"listHeaderItemNameSortIcon_click"},
         "name:asc size:asc path:asc", L"myShare_listHeaderItemNameSortIcon", L"ic_tab_head_arrowup.png"},
        {"shares link count", {L"listheaderitem_link_headerclick"}, "name:asc size:asc path:asc",
         L"myShare_listHeaderItemLinkSortIcon", L"ic_tab_head_arrowup.png"},
        {"shares size then path", {L"listHeaderItemSize_click", L"listheaderitem_path_headerclick"},
         "path:desc size:desc name:asc", L"myShare_listHeaderItemPathSortIcon", L"ic_tab_head_arrowdown.png"},
        {"links link count", {L"links", L"listheaderitem_link_headerclick"},
         "linkCount:desc name:asc size:asc path:asc", L"myShare_listHeaderItemLinkSortIcon", L"ic_tab_head_arrowdown.png"},
        {"links after a shares sort", {L"listheaderitem_name_headerclick", L"links", L"listheaderitem_link_headerclick"},
         "linkCount:desc name:desc size:asc path:asc", L"myShare_listHeaderItemLinkSortIcon", L"ic_tab_head_arrowdown.png"},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        page_->init();
        const bool links = std::find(c.steps.begin(), c.steps.end(), L"links") != c.steps.end();
        for (const std::wstring& step : c.steps) {
            const size_t before = shares_->listings().size();
            send(step == L"links" ? L"LinkedOpt_selectchanged" : step);
            EXPECT_EQ(before + 1, shares_->listings().size()) << "every step lists again";
        }
        EXPECT_EQ(c.orders, orderText(lastListing().page));
        EXPECT_EQ(links ? MyShareKind::Links : MyShareKind::Shares, lastListing().kind);
        DuiLib::CControlUI* tab = find(links ? L"myShare_listTabLink" : L"myShare_listTabShare");
        for (const wchar_t* arrow : {L"myShare_listHeaderItemNameSortIcon", L"myShare_listHeaderItemPathSortIcon",
                                     L"myShare_listHeaderItemSizeSortIcon", L"myShare_listHeaderItemLinkSortIcon"}) {
            auto* shown = dynamic_cast<DuiLib::CButtonUI*>(pm()->FindSubControlByName(tab, arrow));
            ASSERT_NE(nullptr, shown);
            EXPECT_EQ(std::wstring(arrow) == c.arrow, shown->IsVisible()) << arrow;
            if (std::wstring(arrow) == c.arrow) {
                EXPECT_NE(std::wstring::npos, std::wstring(shown->GetNormalImage()).find(c.arrowFile));
            }
        }
    }
}

TEST_F(MySharePageTest, SearchesMakeAHistoryThatBackAndForwardWalk) {
    shares_->items[0] = {item(1, "a1", 1), item(2, "a2", 1), item(3, "b1", 1), item(4, "c1", 1)};
    page_->init();
    search(L"  a  ");
    EXPECT_EQ("a", lastListing().keyword);
    EXPECT_FALSE(lastListing().fresh);
    EXPECT_EQ(2, find<DuiLib::CContainerUI>(L"myShare_ListShare")->GetCount());
    EXPECT_NE(std::wstring::npos, std::wstring(find(L"myShare_sharecount")->GetText().GetData()).find(L"Found"));
    search(L"b");
    send(L"back_click");
    EXPECT_EQ((std::vector<std::wstring>{L"", L"a", L"b"}), page_->history());
    EXPECT_EQ(1u, page_->historyIndex());
    EXPECT_EQ("a", lastListing().keyword);
    EXPECT_TRUE(lastListing().fresh);  // walking the history reloads from the cloud
    EXPECT_TRUE(find(L"myShare_next")->IsEnabled());
    EXPECT_TRUE(find(L"myShare_back")->IsEnabled());

    send(L"next_click");
    EXPECT_EQ("b", lastListing().keyword);
    EXPECT_FALSE(find(L"myShare_next")->IsEnabled());
    send(L"back_click");
    search(L"c");
    EXPECT_EQ((std::vector<std::wstring>{L"", L"a", L"c"}), page_->history());
    EXPECT_FALSE(find(L"myShare_next")->IsEnabled());

    send(L"clearsearchbtn_click");
    EXPECT_EQ("", lastListing().keyword);
    EXPECT_EQ(4u, page_->history().size());
    EXPECT_FALSE(find(L"myShare_clearsearchbtn")->IsVisible());
}

TEST_F(MySharePageTest, ScrollingToTheEndAppendsTheNextPageUntilTheTotal) {
    setUserConfigInt(L"SETTINGS", L"PageLimit", 100);
    shares_->items[0] = manyItems(500);
    page_->init();
    auto* list = find<DuiLib::CContainerUI>(L"myShare_ListShare");
    EXPECT_EQ(200, list->GetCount());

    send(L"ListShare_nextPage", list, 1000, 850);  // not yet near the end
    EXPECT_EQ(1u, shares_->listings().size());
    const std::vector<std::pair<int64_t, int>> expected = {{200, 100}, {300, 100}, {400, 100}};
    for (const auto& window : expected) {
        send(L"ListShare_nextPage", list, 1000, 950);
        EXPECT_EQ(window.first, lastListing().page.offset);
        EXPECT_EQ(window.second, lastListing().page.limit);
    }
    EXPECT_EQ(500, list->GetCount());
    EXPECT_EQ(L"file 500.txt", textOf(rowAt(L"myShare_ListShare", 499), L"myShare_filename"));
    const size_t listed = shares_->listings().size();
    send(L"ListShare_nextPage", list, 1000, 1000);
    EXPECT_EQ(listed, shares_->listings().size()) << "offset and limit reached the total";

    // A new listing starts from the top again; tiles ask for twice the page size.
    find<DuiLib::COptionUI>(L"myShare_tabloidOpt")->Selected(true, false);
    send(L"tabloidOpt_selectchanged");
    EXPECT_EQ(0, lastListing().page.offset);
    EXPECT_EQ(200, lastListing().page.limit);
    EXPECT_EQ(200, find<DuiLib::CContainerUI>(L"myShare_TileShare")->GetCount());
    EXPECT_EQ(1, pageOf(L"myShare_listTabShare"));
}

TEST_F(MySharePageTest, CancellingForgetsOnlyWhatWasCancelledAndReportsTheRest) {
    page_->init();
    find<CCustomListUI>(L"myShare_ListShare")->selectAll(true);
    send(L"ListShare_selectItemChanged");
    EXPECT_TRUE(find(L"myShare_canclShare")->IsVisible());
    EXPECT_FALSE(find(L"myShare_setShare")->IsVisible());
    shares_->failingCancels = {2};
    const std::vector<std::wstring> history = page_->history();

    send(L"canclShare_click");
    EXPECT_EQ((std::vector<int64_t>{1, 2, 3}), shares_->cancelled);
    EXPECT_EQ((std::vector<std::list<int64_t>>{{1}, {1, 3}}), shares_->forgotten);
    EXPECT_EQ((std::vector<std::wstring>{L"msg_canclShareConfirm_Notice", L"msg_canclShare_failed"}), shares_->asked);
    EXPECT_TRUE(lastListing().fresh);
    EXPECT_EQ(history, page_->history());

    // All going well, nothing is reported; answering Cancel does nothing.
    shares_->failingCancels.clear();
    shares_->cancelled.clear();
    shares_->asked.clear();
    shares_->forgotten.clear();
    send(L"LinkedOpt_selectchanged");
    find<CCustomListUI>(L"myShare_ListLink")->selectAll(true);
    shares_->answer = false;
    send(L"ListLink_itemdelete");
    EXPECT_TRUE(shares_->cancelled.empty());
    shares_->answer = true;
    send(L"ListLink_itemdelete");
    EXPECT_EQ((std::vector<int64_t>{4, 5}), shares_->cancelled);
    EXPECT_EQ((std::vector<std::list<int64_t>>{{4}, {4, 5}}), shares_->forgotten);
    EXPECT_EQ((std::vector<std::wstring>{L"msg_canclShareConfirm_Notice", L"msg_canclShareConfirm_Notice"}), shares_->asked);
}

TEST_F(MySharePageTest, OneSelectedItemIsManagedInItsTabsWindow) {
    page_->init();
    find<CCustomListUI>(L"myShare_ListShare")->SelectItem(0);
    send(L"ListShare_selectItemChanged");
    EXPECT_TRUE(find(L"myShare_setShare")->IsVisible());
    send(L"setShare_click");
    EXPECT_EQ(std::vector<int64_t>{1}, shares_->shareFrames);

    send(L"LinkedOpt_selectchanged");
    find<CCustomListUI>(L"myShare_ListLink")->SelectItem(1);
    DuiLib::TNotifyUI menu;
    menu.lParam = 1;
    page_->executeFunc(L"ListLink_menuitemclick", menu);
    EXPECT_EQ((std::vector<std::pair<int64_t, bool>>{{5, true}}), shares_->linkDialogs);
}

TEST_F(MySharePageTest, AnEmptyListingShowsTheEmptyPageWithACountOfNone) {
    shares_->items[1].clear();
    shares_->cached[1] = true;
    page_->init();
    EXPECT_TRUE(shares_->listings().front().fresh);
    send(L"LinkedOpt_selectchanged");
    EXPECT_FALSE(lastListing().fresh);  // links already cached
    EXPECT_EQ(2, pageOf(L"myShare_listTabLink"));
    EXPECT_EQ(0, page_->total());
    EXPECT_TRUE(find(L"myShare_sharecount")->IsVisible());
}

TEST_F(MySharePageTest, PicturesOfEachTab) {
    page_->init();
    find<CCustomListUI>(L"myShare_ListShare")->SelectItem(1);
    send(L"ListShare_selectItemChanged");
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(window_->GetHWND(), "myshares_list"));
    find<DuiLib::COptionUI>(L"myShare_tabloidOpt")->Selected(true, false);
    send(L"tabloidOpt_selectchanged");
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(window_->GetHWND(), "myshares_tiles"));
    find<DuiLib::COptionUI>(L"myShare_LinkedOpt")->Selected(true, false);
    send(L"LinkedOpt_selectchanged");
    EXPECT_EQ(0, pageOf(L"myShare_listTabLink"));
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(window_->GetHWND(), "mylinks_list"));
    find<DuiLib::COptionUI>(L"myShare_tabloidOpt")->Selected(true, false);
    send(L"tabloidOpt_selectchanged");
    EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(window_->GetHWND(), "mylinks_tiles"));
}

}  // namespace
}  // namespace Orvane::testing
