// Listing one cloud folder of 100,000 files through the file-system manager of a signed-in
// context: the first page and a deep page (offset 99,900) of 100 rows, by name (served from
// the name index) and by size (sorted per call).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "bench/BenchCloud.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"

namespace {

constexpr int kFiles = 100000;

// A scratch home and cloud for the life of the program, filled once.
class BigFolder {
public:
    BigFolder() : scratch_("orvane-list-bench-") {
        std::mt19937 sizes(7);
        folderId_ = bench::fillFolder(
            scratch_, L"big", kFiles,
            [](int i) { return L"file " + std::to_wstring(i) + L".dat"; },
            [&sizes](int) { return static_cast<int64_t>(sizes() % 1000000); });
        context_ = scratch_.signIn();
    }

    SyncFileSystemMgr* files() { return context_->getSyncFileSystemMgr(); }
    PathRecord folder() {
        PathRecord path = context_->getPathMgr()->makePath();
        path.id = folderId_;
        return path;
    }

private:
    bench::ScratchCloud scratch_;
    UserContext* context_ = nullptr;
    int64_t folderId_ = -1;
};

BigFolder& bigFolder() {
    static BigFolder folder;
    return folder;
}

void listPage(benchmark::State& state, const char* field, int64_t offset) {
    BigFolder& big = bigFolder();
    PathRecord path = big.folder();
    for (auto _ : state) {
        PageParam page;
        page.offset = offset;
        page.limit = 100;
        page.orders = {{field, "asc"}};
        std::list<FILE_DIR_INFO> nodes;
        int64_t total = 0;
        if (big.files()->listRemote(path, nodes, page, total) != 0 || nodes.size() != 100 ||
            total != kFiles) {
            state.SkipWithError("listing failed");
            break;
        }
        benchmark::DoNotOptimize(nodes);
    }
}

void BM_FirstPageByName(benchmark::State& state) { listPage(state, "name", 0); }
void BM_DeepPageByName(benchmark::State& state) { listPage(state, "name", kFiles - 100); }
void BM_FirstPageBySize(benchmark::State& state) { listPage(state, "size", 0); }
void BM_DeepPageBySize(benchmark::State& state) { listPage(state, "size", kFiles - 100); }

BENCHMARK(BM_FirstPageByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepPageByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPageBySize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepPageBySize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
