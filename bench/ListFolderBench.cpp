// Listing one cloud folder of 100,000 files through the file-system manager of a signed-in
// context: the first page and a deep page (offset 99,900) of 100 rows, by name (served from
// the name index) and by size (sorted per call).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/SqlStatement.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 100000;
constexpr char kLogin[] = "bench";
constexpr char kPassword[] = "a bench-only password";

// A scratch home and cloud for the life of the program, filled once.
class BigFolder {
public:
    BigFolder() {
        root_ = fs::temp_directory_path() /
                ("orvane-list-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "cloud");
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("ORVANE_CLOUD_DIR", (root_ / "cloud").c_str(), 1);
        fill();
        context_ = UserContextMgr::getInstance()->createUserContext(0x1234);
        context_->getUserInfoMgr()->login(L"bench", L"a bench-only password");
    }

    ~BigFolder() {
        UserContextMgr::releaseInstance();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    SyncFileSystemMgr* files() { return context_->getSyncFileSystemMgr(); }
    PathRecord folder() {
        PathRecord path = context_->getPathMgr()->makePath();
        path.id = folderId_;
        return path;
    }

private:
    // Filled over a connection of its own without syncing each commit: setup speed only.
    void fill() {
        int result = 0;
        auto store = tomrel::cloud::CloudStore::open((root_ / "cloud").string(), result);
        tomrel::cloud::AccountRecord account;
        store->createAccount(kLogin, "Bench", kPassword, account);
        {
            tomrel::cloud::CloudStore::Lock lock(*store);
            tomrel::cloud::SqlStatement(lock.db(), "PRAGMA synchronous=OFF").step();
        }
        tomrel::cloud::NodeTable table(store);
        tomrel::cloud::NodeRow folder;
        folder.ownerId = account.id;
        folder.name = L"big";
        table.createFolder(folder, false);
        folderId_ = folder.id;
        std::mt19937 sizes(7);
        for (int i = 0; i < kFiles; ++i) {
            tomrel::cloud::NodeRow row;
            table.addFileVersion(account.id, folderId_, L"file " + std::to_wstring(i) + L".dat",
                                 sizes() % 1000000, store->newBlobId(), i, row);
        }
    }

    fs::path root_;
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
