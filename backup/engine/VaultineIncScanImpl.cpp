#include "backup/engine/VaultineIncScanImpl.h"

#include <boost/thread/thread.hpp>

#include "backup/engine/MFTReader.h"
#include "backup/engine/VaultineFilterMgr.h"
#include "backup/engine/VaultineHandleGuard.h"
#include "backup/engine/VaultineTransTask.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"

namespace {

const char kModule[] = "VaultineIncScan";

int64_t fileIndex(const BY_HANDLE_FILE_INFORMATION& info) {
    return static_cast<int64_t>((static_cast<uint64_t>(info.nFileIndexHigh) << 32) |
                                info.nFileIndexLow);
}

// True when path is folder or lies below it.
bool isAtOrBelow(const std::wstring& path, const std::wstring& folder) {
    if (path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || path[folder.size()] == L'\\';
}

bool isMailStore(const std::wstring& name) {
    const std::wstring extension = getFileExtension(name);
    return extension == L"pst" || extension == L"ost" || extension == L"nsf";
}

// One node database transaction for the changes of one journal answer; rolled back
// unless committed (an error or an interruption on the way).
class AnswerBatch {
public:
    explicit AnswerBatch(VaultineLocalDb& db) : db_(db) { db_.beginBatch(); }
    ~AnswerBatch() {
        if (open_) db_.endBatch(false);
    }
    AnswerBatch(const AnswerBatch&) = delete;
    AnswerBatch& operator=(const AnswerBatch&) = delete;
    int commit() {
        open_ = false;
        return db_.endBatch(true);
    }

private:
    VaultineLocalDb& db_;
    bool open_ = true;
};

void logTrace(int line, const std::string& text) {
    CLogAssist::WriteLog("VaultineIncScanImpl::addIncNodes", line, kModule, LOG_TRACE, 0, "%s",
                         text.c_str());
}

}  // namespace

VaultineIncScan* createIncScan(UserContext* ctx) { return new VaultineIncScanImpl(ctx); }

VaultineIncScanImpl::VaultineIncScanImpl(UserContext* ctx) : userContext_(ctx) {}

int VaultineIncScanImpl::incBackup(const std::wstring& volume, int64_t& lastUsn) {
    const std::string text = formatString("incBackup %s", wideToAnsi(volume).c_str());
    TraceObject trace(kModule, text.c_str());
    volume_ = volume;
    VaultineDbMgr* dbMgr = VaultineDbMgr::getInstance(userContext_);
    localDb_ = dbMgr->getLocalDb(volume);
    std::unique_ptr<MFTReader> reader(createMFTReader(userContext_, volume));
    int64_t nextUsn = 0;
    int r = reader->getNextUsn(nextUsn);
    if (r != 0) {
        CLogAssist::WriteLog("VaultineIncScanImpl::incBackup", __LINE__, kModule, LOG_ERROR, r,
                             "getNextUsn failed.");
        return r;
    }
    if (nextUsn < lastUsn || lastUsn < 0) {
        // A negative position is a full scan that never finished: only a full scan helps.
        CLogAssist::WriteLog("VaultineIncScanImpl::incBackup", __LINE__, kModule, LOG_ERROR, -1,
                             "getNextUsn failed.lastUsn: %lld, nextUsn: %lld",
                             static_cast<long long>(lastUsn), static_cast<long long>(nextUsn));
        return -1;
    }
    int64_t storedJournalId = -1;
    if (dbMgr->getTaskDb()->getVolumeJournal(volume, storedJournalId) != 0) {
        // Without the id the position cannot be trusted: a re-created journal would hide
        // every change made in between.
        CLogAssist::WriteLog("VaultineIncScanImpl::incBackup", __LINE__, kModule, LOG_ERROR,
                             MFT_JOURNAL_LOST, "no journal id stored for %s.",
                             wideToAnsi(volume).c_str());
        return MFT_JOURNAL_LOST;
    }
    r = reader->readUsnJournal(
        [this](std::list<VaultineTaskBaseNode>& items, std::set<int64_t>& created) {
            return addIncNodes(items, created);
        },
        lastUsn, storedJournalId);
    if (r == 0) dbMgr->getTaskDb()->updateVolumeUsn(volume, nextUsn);
    return r;
}

int VaultineIncScanImpl::addIncNodes(std::list<VaultineTaskBaseNode>& items,
                                     std::set<int64_t>& createdFolders) {
    if (items.empty()) return 0;
    keepNewest(items);
    logTrace(__LINE__, formatString("addIncNodes size: %d", static_cast<int>(items.size())));
    std::list<VaultineTaskBaseNode> ordered = parentsFirst(items);

    std::unique_ptr<VaultineFilterMgr> filter(createFilter(userContext_));
    BatchPaths paths;
    std::list<int64_t> deleted;
    std::list<VaultineTaskBaseNode> kept;
    for (VaultineTaskBaseNode& item : ordered) {
        if (resolve(item, *filter, paths, deleted)) kept.push_back(item);
    }
    logTrace(__LINE__,
             formatString("addIncNodes sortNodes size: %d", static_cast<int>(kept.size())));
    // The stored journal position moves only once every answer is in, so an answer whose
    // batch is rolled back is read again by the next scan.
    AnswerBatch batch(*localDb_);
    if (!kept.empty()) localDb_->initIncInfo();
    for (VaultineTaskBaseNode& item : kept) {
        boost::this_thread::interruption_point();
        const int r = updateLocal(item, createdFolders);
        if (r != 0) return r;
    }
    std::list<std::wstring> uploading;
    collectUploadingPaths(deleted, uploading);
    std::list<std::wstring> uploadingNames;
    localDb_->deleteNodes(deleted, uploadingNames);
    const int committed = batch.commit();
    if (committed != 0) return committed;
    AsyncTaskMgr* transfers = userContext_ ? userContext_->getAsyncTaskMgr() : nullptr;
    if (transfers && !uploading.empty())
        transfers->deleteGroupTasks(Vaultine::kUploadGroup, uploading);
    return 0;
}

void VaultineIncScanImpl::keepNewest(std::list<VaultineTaskBaseNode>& items) {
    std::set<int64_t> seen;
    for (auto it = items.end(); it != items.begin();) {
        --it;
        if (seen.insert(it->local_id).second) continue;
        it = items.erase(it);
    }
}

std::list<VaultineTaskBaseNode> VaultineIncScanImpl::parentsFirst(
    std::list<VaultineTaskBaseNode>& items) {
    std::set<int64_t> pending;
    for (const VaultineTaskBaseNode& item : items) pending.insert(item.local_id);
    std::list<VaultineTaskBaseNode> ordered;
    std::string text;
    while (!items.empty()) {
        bool moved = false;
        for (auto it = items.begin(); it != items.end();) {
            // The root names itself as its parent: that never holds it back.
            const bool waiting =
                it->local_parent != it->local_id && pending.count(it->local_parent) != 0;
            if (waiting) {
                ++it;
                continue;
            }
            pending.erase(it->local_id);
            text += formatString("%lld-%s,", static_cast<long long>(it->local_id),
                                 wideToAnsi(it->path).c_str());
            ordered.splice(ordered.end(), items, it++);
            moved = true;
        }
        // Parents that wait on each other (records of different moments): keep their order.
        if (!moved) ordered.splice(ordered.end(), items);
    }
    logTrace(__LINE__, "addIncNodes [" + text + "]");
    return ordered;
}

bool VaultineIncScanImpl::resolve(VaultineTaskBaseNode& item, VaultineFilterMgr& filter,
                                  BatchPaths& paths, std::list<int64_t>& deleted) {
    // The root's own row never changes; its records carry no name to place.
    if (item.local_id == VAULTINE_ROOT_LOCAL_ID) return false;
    const std::wstring parent = parentPath(item.local_parent, paths);
    if (parent.empty()) {
        deleted.push_back(item.local_id);
        return false;
    }
    const std::wstring name = item.path;
    const std::wstring full = parent + L"\\" + name;
    if (filter.isExcluded(full)) {
        logTrace(__LINE__, formatString("%s is filter", wideToAnsi(full).c_str()));
        return false;
    }
    item.path = full;
    if (item.type != 0) return resolveFile(item, deleted);
    paths.folders[item.local_id] = full;
    // A folder renamed or moved: what lies below it is found at the new path from now on.
    const std::wstring stored = parentPath(item.local_id, BatchPaths{{}, paths.moved});
    if (!stored.empty() && stored != full) paths.moved.emplace_back(stored, full);
    return true;
}

bool VaultineIncScanImpl::resolveFile(VaultineTaskBaseNode& item, std::list<int64_t>& deleted) {
    const std::wstring full = item.path;
    item.path = getFileName(full);
    VaultineHandleGuard file(CreateFileW((L"\\\\?\\" + full).c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            deleted.push_back(item.local_id);
            return false;
        }
        CLogAssist::WriteLog("VaultineIncScanImpl::addIncNodes", __LINE__, kModule, LOG_ERROR,
                             static_cast<int>(error), "%s CreateFile failed.",
                             wideToAnsi(full).c_str());
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) {
        CLogAssist::WriteLog("VaultineIncScanImpl::addIncNodes", __LINE__, kModule, LOG_ERROR,
                             static_cast<int>(GetLastError()),
                             "%s GetFileInformationByHandle failed.", wideToAnsi(full).c_str());
        return true;
    }
    SysConfigureMgr* sys = userContext_ ? userContext_->getSysConfigureMgr() : nullptr;
    if (fileIndex(info) != item.local_id ||
        (sys && sys->isBackupDisableAttr(info.dwFileAttributes))) {
        deleted.push_back(item.local_id);
        return false;
    }
    item.size =
        static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    item.mtime =
        static_cast<int64_t>((static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                             info.ftLastWriteTime.dwLowDateTime);
    return true;
}

std::wstring VaultineIncScanImpl::parentPath(int64_t parentId, const BatchPaths& paths) {
    auto found = paths.folders.find(parentId);
    if (found != paths.folders.end()) return found->second;
    std::wstring path = localDb_->getPathById(parentId);
    if (path.empty()) return path;
    for (const auto& move : paths.moved) {
        if (isAtOrBelow(path, move.first)) path = move.second + path.substr(move.first.size());
    }
    return path;
}

int VaultineIncScanImpl::updateLocal(VaultineTaskBaseNode& item,
                                     const std::set<int64_t>& createdFolders) {
    VaultineLocalNode stored;
    const int found = item.type == 1 ? localDb_->getNodeByNode(item, stored)
                                     : localDb_->getNodeById(item.local_id, stored);
    if (found == VAULTINE_DB_NOT_FOUND) {
        if (item.type == 1 || createdFolders.count(item.local_id) != 0) {
            item.op_type = item.type == 1 ? OP_UPLOAD : OP_CREATE;
            return localDb_->addNode(item);
        }
        CLogAssist::WriteLog("VaultineIncScanImpl::updateLocal", __LINE__, kModule, LOG_ERROR, -1,
                             "%s is move to create", wideToAnsi(item.path).c_str());
        return -1;
    }
    if (found != 0) return found;
    int bits = stored.op_type & ~OP_FILTERED;
    if (stored.remote_id != -1) {
        if (stored.local_parent != item.local_parent) bits |= OP_MOVE;
        if (item.type == 1) {
            if (item.path != stored.path) bits |= OP_RENAME;
            if (item.mtime != stored.mtime) {
                if (isMailStore(item.path) && localDb_->isNeedSkip(item)) {
                    item.mtime = stored.mtime;
                    CLogAssist::WriteLog("VaultineIncScanImpl::updateLocal", __LINE__, kModule,
                                         LOG_ERROR, 0, "%s skip upload.",
                                         wideToAnsi(stored.path).c_str());
                } else {
                    bits |= OP_UPLOAD;
                }
            }
        } else if (getFileName(item.path) != getFileName(stored.path)) {
            bits |= OP_RENAME;
        }
    }
    const bool folderMoved = item.type == 0 && stored.path != item.path;
    if (bits == 0 && !folderMoved) {
        CLogAssist::WriteLog("VaultineIncScanImpl::updateLocal", __LINE__, kModule, LOG_ERROR, 0,
                             "%s noChange", wideToAnsi(item.path).c_str());
        return 0;
    }
    item.op_type = bits;
    int r = localDb_->updateNode(item);
    // The rows below a renamed or moved folder hold its old path.
    if (r == 0 && folderMoved) r = localDb_->updatePath(stored.path, item.path);
    return r;
}

void VaultineIncScanImpl::collectUploadingPaths(const std::list<int64_t>& ids,
                                                std::list<std::wstring>& out) {
    // The node database hands back a file's name alone; the transfer group knows files by
    // their full path.
    for (int64_t id : ids) {
        VaultineLocalNode row;
        if (localDb_->getNodeById(id, row) != 0) continue;
        if (row.type == 0) {
            collectUploadingBelow(row, out);
        } else if ((row.op_type & OP_UPLOADING) != 0) {
            const std::wstring folder = localDb_->getPathById(row.local_parent);
            if (!folder.empty()) out.push_back(folder + L"\\" + row.path);
        }
    }
}

void VaultineIncScanImpl::collectUploadingBelow(const VaultineTaskBaseNode& folder,
                                                std::list<std::wstring>& out) {
    std::list<VaultineTaskBaseNode> children;
    bool noSubFolders = true;
    if (localDb_->getSubNodes(folder.local_id, children, noSubFolders) != 0) return;
    for (const VaultineTaskBaseNode& child : children) {
        if (child.type == 0)
            collectUploadingBelow(child, out);
        else if ((child.op_type & OP_UPLOADING) != 0)
            out.push_back(folder.path + L"\\" + child.path);
    }
}
