// A folder's files queued through the real transfer manager land in the embedded cloud, and
// the receiver's writer stores their remote ids (or the failure) on the node rows.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "backup/engine/VaultineTransTask.h"
#include "backup/engine/tests/EngineCloudFixture.h"
#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/CppSQLite3Query.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/tests/DbFolderFixture.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "testing/TestEnvironment.h"

namespace {

using engine_test::CloudStoreEngineTest;

// Parent of the file rows below, whose own ids start at 100 and so cannot clash with it.
const int64_t kFolderLocalId = 10;

// Counts ended backup uploads; registered after the engine's receiver, so by the time it
// hears of an item the receiver has queued its result.
class EndCounter : public ITransmitNotify {
public:
    // The arguments are ignored, so a failed upload counts as ended just like a successful one.
    // The test depends on this: it queues three files, one of which cannot be read, and waits for
    // three ends.
    int notify(ITransmit*, const FILE_DIR_INFO&, const FILE_DIR_INFO&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++ended_;
        cv_.notify_all();
        return 0;
    }
    bool waitFor(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate is tested before sleeping, so ends that came before this call still count.
        // When the time runs out the result is false and the test fails instead of hanging.
        return cv_.wait_for(lock, std::chrono::seconds(120), [&] { return ended_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int ended_ = 0;
};

class VaultineTransTaskCloudTest : public CloudStoreEngineTest {
protected:
    void SetUp() override {
        CloudStoreEngineTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so it has to be
        // checked here before the database is used.
        if (HasFatalFailure()) return;
        std::filesystem::create_directories(files_.file("docs"));
        folder_.local_id = kFolderLocalId;
        folder_.local_parent = 0;
        folder_.type = 0;
        folder_.path = files_.windows(L"docs");
        folder_.remote_id = 0;  // the root of the account's space
        // db() finds the database by folder_.path, so the path must be set before this call.
        ASSERT_EQ(0, db()->addRootNode(folder_));
    }

    VaultineLocalDb* db() { return VaultineDbMgr::getInstance(ctx())->getLocalDb(folder_.path); }

    // With onDisk false only the disk file is left out: the row and the upload entry are still
    // made, with the size of the content that was never written.
    void addFile(const std::string& name, const std::string& content, bool onDisk = true) {
        if (onDisk) orvane::testing::writeFile(files_.file("docs/" + name), content);
        VaultineTaskBaseNode file;
        file.local_id = 100 + static_cast<int64_t>(files_count_++);
        file.local_parent = kFolderLocalId;
        file.type = 1;
        file.path = utf8ToWide(name);
        file.size = static_cast<int64_t>(content.size());
        file.op_type = OP_UPLOADING;
        ASSERT_EQ(0, db()->addNode(file));
        // The key is the bare name stored as the row's path, not a full path.
        uploads_[file.path] = file.size;
    }

    // remote_id and error_code of a file row.
    std::pair<int64_t, int> stored(const std::string& name) {
        // A second connection reads the database file itself, so it sees only what has been
        // committed there.
        CppSQLite3DB file;
        file.open(dbDir_.file("local_C.db").c_str());
        CppSQLite3Query q = file.execQuery(
            ("SELECT remote_id, error_code FROM tb_LocalInfo WHERE path='" + name + "'").c_str());
        // No row gives -2, which differs from the -1 expected for a failed upload, so a lost row
        // cannot pass as a failure.
        if (q.eof()) return {-2, -2};
        return {q.getInt64Field(0), q.getIntField(1)};
    }

    dbfolder_test::DriveCFolder files_{"files"};
    VaultineLocalNode folder_;
    std::map<std::wstring, int64_t> uploads_;
    int files_count_ = 0;
};

TEST_F(VaultineTransTaskCloudTest, UploadedFilesGetTheirCloudIdsAndAMissingOneItsFailure) {
    addFile("a.txt", "first file");
    addFile("b.txt", "second, longer file");
    addFile("gone.txt", "never written", false);

    VaultineTransTask* uploads = VaultineTransTask::getInstance(ctx());
    ASSERT_EQ(0, uploads->init());
    EndCounter ended;
    AsyncTaskMgr* transfers = ctx()->getAsyncTaskMgr();
    // The counter is registered before anything is queued, so no end can be missed.
    ASSERT_EQ(0, transfers->registerNotify(64, &ended));
    ASSERT_EQ(0, transfers->init());
    ASSERT_EQ(0, uploads->uploadSubFiles(folder_, uploads_));
    ASSERT_TRUE(ended.waitFor(3));
    // The count shows only that the results were queued, not that they were written; the reads
    // below rely on stop() having finished the writing.
    uploads->stop();

    for (const char* name : {"a.txt", "b.txt"}) {
        const tomrel::cloud::NodeRow row = remoteChild(0, utf8ToWide(name));
        ASSERT_NE(-1, row.id) << name;
        // The expected id comes from the cloud's own table, so the stored id is checked against an
        // independent source.
        EXPECT_EQ(std::make_pair(row.id, 0), stored(name)) << name;
    }
    const std::pair<int64_t, int> gone = stored("gone.txt");
    EXPECT_EQ(-1, gone.first);
    EXPECT_NE(0, gone.second);
}

}  // namespace
