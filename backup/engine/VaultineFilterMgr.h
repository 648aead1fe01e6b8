#pragma once
// The backup selection filter: whether the whole-machine backup takes a local path, from
// the user's include and exclude paths, and the application of a changed selection to the
// node databases.
//
// Paths are Windows paths; a drive root is kept and compared as "C:" ("C:\" and "c:" are
// accepted from callers and normalised, as is a lower-case drive letter). Other entries
// compare exactly, letter case included.
//
// A filter belongs to one owner and takes no lock; the databases lock themselves.
#include <cstdint>
#include <functional>
#include <list>
#include <set>
#include <string>

class UserContext;

class VaultineFilterMgr {
public:
    virtual ~VaultineFilterMgr() = default;

    // Adds the file id of each stored include path below the first level of volume's drive.
    virtual void addSelectIds(const std::wstring& volume, std::set<int64_t>& ids) = 0;
    // Follows renamed or moved chosen folders by file id, then reads the selection again.
    virtual void reload() = 0;
    // Volumes no longer chosen: their rows become filtered, their queued uploads leave
    // "vaultine_group" and the task database forgets them.
    virtual void clearUnselectedVolumes() = 0;
    // The stored selection of each chosen volume is applied to its node database.
    virtual void applySelectionChange() = 0;
    // An exact entry decides (exclude -> true); otherwise parentFiltered.
    virtual bool isFiltered(const std::wstring& path, bool parentFiltered) = 0;
    // True unless the nearest listed ancestor-or-self is an include path.
    virtual bool isExcluded(const std::wstring& path) = 0;

    // The canonical form of a selection path from another process, or false for one that
    // is not an absolute drive path or holds an empty, "." or ".." component. "/" counts
    // as "\"; the drive letter becomes upper case; a trailing "\" goes.
    static bool checkSelectPath(const std::wstring& path, std::wstring& canonical);
};

// Remote folders of a chosen path are made by the per-file executor, which lies above the
// filter: the engine hands its operation in. 0 means the path and its parents exist
// remotely; parentId receives the remote id of the path.
using VaultinePathBuilder = std::function<int(const std::wstring& path, int64_t& parentId)>;

// The stored selection of ctx's task database. Without a builder, chosen paths are
// resolved without making remote folders.
VaultineFilterMgr* createFilter(UserContext* ctx, VaultinePathBuilder builder = nullptr);
// A selection to test before it is stored: include paths type 0, exclude paths type 1, a
// path in both stays included. Paths that fail checkSelectPath are left out (logged).
VaultineFilterMgr* createFilter(UserContext* ctx, const std::list<std::wstring>& include,
                                const std::list<std::wstring>& exclude);
