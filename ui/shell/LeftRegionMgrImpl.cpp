#include "ui/shell/LeftRegionMgrImpl.h"

#include "foundation/LogAssist.h"
#include "platform/duilib/UIOption.h"
#include "platform/duilib/UITabLayout.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Time.h"
#include "ui/shell/WebPortal.h"
#include "ui/spaces/MyFileMgr.h"
#include "ui/sharing/MyShareMgr.h"
#include "ui/shell/standins/PageInstance.h"
#include "ui/spaces/Share2MeMgr.h"
#include "ui/spaces/TeamSpaceMgr.h"
#include "ui/transfers/FullBackUpMgr.h"
#include "ui/transfers/TransTaskMgr.h"

using DuiLib::CControlUI;

namespace Orvane {
namespace {

constexpr int kRefreshCommand = 118;

const wchar_t* const kPageKeys[] = {L"myFile",        L"share2Me", L"myShare", L"teamSpace",
                                    L"transfersList", L"backup",   L"other"};
constexpr int kPageCount = 7;

bool isFolderPage(int page) {
    return page == LeftRegionMgr::kMyFiles || page == LeftRegionMgr::kShare2Me ||
           page == LeftRegionMgr::kTeamSpaces;
}

// A folder page's later visit: the focus, and its folder again when a change marked it.
template <class Page>
void focusAndRefresh(Page* page, bool marked) {
    page->focusList();
    if (marked) page->refreshCurDir();
}

class PageServices : public NavigationServices {
public:
    PageServices(UserContext* ctx, DuiLib::CPaintManagerUI* pm) : ctx_(ctx), pm_(pm) {}

    MyFileMgr* myFile() override { return MyFileMgr::getInstance(ctx_, pm_); }
    Share2MeMgr* share2Me() override { return Share2MeMgr::getInstance(ctx_, pm_); }
    MyShareMgr* myShare() override { return MyShareMgr::getInstance(ctx_, pm_); }
    TeamSpaceMgr* teamSpace() override { return TeamSpaceMgr::getInstance(ctx_, pm_); }
    TransTaskMgr* transTask() override { return TransTaskMgr::getInstance(ctx_, pm_); }
    FullBackUpMgr* fullBackup() override { return FullBackUpMgr::getInstance(ctx_, pm_); }
    void notify(NotifyCommand& command) override {
        if (ctx_ != nullptr && ctx_->getNotifyMgr() != nullptr)
            ctx_->getNotifyMgr()->notify(command);
    }

private:
    UserContext* ctx_;
    DuiLib::CPaintManagerUI* pm_;
};

class TimedPacer : public WorkerPacer {
public:
    bool waitNextPass() override {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, std::chrono::milliseconds(kPassIntervalMs), [this] { return stopped_; });
        return !stopped_;
    }
    void stop() override {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool stopped_ = false;
};

}  // namespace

std::unique_ptr<NavigationServices> createNavigationServices(
    UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return std::make_unique<PageServices>(ctx, paintManager);
}

std::unique_ptr<WorkerPacer> createWorkerPacer() { return std::make_unique<TimedPacer>(); }

namespace {

// The navigation over the real page managers and the context's notification manager.
class ProgramLeftRegion : public LeftRegionMgrImpl {
public:
    ProgramLeftRegion(UserContext* ctx, DuiLib::CPaintManagerUI* pm)
        : LeftRegionMgrImpl(pm, createNavigationServices(ctx, pm), createWorkerPacer()) {}
};

}  // namespace

LeftRegionMgr* LeftRegionMgr::getInstance(UserContext* ctx, DuiLib::CPaintManagerUI* paintManager) {
    return PageInstance<LeftRegionMgr>::get<ProgramLeftRegion>(ctx, paintManager);
}

LeftRegionMgr::~LeftRegionMgr() { PageInstance<LeftRegionMgr>::forget(this); }

LeftRegionMgrImpl::LeftRegionMgrImpl(DuiLib::CPaintManagerUI* paintManager,
                                     std::unique_ptr<NavigationServices> services,
                                     std::unique_ptr<WorkerPacer> pacer)
    : paintManager_(paintManager), services_(std::move(services)), pacer_(std::move(pacer)) {
    for (int page = 0; page < kPageCount; ++page) {
        handlers_[std::wstring(kPageKeys[page]) + L"_selectchanged"] = [this, page] {
            visitPage(page);
        };
    }
    handlers_[L"userRegion_click"] = [this] { openAccountSettings(); };
}

LeftRegionMgrImpl::~LeftRegionMgrImpl() { stopWorker(); }

void LeftRegionMgrImpl::stopWorker() {
    if (!worker_.joinable()) return;
    pacer_->stop();
    // The worker may be inside a WM_COPYDATA to a window of this thread: answer such calls
    // until it has ended.
    std::unique_lock<std::mutex> lock(workerEndMutex_);
    while (!workerDone_) {
        lock.unlock();
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        lock.lock();
        workerEnded_.wait_for(lock, std::chrono::milliseconds(10), [this] { return workerDone_; });
    }
    lock.unlock();
    worker_.join();
}

void LeftRegionMgrImpl::init() { visitPage(kMyFiles); }

void LeftRegionMgrImpl::executeFunc(const std::wstring& key, DuiLib::TNotifyUI&) {
    auto handler = handlers_.find(key);
    if (handler != handlers_.end()) handler->second();
}

int LeftRegionMgrImpl::getCurPage() {
    std::lock_guard<std::mutex> lock(mutex_);
    return currentPage_;
}

void LeftRegionMgrImpl::visitPage(int page) {
    CControlUI* pageArea =
        paintManager_ != nullptr ? paintManager_->FindControl(L"mainFrame") : nullptr;
    CControlUI* messageCentre =
        paintManager_ != nullptr ? paintManager_->FindControl(L"msgFrame") : nullptr;
    if (pageArea == nullptr || messageCentre == nullptr) return;
    messageCentre->SetVisible(false);
    pageArea->SetVisible(true);
    auto* tabs = static_cast<DuiLib::CTabLayoutUI*>(paintManager_->FindControl(L"tb_listView"));
    if (tabs != nullptr && tabs->GetInterface(L"TabLayout") != nullptr) tabs->SelectItem(page);
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        currentPage_ = page;
        first = loaded_.insert(page).second;
    }
    if (first) {
        firstVisit(page);
    } else {
        laterVisit(page);
    }
}

void LeftRegionMgrImpl::firstVisit(int page) {
    switch (page) {
        case kMyFiles:
            services_->myFile()->init();
            break;
        case kShare2Me:
            services_->share2Me()->init();
            break;
        case kMyShares:
            services_->myShare()->init();
            break;
        case kTeamSpaces:
            services_->teamSpace()->init();
            break;
        case kTransfers:
            services_->transTask()->init();
            break;
        case kBackup:
            services_->fullBackup()->init();
            break;
        default:
            break;
    }
}

void LeftRegionMgrImpl::laterVisit(int page) {
    if (page == kMyShares) return services_->myShare()->refreshCurList();
    if (page == kTransfers) return services_->transTask()->init();
    if (!isFolderPage(page)) return;
    bool marked = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        marked = marked_.erase(page) != 0;
    }
    if (page == kMyFiles) return focusAndRefresh(services_->myFile(), marked);
    if (page == kShare2Me) return focusAndRefresh(services_->share2Me(), marked);
    focusAndRefresh(services_->teamSpace(), marked);
}

void LeftRegionMgrImpl::gotoPage(int page) {
    if (!isFolderPage(page)) return;
    visitPage(page);
    CControlUI* option =
        paintManager_->FindControl((std::wstring(L"leftRegion_") + kPageKeys[page]).c_str());
    // Quietly: a notified selection would visit the page a second time.
    if (option != nullptr && option->GetInterface(L"Option") != nullptr) {
        static_cast<DuiLib::COptionUI*>(option)->Selected(true, false);
    }
}

void LeftRegionMgrImpl::queueRefresh(int userType, int64_t ownerId, int64_t dirId) {
    if (suspended_) return;
    const int page = userType == 2 ? kTeamSpaces : userType == 4 ? kShare2Me : kMyFiles;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (loaded_.count(page) == 0) return;
        queue_.push_back(RefreshRequest{page, ownerId, dirId, GetTickCount64()});
    }
    if (workerStarted_) return;
    workerStarted_ = true;
    worker_ = std::thread([this] { runWorker(); });
}

void LeftRegionMgrImpl::runWorker() {
    RefreshCoalescer coalescer;
    do {
        std::vector<RefreshRequest> taken;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            taken.swap(queue_);
        }
        coalescer.pass(taken, GetTickCount64(),
                       [this](const RefreshRequest& request) { dispatch(request); });
    } while (pacer_->waitNextPass());
    std::lock_guard<std::mutex> lock(workerEndMutex_);
    workerDone_ = true;
    workerEnded_.notify_all();
}

void LeftRegionMgrImpl::dispatch(const RefreshRequest& request) {
    int current = kMyFiles;
    bool marked = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        current = currentPage_;
        marked = marked_.count(request.page) != 0;
    }
    if (request.page == current) {
        NotifyCommand command(kRefreshCommand, std::to_wstring(request.page),
                              std::to_wstring(request.ownerId), std::to_wstring(request.dirId), L"",
                              L"", L"", L"");
        services_->notify(command);
        return;
    }
    if (!isFolderPage(request.page) || marked ||
        !isCurDir(request.page, request.ownerId, request.dirId))
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    marked_.insert(request.page);
}

bool LeftRegionMgrImpl::isCurDir(int page, int64_t ownerId, int64_t dirId) {
    switch (page) {
        case kMyFiles:
            return services_->myFile()->isCurDir(ownerId, dirId);
        case kShare2Me:
            return services_->share2Me()->isCurDir(ownerId, dirId);
        case kTeamSpaces:
            return services_->teamSpace()->isCurDir(ownerId, dirId);
        default:
            return false;
    }
}

void LeftRegionMgrImpl::broadcastRefreshDir(int64_t ownerId, int64_t dirId) {
    if (isPageLoaded(kMyFiles)) services_->myFile()->refreshDirAnyView(ownerId, dirId, 0);
    if (isPageLoaded(kShare2Me)) services_->share2Me()->refreshDir(ownerId, dirId, 0);
    if (isPageLoaded(kTeamSpaces)) services_->teamSpace()->refreshDirAnyView(ownerId, dirId, 0);
}

void LeftRegionMgrImpl::broadcastThumbnail(const std::string& key) {
    if (isPageLoaded(kMyFiles) && services_->myFile()->updateThumbnail(key)) return;
    if (isPageLoaded(kShare2Me) && services_->share2Me()->updateThumbnail(key)) return;
    if (isPageLoaded(kMyShares) && services_->myShare()->updateThumbnail(key)) return;
    if (isPageLoaded(kTeamSpaces)) services_->teamSpace()->updateThumbnail(key);
}

bool LeftRegionMgrImpl::isPageLoaded(int page) {
    std::lock_guard<std::mutex> lock(mutex_);
    return loaded_.count(page) != 0;
}

bool LeftRegionMgrImpl::isPageMarked(int page) {
    std::lock_guard<std::mutex> lock(mutex_);
    return marked_.count(page) != 0;
}

void LeftRegionMgrImpl::setSuspend(bool suspended) { suspended_ = suspended; }

bool LeftRegionMgrImpl::isSuspended() { return suspended_; }

void LeftRegionMgrImpl::openAccountSettings() { openPortalPage(L"user/settings"); }

}  // namespace Orvane
