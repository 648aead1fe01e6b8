#include "backup/engine/VaultineFilterMgrImpl.h"

#include "backup/engine/VaultineTransTask.h"
#include "backup/engine/VaultineVolumeUtility.h"
#include "backup/storage/VaultineDbMgr.h"
#include "backup/storage/VaultineLocalDb.h"
#include "backup/storage/VaultineNodeRecords.h"
#include "backup/storage/VaultineTaskDb.h"
#include "foundation/LogAssist.h"
#include "foundation/PathUtil.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/AsyncTaskMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/win32/Files.h"

namespace {

const char kModule[] = "VaultineScan";

bool isDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t upperAscii(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - L'a' + L'A') : c; }

bool isForbiddenNameChar(wchar_t c) {
    return c < 32 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'|' || c == L'?' ||
           c == L'*';
}

bool isValidComponent(const std::wstring& name) {
    if (name.empty() || name == L"." || name == L"..") return false;
    for (wchar_t c : name) {
        if (isForbiddenNameChar(c)) return false;
    }
    return true;
}

// Drive letter in upper case and a root written "C:\" as "C:"; the rest as it is. Cheap,
// for paths the scans hand in.
std::wstring canonicalDrive(const std::wstring& path) {
    if (path.size() < 2 || path[1] != L':' || !isDriveLetter(path[0])) return path;
    std::wstring out = path;
    out[0] = upperAscii(out[0]);
    if (out.size() == 3 && out[2] == L'\\') out.resize(2);
    return out;
}

// True for a drive root in any accepted form ("C:", "C:\", "c:").
bool isDriveRoot(const std::wstring& path) { return path.size() < 4; }

}  // namespace

bool VaultineFilterMgr::checkSelectPath(const std::wstring& path, std::wstring& canonical) {
    std::wstring text = normalizePath(path);
    if (text.rfind(L"\\\\?\\", 0) == 0) text.erase(0, 4);
    if (text.size() < 2 || !isDriveLetter(text[0]) || text[1] != L':') return false;
    if (text.size() > 2 && text[2] != L'\\') return false;
    if (text.size() > 3 && text.back() == L'\\') text.pop_back();
    std::vector<std::wstring> parts;
    if (text.size() > 3) {
        splitString(text.substr(3), parts, L"\\");
        for (const std::wstring& part : parts) {
            if (!isValidComponent(part)) return false;
        }
    }
    canonical = canonicalDrive(text);
    return true;
}

VaultineFilterMgrImpl::VaultineFilterMgrImpl(UserContext* ctx, VaultinePathBuilder builder)
    : userContext_(ctx), builder_(std::move(builder)) {}

VaultineTaskDb* VaultineFilterMgrImpl::taskDb() const {
    return VaultineDbMgr::getInstance(userContext_)->getTaskDb();
}

void VaultineFilterMgrImpl::loadStored() {
    paths_.clear();
    max_ = 0;
    std::map<std::wstring, int> stored;
    unsigned maxLength = 0;
    taskDb()->getPathInfo(stored, maxLength);
    // Stored rows may come from older writers: normalise them as callers' paths are.
    for (const auto& entry : stored) addPath(entry.first, entry.second);
}

void VaultineFilterMgrImpl::addPath(const std::wstring& path, int type) {
    std::wstring canonical;
    if (!VaultineFilterMgr::checkSelectPath(path, canonical)) {
        CLogAssist::WriteLog("VaultineFilterMgrImpl::addPath", __LINE__, kModule, LOG_ERROR, -1,
                             "refused selection path: %s", wideToAnsi(path).c_str());
        return;
    }
    if (paths_.emplace(canonical, type).second && canonical.size() > max_) {
        max_ = canonical.size();
    }
}

std::map<std::wstring, int>::const_iterator VaultineFilterMgrImpl::find(
    const std::wstring& path) const {
    return paths_.find(canonicalDrive(path));
}

bool VaultineFilterMgrImpl::isFiltered(const std::wstring& path, bool parentFiltered) {
    auto it = find(path);
    if (it == paths_.end()) return parentFiltered;
    return it->second == VAULTINE_PATH_EXCLUDED;
}

bool VaultineFilterMgrImpl::isExcluded(const std::wstring& path) {
    std::wstring current = canonicalDrive(path);
    auto it = paths_.find(current);
    if (it != paths_.end()) return it->second == VAULTINE_PATH_EXCLUDED;
    // No listed path is longer than max_, so nothing deeper can match.
    if (current.size() > max_ + 1) current.resize(max_ + 1);
    for (current = getParentPath(current); !current.empty(); current = getParentPath(current)) {
        it = paths_.find(current);
        if (it != paths_.end()) return it->second == VAULTINE_PATH_EXCLUDED;
    }
    return true;
}

void VaultineFilterMgrImpl::addSelectIds(const std::wstring& volume, std::set<int64_t>& ids) {
    if (volume.empty()) return;
    std::map<std::wstring, int64_t> included, excluded;
    taskDb()->getPathInfo(included, excluded);
    const wchar_t drive = upperAscii(volume[0]);
    for (const auto& entry : included) {
        const std::wstring& path = entry.first;
        if (entry.second == -1 || path.empty() || upperAscii(path[0]) != drive) continue;
        if (getParentPath(path).size() < 4) continue;
        ids.insert(entry.second);
    }
}

void VaultineFilterMgrImpl::reload() {
    std::map<std::wstring, int64_t> included, excluded;
    taskDb()->getPathInfo(included, excluded);
    for (const auto& entry : included) refreshSelectPath(entry.first, entry.second, true);
    for (const auto& entry : excluded) refreshSelectPath(entry.first, entry.second, false);
    loadStored();
}

void VaultineFilterMgrImpl::refreshSelectPath(const std::wstring& path, int64_t id, bool include) {
    if (id == VAULTINE_ROOT_LOCAL_ID) return;
    // A stored path that callers could not have given is not looked up on disk.
    std::wstring canonical;
    if (!VaultineFilterMgr::checkSelectPath(path, canonical)) return;
    VaultineTaskDb* db = taskDb();
    if (id == -1) {
        if (include && builder_) {
            int64_t parentId = -1;
            if (builder_(path, parentId) != 0) return;
        }
        id = Vaultine::getIdByPath(userContext_, path);
        db->updateIdByPath(path, id);
        return;
    }
    std::wstring full;
    Vaultine::getFullPathByFileId(id, full, path);
    if (!full.empty() && full != path) {
        // The chosen folder was renamed or moved: follow it.
        if (include && builder_) {
            int64_t parentId = -1;
            if (builder_(full, parentId) != 0) return;
        }
        db->updatePathById(id, full);
        return;
    }
    if (full.empty()) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            // A new folder now stands at the stored path.
            db->updateIdByPath(path, Vaultine::getIdByPath(userContext_, path));
        }
    }
}

void VaultineFilterMgrImpl::removeQueuedUploads(const std::list<std::wstring>& paths) {
    if (paths.empty() || userContext_ == nullptr) return;
    AsyncTaskMgr* transfers = userContext_->getAsyncTaskMgr();
    if (transfers != nullptr) transfers->deleteGroupTasks(Vaultine::kUploadGroup, paths);
}

void VaultineFilterMgrImpl::clearUnselectedVolumes() {
    VaultineTaskDb* db = taskDb();
    std::map<std::wstring, int64_t> removed;
    db->getVolumeInfo(removed, VAULTINE_VOLUME_REMOVED);
    for (const auto& entry : removed) {
        VaultineLocalDb* local = VaultineDbMgr::getInstance(userContext_)->getLocalDb(entry.first);
        local->updateStatus({{canonicalDrive(entry.first), VAULTINE_PATH_EXCLUDED}});
        std::list<std::wstring> uploading;
        local->getFilterUploading(uploading);
        removeQueuedUploads(uploading);
    }
    db->deleteVolumeInfo();
}

void VaultineFilterMgrImpl::checkPaths(const std::wstring& volume) {
    VaultineLocalDb* local = VaultineDbMgr::getInstance(userContext_)->getLocalDb(volume);
    std::list<std::wstring> paths;
    local->getCheckPath(paths);
    for (const std::wstring& path : paths) {
        if (isDriveRoot(path)) {
            local->setAllCheck();
            return;
        }
    }
    local->setCheckNodes(paths);
}

void VaultineFilterMgrImpl::applySelectionChange() {
    VaultineTaskDb* db = taskDb();
    std::map<std::wstring, int64_t> volumes;
    db->getVolumeInfo(volumes);
    for (const auto& entry : volumes) {
        const std::wstring& volume = entry.first;
        checkPaths(volume);
        std::map<std::wstring, int> selection;
        db->getPathInfo(volume, selection);
        VaultineLocalDb* local = VaultineDbMgr::getInstance(userContext_)->getLocalDb(volume);
        local->updateStatus(selection);
        std::list<std::wstring> uploading;
        local->getFilterUploading(uploading);
        removeQueuedUploads(uploading);
    }
}

VaultineFilterMgr* createFilter(UserContext* ctx, VaultinePathBuilder builder) {
    auto* filter = new VaultineFilterMgrImpl(ctx, std::move(builder));
    filter->loadStored();
    return filter;
}

VaultineFilterMgr* createFilter(UserContext* ctx, const std::list<std::wstring>& include,
                                const std::list<std::wstring>& exclude) {
    auto* filter = new VaultineFilterMgrImpl(ctx, nullptr);
    // Include first: a path in both lists stays included.
    for (const std::wstring& path : include) filter->addPath(path, VAULTINE_PATH_INCLUDED);
    for (const std::wstring& path : exclude) filter->addPath(path, VAULTINE_PATH_EXCLUDED);
    return filter;
}
