#include "backup/engine/VaultineLocalFileImpl.h"

#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "backup/engine/UploadResultSignal.h"
#include "backup/engine/VaultineTransTask.h"
#include "backup/engine/VaultineVolumeUtility.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "foundation/FileRecords.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/NotifyMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/UserContext.h"

namespace {

const char kModule[] = "VaultineLocalFile";
const char kExecute[] = "VaultineLocalFileImpl::execute";
const int kNotifyFolderMade = 207;
const int kModeFile = 1;
const int kModeFolder = 3;
const int kExtraNone = 0;
const int kExtraComputer = 1;
const int kExtraDisk = 2;
const int kPendingOps = OP_UPLOAD | OP_CREATE | OP_MOVE;
const int kRelocatedOps = OP_RENAME | OP_MOVE;

int modeOf(const VaultineLocalNode& node) { return node.type == 0 ? kModeFolder : kModeFile; }

void setFreshOperation(VaultineLocalNode& node) {
    node.op_type = node.type == 0 ? OP_CREATE : OP_UPLOAD;
}

std::wstring lastComponent(const std::wstring& path) {
    size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}

// The chain of one volume is built by one thread at a time, whichever executor asks.
std::recursive_mutex& volumeLock(const std::wstring& path) {
    static std::mutex registryLock;
    static std::map<wchar_t, std::unique_ptr<std::recursive_mutex>> locks;
    wchar_t drive = path.empty() ? L'\0' : static_cast<wchar_t>(std::towupper(path[0]));
    std::lock_guard<std::mutex> guard(registryLock);
    std::unique_ptr<std::recursive_mutex>& lock = locks[drive];
    if (!lock) lock = std::make_unique<std::recursive_mutex>();
    return *lock;
}

// Folder announcements made while a volume's chain lock is held wait until it is let go:
// notify waits for the interface thread, which may itself be waiting for that lock.
thread_local std::list<int64_t>* deferredAnnouncements = nullptr;

class DeferredAnnouncements {
public:
    DeferredAnnouncements() : outer_(deferredAnnouncements) {
        if (!outer_) deferredAnnouncements = &parents_;
    }
    ~DeferredAnnouncements() {
        if (!outer_) deferredAnnouncements = nullptr;
    }
    DeferredAnnouncements(const DeferredAnnouncements&) = delete;
    DeferredAnnouncements& operator=(const DeferredAnnouncements&) = delete;

    // The parents to announce once the lock is gone (empty for a nested scope).
    std::list<int64_t> take() {
        if (!outer_) deferredAnnouncements = nullptr;
        return std::move(parents_);
    }

private:
    std::list<int64_t>* outer_;
    std::list<int64_t> parents_;
};

// Until the result writer frees slots by storing a pass, at most one 100 ms step; the
// writer stores one as soon as `excess` results are queued.
void waitOneStep(int excess) {
    thread_local uint64_t seen = 0;
    UploadResultSignal& signal = UploadResultSignal::instance();
    signal.waitPast(seen, 100, static_cast<size_t>(excess));
    seen = signal.storedPasses();
}

}  // namespace

VaultineLocalFile* createLocalFile(UserContext* ctx, VaultineSubFileUploader uploader,
                                   VaultineUploadWait wait) {
    return new VaultineLocalFileImpl(ctx, std::move(uploader), std::move(wait));
}

VaultineLocalFileImpl::VaultineLocalFileImpl(UserContext* ctx, VaultineSubFileUploader uploader,
                                             VaultineUploadWait wait)
    : ctx_(ctx), uploader_(std::move(uploader)), wait_(wait ? std::move(wait) : waitOneStep) {}

PathRecord VaultineLocalFileImpl::pathOf(int64_t remoteId) {
    PathRecord path = ctx_->getPathMgr()->makePath();
    path.id = remoteId;
    return path;
}

void VaultineLocalFileImpl::announceFolder(int64_t parentRemoteId) {
    if (deferredAnnouncements) {
        deferredAnnouncements->push_back(parentRemoteId);
        return;
    }
    NotifyMgr* notifier = ctx_->getNotifyMgr();
    if (!notifier) return;
    NotifyCommand command(kNotifyFolderMade, std::to_wstring(ctx_->getUserType()),
                          std::to_wstring(ctx_->getId()), std::to_wstring(parentRemoteId), L"", L"",
                          L"", L"");
    notifier->notify(command);
}

void VaultineLocalFileImpl::logNode(int code, const char* format, const VaultineLocalNode& node,
                                    int level) {
    CLogAssist::WriteLog(kExecute, __LINE__, kModule, level, code, format,
                         wideToAnsi(node.path).c_str());
}

int VaultineLocalFileImpl::createRemoteFolder(int64_t& parentRemoteId, VaultineLocalNode& node) {
    std::wstring name = lastComponent(node.path);
    int extraType = kExtraNone;
    if (name.empty()) {
        name = node.path;
        if (parentRemoteId != 0) {
            size_t colon = node.path.find(L':');
            if (colon == std::wstring::npos) return kBadDrivePath;
            extraType = kExtraDisk;
            name = node.path.substr(0, colon);
        } else {
            extraType = kExtraComputer;
        }
    }
    SyncFileSystemMgr* files = ctx_->getSyncFileSystemMgr();
    if (!files || !ctx_->getPathMgr()) return kBadDrivePath;
    FILE_DIR_INFO info;
    int result =
        files->createFolderEx(pathOf(parentRemoteId), name, info, kModeFolder, extraType, 1);
    if (result == SyncFileSystemMgr::kParentMissing) result = NODE_ERROR_NO_REMOTE_PARENT;
    node.error_code = result;
    node.remote_id = info.id;
    announceFolder(parentRemoteId);
    return result;
}

bool VaultineLocalFileImpl::checkRemote(VaultineLocalNode& node) {
    if ((node.op_type & (OP_UPLOADING | OP_UPLOAD | OP_CREATE)) != 0 || node.remote_id == -1)
        return true;
    int result = ctx_->getSyncFileSystemMgr()->checkNodeExist(pathOf(node.remote_id), modeOf(node));
    if (result != SyncFileSystemMgr::kNodeMissing) return true;
    node.remote_id = -1;
    setFreshOperation(node);
    return false;
}

int VaultineLocalFileImpl::renameRemote(VaultineLocalNode& node) {
    std::wstring name = node.type == 0 ? lastComponent(node.path) : node.path;
    node.error_code =
        ctx_->getSyncFileSystemMgr()->renameNode(pathOf(node.remote_id), name, modeOf(node));
    return node.error_code;
}

int VaultineLocalFileImpl::moveRemote(int64_t& parentRemoteId, VaultineLocalNode& node) {
    node.error_code = ctx_->getSyncFileSystemMgr()->moveNode(
        pathOf(node.remote_id), pathOf(parentRemoteId), 0, modeOf(node));
    return node.error_code;
}

bool VaultineLocalFileImpl::execute(VaultineLocalDb* db, VaultineLocalNode& node) {
    bool changed = false;
    if (node.op_type & OP_CHECK_REMOTE) {
        if (checkRemote(node)) {
            node.op_type &= ~OP_CHECK_REMOTE;
        } else {
            CLogAssist::WriteLog(kExecute, __LINE__, kModule, LOG_TRACE, node.error_code,
                                 "checkRemote failed, new op:%d", node.op_type);
            if (node.op_type & OP_UPLOAD) {
                db->changeSubFilesOp(node.local_parent);
                return false;
            }
        }
        changed = true;
    }
    if (node.op_type & OP_RENAME) {
        if (node.remote_id == -1)
            setFreshOperation(node);
        else if (renameRemote(node) == 0)
            node.op_type &= ~OP_RENAME;
        logNode(node.error_code, "rename:%s", node);
        changed = true;
    }
    if ((node.op_type & kPendingOps) == 0) return changed;
    if (node.local_parent == -1) {
        int result = buildPathFromRoot(node.path, node.local_parent);
        node.error_code = result;
        if (result != 0) {
            node.local_parent = -1;
            logNode(node.error_code, "create:%s", node);
            return true;
        }
        db->updateNode(node);
    }
    return executeUnderParent(db, node, changed);
}

bool VaultineLocalFileImpl::executeUnderParent(VaultineLocalDb* db, VaultineLocalNode& node,
                                               bool changed) {
    VaultineLocalNode parent;
    int read = db->getNodeById(node.local_parent, parent);
    if (read == VAULTINE_DB_NOT_FOUND) {
        node.error_code = NODE_ERROR_PARENT_MISSING;
        logNode(NODE_ERROR_PARENT_MISSING, "parent not exist:%s", node);
        return true;
    }
    if (read != 0 || parent.remote_id == -1) {
        int code = parent.error_code == NODE_ERROR_INHERITED ? NODE_ERROR_INHERITED
                                                             : NODE_ERROR_NO_REMOTE_PARENT;
        node.error_code = code;
        db->updateParentError(node.local_parent, code);
        return changed;
    }
    if (node.op_type & OP_CREATE) {
        if (createRemoteFolder(parent.remote_id, node) == 0) node.op_type &= ~OP_CREATE;
        logNode(node.error_code, "create:%s", node);
        return true;
    }
    if (node.op_type & OP_MOVE) {
        if (node.remote_id == -1)
            setFreshOperation(node);
        else if (moveRemote(parent.remote_id, node) == 0)
            node.op_type &= ~OP_MOVE;
        logNode(node.error_code, "move:%s", node);
        changed = true;
    }
    if (node.op_type & OP_UPLOAD) uploadSubFiles(db, parent);
    return changed;
}

void VaultineLocalFileImpl::uploadSubFiles(VaultineLocalDb* db, const VaultineLocalNode& parent) {
    std::map<std::wstring, int64_t> files;
    db->getSubFiles(parent.local_id, files);
    if (files.empty()) {
        logNode(-1, "upload failed, path:%s", parent, LOG_ERROR);
        return;
    }
    // Marked before they are queued: a result can never reach an unmarked row, and a kill
    // between the two writes leaves marked rows without uploads, which the next process
    // finds at its start, instead of queued uploads of rows that would be queued again.
    int result = db->updateSubFilesOp(parent.local_id, files);
    if (result == 0) {
        result = uploader_ ? uploader_(parent, files)
                           : VaultineTransTask::getInstance(ctx_)->uploadSubFiles(parent, files);
        if (result != 0) db->undoSubFilesOp(parent.local_id, files);
    }
    logNode(result, "upload subFiles:%s", parent);
}

int VaultineLocalFileImpl::backup(VaultineLocalDb* db, VaultineLocalNode& node) {
    if (node.type == 0 && (node.op_type & kRelocatedOps) != 0) db->updatePath();
    for (int uploading = db->getUploadingCnt(); uploading > kMaxUploading;
         uploading = db->getUploadingCnt()) {
        wait_(uploading - kMaxUploading);
    }
    if (!execute(db, node)) return 0;
    if (node.error_code == SyncFileSystemMgr::kNameConflict && (node.op_type & kRelocatedOps)) {
        setFreshOperation(node);
        CLogAssist::WriteLog("VaultineLocalFileImpl::backup", __LINE__, kModule, LOG_TRACE,
                             SyncFileSystemMgr::kNameConflict, "change op to %d", node.op_type);
        execute(db, node);
    }
    return db->updateExInfo(node);
}

int VaultineLocalFileImpl::buildPathFromRoot(const std::wstring& curPath, int64_t& parentLocalId) {
    std::string traceText = "buildPathFromRoot curPath:" + wideToAnsi(curPath);
    TraceObject trace(kModule, traceText.c_str());
    VaultineLocalDb* db = VaultineDbMgr::getInstance(ctx_)->getLocalDb(curPath);
    DeferredAnnouncements announcements;
    int result;
    {
        std::lock_guard<std::recursive_mutex> guard(volumeLock(curPath));
        result = buildChain(db, curPath, parentLocalId);
    }
    for (int64_t parent : announcements.take()) announceFolder(parent);
    return result;
}

int VaultineLocalFileImpl::buildChain(VaultineLocalDb* db, const std::wstring& curPath,
                                      int64_t& parentLocalId) {
    parentLocalId = VAULTINE_ROOT_LOCAL_ID;
    int64_t parentRemote = db->getRemoteIdById(parentLocalId);
    if (parentRemote == -1 && makeDriveFolder(db, curPath, parentRemote) != 0) return -1;
    for (size_t slash = curPath.find(L'\\', 3); slash != std::wstring::npos;
         slash = curPath.find(L'\\', slash + 1)) {
        std::wstring prefix = curPath.substr(0, slash);
        int64_t id = Vaultine::getIdByPath(ctx_, prefix);
        if (id == -1) return -1;
        int result = takeChainFolder(db, prefix, id, parentLocalId, parentRemote);
        if (result != 0) return result;
        parentLocalId = id;
    }
    return 0;
}

int VaultineLocalFileImpl::makeDriveFolder(VaultineLocalDb* db, const std::wstring& curPath,
                                           int64_t& parentRemote) {
    VaultineLocalNode root;
    root.local_id = VAULTINE_ROOT_LOCAL_ID;
    root.local_parent = 0;
    root.type = 0;
    root.path = curPath.substr(0, 2);
    root.op_type = curPath.size() > 3 ? OP_FILTERED : 0;
    VaultineTaskDbNode task;
    // Without a task row there is no root folder to put the drive in.
    if (VaultineDbMgr::getInstance(ctx_)->getTaskDb()->getNode(task) != 0) return -1;
    if (createRemoteFolder(task.remote_id, root) != 0) return -1;
    db->addRootNode(root);
    parentRemote = root.remote_id;
    return 0;
}

int VaultineLocalFileImpl::takeChainFolder(VaultineLocalDb* db, const std::wstring& prefix,
                                           int64_t id, int64_t parentLocalId,
                                           int64_t& parentRemote) {
    VaultineLocalNode folder;
    int read = db->getNodeById(id, folder);
    if (read == VAULTINE_DB_NOT_FOUND) {
        folder = VaultineLocalNode();
        folder.path = prefix;
        folder.local_id = id;
        folder.local_parent = parentLocalId;
        folder.type = 0;
        folder.op_type = OP_FILTERED;
        db->addNode(folder);
        createRemoteFolder(parentRemote, folder);
        db->updateExInfo(folder);
        parentRemote = folder.remote_id;
        return parentRemote == -1 ? -1 : 0;
    }
    if (read != 0) return read;
    bool moved = folder.local_parent != parentLocalId;
    if (moved) {
        folder.local_parent = parentLocalId;
        if (folder.remote_id != -1) folder.op_type |= OP_MOVE;
    }
    if (lastComponent(folder.path) != lastComponent(prefix)) {
        folder.path = prefix;
        if (folder.remote_id != -1) folder.op_type |= OP_RENAME;
        db->updateNode(folder);
    } else if (moved) {
        db->updateNode(folder);
    }
    backup(db, folder);
    parentRemote = folder.remote_id;
    return parentRemote == -1 ? -1 : 0;
}
