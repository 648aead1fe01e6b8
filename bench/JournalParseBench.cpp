// Change-journal parsing: one 1 MiB FSCTL_READ_USN_JOURNAL answer of version-2 records
// turned into scan items, and a whole reader pass over an in-memory volume whose journal
// holds 100,000 changes (answers of 1 MiB, each parsed and collected into one batch).
// Reported as records (items) per second and bytes per second; build in Release.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "backup/engine/MFTReader.h"
#include "backup/engine/UsnRecordParser.h"
#include "backup/engine/tests/UsnRecordBytes.h"
#include "platform/ntfs/MemoryVolume.h"

namespace {

const uint64_t kRoot = 0x0005000000000005ull;

// Names of 8 to 40 characters, as a tree of documents holds.
std::u16string nameOf(int i) {
    std::u16string name = u"document-";
    for (char c : std::to_string(i)) name += char16_t(c);
    name.append(size_t(i % 32), u'x');
    return name + u".txt";
}

std::vector<BYTE> fullAnswer(int& records) {
    std::vector<std::vector<BYTE>> list;
    size_t bytes = 8;
    for (int i = 0;; ++i) {
        usn_test::Change c;
        c.fileId = 0x0001000000000100ull + uint64_t(i);
        c.parentId = i % 50 == 0 ? kRoot : 0x0001000000000100ull + uint64_t(i - i % 50);
        c.name = nameOf(i);
        c.reason = i % 3 == 0 ? USN_REASON_FILE_CREATE : USN_REASON_DATA_EXTEND;
        c.attributes = i % 50 == 0 ? 0x10 : 0x20;
        std::vector<BYTE> r = usn_test::v2(c);
        if (bytes + r.size() > 0x100000) break;
        bytes += r.size();
        list.push_back(std::move(r));
    }
    records = int(list.size());
    return usn_test::answer(1 << 30, list);
}

void BM_ParseOneMebibyteAnswer(benchmark::State& state) {
    int records = 0;
    const std::vector<BYTE> answer = fullAnswer(records);
    for (auto _ : state) {
        std::list<VaultineTaskBaseNode> items;
        std::set<int64_t> created;
        UsnParseOutcome outcome =
            parseUsnRecords(answer.data(), answer.size(), nullptr, items, created);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(items.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * records);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(answer.size()));
}
BENCHMARK(BM_ParseOneMebibyteAnswer)->Unit(benchmark::kMillisecond);

void BM_ReadJournalOfMemoryVolume(benchmark::State& state) {
    const int changes = int(state.range(0));
    auto volume = std::make_shared<ntfs::MemoryVolume>();
    ntfs::mountVolume(L'B', volume);
    volume->createFolder(L"data");
    for (int i = 0; i < changes; ++i) {
        volume->createFile(L"data\\file-" + std::to_wstring(i) + L".bin", uint64_t(i), i);
    }
    size_t delivered = 0;
    for (auto _ : state) {
        std::unique_ptr<MFTReader> reader(createMFTReader(nullptr, L"B:"));
        reader->readUsnJournal(
            [&](std::list<VaultineTaskBaseNode>& items, std::set<int64_t>&) {
                delivered = items.size();
                return 0;
            },
            0);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(delivered));
    state.counters["items"] = double(delivered);
    ntfs::unmountVolume(L'B');
}
BENCHMARK(BM_ReadJournalOfMemoryVolume)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
