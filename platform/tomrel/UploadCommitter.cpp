#include "platform/tomrel/internal/UploadCommitter.h"

#include "platform/tomrel/cloud/SqlStatement.h"

namespace tomrel {

void UploadCommitter::submit(Upload& upload) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(&upload);
}

int UploadCommitter::wait(Upload& upload) {
    // A checkpoint due after a commit runs once the uploads it stored are let go, so the
    // workers waiting for them do not wait for its syncs as well.
    cloud::CloudStore::CheckpointLater later(*store_);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!upload.finished) {
        if (committing_) {
            finished_.wait(lock);
            continue;
        }
        // This thread commits everything handed in, its own upload among it, and what
        // comes in meanwhile, so no upload is left waiting for an owner still copying.
        committing_ = true;
        while (!waiting_.empty()) {
            std::vector<Upload*> batch;
            batch.swap(waiting_);
            lock.unlock();
            commit(batch);
            lock.lock();
            for (Upload* each : batch) {
                each->finished = true;
            }
            finished_.notify_all();
        }
        committing_ = false;
    }
    return upload.result;
}

void UploadCommitter::commit(const std::vector<Upload*>& batch) {
    int committed = store_->transaction(
        [&](sqlite3* db) -> int { return storeAll(db, accountId_, batch); });
    for (Upload* each : batch) {
        if (committed != cloud::kOk) {
            each->result = committed;  // rolled back: none of the batch is stored
        }
        each->stored = each->result == cloud::kOk;
    }
}

int UploadCommitter::storeAll(sqlite3* db, int64_t accountId, const std::vector<Upload*>& uploads) {
    for (Upload* upload : uploads) {
        if (upload->dropped != nullptr && upload->dropped->load()) {
            upload->result = cloud::kNoSuchRow;
            continue;
        }
        if (cloud::SqlStatement(db, "SAVEPOINT upload").exec() != cloud::kOk) {
            return cloud::kDatabaseError;
        }
        int code = cloud::NodeTable::addFileVersionIn(
            db, upload->spaceId, upload->done.remoteParent, upload->done.name, upload->done.size,
            upload->done.blobId, upload->time, upload->node);
        if (code == cloud::kOk) {
            upload->done.nodeId = upload->node.id;
            // No row: the item was dropped or its task deleted meanwhile.
            code = cloud::TaskTable(db, accountId).updateItem(upload->done);
        }
        if (code != cloud::kOk &&
            cloud::SqlStatement(db, "ROLLBACK TO upload").exec() != cloud::kOk) {
            return cloud::kDatabaseError;
        }
        if (cloud::SqlStatement(db, "RELEASE upload").exec() != cloud::kOk) {
            return cloud::kDatabaseError;
        }
        upload->result = code;
    }
    return cloud::kOk;
}

}  // namespace tomrel
