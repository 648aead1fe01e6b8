#pragma once
// SQLite implementation of VaultineTaskDb over one connection (see VaultineTaskDb.h for
// the file's schema). Made by VaultineTaskDb::create; the constructor opens the file and
// creates the missing tables, so a failure there leaves every operation failing.
#include <mutex>
#include <string>

#include "backup/storage/CppSQLite3DB.h"
#include "backup/storage/VaultineTaskDb.h"

class VAULTINE_API VaultineTaskDbImpl : public VaultineTaskDb {
public:
    explicit VaultineTaskDbImpl(const std::wstring& folder);
    ~VaultineTaskDbImpl() override;
    VaultineTaskDbImpl(const VaultineTaskDbImpl&) = delete;
    VaultineTaskDbImpl& operator=(const VaultineTaskDbImpl&) = delete;

    int addNode(const VaultineTaskDbNode& node) override;
    int setStartInfo(const VaultineTaskDbNode& node) override;
    int setPeriodInfo(const VaultineTaskDbNode& node) override;
    int updateRemoteId(int64_t remoteId) override;
    int updateStatus(int status) override;
    int addRunTime(int64_t seconds) override;
    int updateFilterChange(bool changed) override;
    int getNode(VaultineTaskDbNode& node) override;
    int getVolumeInfo(std::map<std::wstring, int64_t>& volumes, int status) override;
    int getVolumeInfo(std::map<std::wstring, int64_t>& volumes) override;
    int updateVolumeUsn(const std::wstring& volume) override;
    int updateVolumeUsn(const std::wstring& volume, int64_t usn) override;
    int getVolumeJournal(const std::wstring& volume, int64_t& journalId) override;
    int updateVolumeJournal(const std::wstring& volume, int64_t journalId) override;
    int getPathInfo(const std::wstring& path, std::map<std::wstring, int>& paths) override;
    int getPathInfo(std::map<std::wstring, int>& paths, unsigned& maxLength) override;
    int getPathInfo(std::map<std::wstring, int64_t>& included,
                    std::map<std::wstring, int64_t>& excluded) override;
    int getPathInfo(std::set<std::wstring>& included, std::set<std::wstring>& excluded) override;
    int updateIdByPath(const std::wstring& path, const int64_t& id) override;
    int updatePathById(const int64_t& id, const std::wstring& path) override;
    int getNextSelectPath(const std::set<int64_t>& ids, VaultineTaskBaseNode& node) override;
    int updatePathInfo(const std::list<std::wstring>& addedIncluded,
                       const std::list<std::wstring>& addedExcluded,
                       const std::set<std::wstring>& removedIncluded,
                       const std::set<std::wstring>& removedExcluded) override;
    int deleteAllPathInfo() override;
    int updateVolumeInfo(const std::set<std::wstring>& volumes,
                         const std::map<std::wstring, int64_t>& removed) override;
    int deleteVolumeInfo() override;
    int updateSelection(const std::list<std::wstring>& addedIncluded,
                        const std::list<std::wstring>& addedExcluded,
                        const std::set<std::wstring>& removedIncluded,
                        const std::set<std::wstring>& removedExcluded,
                        const std::set<std::wstring>& volumes,
                        const std::map<std::wstring, int64_t>& removedVolumes) override;

private:
    // Both run before the object is shared, without the mutex.
    void createBackupTaskTable(const std::wstring& folder);
    void createMissingTable(const char* table);

    // False (logged) when a path is both added as included and as excluded.
    bool checkPathChange(const std::list<std::wstring>& addedIncluded,
                         const std::list<std::wstring>& addedExcluded);
    // The statements of updatePathInfo and updateVolumeInfo, inside the caller's
    // transaction.
    void writePathInfo(const std::list<std::wstring>& addedIncluded,
                       const std::list<std::wstring>& addedExcluded,
                       const std::set<std::wstring>& removedIncluded,
                       const std::set<std::wstring>& removedExcluded);
    void writeVolumeInfo(const std::set<std::wstring>& volumes,
                         const std::map<std::wstring, int64_t>& removed);

    // One write statement under the mutex; traced when asked to.
    int execWrite(const char* function, const char* sql, bool traced);
    // Runs body under the mutex inside guardedDbCall.
    template <class Body>
    int locked(const char* function, Body body);

    std::mutex lock_;
    CppSQLite3DB db_;
};
