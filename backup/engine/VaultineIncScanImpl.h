#pragma once
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backup/engine/VaultineIncScan.h"
#include "backup/storage/VaultineNodeRecords.h"

class VaultineFilterMgr;
class VaultineLocalDb;

class VaultineIncScanImpl : public VaultineIncScan {
public:
    explicit VaultineIncScanImpl(UserContext* ctx);

    int incBackup(const std::wstring& volume, int64_t& lastUsn) override;

    // The reader's callback.
    int addIncNodes(std::list<VaultineTaskBaseNode>& items, std::set<int64_t>& createdFolders);
    // One item against its stored row.
    int updateLocal(VaultineTaskBaseNode& item, const std::set<int64_t>& createdFolders);

private:
    // Paths resolved in one batch: folders of the batch by id, and stored folder paths that
    // the batch renames or moves (old, new; in the order applied).
    struct BatchPaths {
        std::map<int64_t, std::wstring> folders;
        std::vector<std::pair<std::wstring, std::wstring>> moved;
    };

    static void keepNewest(std::list<VaultineTaskBaseNode>& items);
    static std::list<VaultineTaskBaseNode> parentsFirst(std::list<VaultineTaskBaseNode>& items);
    // False when the item is dropped; ids of vanished items go to deleted.
    bool resolve(VaultineTaskBaseNode& item, VaultineFilterMgr& filter, BatchPaths& paths,
                 std::list<int64_t>& deleted);
    bool resolveFile(VaultineTaskBaseNode& item, std::list<int64_t>& deleted);
    std::wstring parentPath(int64_t parentId, const BatchPaths& paths);
    void collectUploadingPaths(const std::list<int64_t>& ids, std::list<std::wstring>& out);
    void collectUploadingBelow(const VaultineTaskBaseNode& folder, std::list<std::wstring>& out);

    UserContext* userContext_;
    VaultineLocalDb* localDb_ = nullptr;
    std::wstring volume_;
};
