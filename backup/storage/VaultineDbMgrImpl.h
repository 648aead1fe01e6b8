#pragma once
// VaultineDbMgr over files in dbFolder (a Windows path ending in "\"): local_<K>.db per
// volume key K (the first character of a path, in upper case) and vaultineTaskInfo.db.
// One mutex guards the map and the task database pointer, held across a first open so
// that two threads asking at once still get one object.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "backup/storage/VaultineDbMgr.h"

class VAULTINE_API VaultineDbMgrImpl : public VaultineDbMgr {
public:
    // Reads the configuration of ctx (a null ctx leaves the folder unknown, so every
    // database then fails its operations).
    explicit VaultineDbMgrImpl(UserContext* ctx);
    // Closes the node databases in key order, then the task database.
    ~VaultineDbMgrImpl() override;
    VaultineDbMgrImpl(const VaultineDbMgrImpl&) = delete;
    VaultineDbMgrImpl& operator=(const VaultineDbMgrImpl&) = delete;

    VaultineLocalDb* getLocalDb(const std::wstring& path) override;
    VaultineTaskDb* getTaskDb() override;

    const std::wstring& dbFolder() const { return dbFolder_; }
    int mailStoreIntervalMinutes() const { return mailStoreIntervalMinutes_; }
    // The volume key of a path: its first character in upper case; empty for "".
    static std::wstring volumeKey(const std::wstring& path);

private:
    std::mutex lock_;
    std::map<std::wstring, std::unique_ptr<VaultineLocalDb>> localDbs_;
    std::unique_ptr<VaultineTaskDb> taskDb_;
    std::wstring dbFolder_;
    int mailStoreIntervalMinutes_ = 0;
};
