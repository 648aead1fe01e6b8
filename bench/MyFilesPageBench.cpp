// The my-files page opening a cloud folder of 10,000 and of 100,000 files through the
// embedded cloud, in the list and in the tile view: the time until the first page of rows
// is in the control tree and painted, the memory the page holds then, and a scroll to the
// end page by page (each page asked for as the list does near its end, then painted).
// Counters: rows shown, the page's heap growth (KiB) after the first page and at the end,
// and per shown row.
#include <benchmark/benchmark.h>

#include <boost/thread.hpp>

#include <malloc.h>

#include <memory>
#include <string>

#include "bench/BenchCloud.h"
#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UIManager.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/win32/Locale.h"
#include "testing/InstallFolder.h"
#include "ui/spaces/MyFileMgrImpl.h"
#include "ui/toolkit/DialogBuilderCallbackImpl.h"

namespace {

using Orvane::MyFileMgrImpl;

// Windows the page would open: none in these runs; the loading wait really waits.
class QuietDialogs : public Orvane::SpaceDialogs {
public:
    bool ask(int, int, const std::wstring&, const std::wstring&) override { return false; }
    void notice(int, const std::wstring&, const std::wstring&) override {}
    bool chooseLocal(const Orvane::ShellCommonFileDialogParam&, std::list<std::wstring>&) override { return false; }
    int pickFolder(UserContext*, const Orvane::PickerRequest&, int&, Orvane::PickedFolder&, bool&) override { return -1; }
    int openFileDialog(UserContext*, const UIFileNode&, bool) override { return 0; }
    void showVersions(UserContext*, const UIFileNode&, int64_t) override {}
    void showShareFrame(UserContext*, const UIFileNode&) override {}
    void showShareLinkDialog(UserContext*, const UIFileNode&, bool) override {}
    int startUpload(const std::list<std::wstring>&, const UIFileNode&) override { return 0; }
    int startDownload(const std::list<UIFileNode>&, const std::wstring&, bool) override { return 0; }
    void waitBehindFrame(boost::thread* loader, const RECT&) override {
        if (loader != nullptr && loader->joinable()) loader->join();
    }
    bool runBehindFrame(const std::function<void()>& task, const RECT&) override {
        task();
        return true;
    }
    void pause(int milliseconds) override { boost::this_thread::sleep_for(boost::chrono::milliseconds(milliseconds)); }
};

// Heap bytes in use, in KiB (steadier than the resident size, which freed pages keep).
int64_t heapKiB() { return static_cast<int64_t>(mallinfo2().uordblks) / 1024; }

// Two folders (10,000 and 100,000 files) in a scratch cloud, the bench account signed in,
// and the page in a window built from its skin.
class PageBench {
public:
    PageBench() : scratch_("orvane-myfiles-bench-") {
        tomrel::cloud::AccountRecord account;
        auto store = scratch_.createAccount(account);
        {
            tomrel::cloud::CloudStore::Lock lock(*store);
            tomrel::cloud::SqlStatement(lock.db(), "PRAGMA synchronous=OFF").step();
        }
        small_ = addFolder(store, account.id, L"ten thousand", 10000);
        large_ = addFolder(store, account.id, L"hundred thousand", 100000);
        context_ = scratch_.signIn();
        install_ = std::make_unique<orvane::testing::InstallFolder>();
        win32::setUserDefaultUILanguage(2057);
        DuiLib::CPaintManagerUI::SetInstancePath(install_->windowsPath().c_str());
        window_ = driver_.BuildWindow(
            L"<Window size=\"960,640\"><VerticalLayout><Include source=\"myFilePage.xml\"/></VerticalLayout></Window>",
            L"MyFilesBench", L"skin\\en\\", Orvane::DialogBuilderCallbackImpl::getInstance());
    }
    ~PageBench() {
        window_.reset();
        ProxyMgr::releaseInstances();
    }

    int64_t folder(int files) const { return files == 10000 ? small_ : large_; }
    UserContext* context() const { return context_; }

    std::unique_ptr<MyFileMgrImpl> newPage() {
        auto page = std::make_unique<MyFileMgrImpl>(context_, pm(), std::make_unique<QuietDialogs>());
        page->init();
        return page;
    }
    DuiLib::CPaintManagerUI* pm() { return DuiLib::CUITestDriver::ManagerOf(window_->GetHWND()); }
    void paint() { benchmark::DoNotOptimize(DuiLib::CUITestDriver::Picture(window_->GetHWND())); }
    DuiLib::CContainerUI* view(bool tiles) {
        return dynamic_cast<DuiLib::CContainerUI*>(
            DuiLib::CUITestDriver::Find(window_->GetHWND(), tiles ? L"myFile_tileLayout_listView" : L"myFile_listView"));
    }

private:
    static int64_t addFolder(const std::shared_ptr<tomrel::cloud::CloudStore>& store, int64_t owner,
                             const std::wstring& name, int count) {
        tomrel::cloud::NodeTable table(store);
        tomrel::cloud::NodeRow folder;
        folder.ownerId = owner;
        folder.name = name;
        table.createFolder(folder, false);
        for (int i = 0; i < count; ++i) {
            tomrel::cloud::NodeRow row;
            table.addFileVersion(owner, folder.id, L"file " + std::to_wstring(i) + L".txt", i % 5000 + 1,
                                 store->newBlobId(), i, row);
        }
        return folder.id;
    }

    bench::ScratchCloud scratch_;
    UserContext* context_ = nullptr;
    int64_t small_ = -1;
    int64_t large_ = -1;
    std::unique_ptr<orvane::testing::InstallFolder> install_;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
};

// Made on first use and ended by main before the libraries' own statics go.
std::unique_ptr<PageBench>& pageBenchSlot() {
    static std::unique_ptr<PageBench> bench;
    return bench;
}

PageBench& pageBench() {
    if (!pageBenchSlot()) pageBenchSlot() = std::make_unique<PageBench>();
    return *pageBenchSlot();
}

// Switches the page's view; a switch loads the folder shown.
void showTiles(MyFileMgrImpl& page) {
    DuiLib::TNotifyUI msg;
    msg.sType = L"selectchanged";
    page.executeFunc(L"largeIcon_selectchanged", msg);
}

// Opens the folder in the view shown, as its button in the path bar does.
void openFolder(MyFileMgrImpl& page, int64_t folder) {
    DuiLib::TNotifyUI msg;
    msg.sType = L"click";
    page.executeFunc(L"groupMain_" + std::to_wstring(folder) + L"_click", msg);
}

void firstPage(benchmark::State& state) {
    PageBench& bench = pageBench();
    const int files = static_cast<int>(state.range(0));
    const bool tiles = state.range(1) != 0;
    int64_t grown = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = bench.newPage();
        // The view is chosen at the root, so that opening the folder is one load.
        if (tiles) showTiles(*page);
        bench.paint();
        const int64_t before = heapKiB();
        state.ResumeTiming();
        openFolder(*page, bench.folder(files));
        bench.paint();
        state.PauseTiming();
        rows = bench.view(tiles)->GetCount();
        grown = heapKiB() - before;
        page.reset();
        state.ResumeTiming();
    }
    if (rows != (tiles ? 200 : 100)) state.SkipWithError("first page not shown");
    state.counters["rows"] = rows;
    state.counters["page_KiB"] = static_cast<double>(grown);
}

// The reference: the one listing call the page makes for its first page, alone.
void listingOnly(benchmark::State& state) {
    PageBench& bench = pageBench();
    UserContext* ctx = bench.context();
    const int limit = state.range(1) != 0 ? 200 : 100;
    size_t rows = 0;
    for (auto _ : state) {
        PathRecord path = ctx->getPathMgr()->makePath();
        path.id = bench.folder(static_cast<int>(state.range(0)));
        PageParam page;
        page.limit = limit;
        page.orders = {OrderParam{"name", "ASC"}};
        std::list<FILE_DIR_INFO> nodes;
        int64_t total = 0;
        ProxyMgr::getInstance(ctx)->listFolderPage(ctx, path, nodes, page, total, 0);
        rows = nodes.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void scrollToEnd(benchmark::State& state) {
    PageBench& bench = pageBench();
    const int files = static_cast<int>(state.range(0));
    const bool tiles = state.range(1) != 0;
    int64_t grown = 0;
    int rows = 0;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = bench.newPage();
        if (tiles) showTiles(*page);
        openFolder(*page, bench.folder(files));
        bench.paint();
        const int64_t before = heapKiB();
        state.ResumeTiming();
        DuiLib::CContainerUI* view = bench.view(tiles);
        pages = 0;
        while (view->GetCount() < files) {
            DuiLib::TNotifyUI msg;
            msg.sType = L"nextPage";
            msg.pSender = view;
            msg.wParam = 1000;
            msg.lParam = 1000;  // at the end of the range
            page->executeFunc(tiles ? L"tileLayout_listView_nextPage" : L"listView_nextPage", msg);
            bench.paint();
            if (++pages > files) break;
        }
        state.PauseTiming();
        rows = view->GetCount();
        grown = heapKiB() - before;
        page.reset();
        state.ResumeTiming();
    }
    if (rows != files) state.SkipWithError("the end was not reached");
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["grown_KiB"] = static_cast<double>(grown);
    state.counters["KiB_per_row"] = rows > 0 ? static_cast<double>(grown) / rows : 0;
}

BENCHMARK(listingOnly)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"files", "tiles"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(firstPage)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"files", "tiles"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(scrollToEnd)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"files", "tiles"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    pageBenchSlot().reset();
    benchmark::Shutdown();
    return 0;
}
