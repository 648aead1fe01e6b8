// A full scan interrupted after any batch and resumed from its break point must end with
// exactly the rows of a scan that ran through. The driver walks an in-memory tree the way
// the full scan does (folders queued and listed depth-first, their files queued when the
// listing ends, the writer storing the queue with a copy of the listing set).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "backup/storage/tests/LocalDbFixture.h"

using namespace localdb_test;

namespace {

const int64_t kRoot = VAULTINE_ROOT_LOCAL_ID;

struct Entry {
    int64_t id;
    int type;
    std::wstring name;
    int64_t mtime;
    std::vector<Entry> children;
};

struct Interrupted {};

// An entry the scan cannot open: it stores an error row for it.
const int kUnopenable = 2;

class ScanDriver {
public:
    ScanDriver(VaultineLocalDb& db, size_t batchSize, int stopAfterBatches)
        : db_(db), batchSize_(batchSize), stopAfter_(stopAfterBatches) {}

    // backupDisk: a fresh scan, or a resume from the stored break point.
    void scan(const Entry& root, bool resume) {
        if (resume) {
            db_.getBrokenPoint(listing_, finished_);
            if (listing_.empty()) resume = false;
        }
        if (!resume) {
            if (db_.getRemoteIdById(kRoot) == -1) {
                ASSERT_EQ(0, db_.addRootNode(row(kRoot, 0, 0, root.name, 0, 1)));
            }
            listing_ = {kRoot};
            ASSERT_EQ(0, db_.markExist(true));
            ASSERT_EQ(0, db_.initIncInfo());
        }
        if (listing_.count(kRoot)) {
            list(root, root.name);
            listing_.erase(kRoot);
            flush(false);
        }
        flush(true);
        ASSERT_EQ(0, db_.deleteMarkNodes());
        ASSERT_EQ(0, db_.markExist(false));
    }

private:
    void list(const Entry& folder, const std::wstring& path) {
        std::list<VaultineTaskBaseNode> files;
        for (const Entry& child : folder.children) {
            if (child.type == kUnopenable) {
                ASSERT_EQ(0, db_.addRootNode(row(-1, -1, 0, path + L"\\" + child.name, 0, -1, 5)));
                continue;
            }
            if (child.type == 1) {
                files.push_back(item(child.id, folder.id, 1, child.name, child.mtime, 1));
                continue;
            }
            if (finished_.erase(child.id)) continue;
            const std::wstring childPath = path + L"\\" + child.name;
            if (!listing_.count(child.id)) {
                queue_.push_back(item(child.id, folder.id, 0, childPath));
                listing_.insert(child.id);
                flush(false);
            }
            list(child, childPath);
            listing_.erase(child.id);
            flush(false);
        }
        queue_.splice(queue_.end(), files);
        flush(false);
    }

    // The writer: a batch once the queue is long enough, and the rest at the end.
    void flush(bool last) {
        if (queue_.empty() || (!last && queue_.size() <= batchSize_)) return;
        ASSERT_EQ(0, db_.addNodes(queue_, listing_));
        queue_.clear();
        if (++batches_ == stopAfter_) throw Interrupted();
    }

    VaultineLocalDb& db_;
    size_t batchSize_;
    int stopAfter_;
    int batches_ = 0;
    std::list<VaultineTaskBaseNode> queue_;
    std::set<int64_t> listing_;
    std::set<int64_t> finished_;
};

Entry file(int64_t id, const wchar_t* name, int64_t mtime = 1) { return {id, 1, name, mtime, {}}; }
Entry folder(int64_t id, const wchar_t* name, std::vector<Entry> children) {
    return {id, 0, name, 0, std::move(children)};
}

// Last run's tree; the one on disk now has a changed, a new and a vanished item.
Entry treeBefore() {
    return folder(kRoot, L"C:", {file(2, L"r.txt"),
                                 folder(10, L"A", {file(11, L"a1"), file(12, L"a2"),
                                                   folder(13, L"AA", {file(14, L"x"), file(15, L"y")}),
                                                   folder(16, L"AB", {file(17, L"z")})}),
                                 folder(20, L"B", {file(21, L"b1"), folder(22, L"BB", {file(23, L"q")})}),
                                 folder(30, L"Gone", {file(31, L"g")})});
}
Entry treeNow() {
    return folder(kRoot, L"C:", {file(2, L"r.txt", 5), {-1, kUnopenable, L"locked", 0, {}},
                                 folder(10, L"A", {file(11, L"a1"), file(12, L"a2"), file(18, L"a3"),
                                                   folder(13, L"AA", {file(14, L"x"), file(15, L"y")}),
                                                   folder(16, L"AB", {file(17, L"z", 9)})}),
                                 folder(20, L"B", {file(21, L"b1"), folder(22, L"BB", {file(23, L"q")}),
                                                   folder(24, L"BC", {file(25, L"w")})})});
}

class FullScanResume : public LocalDbTest {
protected:
    // A volume scanned in full last time, every item uploaded since.
    void prepareLastRun() {
        ScanDriver(*db_, 3, -1).scan(treeBefore(), false);
        exec("UPDATE tb_LocalInfo SET op_type=0, remote_id=local_id+1000");
    }
};

TEST_F(FullScanResume, ResumedScanEndsWithTheRowsOfACleanScan) {
    prepareLastRun();
    exec("VACUUM INTO '" + dir_.file("start.db") + "'");
    ScanDriver(*db_, 3, -1).scan(treeNow(), false);
    const std::vector<Row> clean = rows();
    ASSERT_EQ(18u, clean.size());  // root, 6 folders, 10 files, 1 error row

    for (int stop = 1;; ++stop) {
        SCOPED_TRACE("interrupted after batch " + std::to_string(stop));
        db_.reset();
        exec("SELECT 1");  // nothing holds the file now
        orvane::testing::writeFile(path(), orvane::testing::readFile(dir_.file("start.db")));
        open();
        bool interrupted = false;
        try {
            ScanDriver(*db_, 3, stop).scan(treeNow(), false);
        } catch (const Interrupted&) {
            interrupted = true;
        }
        if (!interrupted) break;
        db_.reset();  // the process ends
        open();
        ScanDriver(*db_, 3, -1).scan(treeNow(), true);
        EXPECT_EQ(clean, rows());
    }
}

}  // namespace
