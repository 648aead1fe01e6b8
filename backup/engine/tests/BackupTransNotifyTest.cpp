// The upload submission into "vaultine_group" and the result receiver with its writer, over
// real node databases of drives M and N.
#include <gtest/gtest.h>

#include <boost/thread/thread.hpp>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backup/engine/BackupTransNotify.h"
#include "backup/engine/PrintObj.h"
#include "backup/engine/UploadResultSignal.h"
#include "backup/engine/VaultineLocalFile.h"
#include "backup/engine/VaultineLiveTask.h"
#include "backup/engine/VaultineLiveTaskRecord.h"
#include "backup/engine/VaultineTransTask.h"
#include "backup/engine/tests/ScanFixture.h"
#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/CppSQLite3Query.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/tests/DbFolderFixture.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/TransTask.h"

namespace {

const int64_t kFolderRemoteId = 500;
const int64_t kFolderLocalId = 10;

class UploadRecorder : public scan_test::RecordingTransfers {
public:
    std::vector<std::pair<int, ITransmitNotify*>> registered;
    std::vector<std::pair<std::wstring, std::list<st_AsyncUploadTaskParam>>> uploads;
    std::vector<std::pair<std::wstring, std::wstring>> removed;
    int uploadResult = 0;

    int registerNotify(int taskType, ITransmitNotify* receiver) override {
        registered.emplace_back(taskType, receiver);
        return 0;
    }
    int addGroupUploads(
        const std::wstring& group,
        const std::list<std::shared_ptr<st_AsyncUploadTaskParam>>& params) override {
        std::list<st_AsyncUploadTaskParam> copies;
        for (const auto& param : params) copies.push_back(*param);
        uploads.emplace_back(group, copies);
        return uploadResult;
    }
    int removeErrorNode(const std::wstring& id, const std::wstring& path) override {
        removed.emplace_back(id, path);
        if (onRemove) onRemove();
        return 0;
    }
    std::function<void()> onRemove;  // runs inside the writer's pass
    int confirmGroupResults(const std::wstring& group, const std::list<int64_t>& ids) override {
        confirmed.emplace_back(group, ids);
        return 0;
    }
    std::vector<std::pair<std::wstring, std::list<int64_t>>> confirmed;
};

using Context = scan_test::ScanContextWith<UploadRecorder>;

class RecordingLiveTask : public VaultineLiveTask {
public:
    void addTransferringSize(int64_t bytes) override {
        std::lock_guard<std::mutex> lock(mutex);
        transferringSize += bytes;
    }
    void setCurPath(const std::wstring& path) override {
        std::lock_guard<std::mutex> lock(mutex);
        curPath = path;
    }
    std::mutex mutex;
    int64_t transferringSize = 0;
    std::wstring curPath;
};

struct StoredFile {
    int64_t remoteId;
    int errorCode;
    int opType;
};

// One done (or other status) transfer item of a task of the given type.
struct Transfer {
    Transfer(const std::wstring& localPath, int64_t size, int taskType = 64) {
        auto node = std::make_shared<st_AsyncTransDetailNode>();
        node->localPath = localPath;
        node->name = localPath.substr(localPath.rfind(L'\\') + 1);
        node->size = size;
        node->remoteParentId = std::to_wstring(kFolderRemoteId);
        node->root = std::make_shared<st_AsyncTransTaskNode>();
        node->root->type = taskType;
        task = std::make_shared<TransTask>(node);
        transmit = std::make_shared<ITransmit>(task.get());
        transmit->setStatus(TRANSMIT_STATUS_DONE);
    }
    std::shared_ptr<TransTask> task;
    std::shared_ptr<ITransmit> transmit;
};

FILE_DIR_INFO remoteFile(int64_t id, int64_t parentId = kFolderRemoteId) {
    FILE_DIR_INFO info;
    info.id = id;
    info.parentId = parentId;
    return info;
}

class BackupTransNotifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const wchar_t* drive : {L"M:", L"N:"}) {
            addFolder(drive);
            for (const wchar_t* name : {L"a.txt", L"b.txt", L"mail.pst", L"mail.PST"}) {
                addFile(drive, name);
            }
        }
        Vaultine::publishLiveTask(live_);
    }
    void TearDown() override { Vaultine::publishLiveTask(nullptr); }

    VaultineLocalDb* db(const std::wstring& drive) {
        return VaultineDbMgr::getInstance(&ctx_)->getLocalDb(drive);
    }
    void addFolder(const std::wstring& drive) {
        VaultineLocalNode folder;
        folder.local_id = kFolderLocalId;
        folder.local_parent = 0;
        folder.type = 0;
        folder.path = drive + L"\\docs";
        folder.remote_id = kFolderRemoteId;
        ASSERT_EQ(0, db(drive)->addRootNode(folder));
    }
    void addFile(const std::wstring& drive, const std::wstring& name) {
        VaultineTaskBaseNode file;
        file.local_id = 100 + static_cast<int64_t>(nextId_++);
        file.local_parent = kFolderLocalId;
        file.type = 1;
        file.path = name;
        file.size = 10;
        file.op_type = OP_UPLOADING;
        ASSERT_EQ(0, db(drive)->addNode(file));
    }
    StoredFile stored(const std::wstring& drive, const std::wstring& name) {
        db(drive);
        CppSQLite3DB file;
        file.open(dir_.file("local_" + wideToUtf8(drive.substr(0, 1)) + ".db").c_str());
        CppSQLite3Query q =
            file.execQuery(("SELECT remote_id, error_code, op_type FROM tb_LocalInfo WHERE path='" +
                            wideToUtf8(name) + "'")
                               .c_str());
        EXPECT_FALSE(q.eof()) << wideToUtf8(name);
        if (q.eof()) return StoredFile{-2, -2, -2};
        return StoredFile{q.getInt64Field(0), q.getIntField(1), q.getIntField(2)};
    }
    int mailStoreTimes(const std::wstring& drive) {
        db(drive);
        CppSQLite3DB file;
        file.open(dir_.file("local_" + wideToUtf8(drive.substr(0, 1)) + ".db").c_str());
        return file.execScalar("SELECT count(*) FROM tb_PstUploadInfo");
    }
    void finish(BackupTransNotify& receiver, const std::wstring& path, int64_t remoteId,
                int error = 0, int64_t itemId = -1) {
        Transfer transfer(path, 10);
        transfer.task->getTaskNode()->itemId = itemId;
        if (error != 0) transfer.task->SetErrorAndMessage(error, "failed");
        receiver.notify(transfer.transmit.get(), FILE_DIR_INFO(), remoteFile(remoteId));
    }

    dbfolder_test::DriveCFolder dir_{"notify"};
    Context ctx_{removeSuffix(dir_.windows(), L"\\")};
    std::shared_ptr<RecordingLiveTask> live_ = std::make_shared<RecordingLiveTask>();
    int nextId_ = 0;
};

TEST_F(BackupTransNotifyTest, SuccessesAndFailuresReachTheirRows) {
    BackupTransNotify receiver(&ctx_, false);
    finish(receiver, L"M:\\docs\\a.txt", 7001);
    finish(receiver, L"M:\\docs\\b.txt", 7002, 40);
    Transfer cancelled(L"N:\\docs\\a.txt", 10);
    cancelled.task->CancelTask();
    receiver.notify(cancelled.transmit.get(), FILE_DIR_INFO(), remoteFile(7003));

    EXPECT_EQ(3u, receiver.writePendingResults());
    const StoredFile a = stored(L"M:", L"a.txt");
    EXPECT_EQ(7001, a.remoteId);
    EXPECT_EQ(0, a.errorCode);
    EXPECT_EQ(0, a.opType & (OP_UPLOAD | OP_UPLOADING));
    const StoredFile b = stored(L"M:", L"b.txt");
    EXPECT_EQ(40, b.errorCode);
    EXPECT_EQ(OP_UPLOAD, b.opType & (OP_UPLOAD | OP_UPLOADING));
    EXPECT_EQ(CKAPTTask::kCancelledByUser, stored(L"N:", L"a.txt").errorCode);
    EXPECT_EQ(0u, receiver.writePendingResults());
}

TEST_F(BackupTransNotifyTest, StoredResultsAreConfirmedToTheTransferManagerAfterTheirPass) {
    BackupTransNotify receiver(&ctx_, false);
    finish(receiver, L"M:\\docs\\a.txt", 7001, 0, 11);
    finish(receiver, L"N:\\docs\\a.txt", 8001, 0, 13);
    finish(receiver, L"M:\\docs\\b.txt", 7002, 40, 12);
    finish(receiver, L"M:\\docs\\gone.txt", 7003, 0, 14);  // no row: nothing to keep it for
    finish(receiver, L"N:\\docs\\b.txt", 8002);             // no item: a flash upload's
    std::vector<size_t> confirmedWhenStored;
    BackupTransNotify::steps().set([&](const std::string& step) {
        if (step == "results stored") confirmedWhenStored.push_back(ctx_.testTransfers.confirmed.size());
    });
    EXPECT_TRUE(ctx_.testTransfers.confirmed.empty());
    receiver.writePendingResults();
    BackupTransNotify::steps().set(nullptr);

    EXPECT_EQ(std::vector<size_t>{0}, confirmedWhenStored) << "confirmed before stored";
    ASSERT_EQ(1u, ctx_.testTransfers.confirmed.size());
    EXPECT_EQ(L"vaultine_group", ctx_.testTransfers.confirmed[0].first);
    EXPECT_EQ((std::list<int64_t>{11, 13, 12, 14}), ctx_.testTransfers.confirmed[0].second);
    EXPECT_EQ(7001, stored(L"M:", L"a.txt").remoteId);
}

TEST_F(BackupTransNotifyTest, AFailureWithoutRemoteFileFindsItsFolderThroughTheItem) {
    BackupTransNotify receiver(&ctx_, false);
    Transfer failed(L"M:\\docs\\b.txt", 10);
    failed.task->SetErrorAndMessage(33, "failed");
    receiver.notify(failed.transmit.get(), FILE_DIR_INFO(), FILE_DIR_INFO());
    receiver.writePendingResults();
    EXPECT_EQ(33, stored(L"M:", L"b.txt").errorCode);
    EXPECT_TRUE(ctx_.testTransfers.removed.empty());
}

TEST_F(BackupTransNotifyTest, IgnoresOtherStatusesAndTaskTypes) {
    BackupTransNotify receiver(&ctx_, false);
    Transfer running(L"M:\\docs\\a.txt", 10);
    running.transmit->setStatus(TRANSMIT_STATUS_RUNNING);
    Transfer otherType(L"M:\\docs\\a.txt", 10, 1);
    receiver.notify(running.transmit.get(), FILE_DIR_INFO(), remoteFile(1));
    receiver.notify(otherType.transmit.get(), FILE_DIR_INFO(), remoteFile(1));
    receiver.notifyProgress(otherType.transmit.get(), 5, 5, 10);
    EXPECT_EQ(0u, receiver.writePendingResults());
    EXPECT_EQ(0, live_->transferringSize);
}

TEST_F(BackupTransNotifyTest, UnknownRowsAreForgottenByTheTransferManager) {
    BackupTransNotify receiver(&ctx_, false);
    finish(receiver, L"M:\\docs\\gone.txt", 7001);
    Transfer elsewhere(L"M:\\other\\a.txt", 10);
    receiver.notify(elsewhere.transmit.get(), FILE_DIR_INFO(), remoteFile(7002, 999));
    receiver.writePendingResults();

    const std::vector<std::pair<std::wstring, std::wstring>> expected = {
        {L"vaultine_group", L"M:\\docs\\gone.txt"}, {L"vaultine_group", L"M:\\other\\a.txt"}};
    EXPECT_EQ(expected, ctx_.testTransfers.removed);
    EXPECT_EQ(-1, stored(L"M:", L"a.txt").remoteId);
}

TEST_F(BackupTransNotifyTest, EachVolumeRunIsWrittenInArrivalOrder) {
    // A failure on M, then N, then a success of the same M row: three flushes, so the
    // later success is what remains. One flush per volume would store the failure last.
    BackupTransNotify receiver(&ctx_, false);
    finish(receiver, L"M:\\docs\\a.txt", 0, 40);
    finish(receiver, L"N:\\docs\\a.txt", 8001);
    finish(receiver, L"M:\\docs\\a.txt", 7001);
    receiver.writePendingResults();
    EXPECT_EQ(7001, stored(L"M:", L"a.txt").remoteId);
    EXPECT_EQ(0, stored(L"M:", L"a.txt").errorCode);
    EXPECT_EQ(8001, stored(L"N:", L"a.txt").remoteId);
}

TEST_F(BackupTransNotifyTest, WithinOnePassTheFirstResultOfARowCountsAndFailuresComeLast) {
    BackupTransNotify receiver(&ctx_, false);
    finish(receiver, L"M:\\docs\\a.txt", 7001);
    finish(receiver, L"M:\\docs\\a.txt", 7002);
    finish(receiver, L"M:\\docs\\b.txt", 7003);
    finish(receiver, L"M:\\docs\\b.txt", 0, 41);
    receiver.writePendingResults();
    EXPECT_EQ(7001, stored(L"M:", L"a.txt").remoteId);
    const StoredFile b = stored(L"M:", L"b.txt");
    EXPECT_EQ(7003, b.remoteId);
    EXPECT_EQ(41, b.errorCode);
}

TEST_F(BackupTransNotifyTest, MailStoreTimeIsKeptForLowerCaseExtensionsOnly) {
    BackupTransNotify receiver(&ctx_, false);
    finish(receiver, L"N:\\docs\\mail.PST", 7001);
    receiver.writePendingResults();
    EXPECT_EQ(0, mailStoreTimes(L"N:"));
    finish(receiver, L"N:\\docs\\mail.pst", 7002);
    receiver.writePendingResults();
    EXPECT_EQ(1, mailStoreTimes(L"N:"));
}

TEST_F(BackupTransNotifyTest, ProgressIsCountedUntilTheUploadEnds) {
    BackupTransNotify receiver(&ctx_, false);
    Transfer a(L"M:\\docs\\a.txt", 100);
    Transfer b(L"M:\\docs\\b.txt", 100);
    receiver.notifyProgress(a.transmit.get(), 30, 99, 100);
    EXPECT_EQ(30, live_->transferringSize);
    EXPECT_EQ(L"M:\\docs\\a.txt", live_->curPath);
    receiver.notifyProgress(b.transmit.get(), 5, 99, 100);
    receiver.notifyProgress(a.transmit.get(), 99, 20, 100);
    EXPECT_EQ(55, live_->transferringSize);
    EXPECT_EQ(L"M:\\docs\\b.txt", live_->curPath);
    receiver.notify(a.transmit.get(), FILE_DIR_INFO(), remoteFile(7001));
    EXPECT_EQ(5, live_->transferringSize);
}

TEST_F(BackupTransNotifyTest, WithoutAnEngineProgressIsDroppedAndResultsStillStored) {
    Vaultine::publishLiveTask(nullptr);
    BackupTransNotify receiver(&ctx_, false);
    Transfer a(L"M:\\docs\\a.txt", 100);
    receiver.notifyProgress(a.transmit.get(), 30, 0, 100);
    receiver.notify(a.transmit.get(), FILE_DIR_INFO(), remoteFile(7001));
    receiver.writePendingResults();
    EXPECT_EQ(7001, stored(L"M:", L"a.txt").remoteId);
    EXPECT_EQ(0, live_->transferringSize);
}

TEST_F(BackupTransNotifyTest, BatchResultsQueueFlashedAndFailedFiles) {
    BackupTransNotify receiver(&ctx_, false);
    auto detail = std::make_shared<st_AsyncTransDetailNode>();
    detail->localPath = L"M:\\docs\\whatever.txt";
    detail->remoteParentId = L"500";
    FileItem flashed;
    flashed.name = "a.txt";
    flashed.id = 7001;
    flashed.parentId = kFolderRemoteId;
    flashed.size = 10;
    FailedInfo failed;
    failed.name = "b.txt";
    failed.localPath = L"M:\\docs\\b.txt";
    failed.size = 10;
    failed.errorCode = 42;
    receiver.batchPreuploadNotify(detail, {UploadUrl()}, {flashed}, {failed});
    EXPECT_EQ(L"M:\\docs\\a.txt", live_->curPath);

    EXPECT_EQ(2u, receiver.writePendingResults());
    EXPECT_EQ(7001, stored(L"M:", L"a.txt").remoteId);
    EXPECT_EQ(42, stored(L"M:", L"b.txt").errorCode);
}

TEST_F(BackupTransNotifyTest, BatchWithoutFlashedFilesLeavesTheCurrentPath) {
    BackupTransNotify receiver(&ctx_, false);
    live_->curPath = L"before";
    auto detail = std::make_shared<st_AsyncTransDetailNode>();
    detail->localPath = L"M:\\docs\\x.txt";
    detail->remoteParentId = L"500";
    receiver.batchPreuploadNotify(detail, {}, {}, {});
    EXPECT_EQ(L"before", live_->curPath);
    EXPECT_EQ(0u, receiver.writePendingResults());
}

TEST_F(BackupTransNotifyTest, StoppingTheWriterStoresWhatIsQueued) {
    BackupTransNotify receiver(&ctx_);
    finish(receiver, L"M:\\docs\\a.txt", 7001);
    receiver.stopWriter();
    EXPECT_EQ(7001, stored(L"M:", L"a.txt").remoteId);
    receiver.stopWriter();
}

// A result queued while a pass runs, and a stop asked during that pass: the writer still
// stores the result before it ends.
TEST_F(BackupTransNotifyTest, AStopDuringAPassStoresWhatWasQueuedMeanwhile) {
    BackupTransNotify receiver(&ctx_);
    std::promise<void> passRan;
    ctx_.testTransfers.onRemove = [&] {
        finish(receiver, L"M:\\docs\\a.txt", 7001);
        receiver.stopWriter();
        passRan.set_value();
    };
    finish(receiver, L"M:\\docs\\unknown.txt", 7000);  // no row: its pass removes it
    passRan.get_future().wait();
    receiver.stopWriter();
    EXPECT_EQ(7001, stored(L"M:", L"a.txt").remoteId);
}

TEST_F(BackupTransNotifyTest, ResultsFromManyThreadsAreAllStored) {
    BackupTransNotify receiver(&ctx_);
    std::vector<std::thread> threads;
    const std::vector<std::wstring> names = {L"a.txt", L"b.txt", L"mail.pst", L"mail.PST"};
    for (size_t i = 0; i < names.size(); ++i) {
        threads.emplace_back([&, i] {
            Transfer transfer(L"N:\\docs\\" + names[i], 10);
            receiver.notifyProgress(transfer.transmit.get(), 4, 0, 10);
            receiver.notifyProgress(transfer.transmit.get(), 0, 6, 10);
            receiver.notify(transfer.transmit.get(), FILE_DIR_INFO(),
                            remoteFile(9000 + static_cast<int64_t>(i)));
        });
    }
    for (auto& thread : threads) thread.join();
    receiver.stopWriter();
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(9000 + static_cast<int64_t>(i), stored(L"N:", names[i]).remoteId);
    }
    EXPECT_EQ(0, live_->transferringSize);
}

// A batch of results starts a pass at once; once it is stored, feeders waiting for upload
// slots wake.
TEST_F(BackupTransNotifyTest, AStoredPassWakesTheFeedersWaitingForSlots) {
    BackupTransNotify receiver(&ctx_);
    UploadResultSignal& signal = UploadResultSignal::instance();
    const uint64_t seen = signal.storedPasses();
    for (size_t i = 0; i < BackupTransNotify::kWakeBatch; ++i) {
        finish(receiver, L"M:\\docs\\a.txt", 7001);
    }
    signal.waitPast(seen, 600000);
    EXPECT_EQ(7001, stored(L"M:", L"a.txt").remoteId);
    receiver.stopWriter();
}

// A feeder held for slots needs two results: they are stored at once, neither after a batch
// of kWakeBatch nor after the idle step (ten minutes here).
TEST_F(BackupTransNotifyTest, TheResultsAHeldFeederNeedsAreStoredWithoutWaitingForABatch) {
    BackupTransNotify receiver(&ctx_, true, 600000);
    UploadResultSignal& signal = UploadResultSignal::instance();
    const uint64_t seen = signal.storedPasses();
    boost::thread feeder([&] { signal.waitPast(seen, 600000, 2); });
    finish(receiver, L"M:\\docs\\a.txt", 7001);
    finish(receiver, L"M:\\docs\\b.txt", 7002);
    feeder.join();
    EXPECT_EQ(7001, stored(L"M:", L"a.txt").remoteId);
    EXPECT_EQ(7002, stored(L"M:", L"b.txt").remoteId);
    receiver.stopWriter();
}

// A volume's run of a pass is one transaction: when its failure cannot be stored, its
// success is not stored either and neither is confirmed, so both are told again after a
// restart; the other volume's run is stored and confirmed.
TEST_F(BackupTransNotifyTest, AVolumesRunIsStoredWhollyOrNotAtAll) {
    db(L"M:");
    {
        CppSQLite3DB file;
        file.open(dir_.file("local_M.db").c_str());
        file.execDML("CREATE TRIGGER refuse BEFORE UPDATE OF error_code ON tb_LocalInfo"
                     " WHEN NEW.error_code=41 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    BackupTransNotify receiver(&ctx_, false);
    finish(receiver, L"M:\\docs\\a.txt", 7001, 0, 11);
    finish(receiver, L"M:\\docs\\b.txt", 0, 41, 12);
    finish(receiver, L"N:\\docs\\a.txt", 8001, 0, 13);
    receiver.writePendingResults();

    const StoredFile a = stored(L"M:", L"a.txt");
    EXPECT_EQ(-1, a.remoteId);
    EXPECT_EQ(OP_UPLOADING, a.opType);
    EXPECT_EQ(OP_UPLOADING, stored(L"M:", L"b.txt").opType);
    EXPECT_EQ(4, db(L"M:")->getUploadingCnt());
    EXPECT_EQ(8001, stored(L"N:", L"a.txt").remoteId);
    ASSERT_EQ(1u, ctx_.testTransfers.confirmed.size());
    EXPECT_EQ(std::list<int64_t>{13}, ctx_.testTransfers.confirmed[0].second);
}

// An upload that ends while its folder is still being queued: the row is marked as uploading
// before the upload is queued, so its result, stored by a pass that may come at once, does
// not leave the mark on the row.
TEST_F(BackupTransNotifyTest, AResultThatComesWhileItsFolderIsQueuedIsStoredAfterTheMark) {
    BackupTransNotify receiver(&ctx_);
    UploadResultSignal& signal = UploadResultSignal::instance();
    VaultineTaskBaseNode file;
    file.local_id = 200;
    file.local_parent = kFolderLocalId;
    file.type = 1;
    file.path = L"c.txt";
    file.size = 10;
    file.op_type = OP_UPLOAD;
    ASSERT_EQ(0, db(L"M:")->addNode(file));
    const uint64_t seen = signal.storedPasses();
    std::unique_ptr<VaultineLocalFile> executor(createLocalFile(
        &ctx_, [&](const VaultineLocalNode&, const std::map<std::wstring, int64_t>&) {
            finish(receiver, L"M:\\docs\\c.txt", 7005);
            signal.waitPast(seen, 200);  // time for a writer pass
            return 0;
        }));
    VaultineLocalNode node;
    ASSERT_EQ(0, db(L"M:")->getNodeById(200, node));
    executor->backup(db(L"M:"), node);
    signal.waitPast(seen, 600000);
    const StoredFile c = stored(L"M:", L"c.txt");
    EXPECT_EQ(7005, c.remoteId);
    EXPECT_EQ(0, c.opType & (OP_UPLOAD | OP_UPLOADING));
    receiver.stopWriter();
}

TEST(PrintObj, WrapsEntriesIntoLinesOfAtMost200) {
    PrintObj two;
    two.append(std::string(150, 'a'));
    two.append(std::string(60, 'b'));
    EXPECT_EQ(std::string(150, 'a') + ",\n" + std::string(60, 'b') + ",", two.str());

    PrintObj three;
    for (int i = 0; i < 3; ++i) three.append(std::string(60, 'c'));
    EXPECT_EQ(183u, three.str().size());
    EXPECT_EQ(std::string::npos, three.str().find('\n'));
}

TEST_F(BackupTransNotifyTest, SubmissionQueuesFilesIntoTheBackupGroup) {
    VaultineTransTask* uploads = VaultineTransTask::getInstance(&ctx_);
    EXPECT_EQ(uploads, VaultineTransTask::getInstance(nullptr));
    ASSERT_EQ(0, uploads->init());
    ASSERT_EQ(0, uploads->init());
    ASSERT_EQ(1u, ctx_.testTransfers.registered.size());
    EXPECT_EQ(64, ctx_.testTransfers.registered[0].first);

    VaultineLocalNode folder;
    folder.path = L"M:\\docs";
    folder.remote_id = kFolderRemoteId;
    EXPECT_EQ(0, uploads->uploadSubFiles(folder, {{L"b.txt", 20}, {L"a.txt", 10}}));
    ctx_.testTransfers.uploadResult = -5;
    EXPECT_EQ(-5, uploads->uploadFile(L"M:\\docs\\c.txt", 501, 30));

    ASSERT_EQ(2u, ctx_.testTransfers.uploads.size());
    EXPECT_EQ(L"vaultine_group", ctx_.testTransfers.uploads[0].first);
    const std::list<st_AsyncUploadTaskParam>& batch = ctx_.testTransfers.uploads[0].second;
    ASSERT_EQ(2u, batch.size());
    EXPECT_EQ(L"M:\\docs\\a.txt", batch.front().localPath);
    EXPECT_EQ(10, batch.front().size);
    EXPECT_EQ(kFolderRemoteId, batch.front().remoteParentId);
    EXPECT_EQ(1, batch.front().kind);
    EXPECT_EQ(L"M:\\docs\\b.txt", batch.back().localPath);
    const st_AsyncUploadTaskParam& single = ctx_.testTransfers.uploads[1].second.front();
    EXPECT_EQ(L"M:\\docs\\c.txt", single.localPath);
    EXPECT_EQ(501, single.remoteParentId);
    EXPECT_EQ(30, single.size);
    uploads->stop();
}

}  // namespace

namespace {

TEST(VaultineLiveTaskRecord, ReceiverProgressReachesThePublishedEngineRecord) {
    auto record = std::make_shared<VaultineLiveTaskInfo>();
    Vaultine::publishLiveTask(std::make_shared<VaultineLiveTaskRecord>(record));
    BackupTransNotify receiver(nullptr, false);
    Transfer upload(L"M:\\docs\\a.txt", 100);
    receiver.notifyProgress(upload.transmit.get(), 40, 0, 100);
    receiver.notifyProgress(upload.transmit.get(), 0, 25, 100);
    VaultineTaskInfo seen = record->snapshot();
    EXPECT_EQ(65, seen.transferringSize);
    EXPECT_EQ(L"M:\\docs\\a.txt", seen.curPath);

    Vaultine::publishLiveTask(nullptr);
    EXPECT_EQ(nullptr, Vaultine::currentLiveTask());
    receiver.notifyProgress(upload.transmit.get(), 0, 25, 100);
    EXPECT_EQ(65, record->snapshot().transferringSize);
}

}  // namespace
