// The listing cache against a temporary embedded cloud.
#include <gtest/gtest.h>

#include <vector>

#include "platform/stashwell/ProxyMgr.h"
#include "platform/stashwell/tests/ProxyCloudFixture.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"

namespace {

class ProxyMgrCloudTest : public stashwell::testing::ProxyCloudFixture {
protected:
    // Starts from the context's own path and then names a folder by its id, where 0 is the root.
    PathRecord folder(int64_t id) {
        PathRecord path = ctx()->getPathMgr()->makePath();
        path.id = id;
        path.isFile = 0;
        path.type = 0;
        return path;
    }

    // Creates through the proxy and returns the new folder's id, so that calls can be nested under
    // it. A failure is recorded without ending the test.
    int64_t create(int64_t parent, const std::wstring& name) {
        FILE_DIR_INFO node;
        EXPECT_EQ(0, proxy()->createFolder(ctx(), folder(parent), name, node, 3)) << name.size();
        return node.id;
    }

    static std::vector<std::wstring> names(const std::list<FILE_DIR_INFO>& nodes) {
        std::vector<std::wstring> all;
        for (const FILE_DIR_INFO& node : nodes) all.push_back(node.name);
        return all;
    }
};

// Descending by name the folder reads gamma, delta, beta, alpha. Offset 1 skips gamma and limit 2
// takes delta and beta, while total counts all 4.
TEST_F(ProxyMgrCloudTest, PagesComeInTheOrderAskedWithTheFolderTotal) {
    const int64_t docs = create(0, L"Docs");
    for (const wchar_t* name : {L"beta", L"alpha", L"delta", L"gamma"}) create(docs, name);

    PageParam page;
    page.offset = 1;
    page.limit = 2;
    page.orders.push_back(OrderParam{"name", "desc"});
    std::list<FILE_DIR_INFO> nodes;
    int64_t total = 0;
    ASSERT_EQ(0, proxy()->listFolderPage(ctx(), folder(docs), nodes, page, total, 0));
    EXPECT_EQ((std::vector<std::wstring>{L"delta", L"beta"}), names(nodes));
    EXPECT_EQ(4, total);
    for (const FILE_DIR_INFO& node : nodes) {
        EXPECT_EQ(docs, node.parentId);
        EXPECT_EQ(0, node.type);
    }

    // The list still holds the two rows of the page; 4 and not 6 shows that it is replaced, not
    // appended to.
    ASSERT_EQ(0, proxy()->listChildren(ctx(), folder(docs), nodes));
    EXPECT_EQ(4u, nodes.size());
}

TEST_F(ProxyMgrCloudTest, CreateAndRenameGiveTheCloudsNameCodes) {
    const int64_t docs = create(0, L"Docs");
    FILE_DIR_INFO node;
    EXPECT_EQ(SyncFileSystemMgr::kNameConflict,
              proxy()->createFolder(ctx(), folder(0), L"Docs", node, 3));
    // Path separators and the parent-directory name are refused as invalid, which is a different
    // code from a name already taken.
    for (const wchar_t* bad : {L"a\\b", L"a/b", L".."}) {
        EXPECT_EQ(SyncFileSystemMgr::kNameInvalid,
                  proxy()->createFolder(ctx(), folder(0), bad, node, 3));
    }
    create(0, L"Music");
    EXPECT_EQ(SyncFileSystemMgr::kNameConflict,
              proxy()->renameNode(ctx(), folder(docs), L"Music", 3));
    EXPECT_EQ(0, proxy()->renameNode(ctx(), folder(docs), L"Papers", 3));
    std::list<FILE_DIR_INFO> nodes;
    ASSERT_EQ(0, proxy()->listChildren(ctx(), folder(0), nodes));
    // Two names prove that the refused calls left nothing behind: no second Docs, no folder with a
    // bad name, and one Papers in place of Docs.
    EXPECT_EQ((std::vector<std::wstring>{L"Music", L"Papers"}), names(nodes));
}

TEST_F(ProxyMgrCloudTest, UploadConflictByTheLocalName) {
    create(0, L"Photos");
    // The last part of the local path is compared with the names in the target folder, and a
    // trailing backslash does not hide it: this path gives Photos. One match among several paths
    // is enough, as the next line shows, but Photos2 is a different name.
    EXPECT_TRUE(proxy()->hasUploadConflict({L"C:\\Users\\me\\Photos\\"}, ctx(), 0));
    EXPECT_TRUE(proxy()->hasUploadConflict({L"C:\\a.txt", L"D:\\old\\Photos"}, ctx(), 0));
    EXPECT_FALSE(proxy()->hasUploadConflict({L"C:\\Users\\me\\Photos2"}, ctx(), 0));
    // When the folder cannot be looked up the answer is true, so the caller treats an unknown
    // state as a conflict.
    EXPECT_TRUE(proxy()->hasUploadConflict({L"C:\\a.txt"}, ctx(), 987654));  // no such folder
}

TEST_F(ProxyMgrCloudTest, CurrentUserIsTheSignedInAccount) {
    LoginUserInfo info;
    ASSERT_EQ(0, proxy()->getCurrentUserInfo(info));
    EXPECT_EQ(account().id, info.userId);
    EXPECT_EQ("Alice Example", info.displayName);
}

}  // namespace
