#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backup/engine/VaultineLocalFile.h"
#include "backup/engine/tests/ScanFixture.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/tests/AnsweringFileSystem.h"

namespace {

using scan_test::kRootRemoteId;
using scan_test::kVolume;

struct FolderCall {
    int64_t parent;
    std::wstring name;
    int extraType;
};

// Remote side of the executor: folders get ids from 2000 on; the other calls answer what
// the test sets and are recorded.
class FakeFiles : public tomrel::testing::AnsweringFileSystem {
public:
    FakeFiles() : AnsweringFileSystem(0) {}
    int createResult = 0;
    int renameResult = 0;
    int moveResult = 0;
    int existResult = 0;
    std::vector<FolderCall> folders;
    std::vector<std::pair<int64_t, std::wstring>> renames;
    std::vector<std::pair<int64_t, int64_t>> moves;

    int createFolderEx(const PathRecord& parent, const std::wstring& name, FILE_DIR_INFO& node, int,
                       int extraType, int) override {
        std::lock_guard<std::mutex> guard(lock_);
        folders.push_back({parent.id, name, extraType});
        if (createResult == 0) node.id = 2000 + static_cast<int64_t>(folders.size());
        return createResult;
    }
    int renameNode(const PathRecord& path, const std::wstring& name, int) override {
        renames.emplace_back(path.id, name);
        return renameResult;
    }
    int moveNode(const PathRecord& path, const PathRecord& parent, int, int) override {
        moves.emplace_back(path.id, parent.id);
        return moveResult;
    }
    int checkNodeExist(const PathRecord&, int) override { return existResult; }

private:
    std::mutex lock_;
};

class FakePaths : public PathMgr {
public:
    PathRecord makePath() override { return PathRecord(); }
};

class RecordingNotify : public NotifyMgr {
public:
    std::vector<NotifyCommand> sent;
    int notify(NotifyCommand& command) override {
        std::lock_guard<std::mutex> guard(lock_);
        sent.push_back(command);
        return 0;
    }
    int addNotify(int64_t) override { return 0; }
    int removeNotify(int64_t) override { return 0; }
    int addReceiver(NotifyReceiver*) override { return 0; }
    int removeReceiver(NotifyReceiver*) override { return 0; }

private:
    std::mutex lock_;
};

class ExecutorContext : public scan_test::ScanContext {
public:
    using ScanContext::ScanContext;
    FakeFiles files;
    FakePaths paths;
    RecordingNotify notifier;
    SyncFileSystemMgr* getSyncFileSystemMgr() override { return &files; }
    PathMgr* getPathMgr() override { return &paths; }
    NotifyMgr* getNotifyMgr() override { return &notifier; }
};

using Upload = std::pair<int64_t, std::map<std::wstring, int64_t>>;

class LocalFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        volume_ = std::make_shared<ntfs::MemoryVolume>();
        ntfs::mountVolume(L'M', volume_);
        VaultineTaskDbNode task;
        task.remote_id = kRootRemoteId;
        taskDb()->addNode(task);
        executor_.reset(createLocalFile(
            &ctx_,
            [this](const VaultineLocalNode& folder, const std::map<std::wstring, int64_t>& files) {
                uploads_.emplace_back(folder.local_id, files);
                return uploadResult_;
            },
            [this](int excess) {
                waitExcesses_.push_back(excess);
                onWait_();
            }));
    }
    void TearDown() override { ntfs::unmountVolume(L'M'); }

    VaultineTaskDb* taskDb() { return VaultineDbMgr::getInstance(&ctx_)->getTaskDb(); }
    VaultineLocalDb* db() { return VaultineDbMgr::getInstance(&ctx_)->getLocalDb(kVolume); }
    int64_t id(const std::wstring& path) { return static_cast<int64_t>(volume_->idOf(path)); }

    VaultineLocalNode stored(int64_t localId) {
        VaultineLocalNode node;
        EXPECT_EQ(0, db()->getNodeById(localId, node)) << localId;
        return node;
    }

    // A stored row with its remote state.
    VaultineLocalNode addRow(int64_t localId, int64_t parent, int type, const std::wstring& path,
                             int op, int64_t remoteId) {
        VaultineLocalNode node;
        node.local_id = localId;
        node.local_parent = parent;
        node.type = type;
        node.path = path;
        node.op_type = op;
        EXPECT_EQ(0, db()->addNode(node));
        node.remote_id = remoteId;
        EXPECT_EQ(0, db()->updateExInfo(node));
        return stored(localId);
    }

    // The drive row and folder M:\docs, both with remote folders.
    int64_t addDocsFolder(int op = 0, int64_t remoteId = 600) {
        VaultineLocalNode root;
        root.local_id = VAULTINE_ROOT_LOCAL_ID;
        root.local_parent = 0;
        root.path = kVolume;
        root.remote_id = 500;
        EXPECT_EQ(0, db()->addRootNode(root));
        volume_->createFolder(L"docs");
        addRow(id(L"docs"), VAULTINE_ROOT_LOCAL_ID, 0, L"M:\\docs", op, remoteId);
        return id(L"docs");
    }

    scan_test::ScanContext& scanContext() { return ctx_; }

    dbfolder_test::DriveCFolder dir_{"localfile"};
    ExecutorContext ctx_{removeSuffix(dir_.windows(), L"\\")};
    std::shared_ptr<ntfs::MemoryVolume> volume_;
    std::unique_ptr<VaultineLocalFile> executor_;
    std::vector<Upload> uploads_;
    int uploadResult_ = 0;
    std::vector<int> waitExcesses_;
    std::function<void()> onWait_ = [] {};
};

TEST_F(LocalFileTest, CreateRemoteFolderNamesRootDriveAndFolder) {
    struct Case {
        int64_t parent;
        std::wstring path;
        std::wstring name;
        int extraType;
    };
    const std::vector<Case> cases = {
        {0, L"My Laptop", L"My Laptop", 1},
        {kRootRemoteId, L"C:", L"C", 2},
        {600, L"M:\\docs\\letters", L"letters", 0},
    };
    for (const Case& c : cases) {
        ctx_.files.folders.clear();
        VaultineLocalNode node;
        node.path = c.path;
        int64_t parent = c.parent;
        ASSERT_EQ(0, executor_->createRemoteFolder(parent, node)) << c.path;
        ASSERT_EQ(1u, ctx_.files.folders.size());
        EXPECT_EQ(c.parent, ctx_.files.folders[0].parent);
        EXPECT_EQ(c.name, ctx_.files.folders[0].name);
        EXPECT_EQ(c.extraType, ctx_.files.folders[0].extraType);
        EXPECT_EQ(2001, node.remote_id);
        EXPECT_EQ(0, node.error_code);
    }
    ASSERT_EQ(3u, ctx_.notifier.sent.size());
    const NotifyCommand& last = ctx_.notifier.sent.back();
    EXPECT_EQ(207, last.code);
    EXPECT_EQ(L"1", last.p0);
    EXPECT_EQ(L"1", last.p1);
    EXPECT_EQ(L"600", last.p2);
    EXPECT_EQ(L"", last.p3);
}

TEST_F(LocalFileTest, CreateRemoteFolderRefusesDriveWithoutColonAndAnnouncesFailures) {
    VaultineLocalNode drive;
    drive.path = L"NoDrive";
    int64_t parent = kRootRemoteId;
    EXPECT_EQ(-1000, executor_->createRemoteFolder(parent, drive));
    EXPECT_TRUE(ctx_.files.folders.empty());
    EXPECT_TRUE(ctx_.notifier.sent.empty());

    ctx_.files.createResult = SyncFileSystemMgr::kParentMissing;
    VaultineLocalNode folder;
    folder.path = L"M:\\docs";
    parent = 600;
    EXPECT_EQ(-9021, executor_->createRemoteFolder(parent, folder));
    EXPECT_EQ(-9021, folder.error_code);
    EXPECT_EQ(-1, folder.remote_id);
    EXPECT_EQ(1u, ctx_.notifier.sent.size());
}

TEST_F(LocalFileTest, BuildPathFromRootMakesDriveAndFoldersAboveChosenPath) {
    volume_->createFolder(L"a");
    volume_->createFolder(L"a\\b");
    volume_->createFolder(L"a\\b\\c");
    int64_t parentLocalId = 0;
    ASSERT_EQ(0, executor_->buildPathFromRoot(L"M:\\a\\b\\c", parentLocalId));
    EXPECT_EQ(id(L"a\\b"), parentLocalId);

    ASSERT_EQ(3u, ctx_.files.folders.size());
    EXPECT_EQ(kRootRemoteId, ctx_.files.folders[0].parent);
    EXPECT_EQ(L"M", ctx_.files.folders[0].name);
    EXPECT_EQ(2, ctx_.files.folders[0].extraType);
    EXPECT_EQ(2001, ctx_.files.folders[1].parent);
    EXPECT_EQ(L"a", ctx_.files.folders[1].name);
    EXPECT_EQ(2002, ctx_.files.folders[2].parent);
    EXPECT_EQ(L"b", ctx_.files.folders[2].name);

    VaultineLocalNode drive = stored(VAULTINE_ROOT_LOCAL_ID);
    EXPECT_EQ(OP_FILTERED, drive.op_type);
    EXPECT_EQ(2001, drive.remote_id);
    VaultineLocalNode b = stored(id(L"a\\b"));
    EXPECT_EQ(L"M:\\a\\b", b.path);
    EXPECT_EQ(id(L"a"), b.local_parent);
    EXPECT_EQ(OP_FILTERED, b.op_type);
    EXPECT_EQ(2003, b.remote_id);
    EXPECT_EQ(3u, ctx_.notifier.sent.size());

    // A second call finds the chain in place and makes nothing.
    ASSERT_EQ(0, executor_->buildPathFromRoot(L"M:\\a\\b\\c", parentLocalId));
    EXPECT_EQ(3u, ctx_.files.folders.size());
}

TEST_F(LocalFileTest, BuildPathFromRootFailsWithoutFolderOnDiskOrDriveFolder) {
    int64_t parentLocalId = 0;
    ctx_.files.createResult = -2007;
    EXPECT_EQ(-1, executor_->buildPathFromRoot(L"M:\\x", parentLocalId));
    EXPECT_EQ(-1, db()->getRemoteIdById(VAULTINE_ROOT_LOCAL_ID));

    ctx_.files.createResult = 0;
    EXPECT_EQ(-1, executor_->buildPathFromRoot(L"M:\\missing\\x", parentLocalId));
}

TEST_F(LocalFileTest, ConcurrentChainsMakeEachFolderOnce) {
    volume_->createFolder(L"a");
    volume_->createFolder(L"a\\b");
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([this, i, &failures] {
            std::unique_ptr<VaultineLocalFile> own(createLocalFile(&ctx_));
            int64_t parent = 0;
            if (own->buildPathFromRoot(L"M:\\a\\b\\f" + std::to_wstring(i), parent) != 0 ||
                parent != id(L"a\\b"))
                ++failures;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(3u, ctx_.files.folders.size());  // M, a and b
    EXPECT_EQ(3u, ctx_.notifier.sent.size());
}

TEST_F(LocalFileTest, FolderCreatedUnderParentAndFailureKeepsCreate) {
    int64_t docs = addDocsFolder();
    volume_->createFolder(L"docs\\new");
    VaultineLocalNode node = addRow(id(L"docs\\new"), docs, 0, L"M:\\docs\\new", OP_CREATE, -1);

    ctx_.files.createResult = SyncFileSystemMgr::kParentMissing;
    executor_->backup(db(), node);
    VaultineLocalNode failed = stored(node.local_id);
    EXPECT_EQ(OP_CREATE, failed.op_type);
    EXPECT_EQ(-9021, failed.error_code);

    ctx_.files.createResult = 0;
    executor_->backup(db(), failed);
    VaultineLocalNode made = stored(node.local_id);
    EXPECT_EQ(0, made.op_type);
    EXPECT_EQ(0, made.error_code);
    EXPECT_EQ(2002, made.remote_id);
    EXPECT_EQ(600, ctx_.files.folders.back().parent);
    EXPECT_EQ(L"new", ctx_.files.folders.back().name);
}

TEST_F(LocalFileTest, RenamedFolderIsRenamedRemotelyAndConflictBecomesCreate) {
    int64_t docs = addDocsFolder(OP_RENAME, 600);
    VaultineLocalNode node = stored(docs);
    executor_->backup(db(), node);
    ASSERT_EQ(1u, ctx_.files.renames.size());
    EXPECT_EQ(600, ctx_.files.renames[0].first);
    EXPECT_EQ(L"docs", ctx_.files.renames[0].second);
    EXPECT_EQ(0, stored(docs).op_type);

    VaultineLocalNode again = addRow(docs + 1000, docs, 0, L"M:\\docs\\old", OP_RENAME, 700);
    ctx_.files.renameResult = SyncFileSystemMgr::kNameConflict;
    executor_->backup(db(), again);
    VaultineLocalNode made = stored(again.local_id);
    EXPECT_EQ(0, made.op_type);
    EXPECT_EQ(L"old", ctx_.files.folders.back().name);
    EXPECT_EQ(made.remote_id, 2000 + static_cast<int64_t>(ctx_.files.folders.size()));
}

TEST_F(LocalFileTest, MovedFileIsMovedAndFileWithoutRemoteCopyIsUploaded) {
    int64_t docs = addDocsFolder();
    VaultineLocalNode moved = addRow(10, docs, 1, L"moved.txt", OP_MOVE, 900);
    executor_->backup(db(), moved);
    ASSERT_EQ(1u, ctx_.files.moves.size());
    EXPECT_EQ(std::make_pair(int64_t(900), int64_t(600)), ctx_.files.moves[0]);
    EXPECT_EQ(0, stored(10).op_type);

    VaultineLocalNode lost = addRow(11, docs, 1, L"lost.txt", OP_MOVE, -1);
    executor_->backup(db(), lost);
    EXPECT_EQ(OP_UPLOAD, stored(11).op_type);
    EXPECT_TRUE(uploads_.empty());  // the row was not marked for upload yet
    lost = stored(11);
    executor_->backup(db(), lost);
    ASSERT_EQ(1u, uploads_.size());
    EXPECT_EQ(docs, uploads_[0].first);
    EXPECT_EQ(1u, uploads_[0].second.count(L"lost.txt"));
    EXPECT_EQ(OP_UPLOADING, stored(11).op_type);
}

TEST_F(LocalFileTest, FileWhoseRemoteCopyIsGoneIsUploadedWithItsWaitingNeighbours) {
    int64_t docs = addDocsFolder();
    VaultineLocalNode gone = addRow(20, docs, 1, L"gone.txt", OP_CHECK_REMOTE, 901);
    addRow(21, docs, 1, L"other.txt", OP_CHECK_REMOTE, 902);
    addRow(22, docs, 1, L"kept.txt", 0, 903);
    ctx_.files.existResult = SyncFileSystemMgr::kNodeMissing;

    executor_->backup(db(), gone);
    EXPECT_EQ(OP_UPLOAD, stored(20).op_type);
    EXPECT_EQ(OP_UPLOAD, stored(21).op_type);
    EXPECT_EQ(0, stored(22).op_type);
    EXPECT_TRUE(uploads_.empty());

    VaultineLocalNode pending = stored(20);
    executor_->backup(db(), pending);
    ASSERT_EQ(1u, uploads_.size());
    EXPECT_EQ((std::map<std::wstring, int64_t>{{L"gone.txt", 0}, {L"other.txt", 0}}),
              uploads_[0].second);
    EXPECT_EQ(OP_UPLOADING, stored(20).op_type);
    EXPECT_EQ(OP_UPLOADING, stored(21).op_type);
}

TEST_F(LocalFileTest, FailedSubmissionLeavesFilesPending) {
    int64_t docs = addDocsFolder();
    VaultineLocalNode file = addRow(30, docs, 1, L"a.txt", OP_UPLOAD, -1);
    uploadResult_ = -7;
    executor_->backup(db(), file);
    EXPECT_EQ(1u, uploads_.size());
    EXPECT_EQ(OP_UPLOAD, stored(30).op_type);
}

TEST_F(LocalFileTest, ChildOfFolderWithoutRemoteCopyGetsParentError) {
    int64_t docs = addDocsFolder(OP_CREATE, -1);
    VaultineLocalNode file = addRow(40, docs, 1, L"a.txt", OP_UPLOAD, -1);
    executor_->backup(db(), file);
    EXPECT_TRUE(uploads_.empty());
    EXPECT_EQ(-9021, stored(40).error_code);

    VaultineLocalNode orphan = addRow(41, 12345, 1, L"b.txt", OP_UPLOAD, -1);
    executor_->backup(db(), orphan);
    EXPECT_EQ(-1, stored(41).error_code);
}

TEST_F(LocalFileTest, ChosenRootWithoutParentBuildsItsChainFirst) {
    volume_->createFolder(L"a");
    volume_->createFolder(L"a\\chosen");
    VaultineLocalNode chosen = addRow(id(L"a\\chosen"), -1, 0, L"M:\\a\\chosen", OP_CREATE, -1);
    executor_->backup(db(), chosen);
    VaultineLocalNode made = stored(chosen.local_id);
    EXPECT_EQ(id(L"a"), made.local_parent);
    EXPECT_EQ(0, made.op_type);
    ASSERT_EQ(3u, ctx_.files.folders.size());
    EXPECT_EQ(L"chosen", ctx_.files.folders[2].name);
    EXPECT_EQ(2002, ctx_.files.folders[2].parent);
}

TEST_F(LocalFileTest, BackupWaitsWhileMoreThanHundredUploadsAreInFlight) {
    int64_t docs = addDocsFolder();
    for (int i = 0; i < 103; ++i)
        addRow(100 + i, docs, 1, L"f" + std::to_wstring(i), OP_UPLOADING, -1);
    int stored = 0;
    onWait_ = [&] {
        if (stored > 3) throw std::runtime_error("still waiting");
        int64_t localId = 0;
        int64_t rowId = db()->getRowId(600, L"f" + std::to_wstring(stored++), true, localId);
        ASSERT_NE(-1, rowId);
        db()->updateUploadInfo({{rowId, 5000}}, 0);
    };
    VaultineLocalNode file = addRow(300, docs, 1, L"next.txt", OP_UPLOAD, -1);
    ASSERT_EQ(103, db()->getUploadingCnt());
    EXPECT_NO_THROW(executor_->backup(db(), file));
    // Each wait is told how many results still hold the folder back.
    EXPECT_EQ((std::vector<int>{3, 2, 1}), waitExcesses_);
    EXPECT_EQ(1u, uploads_.size());
}

}  // namespace
