// Placeholder until the file-system manager lands: every call fails plainly.
#include "platform/tomrel/SyncFileSystemMgr.h"

#include "platform/tomrel/internal/ManagerEnv.h"

namespace tomrel {
namespace {

class SyncFileSystemMgrImpl : public SyncFileSystemMgr {
public:
    int getNodeInfo(const PathRecord&, FILE_DIR_INFO&, int) override { return kTomrelNotAvailable; }
    int checkNodeExist(const PathRecord&, int) override { return kTomrelNotAvailable; }
    int getNewName(const PathRecord&, std::wstring&) override { return kTomrelNotAvailable; }
    int resolveNode(const PathRecord&, const int64_t&, int&) override { return kTomrelNotAvailable; }
    int listRemote(const PathRecord&, std::list<FILE_DIR_INFO>&, PageParam&, int64_t&) override {
        return kTomrelNotAvailable;
    }
    int listRemote(const PathRecord&, std::list<FILE_DIR_INFO>&) override {
        return kTomrelNotAvailable;
    }
    int listLocal(const PathRecord&, std::list<FILE_DIR_INFO>&, int) override {
        return kTomrelNotAvailable;
    }
    int createFolder(const PathRecord&, const std::wstring&, FILE_DIR_INFO&, int) override {
        return kTomrelNotAvailable;
    }
    int createFolderEx(const PathRecord&, const std::wstring&, FILE_DIR_INFO&, int, int,
                       int) override {
        return kTomrelNotAvailable;
    }
    int renameNode(const PathRecord&, const std::wstring&, int) override {
        return kTomrelNotAvailable;
    }
    int moveNode(const PathRecord&, const PathRecord&, int, int) override {
        return kTomrelNotAvailable;
    }
    int deleteNode(const PathRecord&, int) override { return kTomrelNotAvailable; }
    int listVersions(const PathRecord&, std::vector<VersionRecord>&, int) override {
        return kTomrelNotAvailable;
    }
};

}  // namespace

std::unique_ptr<SyncFileSystemMgr> makeSyncFileSystemMgr(const ManagerEnv&) {
    return std::make_unique<SyncFileSystemMgrImpl>();
}

}  // namespace tomrel
