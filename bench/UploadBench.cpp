// Upload throughput: 1 GB in 1,000 files of 1 MiB, uploaded as one folder task through the
// transfer manager into the embedded cloud, beside `cp -r` of the same folder on the same
// disk. Each runs once (Release build; numbers vary with the disk's cache).
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "platform/tomrel/cloud/CloudStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
constexpr size_t kFileSize = 1024 * 1024;
constexpr char kLogin[] = "bench";
constexpr char kPassword[] = "a bench-only password";

// Waits for the end of one task.
class DoneWaiter : public NotifyReceiver {
public:
    explicit DoneWaiter(std::wstring group) : group_(std::move(group)) {}
    void onNotify(const NotifyCommand& command) override {
        if ((command.code == 205 || command.code == 204) && command.p0 == group_) {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
            cv_.notify_all();
        }
    }
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return done_; });
    }

private:
    std::wstring group_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
};

// A scratch home (drive C:) with the source folder, and a cloud with one account.
class Scratch {
public:
    Scratch() {
        root_ = fs::temp_directory_path() /
                ("orvane-upload-bench-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_ / "home" / "src");
        fs::create_directories(root_ / "cloud");
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("ORVANE_CLOUD_DIR", (root_ / "cloud").c_str(), 1);
        std::string content(kFileSize, '\0');
        std::mt19937 random(1);
        for (char& c : content) {
            c = static_cast<char>(random());
        }
        for (int i = 0; i < kFiles; ++i) {
            std::ofstream((root_ / "home" / "src" / ("f" + std::to_string(i) + ".bin")).string(),
                          std::ios::binary)
                .write(content.data(), static_cast<std::streamsize>(content.size()));
        }
        int result = 0;
        auto store = tomrel::cloud::CloudStore::open((root_ / "cloud").string(), result);
        tomrel::cloud::AccountRecord account;
        store->createAccount(kLogin, "Bench", kPassword, account);
        context_ = UserContextMgr::getInstance()->createUserContext(0x1234);
        context_->getUserInfoMgr()->login(L"bench", L"a bench-only password");
        context_->getAsyncTaskMgr()->init();
    }

    ~Scratch() {
        UserContextMgr::releaseInstance();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    UserContext* context() { return context_; }
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
    UserContext* context_ = nullptr;
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

void BM_AsyncTaskMgrUploadFolder(benchmark::State& state) {
    UserContext* ctx = scratch().context();
    int run = 0;
    for (auto _ : state) {
        const std::wstring group = L"bench-" + std::to_wstring(run++);
        DoneWaiter waiter(group);
        ctx->getNotifyMgr()->addReceiver(&waiter);
        auto param = std::make_shared<st_AsyncUploadTaskParamEx>();
        param->localPath = L"C:\\src";
        param->isFile = 0;
        param->parentId = 0;
        param->group = group;
        if (ctx->getAsyncTaskMgr()->startUploads({param}, 1, ctx->getId()) != 0) {
            state.SkipWithError("startUploads failed");
        } else {
            waiter.wait();
        }
        ctx->getNotifyMgr()->removeReceiver(&waiter);
    }
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}

void BM_CpRecursive(benchmark::State& state) {
    const fs::path source = scratch().root() / "home" / "src";
    int run = 0;
    for (auto _ : state) {
        const fs::path target = scratch().root() / ("copy-" + std::to_string(run++));
        const std::string command = "cp -r '" + source.string() + "' '" + target.string() + "'";
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("cp failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}

BENCHMARK(BM_AsyncTaskMgrUploadFolder)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpRecursive)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
