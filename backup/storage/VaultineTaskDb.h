#pragma once
// The task database "vaultineTaskInfo.db": the one whole-machine backup task, the volumes
// of the backup with their change-journal positions, and the selected paths.
//
// Schema (created on first use; no version, no migration; stored files rely on it):
//   tb_vaultineTaskInfo(remote_id INTEGER PRIMARY KEY NOT NULL, type INTEGER,
//       user_define VARCHAR, next_start_time, status, first_start_time, cur_start_time,
//       cur_run_time, is_filter_change: INTEGER NOT NULL)      one row in practice
//   tb_vaultineVolume(volume VARCHAR PRIMARY KEY NOT NULL ("C:"),
//       usn INTEGER NOT NULL DEFAULT 0, status INTEGER NOT NULL DEFAULT 0)
//       status 0 new (full scan due), 1 scanned, 2 removed; a negative usn marks a full
//       scan that has not finished
//   tb_vaultineJournal(volume VARCHAR PRIMARY KEY NOT NULL, journal_id INTEGER NOT NULL)
//       the id of the change journal that the volume's usn belongs to; a position read
//       from another journal is worthless
//   tb_vaultinePath(local_path VARCHAR PRIMARY KEY NOT NULL,
//       local_id INTEGER NOT NULL DEFAULT -1, type INTEGER NOT NULL)  0 included, else
//       excluded
// Texts are UTF-8 in the file. Times are seconds since 1970 (UTC).
//
// Results: 0 success, -9300 database failure (logged), -9301 nothing found. Operations
// never throw. Every operation holds the object's mutex for its whole run, so the one
// object is shared by every engine thread and the interface thread.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "backup/storage/VaultineExport.h"
#include "backup/storage/VaultineNodeRecords.h"

// Status of a tb_vaultineVolume row.
enum VaultineVolumeStatus {
    VAULTINE_VOLUME_NEW = 0,
    VAULTINE_VOLUME_SCANNED = 1,
    VAULTINE_VOLUME_REMOVED = 2,
};

// Type of a tb_vaultinePath row.
enum VaultinePathType {
    VAULTINE_PATH_INCLUDED = 0,
    VAULTINE_PATH_EXCLUDED = 1,
};

// The task row.
struct VAULTINE_API VaultineTaskDbNode {
    int64_t remote_id = -1;    // the remote root folder
    int32_t type = 0;          // period type
    std::wstring user_define;  // schedule text such as "_08:30"
    int64_t next_start_time = 0;
    int32_t status = 0;  // a VaultineTaskStatus
    int64_t first_start_time = 0;
    int64_t cur_start_time = 0;
    int64_t cur_run_time = 0;  // seconds run so far
    bool is_filter_change = false;
};

class VAULTINE_API VaultineTaskDb {
public:
    // Opens (creating when missing) folder + "vaultineTaskInfo.db"; folder is the Windows
    // path of the database folder ending in "\" and is created with its parents. Never
    // fails: a file that cannot be opened leaves every operation failing with -9300.
    static std::unique_ptr<VaultineTaskDb> create(const std::wstring& folder);

    virtual ~VaultineTaskDb();

    // --- the task row ---
    // Inserts the row; is_filter_change is stored as 0. -9300 for a remote_id stored already.
    virtual int addNode(const VaultineTaskDbNode& node) = 0;
    // status and the three start/run times of the row node.remote_id.
    virtual int setStartInfo(const VaultineTaskDbNode& node) = 0;
    // type, user_define and next_start_time of the row node.remote_id.
    virtual int setPeriodInfo(const VaultineTaskDbNode& node) = 0;
    // The four below change every row.
    virtual int updateRemoteId(int64_t remoteId) = 0;
    virtual int updateStatus(int status) = 0;
    virtual int addRunTime(int64_t seconds) = 0;
    virtual int updateFilterChange(bool changed) = 0;
    // The first row; -9301 (node untouched) when there is none.
    virtual int getNode(VaultineTaskDbNode& node) = 0;

    // --- volumes ---
    // volume -> usn of the rows with that status (volumes is cleared first).
    virtual int getVolumeInfo(std::map<std::wstring, int64_t>& volumes, int status) = 0;
    // volume -> usn of every volume not removed.
    virtual int getVolumeInfo(std::map<std::wstring, int64_t>& volumes) = 0;
    // The full scan finished: a negative usn turns positive and the status becomes 1, as
    // does a new volume whose usn is 0 (its journal was empty) unless a selection change
    // is pending (is_filter_change), which reset it for a scan still to come; other
    // volumes are left alone.
    virtual int updateVolumeUsn(const std::wstring& volume) = 0;
    // Stores usn as given (negative while a full scan from -usn runs).
    virtual int updateVolumeUsn(const std::wstring& volume, int64_t usn) = 0;
    // The id of the journal the volume's usn was read from; -9301 when none is stored.
    virtual int getVolumeJournal(const std::wstring& volume, int64_t& journalId) = 0;
    virtual int updateVolumeJournal(const std::wstring& volume, int64_t journalId) = 0;

    // --- the selection ---
    // Adds path -> type for path itself and every stored path below it ("C:\a" matches
    // "C:\a\b" but not "C:\ab"; ASCII case is ignored as in SQL LIKE). Entries already in
    // paths are kept.
    virtual int getPathInfo(const std::wstring& path, std::map<std::wstring, int>& paths) = 0;
    // Adds every path -> type; maxLength: characters of the longest path.
    virtual int getPathInfo(std::map<std::wstring, int>& paths, unsigned& maxLength) = 0;
    // path -> local_id, split by type, in path order (both cleared first).
    virtual int getPathInfo(std::map<std::wstring, int64_t>& included,
                            std::map<std::wstring, int64_t>& excluded) = 0;
    virtual int getPathInfo(std::set<std::wstring>& included, std::set<std::wstring>& excluded) = 0;
    virtual int updateIdByPath(const std::wstring& path, const int64_t& id) = 0;
    virtual int updatePathById(const int64_t& id, const std::wstring& path) = 0;
    // The included path first in path order whose local_id is in ids: sets node.path and
    // node.local_id only. -9301 when there is none (also for empty ids).
    virtual int getNextSelectPath(const std::set<int64_t>& ids, VaultineTaskBaseNode& node) = 0;
    // One transaction: deletes the removed paths, then inserts the added ones (local_id
    // -1). -9300 and nothing changed when a path is in both added lists, or an added path
    // is stored already and not removed by the same call.
    virtual int updatePathInfo(const std::list<std::wstring>& addedIncluded,
                               const std::list<std::wstring>& addedExcluded,
                               const std::set<std::wstring>& removedIncluded,
                               const std::set<std::wstring>& removedExcluded) = 0;
    virtual int deleteAllPathInfo() = 0;

    // One transaction: every volume row is replaced; volumes get status 0 and usn 0 (a new
    // full scan each), the keys of removed status 2. -9300 and nothing changed when a
    // name is in both.
    virtual int updateVolumeInfo(const std::set<std::wstring>& volumes,
                                 const std::map<std::wstring, int64_t>& removed) = 0;
    // Forgets the removed volumes (status 2).
    virtual int deleteVolumeInfo() = 0;

    // A change of the selection as one transaction: updatePathInfo, updateVolumeInfo with
    // volumes and removedVolumes, and is_filter_change set. A process killed on the way
    // leaves the old selection whole, so the same change is seen and made again.
    virtual int updateSelection(const std::list<std::wstring>& addedIncluded,
                                const std::list<std::wstring>& addedExcluded,
                                const std::set<std::wstring>& removedIncluded,
                                const std::set<std::wstring>& removedExcluded,
                                const std::set<std::wstring>& volumes,
                                const std::map<std::wstring, int64_t>& removedVolumes) = 0;
};
