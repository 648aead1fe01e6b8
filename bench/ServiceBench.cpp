// The local service under load as the office add-in uses it: every call on a fresh
// connection (connect, one call, close) from 1, 2 and 8 client threads against the
// two-worker server, for getServiceStatus and for listRemoteDir of a folder of 1,000
// nodes. Reports calls per second (all threads together) and the latency percentiles of
// one call including its connection (p50, p90, p99 in microseconds).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ThriftService.h"
#include "bench/BenchCloud.h"
#include "platform/tomrel/UserInfoMgr.h"
#include "service/ThriftServiceImpl.h"
#include "service/ThriftServiceInstance.h"
#include "service/tests/ServiceClients.h"

namespace {

namespace fs = std::filesystem;
using courivo::testing::ServiceClient;

constexpr int kFolderNodes = 1000;
constexpr int32_t kOwnSpace = 1;

// A scratch home, registry and cloud with a signed-in user, and the service serving them,
// for the life of the program.
class ServedCloud {
public:
    ServedCloud() : scratch_("orvane-service-bench-") {
        fs::create_directories(scratch_.root() / "registry");
        setenv("ORVANE_REGISTRY_DIR", (scratch_.root() / "registry").c_str(), 1);
        folderId_ = bench::fillFolder(
            scratch_, L"listed", kFolderNodes,
            [](int i) { return L"file " + std::to_wstring(i) + L".docx"; },
            [](int i) { return int64_t{1000} + i; });
        context_ = scratch_.signIn();
        userId_ = context_->getUserInfoMgr()->getUserId();

        ThriftServiceOptions options;
        options.makeProcessor = [] {
            return std::make_shared<OrvaneThriftService::ThriftServiceProcessor>(
                std::make_shared<ThriftServiceImpl>());
        };
        options.manageLog = false;
        service_ = ThriftServiceInstance::create(std::move(options));
        service_->startService();
        port_ = service_->waitUntilServing(std::chrono::seconds(30));
    }

    ~ServedCloud() {
        service_->stopService();
        service_.reset();
    }

    int port() const { return port_; }
    int64_t userId() const { return userId_; }
    int64_t folderId() const { return folderId_; }

private:
    bench::ScratchCloud scratch_;
    UserContext* context_ = nullptr;
    int64_t userId_ = 0;
    int64_t folderId_ = 0;
    std::shared_ptr<ThriftServiceInstance> service_;
    int port_ = 0;
};

ServedCloud& cloud() {
    static ServedCloud served;
    return served;
}

// Latencies of the running benchmark, one slot per thread. Google Benchmark holds every
// thread at a barrier when its loop ends, so after the loop all slots are complete and
// each thread reports the percentiles of all calls (the report's mean of equal values).
constexpr int kMaxThreads = 64;
std::mutex latencyMutex;
std::vector<std::vector<double>> latencies(kMaxThreads);

double percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    return sorted[static_cast<size_t>(share * static_cast<double>(sorted.size() - 1))];
}

std::vector<double> allLatencies(int threads) {
    std::lock_guard<std::mutex> lock(latencyMutex);
    std::vector<double> all;
    for (int i = 0; i < threads; ++i)
        all.insert(all.end(), latencies[i].begin(), latencies[i].end());
    std::sort(all.begin(), all.end());
    return all;
}

template <typename Call>
void runCalls(benchmark::State& state, Call call) {
    ServedCloud& served = cloud();
    const int thread = state.thread_index();
    if (served.port() == 0 || thread >= kMaxThreads) {
        state.SkipWithError("the service did not start");
        return;
    }
    std::vector<double>* mine = nullptr;
    {
        std::lock_guard<std::mutex> lock(latencyMutex);
        mine = &latencies[thread];
        mine->clear();
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            ServiceClient client(served.port());
            if (!call(client, served)) {
                state.SkipWithError("unexpected answer");
                break;
            }
        }
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        std::lock_guard<std::mutex> lock(latencyMutex);
        mine->push_back(micros);
    }
    const std::vector<double> all = allLatencies(state.threads());
    using benchmark::Counter;
    state.counters["calls/s"] = Counter(static_cast<double>(state.iterations()), Counter::kIsRate);
    state.counters["p50_us"] = Counter(percentile(all, 0.50), Counter::kAvgThreads);
    state.counters["p90_us"] = Counter(percentile(all, 0.90), Counter::kAvgThreads);
    state.counters["p99_us"] = Counter(percentile(all, 0.99), Counter::kAvgThreads);
}

void BM_GetServiceStatus(benchmark::State& state) {
    runCalls(state,
             [](ServiceClient& client, ServedCloud&) { return client->getServiceStatus() == 0; });
}

void BM_ListRemoteDir1000(benchmark::State& state) {
    runCalls(state, [](ServiceClient& client, ServedCloud& served) {
        std::vector<OrvaneThriftService::File_Node> nodes;
        client->listRemoteDir(nodes, served.folderId(), served.userId(), kOwnSpace);
        return nodes.size() == static_cast<size_t>(kFolderNodes);
    });
}

BENCHMARK(BM_GetServiceStatus)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();
BENCHMARK(BM_ListRemoteDir1000)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
