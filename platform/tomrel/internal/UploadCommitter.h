#pragma once
// Stores finished uploads: each file's version together with its item's done mark, in one
// commit. Uploads handed in while no one commits wait for the next one to ask (their own
// or another thread's), which then commits everything handed in so far in one
// transaction; each file has a savepoint of its own, so one that cannot be stored leaves
// the others stored. Thread-safe.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/TaskTable.h"

namespace tomrel {

class UploadCommitter {
public:
    struct Upload {
        int64_t spaceId = -1;  // the cloud space the file goes into
        int64_t time = 0;      // the version's time (FILETIME units)
        cloud::ItemRow done;   // the item as it is once stored; its node id is filled in
        cloud::NodeRow node;   // out: the file with its new version
        // Set when the upload was cancelled meanwhile: it is not stored (kNoSuchRow).
        const std::atomic<bool>* dropped = nullptr;
        int result = cloud::kOk;
        std::atomic<bool> stored{false};  // set as soon as its transaction committed
        bool finished = false;            // guarded by the committer
    };

    UploadCommitter(std::shared_ptr<cloud::CloudStore> store, int64_t accountId)
        : store_(std::move(store)), accountId_(accountId) {}

    // Hands the upload in; it must stay alive until wait() answered for it.
    void submit(Upload& upload);
    // Returns once the upload's transaction ended, committing it (with everything else
    // handed in) unless another thread is doing so: kOk when its version and done mark are
    // stored, else why nothing of it was (kNoSuchRow: the item is gone).
    int wait(Upload& upload);
    // submit() and wait().
    int store(Upload& upload) {
        submit(upload);
        return wait(upload);
    }

    // Stores the uploads inside the caller's transaction, each under its own savepoint;
    // a non-zero answer means the transaction must roll back.
    static int storeAll(sqlite3* db, int64_t accountId, const std::vector<Upload*>& uploads);

private:
    void commit(const std::vector<Upload*>& batch);

    std::shared_ptr<cloud::CloudStore> store_;
    int64_t accountId_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<Upload*> waiting_;
    bool committing_ = false;
};

}  // namespace tomrel
