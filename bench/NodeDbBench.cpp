// Node database of one volume at 1,000,000 rows: storing a full scan with addNodes in
// batches of 500 beside plain prepared inserts in the same transactions, draining the
// pending rows with getNextNode at the start and near the end (with and without the
// pending-row index), storing 100,000 upload results, the recount of the run totals, and
// the file size per row, and a first backup's two synced commits per folder. Each runs
// once; build in Release.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "backup/storage/VaultineLocalDbImpl.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 1000000;
constexpr int kBatch = 500;
constexpr int kDrainSample = 10000;

fs::path benchDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("nodedb_bench_" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::wstring wide(const fs::path& path) { return path.wstring(); }

// Batch b holds one folder and 499 files in it, as the scan writer hands them over.
std::list<VaultineTaskBaseNode> makeBatch(int b) {
    std::list<VaultineTaskBaseNode> batch;
    const int64_t folderId = 1000000000LL + b;
    VaultineTaskBaseNode folder;
    folder.local_id = folderId;
    folder.local_parent = VAULTINE_ROOT_LOCAL_ID;
    folder.type = 0;
    folder.path = L"C:\\data\\folder" + std::to_wstring(b);
    batch.push_back(folder);
    for (int i = 1; i < kBatch; ++i) {
        VaultineTaskBaseNode file;
        file.local_id = int64_t(b) * kBatch + i;
        file.local_parent = folderId;
        file.type = 1;
        file.path = L"document_" + std::to_wstring(i) + L".dat";
        file.mtime = 132000000000000000LL + file.local_id;
        file.size = 4096 + (file.local_id % 100000);
        batch.push_back(file);
    }
    return batch;
}

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Stores the full scan through addNodes; returns the seconds it took.
double storeFullScan(const fs::path& p) {
    fs::remove_all(p.parent_path());
    fs::create_directories(p.parent_path());
    VaultineLocalDbImpl db(wide(p), 60);
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < kRows / kBatch; ++b) {
        std::list<VaultineTaskBaseNode> batch = makeBatch(b);
        db.addNodes(batch, {});
    }
    return seconds(start);
}

// The database the addNodes benchmark filled, kept for the other benchmarks to copy.
double fullScanSeconds = 0;
const fs::path& fullDatabase() {
    static const fs::path path = [] {
        fs::path p = benchDir() / "full" / "local_C.db";
        fullScanSeconds = storeFullScan(p);
        return p;
    }();
    return path;
}

fs::path copyOfFull(const std::string& name) {
    fs::path p = benchDir() / name / "local_C.db";
    fs::create_directories(p.parent_path());
    fs::copy_file(fullDatabase(), p, fs::copy_options::overwrite_existing);
    return p;
}

void execRaw(const fs::path& path, const char* sql) {
    sqlite3* raw = nullptr;
    sqlite3_open(path.c_str(), &raw);
    sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

void BM_AddNodesBatchesOf500(benchmark::State& state) {
    for (auto _ : state) {
        fullDatabase();
        state.SetIterationTime(fullScanSeconds);
        state.counters["rows_per_s"] = kRows / fullScanSeconds;
    }
}

// The same rows through one prepared INSERT, one transaction per batch, same schema.
void BM_PlainPreparedInserts(benchmark::State& state) {
    for (auto _ : state) {
        fs::path p = benchDir() / "plain" / "local_C.db";
        fs::remove_all(p.parent_path());
        fs::create_directories(p.parent_path());
        { VaultineLocalDbImpl schema(wide(p), 60); }
        sqlite3* raw = nullptr;
        sqlite3_open(p.c_str(), &raw);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO tb_LocalInfo(local_id,local_parent,type,mtime,size,path,"
                           "op_type) VALUES(?,?,?,?,?,?,?)",
                           -1, &insert, nullptr);
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < kRows / kBatch; ++b) {
            const std::list<VaultineTaskBaseNode> batch = makeBatch(b);
            sqlite3_exec(raw, "begin transaction;", nullptr, nullptr, nullptr);
            for (const VaultineTaskBaseNode& node : batch) {
                const std::string path(node.path.begin(), node.path.end());  // ASCII here
                sqlite3_bind_int64(insert, 1, node.local_id);
                sqlite3_bind_int64(insert, 2, node.local_parent);
                sqlite3_bind_int(insert, 3, node.type);
                sqlite3_bind_int64(insert, 4, node.mtime);
                sqlite3_bind_int64(insert, 5, node.size);
                sqlite3_bind_text(insert, 6, path.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(insert, 7, node.type ? OP_UPLOAD : OP_CREATE);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_exec(raw, "commit transaction;", nullptr, nullptr, nullptr);
        }
        const double s = seconds(start);
        sqlite3_finalize(insert);
        sqlite3_close(raw);
        state.SetIterationTime(s);
        state.counters["rows_per_s"] = kRows / s;
    }
}

// Time for 10,000 getNextNode calls, each followed by the executor's update of that row,
// with `finishedRows` rows already done in front of the pending ones.
void drain(benchmark::State& state, int finishedRows, bool pendingIndex) {
    for (auto _ : state) {
        const fs::path p = copyOfFull("drain");
        if (finishedRows > 0) {
            execRaw(p, ("UPDATE tb_LocalInfo SET op_type=0 WHERE rowid<=" +
                        std::to_string(finishedRows)).c_str());
        }
        VaultineLocalDbImpl db(wide(p), 60);
        // Opening adds the index, so it goes afterwards.
        if (!pendingIndex) execRaw(p, "DROP INDEX tb_local_idx5");
        const int calls = pendingIndex ? kDrainSample : 200;
        // getNextNode alone is timed; the executor's update (one commit each) is not.
        std::chrono::steady_clock::duration lookups{};
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) {
            VaultineLocalNode next;
            const auto before = std::chrono::steady_clock::now();
            const int found = db.getNextNode(next);
            lookups += std::chrono::steady_clock::now() - before;
            if (found != 0) break;
            next.op_type = 0;
            next.remote_id = 1;
            db.updateExInfo(next);
        }
        const double total = seconds(start);
        const double s = std::chrono::duration<double>(lookups).count();
        state.SetIterationTime(s);
        state.counters["us_per_getNextNode"] = s * 1e6 / calls;
        state.counters["s_per_10000"] = s * kDrainSample / calls;
        state.counters["s_per_10000_with_updates"] = total * kDrainSample / calls;
    }
}

void BM_DrainAtStart(benchmark::State& state) { drain(state, 0, true); }
void BM_DrainNearEnd(benchmark::State& state) { drain(state, kRows - 2 * kDrainSample, true); }
void BM_DrainNearEndWithoutPendingIndex(benchmark::State& state) {
    drain(state, kRows - 2 * kDrainSample, false);
}

void BM_UpdateUploadInfo100000(benchmark::State& state) {
    for (auto _ : state) {
        const fs::path p = copyOfFull("upload");
        execRaw(p, "UPDATE tb_LocalInfo SET op_type=4 WHERE type=1 AND rowid<=100300");
        std::map<int64_t, int64_t> results;
        sqlite3* raw = nullptr;
        sqlite3_open(p.c_str(), &raw);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(raw, "SELECT rowid FROM tb_LocalInfo WHERE op_type=4 LIMIT 100000", -1,
                           &q, nullptr);
        while (sqlite3_step(q) == SQLITE_ROW) results[sqlite3_column_int64(q, 0)] = 77;
        sqlite3_finalize(q);
        sqlite3_close(raw);
        VaultineLocalDbImpl db(wide(p), 60);
        const auto start = std::chrono::steady_clock::now();
        db.updateUploadInfo(results, int64_t(results.size()) * 4096);
        const double s = seconds(start);
        state.SetIterationTime(s);
        state.counters["results"] = double(results.size());
        state.counters["results_per_s"] = results.size() / s;
    }
}

void BM_RecountTotals(benchmark::State& state) {
    const fs::path p = copyOfFull("recount");
    VaultineLocalDbImpl db(wide(p), 60);
    for (auto _ : state) {
        VaultineTaskInfo info;
        const auto start = std::chrono::steady_clock::now();
        db.getTaskInfo(info, true);
        state.SetIterationTime(seconds(start));
        state.counters["rows"] = info.totalCount;
    }
}

// A first backup's commits per folder, in series as on its critical path: the feeder marks
// a folder's 100 files uploading (updateSubFilesOp), then the result writer stores their
// results (updateUploadInfo); 200 folders on a database of 100,000 rows.
void BM_FolderCommits(benchmark::State& state) {
    constexpr int kFolders = 200;
    constexpr int kFilesPerFolder = 100;
    for (auto _ : state) {
        const fs::path p = benchDir() / "folders" / "local_C.db";
        fs::remove_all(p.parent_path());
        fs::create_directories(p.parent_path());
        VaultineLocalDbImpl db(wide(p), 60);
        for (int b = 0; b < kFolders; ++b) {
            std::list<VaultineTaskBaseNode> batch = makeBatch(b);
            db.addNodes(batch, {});
        }
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < kFolders; ++b) {
            std::map<std::wstring, int64_t> files;
            std::map<int64_t, int64_t> results;
            for (int i = 1; i <= kFilesPerFolder; ++i) {
                files[L"document_" + std::to_wstring(i) + L".dat"] = i;
                results[int64_t(b) * kBatch + 1 + i] = 5000 + i;  // rowids in insert order
            }
            db.updateSubFilesOp(1000000000LL + b, files);
            db.updateUploadInfo(results, kFilesPerFolder * 4096);
        }
        const double s = seconds(start);
        state.SetIterationTime(s);
        state.counters["ms_per_commit"] = s * 1000 / (2 * kFolders);
    }
}

void BM_DatabaseSizePerRow(benchmark::State& state) {
    for (auto _ : state) {
        const double bytes = double(fs::file_size(fullDatabase()));
        state.SetIterationTime(1e-9);
        state.counters["bytes_per_row"] = bytes / kRows;
        state.counters["file_MB"] = bytes / 1e6;
    }
}

}  // namespace

BENCHMARK(BM_AddNodesBatchesOf500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PlainPreparedInserts)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DrainAtStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrainNearEnd)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrainNearEndWithoutPendingIndex)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateUploadInfo100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecountTotals)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderCommits)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseSizePerRow)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(benchDir(), ignored);
    return 0;
}
