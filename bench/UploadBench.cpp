// Upload throughput: 1 GB in 1,000 files of 1 MiB, uploaded as one folder task through the
// transfer manager into the embedded cloud, beside `cp -r` of the same folder on the same
// disk. Each runs once (Release build; numbers vary with the disk's cache).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "bench/BenchCloud.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/NotifyMgr.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
constexpr size_t kFileSize = 1024 * 1024;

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
    Scratch() : cloud_("orvane-upload-bench-") {
        fs::create_directories(source());
        std::string content(kFileSize, '\0');
        std::mt19937 random(1);
        for (char& c : content) {
            c = static_cast<char>(random());
        }
        for (int i = 0; i < kFiles; ++i) {
            std::ofstream((source() / ("f" + std::to_string(i) + ".bin")).string(),
                          std::ios::binary)
                .write(content.data(), static_cast<std::streamsize>(content.size()));
        }
        tomrel::cloud::AccountRecord account;
        const auto store = cloud_.createAccount(account);
        context_ = cloud_.signIn();
        context_->getAsyncTaskMgr()->init();
    }

    UserContext* context() { return context_; }
    const fs::path& root() const { return cloud_.root(); }
    fs::path source() const { return cloud_.home() / "src"; }

private:
    bench::ScratchCloud cloud_;
    UserContext* context_ = nullptr;
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

void BM_AsyncTaskMgrUploadFolder(benchmark::State& state) {
    UserContext* ctx = scratch().context();
    // Both sides start with no dirty pages left behind by the one before.
    ::sync();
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
    ::sync();
    int run = 0;
    for (auto _ : state) {
        const fs::path target = scratch().root() / ("copy-" + std::to_string(run++));
        if (!bench::copyRecursively(scratch().source(), target)) {
            state.SkipWithError("cp failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileSize));
}

BENCHMARK(BM_AsyncTaskMgrUploadFolder)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpRecursive)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
