// The executor's folder chain made in the embedded cloud: the task's root folder, the
// drive's folder inside it and the folders down to a chosen path.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backup/engine/VaultineLocalFile.h"
#include "backup/engine/tests/EngineCloudFixture.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "platform/ntfs/MemoryVolume.h"

namespace {

using engine_test::CloudEngineTest;

class LocalFileCloudTest : public CloudEngineTest {
protected:
    void SetUp() override {
        CloudEngineTest::SetUp();
        if (HasFatalFailure()) return;
        volume_ = std::make_shared<ntfs::MemoryVolume>();
        ntfs::mountVolume(L'M', volume_);
        executor_.reset(createLocalFile(ctx()));
    }
    void TearDown() override {
        ntfs::unmountVolume(L'M');
        CloudEngineTest::TearDown();
    }

    // The one child folder of parentId, by name; -1 when missing.
    int64_t childFolder(int64_t parentId, const std::wstring& name) {
        const std::vector<int64_t> ids = childFolders(parentId, name);
        EXPECT_LE(ids.size(), 1u) << "folder made twice";
        return ids.empty() ? -1 : ids.back();
    }

    std::shared_ptr<ntfs::MemoryVolume> volume_;
    std::unique_ptr<VaultineLocalFile> executor_;
};

TEST_F(LocalFileCloudTest, ChainLandsUnderTheTaskRootFolderOnce) {
    VaultineLocalNode root;
    root.path = L"Office PC";
    int64_t top = 0;
    ASSERT_EQ(0, executor_->createRemoteFolder(top, root));
    ASSERT_NE(-1, root.remote_id);
    VaultineTaskDbNode task;
    task.remote_id = root.remote_id;
    VaultineTaskDb* taskDb = VaultineDbMgr::getInstance(ctx())->getTaskDb();
    ASSERT_EQ(0, taskDb->addNode(task));

    volume_->createFolder(L"a");
    volume_->createFolder(L"a\\b");
    volume_->createFolder(L"a\\b\\c");
    int64_t parentLocalId = 0;
    ASSERT_EQ(0, executor_->buildPathFromRoot(L"M:\\a\\b\\c", parentLocalId));
    ASSERT_EQ(0, executor_->buildPathFromRoot(L"M:\\a\\b\\c", parentLocalId));
    EXPECT_EQ(static_cast<int64_t>(volume_->idOf(L"a\\b")), parentLocalId);

    EXPECT_EQ(root.remote_id, childFolder(0, L"Office PC"));
    int64_t drive = childFolder(root.remote_id, L"M");
    ASSERT_NE(-1, drive);
    int64_t a = childFolder(drive, L"a");
    ASSERT_NE(-1, a);
    int64_t b = childFolder(a, L"b");
    ASSERT_NE(-1, b);
    VaultineLocalDb* db = VaultineDbMgr::getInstance(ctx())->getLocalDb(L"M:");
    EXPECT_EQ(b, db->getRemoteIdById(parentLocalId));
    EXPECT_EQ(-1, childFolder(b, L"c"));  // the chosen folder itself is the scan's
}

}  // namespace
