#include "backup/engine/VaultineFullScanImpl.h"

#include <cstddef>
#include <vector>

#include "backup/engine/MFTReader.h"
#include "backup/engine/VaultineFilterMgr.h"
#include "backup/engine/VaultineHandleGuard.h"
#include "backup/engine/VaultineVolumeUtility.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineTaskDb.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "platform/ntfs/VolumeCalls.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/win32/Files.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Unicode.h"

namespace {

const char kModule[] = "VaultineFullScan";
// The writer takes a batch once more items than this wait.
const size_t kBatchSize = 500;
// The walk waits while more items than this wait for the writer. Far above the batch size:
// a writer that lags behind the walk takes larger batches, so it commits (and syncs) less
// often, for a few MB of queued items.
const size_t kQueueLimit = 20000;
const DWORD kListBufferSize = 1024;

std::wstring extended(const std::wstring& path) { return L"\\\\?\\" + path; }

int64_t fileIndex(const BY_HANDLE_FILE_INFORMATION& info) {
    return static_cast<int64_t>((static_cast<uint64_t>(info.nFileIndexHigh) << 32) |
                                info.nFileIndexLow);
}

int64_t fileTime(const FILETIME& time) {
    return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) |
                                time.dwLowDateTime);
}

bool isDotName(const std::wstring& name) { return name == L"." || name == L".."; }

// The entry at offset, its name included, lies inside the listing buffer.
bool fitsInBuffer(const BYTE* bytes, DWORD offset) {
    const size_t head = offsetof(FILE_ID_BOTH_DIR_INFO, FileName);
    if (offset % 8 != 0 || offset + head > kListBufferSize) return false;
    const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + offset);
    return offset + head + entry.FileNameLength <= kListBufferSize;
}

std::wstring entryName(const FILE_ID_BOTH_DIR_INFO& entry) {
    std::u16string name(entry.FileName, entry.FileNameLength / sizeof(char16_t));
    return win32::fromUtf16(name);
}

}  // namespace

VaultineFullScan* createFullScan(UserContext* ctx, VaultineRemoteFolderMaker maker) {
    return new VaultineFullScanImpl(ctx, std::move(maker));
}

VaultineFullScanImpl::VaultineFullScanImpl(UserContext* ctx, VaultineRemoteFolderMaker maker)
    : userContext_(ctx),
      maker_(std::move(maker)),
      filter_(createFilter(ctx)),
      taskDb_(VaultineDbMgr::getInstance(ctx)->getTaskDb()) {}

VaultineFullScanImpl::~VaultineFullScanImpl() {
    if (writerThread_.joinable()) {
        writerThread_.interrupt();
        writerThread_.join();
    }
}

void VaultineFullScanImpl::backupDisk(const std::wstring& volume, int64_t& usn,
                                      int64_t& remoteRootId) {
    const std::string text = formatString("backupDisk %s, %lld", wideToAnsi(volume).c_str(),
                                          static_cast<long long>(usn));
    TraceObject trace(kModule, text.c_str());
    startVolume(volume);
    if (usn != 0) {
        localDb_->getBrokenPoint(listing_, finished_);
        if (listing_.empty()) {
            int64_t fresh = 0;
            backupDisk(volume, fresh, remoteRootId);
            return;
        }
    } else if (!startFreshScan(remoteRootId)) {
        return;
    }
    boost::this_thread::interruption_point();
    if (listing_.empty()) return;
    walk();
}

void VaultineFullScanImpl::startVolume(const std::wstring& volume) {
    volume_ = volume;
    localDb_ = VaultineDbMgr::getInstance(userContext_)->getLocalDb(volume);
    root_ = VaultineLocalNode();
    root_.local_id = VAULTINE_ROOT_LOCAL_ID;
    root_.local_parent = 0;
    root_.type = 0;
    root_.path = volume;
    if (filter_->isExcluded(volume)) root_.op_type = OP_FILTERED;
    boost::lock_guard<boost::mutex> guard(lock_);
    queue_.clear();
    queued_ = 0;
    folderErrors_.clear();
    listing_.clear();
    finished_.clear();
}

bool VaultineFullScanImpl::startFreshScan(int64_t remoteRootId) {
    if (!ensureRemoteRoot(remoteRootId)) return false;
    std::unique_ptr<MFTReader> reader(createMFTReader(userContext_, volume_));
    int64_t next = 0;
    int64_t journalId = -1;
    if (reader->getNextUsn(next) != 0 || reader->getJournalId(journalId) != 0) {
        CLogAssist::WriteLog("VaultineFullScanImpl::backupDisk", __LINE__, kModule, LOG_ERROR, -1,
                             "getNextUsn failed.");
        return false;
    }
    taskDb_->updateVolumeUsn(volume_, -next);
    taskDb_->updateVolumeJournal(volume_, journalId);
    listing_.insert(VAULTINE_ROOT_LOCAL_ID);
    filter_->addSelectIds(volume_, listing_);
    localDb_->markExist(true);
    localDb_->initIncInfo();
    // Every item a full scan finds counts into the run, but the walk never finds the
    // drive's row. Once all else is marked it is the only row the recount takes, so the
    // run starts from it, whether or not its remote check has been done yet.
    localDb_->resetTotalInfo();
    return true;
}

bool VaultineFullScanImpl::ensureRemoteRoot(int64_t remoteRootId) {
    const int64_t stored = localDb_->getRemoteIdById(VAULTINE_ROOT_LOCAL_ID);
    if (stored != -1) {
        root_.remote_id = stored;
        return true;
    }
    int64_t parent = remoteRootId;
    const int r = maker_ ? maker_(parent, root_) : -1;
    if (r != 0) {
        CLogAssist::WriteLog("VaultineFullScanImpl::backupDisk", __LINE__, kModule, LOG_ERROR, r,
                             "create remote folder of %s failed.", wideToAnsi(volume_).c_str());
        return false;
    }
    localDb_->addRootNode(root_);
    return true;
}

void VaultineFullScanImpl::walk() {
    walk_ = Walk::Running;
    writerFailed_ = false;
    writerRunning_ = true;
    writerThread_ = boost::thread(&VaultineFullScanImpl::writeDbAsync, this);
    try {
        if (listing_.count(VAULTINE_ROOT_LOCAL_ID) != 0) {
            listFromRoot(root_);
            removeListing(VAULTINE_ROOT_LOCAL_ID);
        }
        VaultineTaskBaseNode item;
        while (taskDb_->getNextSelectPath(listing_, item) == 0) {
            checkPoint();
            item.type = 0;
            item.op_type = 0;
            item.local_parent = Vaultine::getIdByPath(userContext_, getParentPath(item.path));
            enqueueFolder(item);
            listLocal(item);
            removeListing(item.local_id);
        }
    } catch (const WriterFailed&) {
        // The writer has ended; the break point of its last stored batch lets a later
        // start take the scan up again.
        endWalk(Walk::Stopped);
        writerThread_.join();
        CLogAssist::WriteLog("VaultineFullScanImpl::backupDisk", __LINE__, kModule, LOG_ERROR,
                             VAULTINE_DB_FAILED, "%s: a batch was not stored, the scan stops.",
                             wideToAnsi(volume_).c_str());
        return;
    } catch (...) {
        // The writer stops with the object; what it has not written is found on resume.
        endWalk(Walk::Stopped);
        throw;
    }
    endWalk(Walk::Ended);
    writerThread_.join();
}

void VaultineFullScanImpl::endWalk(Walk how) {
    {
        boost::lock_guard<boost::mutex> guard(lock_);
        walk_ = how;
    }
    batchReady_.notify_all();
}

void VaultineFullScanImpl::checkPoint() {
    boost::this_thread::interruption_point();
    if (writerFailed_) throw WriterFailed();
}

void VaultineFullScanImpl::writeDbAsync() {
    const std::string text = formatString("writeDbAsync %s", wideToAnsi(volume_).c_str());
    TraceObject trace(kModule, text.c_str());
    try {
        if (writeUntilWalkEnds()) finishScan();
    } catch (const boost::thread_interrupted&) {
        // Stopped with the scan: no deletes and no final position, so the scan resumes.
    }
    writerRunning_ = false;
}

bool VaultineFullScanImpl::writeUntilWalkEnds() {
    for (;;) {
        boost::this_thread::interruption_point();
        {
            boost::unique_lock<boost::mutex> guard(lock_);
            // Waiting on the condition is an interruption point as well.
            while (walk_ == Walk::Running && queued_ <= kBatchSize) batchReady_.wait(guard);
            if (walk_ == Walk::Stopped) return false;
        }
        if (writeBatch() != 0) {
            {
                boost::lock_guard<boost::mutex> guard(lock_);  // a walk waiting for room sees it
                writerFailed_ = true;
            }
            roomFree_.notify_all();
            return false;
        }
        boost::lock_guard<boost::mutex> guard(lock_);
        // Only a walk that really ended finishes the scan; a stopped one never does, even
        // when it stopped while this batch was being written.
        if (walk_ == Walk::Stopped) return false;
        if (walk_ == Walk::Ended && queue_.empty()) return true;
    }
}

void VaultineFullScanImpl::finishScan() {
    boost::this_thread::interruption_point();
    // Rows are deleted and the volume counted as scanned only once every step before
    // has been stored.
    if (localDb_->deleteMarkNodes() != 0 || localDb_->markExist(false) != 0) return;
    boost::this_thread::interruption_point();
    taskDb_->updateVolumeUsn(volume_);
}

int VaultineFullScanImpl::writeBatch() {
    std::list<VaultineTaskBaseNode> batch;
    std::set<int64_t> listed;
    std::list<VaultineLocalNode> errors;
    {
        boost::lock_guard<boost::mutex> guard(lock_);
        batch.swap(queue_);
        queued_ = 0;
        listed = listing_;
        errors.swap(folderErrors_);
    }
    roomFree_.notify_all();
    const int stored = localDb_->addNodes(batch, listed);
    if (stored != 0) return stored;
    // The folders are stored by now (queued before their listing failed), so the error
    // lands on their row with its remote id and marks.
    for (const VaultineLocalNode& error : errors) {
        VaultineLocalNode row;
        if (localDb_->getNodeById(error.local_id, row) != 0) continue;
        row.error_code = error.error_code;
        localDb_->updateExInfo(row);
    }
    return 0;
}

void VaultineFullScanImpl::listFromRoot(const VaultineTaskBaseNode& root) {
    const std::string text = formatString("listFromRoot %s", wideToAnsi(root.path).c_str());
    TraceObject trace(kModule, text.c_str());
    WIN32_FIND_DATAW data;
    VaultineHandleGuard find(FindFirstFileW(extended(root.path + L"\\*").c_str(), &data),
                             VaultineHandleGuard::FIND_HANDLE);
    if (!find.valid()) {
        CLogAssist::WriteLog("VaultineFullScanImpl::listFromRoot", __LINE__, kModule, LOG_ERROR,
                             static_cast<int>(GetLastError()), "list local folder %s.",
                             wideToAnsi(root.path).c_str());
        return;
    }
    const bool rootFiltered = (root.op_type & OP_FILTERED) != 0;
    std::list<VaultineTaskBaseNode> files;
    do {
        checkPoint();
        const std::wstring name = data.cFileName;
        if (isDotName(name) || refusedAttributes(data.dwFileAttributes)) continue;
        const std::wstring full = root.path + L"\\" + name;
        const DWORD attributes = GetFileAttributesW(extended(full).c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder ? refusedPath(full) || filter_->isFiltered(full, rootFiltered) : rootFiltered)
            continue;
        VaultineHandleGuard file(CreateFileW(extended(full).c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!file.valid()) {
            addErrorRow(full, GetLastError(), "%s CreateFile failed.");
            continue;
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(file.get(), &info)) {
            addErrorRow(full, GetLastError(), "%s GetFileInformationByHandle failed.");
            continue;
        }
        VaultineTaskBaseNode item;
        item.local_id = fileIndex(info);
        item.local_parent = root.local_id;
        if (folder) {
            if (skipFinished(item.local_id)) continue;
            item.type = 0;
            item.path = full;
            takeFolder(item);
        } else {
            item.type = 1;
            item.path = name;
            item.size = static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) |
                                             info.nFileSizeLow);
            item.mtime = fileTime(info.ftLastWriteTime);
            files.push_back(item);
        }
    } while (FindNextFileW(find.get(), &data));
    enqueue(files);
}

void VaultineFullScanImpl::listLocal(const VaultineTaskBaseNode& folder) {
    VaultineHandleGuard handle(CreateFileW(extended(folder.path).c_str(), GENERIC_READ,
                                           FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid()) {
        folderListFailed(folder, GetLastError(), "%s CreateFile failed.");
        return;
    }
    const bool folderFiltered = (folder.op_type & OP_FILTERED) != 0;
    std::list<VaultineTaskBaseNode> files;
    // 8-byte aligned: the entries are read in place.
    std::vector<uint64_t> buffer(kListBufferSize / sizeof(uint64_t));
    bool first = true;
    for (;;) {
        if (!GetFileInformationByHandleEx(handle.get(), FileIdBothDirectoryInfo, buffer.data(),
                                          kListBufferSize)) {
            if (first)
                folderListFailed(folder, GetLastError(),
                                 "%s list folder faild, get parent information failed.");
            break;
        }
        first = false;
        const BYTE* bytes = reinterpret_cast<const BYTE*>(buffer.data());
        for (DWORD offset = 0; fitsInBuffer(bytes, offset);) {
            checkPoint();
            const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + offset);
            std::wstring name = entryName(entry);
            if (!isDotName(name) && !refusedAttributes(entry.FileAttributes)) {
                VaultineTaskBaseNode item;
                item.local_id = entry.FileId.QuadPart;
                item.local_parent = folder.local_id;
                if ((entry.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                    item.type = 0;
                    item.path = folder.path + L"\\" + name;
                    if (!skipFinished(item.local_id) && !refusedPath(item.path)) {
                        waitForRoom();
                        if (!filter_->isFiltered(item.path, folderFiltered)) takeFolder(item);
                    }
                } else if (!folderFiltered) {
                    item.type = 1;
                    item.path = std::move(name);
                    item.mtime = entry.LastWriteTime.QuadPart;
                    item.size = entry.EndOfFile.QuadPart;
                    files.push_back(std::move(item));
                }
            }
            if (entry.NextEntryOffset == 0) break;
            offset += entry.NextEntryOffset;
        }
    }
    enqueue(files);
}

void VaultineFullScanImpl::takeFolder(VaultineTaskBaseNode& folder) {
    // Queued even when a resume lists it again: addNodes stores an item of this scan once.
    enqueueFolder(folder);
    listLocal(folder);
    removeListing(folder.local_id);
}

bool VaultineFullScanImpl::skipFinished(int64_t folderId) { return finished_.erase(folderId) != 0; }

void VaultineFullScanImpl::addErrorRow(const std::wstring& path, DWORD error, const char* text) {
    CLogAssist::WriteLog("VaultineFullScanImpl::listFromRoot", __LINE__, kModule, LOG_ERROR,
                         static_cast<int>(error), text, wideToAnsi(path).c_str());
    VaultineLocalNode row;
    row.local_id = -1;
    row.path = path;
    row.error_code = static_cast<int32_t>(error);
    localDb_->addRootNode(row);
}

void VaultineFullScanImpl::folderListFailed(const VaultineTaskBaseNode& folder, DWORD error,
                                            const char* text) {
    CLogAssist::WriteLog("VaultineFullScanImpl::listLocal", __LINE__, kModule, LOG_ERROR,
                         static_cast<int>(error), text, wideToAnsi(folder.path).c_str());
    VaultineLocalNode failed;
    static_cast<VaultineTaskBaseNode&>(failed) = folder;
    failed.error_code = static_cast<int32_t>(error);
    boost::lock_guard<boost::mutex> guard(lock_);
    folderErrors_.push_back(failed);
}

void VaultineFullScanImpl::enqueue(std::list<VaultineTaskBaseNode>& items,
                                   const int64_t* listedFolder) {
    if (items.empty()) return;
    bool ready;
    {
        boost::lock_guard<boost::mutex> guard(lock_);
        queued_ += items.size();
        queue_.splice(queue_.end(), items);
        if (listedFolder != nullptr) listing_.insert(*listedFolder);
        ready = queued_ > kBatchSize;
    }
    if (ready) batchReady_.notify_all();
}

void VaultineFullScanImpl::enqueueFolder(const VaultineTaskBaseNode& folder) {
    // One step under the lock: a batch taken in between would store the folder without
    // it in the break point, and a resume would skip it as finished, its files unseen.
    std::list<VaultineTaskBaseNode> one{folder};
    enqueue(one, &folder.local_id);
}

void VaultineFullScanImpl::waitForRoom() {
    {
        boost::unique_lock<boost::mutex> guard(lock_);
        while (queued_ > kQueueLimit && !writerFailed_) roomFree_.wait(guard);
    }
    checkPoint();
}

void VaultineFullScanImpl::removeListing(int64_t id) {
    boost::lock_guard<boost::mutex> guard(lock_);
    listing_.erase(id);
}

bool VaultineFullScanImpl::refusedAttributes(DWORD attributes) {
    SysConfigureMgr* sys = userContext_ ? userContext_->getSysConfigureMgr() : nullptr;
    return sys && sys->isBackupDisableAttr(attributes);
}

bool VaultineFullScanImpl::refusedPath(const std::wstring& path) {
    SysConfigureMgr* sys = userContext_ ? userContext_->getSysConfigureMgr() : nullptr;
    return sys && sys->isBackupDisable(path);
}
