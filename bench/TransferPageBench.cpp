// The transfer page over the main window with 10,000 queued transfers, 1,000 of them
// running (the first ones, so the shown page holds them):
//   RefreshTick:   one pass of the refresh thread's work on the interface thread (a read of
//                  every shown row's task and its status applied), beside the reads alone;
//   PageChange:    the running list's next page (100 to 200 rows) and the switch back to
//                  the running tab (100 rows anew), beside the list read alone;
//   FinishStall:   the 1,000 running transfers finishing, their progress and done notices
//                  handed to the interface thread from a worker as the main window does; the
//                  longest single handling is the stall ("stall_ms"), beside the same with
//                  the page on another tab.
// The manager is the embedded cloud's (tasks queued, workers not started) or an in-memory
// one that answers at once, so the page's own cost shows beside the manager's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bench/BenchCloud.h"
#include "platform/duilib/UIOption.h"
#include "platform/win32/Locale.h"
#include "testing/InstallFolder.h"
#include "ui/transfers/tests/PageFixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using Orvane::TransTaskMgrImpl;
using Orvane::testing::FakeContext;

constexpr int kTasks = 10000;
constexpr int kRunning = 1000;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A scratch home and cloud, the install folder, the main window, and the two managers
// filled once for the life of the program.
class Bench {
public:
    Bench() : scratch_("orvane-transfer-bench-") {
        win32::setUserDefaultUILanguage(2057);
        install_ = std::make_unique<orvane::testing::InstallFolder>();
        DuiLib::CPaintManagerUI::SetInstancePath(install_->windowsPath().c_str());
        tomrel::cloud::AccountRecord account;
        scratch_.createAccount(account);
        cloud_ = scratch_.signIn();
        std::list<std::shared_ptr<st_AsyncUploadTaskParamEx>> params;
        for (int i = 0; i < kTasks; ++i) {
            auto param = std::make_shared<st_AsyncUploadTaskParamEx>();
            param->localPath = L"C:\\bench\\file " + std::to_wstring(i) + L".dat";
            param->size = 1 << 20;
            param->parentId = 0;
            params.push_back(param);
            fake_.tasks.add(L"task" + std::to_wstring(i), 1 + i % 2, 1, i < kRunning ? 2 : 1, 1 << 20, i < kRunning ? 1 << 19 : 0);
        }
        cloud_->getAsyncTaskMgr()->startUploads(params, 1, cloud_->getId());
        window_ = driver_.BuildWindow(L"mainFrame.xml", L"OrvaneUIFrame", L"skin\\en\\",
                                      Orvane::DialogBuilderCallbackImpl::getInstance());
    }

    // A page over the main window on the running tab, listed.
    std::unique_ptr<TransTaskMgrImpl> page(UserContext* context) {
        showTab(4);
        Orvane::TransTaskPageHooks hooks;
        hooks.now = [this] { return now_.load(); };
        auto page = std::make_unique<TransTaskMgrImpl>(context, pm(), hooks);
        page->init();
        return page;
    }
    void showTab(int tab) { dynamic_cast<DuiLib::CTabLayoutUI*>(pm()->FindControl(L"tb_listView"))->SelectItem(tab); }
    void notify(TransTaskMgrImpl& page, const wchar_t* key, const wchar_t* sender, WPARAM w = 0, LPARAM l = 0) {
        DuiLib::TNotifyUI msg;
        msg.pSender = pm()->FindControl(sender);
        msg.wParam = w;
        msg.lParam = l;
        page.executeFunc(key, msg);
    }
    DuiLib::CPaintManagerUI* pm() { return DuiLib::CUITestDriver::ManagerOf(window_->GetHWND()); }
    DuiLib::CListUI* running() { return dynamic_cast<DuiLib::CListUI*>(pm()->FindControl(L"transTask_ListView")); }
    void quiet() { now_ += 60; }
    int pump() { return driver_.Pump(); }

    UserContext* cloud() { return cloud_; }
    FakeContext& fake() { return fake_; }

private:
    bench::ScratchCloud scratch_;
    std::unique_ptr<orvane::testing::InstallFolder> install_;
    UserContext* cloud_ = nullptr;
    FakeContext fake_;
    DuiLib::CUITestDriver driver_;
    std::unique_ptr<DuiLib::CTestSkinWindow> window_;
    std::atomic<int64_t> now_{1000000};
};

Bench& bench() {
    static Bench instance;
    return instance;
}

UserContext* contextOf(int kind) { return kind == 0 ? bench().cloud() : static_cast<UserContext*>(&bench().fake()); }
const char* labelOf(int kind) { return kind == 0 ? "embedded cloud" : "in-memory manager"; }

void BM_RefreshTick(benchmark::State& state) {
    auto page = bench().page(contextOf(state.range(0)));
    for (auto _ : state) {
        bench().quiet();
        page->refreshTick();
    }
    state.counters["rows"] = bench().running()->GetCount();
    state.SetLabel(labelOf(state.range(0)));
}

// The reference: the reads of one pass alone.
void BM_RefreshTickReadsOnly(benchmark::State& state) {
    auto page = bench().page(contextOf(state.range(0)));
    std::vector<std::wstring> ids;
    for (int i = 0; i < bench().running()->GetCount(); ++i) {
        ids.push_back(dynamic_cast<Orvane::TransTaskListContainerElement*>(bench().running()->GetItemAt(i))->data().node.group);
    }
    AsyncTaskMgr* manager = contextOf(state.range(0))->getAsyncTaskMgr();
    for (auto _ : state) {
        for (const std::wstring& id : ids) {
            std::shared_ptr<st_AsyncTransTaskNode> task;
            manager->getTask(id, task);
        }
    }
    state.SetLabel(labelOf(state.range(0)));
}

void BM_NextPage(benchmark::State& state) {
    auto page = bench().page(contextOf(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        bench().notify(*page, L"uploadTable_selectchanged", L"transTask_uploadTable");
        state.ResumeTiming();
        bench().notify(*page, L"ListView_nextPage", L"transTask_ListView", 5000, 4950);
    }
    state.counters["rows"] = bench().running()->GetCount();
    state.SetLabel(labelOf(state.range(0)));
}

void BM_RunningTab(benchmark::State& state) {
    auto page = bench().page(contextOf(state.range(0)));
    for (auto _ : state) {
        bench().notify(*page, L"uploadTable_selectchanged", L"transTask_uploadTable");
    }
    state.counters["rows"] = bench().running()->GetCount();
    state.SetLabel(labelOf(state.range(0)));
}

// The reference: the list read of the next page alone.
void BM_PageReadOnly(benchmark::State& state) {
    AsyncTaskMgr* manager = contextOf(state.range(0))->getAsyncTaskMgr();
    for (auto _ : state) {
        AsyncTaskMgr::TaskList tasks;
        PageParam page;
        page.limit = 200;
        manager->getTaskList(3, tasks, page);
        benchmark::DoNotOptimize(tasks);
    }
    state.SetLabel(labelOf(state.range(0)));
}

// 1,000 running transfers of the in-memory manager finish (a progress notice, then done);
// range(0) 1: the page shows the running list, 0: another tab.
void BM_FinishStall(benchmark::State& state) {
    const bool shown = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        FakeContext& fake = bench().fake();
        fake.tasks = Orvane::testing::FakeTaskMgr();
        for (int i = 0; i < kTasks; ++i) {
            fake.tasks.add(L"task" + std::to_wstring(i), 1 + i % 2, 1, i < kRunning ? 2 : 1, 1 << 20, i < kRunning ? 1 << 19 : 0);
        }
        auto page = bench().page(&fake);
        if (!shown) bench().showTab(0);
        std::shared_ptr<Orvane::InterfaceThreadQueue> handOff = page->handOff();
        double stall = 0;
        std::atomic<int> handled{0};
        state.ResumeTiming();
        const Clock::time_point started = Clock::now();
        std::thread worker([&] {
            for (int i = 0; i < kRunning; ++i) {
                const std::wstring id = L"task" + std::to_wstring(i);
                TransTaskMgrImpl* p = page.get();
                handOff->post([&, p, id] {
                    const Clock::time_point at = Clock::now();
                    p->updateProgress(id, 1 << 20, 1 << 20);
                    stall = std::max(stall, millisecondsSince(at));
                });
                handOff->post([&, p, id] {
                    const Clock::time_point at = Clock::now();
                    fake.tasks.finish(id);
                    p->updateStatus(id, 4);
                    stall = std::max(stall, millisecondsSince(at));
                    ++handled;
                });
            }
        });
        while (handled < kRunning) {
            if (bench().pump() == 0) std::this_thread::yield();
        }
        worker.join();
        state.counters["total_ms"] = millisecondsSince(started);
        state.counters["stall_ms"] = stall;
        state.counters["rows_left"] = bench().running()->GetCount();
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.SetLabel(shown ? "running list shown" : "another tab shown");
}

}  // namespace

BENCHMARK(BM_RefreshTick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefreshTickReadsOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NextPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunningTab)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageReadOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FinishStall)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
