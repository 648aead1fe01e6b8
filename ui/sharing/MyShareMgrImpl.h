#pragma once
#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FileRecords.h"
#include "foundation/PageRecords.h"
#include "ui/sharing/MyShareMgr.h"
#include "ui/sharing/MySharePageServices.h"

namespace boost {
class thread;
}
namespace DuiLib {
class CContainerUI;
class CControlUI;
class CTabLayoutUI;
}  // namespace DuiLib

namespace Orvane {

class CMyShareElementUI;
class SelectDialog;

class MyShareMgrImpl : public MyShareMgr {
public:
    MyShareMgrImpl(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager, std::unique_ptr<MySharePageServices> services);
    ~MyShareMgrImpl() override;

    void init() override;
    void executeFunc(const std::wstring& key, DuiLib::TNotifyUI& msg) override;
    void refreshCurList() override;
    bool updateThumbnail(const std::string& key) override;
    void refresh() override;

    const std::vector<std::wstring>& history() const { return m_history; }
    size_t historyIndex() const { return m_index; }
    const PageParam& pageParam() const { return m_page; }
    int64_t total() const { return m_total; }
    const std::map<int64_t, MyShareNode>& selection() const { return m_selection; }
    bool isLoading() const { return m_loading.load(std::memory_order_acquire); }

    struct Loader;

private:
    using Handler = std::function<void(DuiLib::TNotifyUI&)>;

    void fillHandlers();
    void addHandlers(std::initializer_list<const wchar_t*> keys, const Handler& handler);
    template <class T = DuiLib::CControlUI>
    T* find(const wchar_t* name) const;
    void setVisible(const wchar_t* name, bool visible);

    bool onLinksTab() const;
    MyShareKind currentKind() const { return onLinksTab() ? MyShareKind::Links : MyShareKind::Shares; }
    DuiLib::CTabLayoutUI* currentPages() const;
    DuiLib::CContainerUI* currentView() const;
    const std::wstring& currentKeyword() const { return m_history[m_index]; }
    int pageLimit() const;

    void reloadList(const std::wstring& keyword, bool fresh);
    void load(const Loader& loader, bool fresh);
    void loadThread(std::list<MyShareNode>& nodes, MyShareKind kind, std::string keyword, bool fresh);
    void showListed(const Loader& loader, DuiLib::CContainerUI* view, const std::list<MyShareNode>& nodes);
    void resetOrder();
    void buildSelectWindow();

    void updateButtons();
    void collectSelection();
    void nextPage(DuiLib::TNotifyUI& msg);
    void sortBy(const std::string& field);
    void search();
    void clearSearch();
    void searchTextChanged(DuiLib::TNotifyUI& msg);
    void goBack();
    void goForward();
    void showTab(bool links);
    void showView(bool list);
    void setShare();
    void openItemLinks(DuiLib::TNotifyUI& msg);
    void openItemFolder(DuiLib::TNotifyUI& msg);
    void cancelShare();
    void selectAllInView();
    void selectAll(bool whole);
    void prepareMenu(DuiLib::TNotifyUI& msg);
    void menuCommand(DuiLib::TNotifyUI& msg);

    UserContext* m_ctx;
    DuiLib::CPaintManagerUI* m_pm;
    std::unique_ptr<MySharePageServices> m_services;
    std::map<std::wstring, Handler> m_handlers;

    std::vector<std::wstring> m_history{std::wstring()};
    size_t m_index = 0;
    PageParam m_page;
    int64_t m_total = -1;
    int m_pageSize = 100;
    bool m_appending = false;
    std::map<int64_t, MyShareNode> m_selection;
    bool m_listView[2] = {true, true};
    std::wstring m_keyword[2];
    std::wstring m_boxText[2];

    std::atomic<bool> m_loading{false};
    std::unique_ptr<boost::thread> m_loader;
    std::atomic<bool> m_listed[2] = {{false}, {false}};
    int m_loadingDelay = 500;
    HWND m_selectWindow = nullptr;
};

}  // namespace Orvane
