#pragma once
// The selection filter over the task database's selection (see VaultineFilterMgr.h).
#include <map>

#include "backup/engine/VaultineFilterMgr.h"

class VaultineTaskDb;

class VaultineFilterMgrImpl : public VaultineFilterMgr {
public:
    // ctx may be null for a filter that only answers isFiltered / isExcluded.
    VaultineFilterMgrImpl(UserContext* ctx, VaultinePathBuilder builder);

    void addSelectIds(const std::wstring& volume, std::set<int64_t>& ids) override;
    void reload() override;
    void clearUnselectedVolumes() override;
    void applySelectionChange() override;
    bool isFiltered(const std::wstring& path, bool parentFiltered) override;
    bool isExcluded(const std::wstring& path) override;

    // Reads map and max from the task database.
    void loadStored();
    // Adds a path with its type unless it is there already; bad paths are logged and left.
    void addPath(const std::wstring& path, int type);

private:
    VaultineTaskDb* taskDb() const;
    void refreshSelectPath(const std::wstring& path, int64_t id, bool include);
    void checkPaths(const std::wstring& volume);
    void removeQueuedUploads(const std::list<std::wstring>& paths);
    // The entry of path, or end(); path normalised as a stored path is.
    std::map<std::wstring, int>::const_iterator find(const std::wstring& path) const;

    UserContext* userContext_;
    VaultinePathBuilder builder_;
    std::map<std::wstring, int> paths_;  // path -> VaultinePathType
    size_t max_ = 0;                     // characters of the longest path in paths_
};
