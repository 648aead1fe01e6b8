/*
 * Creates the database objects on demand and keeps them in one process-wide owner. A request turns
 * a path into a volume key, looks the key up under the mutex and, the first time, builds the file
 * path from the configured folder, translates it to a host path and opens the database. The folder
 * and the interval are set in the constructor alone, so they need no lock afterwards.
 */
#include "backup/storage/VaultineDbMgrImpl.h"

#include <cwctype>

#include "backup/storage/VaultineDbPath.h"
#include "backup/storage/VaultineLocalDbImpl.h"
#include "backup/storage/VaultineTaskDb.h"
#include "foundation/LogAssist.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/UserContext.h"

namespace {
const char* const kModule = "VaultineMgr";
}

VaultineDbMgr::~VaultineDbMgr() = default;

VaultineDbMgr* VaultineDbMgr::getInstance(UserContext* ctx) {
    // Made once, thread-safely, and deleted at static destruction with the library.
    static const std::unique_ptr<VaultineDbMgrImpl> instance(new VaultineDbMgrImpl(ctx));
    return instance.get();
}

VaultineDbMgrImpl::VaultineDbMgrImpl(UserContext* ctx) {
    ConfigureMgr* configureMgr = ctx ? ctx->getConfigureMgr() : nullptr;
    if (!configureMgr) {
        CLogAssist::WriteLog("VaultineDbMgrImpl::VaultineDbMgrImpl", __LINE__, kModule, LOG_ERROR,
                             -1, "no configuration: the backup databases stay closed.");
        return;
    }
    const Configure configure = configureMgr->getConfigure();
    // The separator is added here, so the file names can be appended directly: "D:\db" becomes
    // "D:\db\".
    dbFolder_ = configure.backupDbFolder + L"\\";
    mailStoreIntervalMinutes_ = configure.mailStoreInterval;
}

VaultineDbMgrImpl::~VaultineDbMgrImpl() {
    std::lock_guard<std::mutex> guard(lock_);
    localDbs_.clear();  // std::map destroys in key order
    taskDb_.reset();
}

std::wstring VaultineDbMgrImpl::volumeKey(const std::wstring& path) {
    if (path.empty()) return std::wstring();
    return std::wstring(1, static_cast<wchar_t>(std::towupper(path[0])));
}

VaultineLocalDb* VaultineDbMgrImpl::getLocalDb(const std::wstring& path) {
    const std::wstring key = volumeKey(path);
    std::lock_guard<std::mutex> guard(lock_);
    // operator[] inserts an empty pointer for a new key, and the reference lets the code below
    // fill that slot in the map itself.
    std::unique_ptr<VaultineLocalDb>& db = localDbs_[key];
    if (!db) {
        // An unknown folder must give an empty name; the bare "local_C.db" would be a relative
        // path.
        const std::wstring file = dbFolder_.empty() ? L"" : dbFolder_ + L"local_" + key + L".db";
        const std::string host = Vaultine::hostDbPath(file);
        if (host.empty()) {
            CLogAssist::WriteLog("VaultineDbMgrImpl::getLocalDb", __LINE__, kModule, LOG_ERROR, -1,
                                 "no local place for the database of volume %s.",
                                 wideToUtf8(key).c_str());
        }
        // With an empty host path the object is made and stored all the same. It is not null, so
        // later calls return it and the open is not tried again in this process.
        db.reset(new VaultineLocalDbImpl(utf8ToWide(host), mailStoreIntervalMinutes_));
    }
    return db.get();
}

VaultineTaskDb* VaultineDbMgrImpl::getTaskDb() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!taskDb_) taskDb_ = VaultineTaskDb::create(dbFolder_);
    return taskDb_.get();
}
