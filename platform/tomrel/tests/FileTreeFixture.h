#pragma once
// CloudStoreFixture with helpers that make folders and files of the signed-in account's,
// for the tests of the managers that work on its file tree.
#include <string>

#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/tests/CloudFixture.h"

namespace tomrel::testing {

class FileTreeFixture : public CloudStoreFixture {
protected:
    SyncFileSystemMgr* fs() { return ctx()->getSyncFileSystemMgr(); }

    PathRecord pathOf(int64_t id) {
        PathRecord path = ctx()->getPathMgr()->makePath();
        path.id = id;
        return path;
    }

    int64_t folder(int64_t parent, const std::wstring& name) {
        FILE_DIR_INFO info;
        EXPECT_EQ(0, fs()->createFolder(pathOf(parent), name, info, 3)) << name.size();
        return info.id;
    }

    // A file as an upload completes it (its content is not written).
    int64_t file(int64_t parent, const std::wstring& name, int64_t size = 3, int64_t time = 0) {
        cloud::NodeRow row;
        EXPECT_EQ(0, cloud::NodeTable(store_).addFileVersion(account().id, parent, name, size,
                                                             store_->newBlobId(), time, row));
        return row.id;
    }
};

}  // namespace tomrel::testing
