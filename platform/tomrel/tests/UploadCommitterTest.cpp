/*
 * Checks how finished uploads become stored files, against a real store in a temporary folder.
 * Each test prepares uploads whose item row still says running, hands them to UploadCommitter,
 * either as one batch inside a transaction or one by one from several threads, and then reads the
 * database back. The outcome of a file is in its own result field, apart from the result of the
 * whole commit. The store's Lock is held in short scopes, which end before the next call that
 * needs the store.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/tomrel/cloud/CloudStore.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/cloud/TaskTable.h"
#include "platform/tomrel/internal/UploadCommitter.h"
#include "testing/TestEnvironment.h"

namespace tomrel {
namespace {

using cloud::ItemRow;
using cloud::kOk;

class UploadCommitterTest : public ::testing::Test {
protected:
    // The task row of group g goes in first, because the items finishedCopy adds carry that group.
    // ASSERT is used since the tests cannot go on without a store and an account.
    void SetUp() override {
        int result = 0;
        store_ = cloud::CloudStore::open(dir_.path(), result);
        ASSERT_NE(nullptr, store_);
        ASSERT_EQ(kOk, store_->createAccount("owner", "Owner", "a password", account_));
        cloud::CloudStore::Lock lock(*store_);
        cloud::TaskRow task;
        task.node.group = L"g";
        ASSERT_EQ(kOk, cloud::TaskTable(lock.db(), account_.id).insertTask(task));
    }

    // A running item of the task, its blob copied, as a finished copy hands it on.
    std::unique_ptr<UploadCommitter::Upload> finishedCopy(const std::wstring& name,
                                                          int64_t parent = 0) {
        auto upload = std::make_unique<UploadCommitter::Upload>();
        upload->spaceId = account_.id;
        upload->time = 1;
        ItemRow& item = upload->done;
        item.group = L"g";
        item.localPath = L"C:\\src\\" + name;
        item.name = name;
        item.remoteParent = parent;
        item.size = 5;
        item.status = cloud::kStatusRunning;
        item.blobId = store_->newBlobId();
        cloud::CloudStore::Lock lock(*store_);
        // The row is inserted as running and gets its id here. The changes below touch the upload
        // in memory only, so a done status read from the database later can only come from the
        // commit.
        EXPECT_EQ(kOk, cloud::TaskTable(lock.db(), account_.id).insertItem(item));
        item.status = cloud::kStatusDone;
        item.transed = item.size;
        return upload;
    }

    // Answers -1 when the row cannot be read, so a missing item does not pass for one with a
    // status the tests expect.
    int itemStatus(int64_t id) {
        cloud::CloudStore::Lock lock(*store_);
        ItemRow row;
        return cloud::TaskTable(lock.db(), account_.id).getItem(id, row) == kOk ? row.status : -1;
    }

    // Looks directly under parent 0, the default parent of finishedCopy, and so would not see a
    // file placed in another folder.
    bool cloudHas(const std::wstring& name) {
        cloud::NodeRow row;
        return cloud::NodeTable(store_).findChild(account_.id, 0, name, row) == kOk;
    }

    orvane::testing::TempDir dir_{"commits"};
    std::shared_ptr<cloud::CloudStore> store_;
    cloud::AccountRecord account_;
};

// One file of a shared commit that cannot be stored (its item went, its folder is missing,
// it was cancelled) leaves nothing of itself behind and the others stored with their done
// marks.
TEST_F(UploadCommitterTest, AFileThatCannotBeStoredLeavesTheOthersOfItsCommitStored) {
    auto first = finishedCopy(L"first.txt");
    auto dropped = finishedCopy(L"dropped.txt");
    auto homeless = finishedCopy(L"homeless.txt", 999);
    auto last = finishedCopy(L"last.txt");
    auto cancelled = finishedCopy(L"cancelled.txt");
    // The upload keeps a pointer to this flag, so the flag must live until the commit is over. It
    // is already true when the batch starts.
    std::atomic<bool> cancel{true};
    cancelled->dropped = &cancel;
    {
        cloud::CloudStore::Lock lock(*store_);
        ASSERT_EQ(kOk, cloud::TaskTable(lock.db(), account_.id).deleteItem(dropped->done.id));
    }
    // The three failing uploads stand between the two good ones, so storing the last shows that a
    // failure does not stop the files after it.
    std::vector<UploadCommitter::Upload*> batch{first.get(), dropped.get(), homeless.get(),
                                                cancelled.get(), last.get()};
    // The transaction as a whole must answer kOk although three files fail; an error here would
    // take the good files back with it.
    ASSERT_EQ(kOk, store_->transaction([&](sqlite3* db) {
        return UploadCommitter::storeAll(db, account_.id, batch);
    }));

    EXPECT_EQ(kOk, first->result);
    EXPECT_EQ(kOk, last->result);
    EXPECT_EQ(cloud::kNoSuchRow, dropped->result);
    EXPECT_NE(kOk, homeless->result);
    EXPECT_EQ(cloud::kNoSuchRow, cancelled->result);
    EXPECT_FALSE(cloudHas(L"cancelled.txt"));
    EXPECT_EQ(cloud::kStatusRunning, itemStatus(cancelled->done.id));
    EXPECT_TRUE(cloudHas(L"first.txt"));
    EXPECT_TRUE(cloudHas(L"last.txt"));
    EXPECT_FALSE(cloudHas(L"dropped.txt"));
    EXPECT_EQ(cloud::kStatusDone, itemStatus(first->done.id));
    // The commit writes the id of the new node into the item as well, which ties the done item to
    // its file.
    EXPECT_EQ(first->node.id, first->done.nodeId);
    EXPECT_EQ(cloud::kStatusDone, itemStatus(last->done.id));
    EXPECT_EQ(cloud::kStatusRunning, itemStatus(homeless->done.id));
}

// Several threads storing at once: each gets its own answer and every file is stored once.
TEST_F(UploadCommitterTest, FilesStoredFromSeveralThreadsAreEachStoredOnce) {
    UploadCommitter committer(store_, account_.id);
    std::vector<std::unique_ptr<UploadCommitter::Upload>> uploads;
    for (int i = 0; i < 24; ++i) {
        uploads.push_back(finishedCopy(L"f" + std::to_wstring(i)));
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Thread t takes the uploads t, t + 4, t + 8 and so on, six of the 24 each, so no upload
        // is shared. t is captured by value because the loop goes on changing it.
        threads.emplace_back([&, t] {
            for (size_t i = t; i < uploads.size(); i += 4) {
                EXPECT_EQ(kOk, committer.store(*uploads[i]));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& upload : uploads) {
        EXPECT_EQ(1, upload->node.version);
        EXPECT_EQ(cloud::kStatusDone, itemStatus(upload->done.id));
    }
}

}  // namespace
}  // namespace tomrel
