/*
 * Tests the share manager's calls on nodes rather than on members: finding the folders above a
 * node, searching with paths, and the sync mark. The paths are checked on a file two folders deep,
 * the mark by reading the node's flags back.
 */
#include <gtest/gtest.h>

#include "platform/tomrel/tests/ShareFixture.h"

namespace tomrel::testing {
namespace {

constexpr int32_t kSyncFlag = 8;

class ShareNodeCallsTest : public ShareFixture {
protected:
    // Reads the flags afresh from the node, so a test sees what was stored and not its own copy.
    int32_t flagsOf(int64_t id) {
        FILE_DIR_INFO info;
        EXPECT_EQ(0, fs()->getNodeInfo(pathOf(id), info, 3));
        return info.flags;
    }
};

TEST_F(ShareNodeCallsTest, PathsNameTheFoldersAboveANode) {
    int64_t inner = folder(folderId_, L"2026");
    int64_t deep = file(inner, L"budget.xls");

    std::list<GroupButtonItem> items;
    ASSERT_EQ(0, share()->getFolderPath(inner, items));
    // The folder asked about is left out: for \Projects\2026 only Projects is returned.
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(folderId_, items.front().id);
    EXPECT_EQ(L"Projects", items.front().name);

    std::list<FILE_DIR_INFO> folders;
    ASSERT_EQ(0, share()->getPathNodes(deep, folders));
    ASSERT_EQ(2u, folders.size());
    EXPECT_EQ(inner, folders.back().id) << "the last folder holds the node";
    // Emptied first, so that folders left from the call above cannot be taken for this result.
    folders.clear();
    ASSERT_EQ(0, share()->getPathNodes(fileId_, folders));
    EXPECT_TRUE(folders.empty()) << "a node at the root has no folder above it";

    std::wstring path;
    ASSERT_EQ(0, share()->getPathById(deep, path));
    // The path names the folder holding the node, with a backslash at both ends and without the
    // node's own name.
    EXPECT_EQ(L"\\Projects\\2026\\", path);

    std::list<FILE_DIR_INFO> hits;
    std::map<int64_t, std::wstring> paths;
    PageParam page;
    int64_t total = 0;
    ASSERT_EQ(0, share()->searchNodes("budget", hits, page, total, true, paths));
    ASSERT_EQ(1, total);
    EXPECT_EQ(deep, hits.front().id);
    // If the search gave no path for this id, operator[] would insert an empty one and the
    // comparison would fail.
    EXPECT_EQ(L"\\Projects\\2026\\", paths[deep]);
}

TEST_F(ShareNodeCallsTest, TheSyncMarkIsSetAndCleared) {
    PathRecord path = pathOf(folderId_);
    ASSERT_EQ(0, share()->setSyncStatus(path, true));
    EXPECT_EQ(kSyncFlag, flagsOf(folderId_) & kSyncFlag);
    ASSERT_EQ(0, share()->setSyncStatus(path, true)) << "setting twice is harmless";
    // One clearing undoes two settings: the mark is a flag, not a count.
    ASSERT_EQ(0, share()->setSyncStatus(path, false));
    EXPECT_EQ(0, flagsOf(folderId_) & kSyncFlag);

    EXPECT_EQ(SyncFileSystemMgr::kNodeMissing, share()->setSyncStatus(pathOf(987654), true));
    // The root cannot carry the mark.
    EXPECT_EQ(-1000, share()->setSyncStatus(pathOf(0), true));

    ASSERT_EQ(0, shareWith(folderId_, {member(bob_.id, "viewer")}));
    signInAs("bob");
    EXPECT_EQ(SyncFileSystemMgr::kNoRight, share()->setSyncStatus(path, true));
}

}  // namespace
}  // namespace tomrel::testing
