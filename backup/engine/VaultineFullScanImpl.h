#pragma once
#include <atomic>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <list>
#include <memory>
#include <set>
#include <string>

#include "backup/engine/VaultineFullScan.h"
#include "backup/storage/VaultineNodeRecords.h"
#include "platform/win32/Types.h"

class SysConfigureMgr;
class VaultineFilterMgr;
class VaultineLocalDb;
class VaultineTaskDb;

class VaultineFullScanImpl : public VaultineFullScan {
public:
    VaultineFullScanImpl(UserContext* ctx, VaultineRemoteFolderMaker maker);
    ~VaultineFullScanImpl() override;

    void backupDisk(const std::wstring& volume, int64_t& usn, int64_t& remoteRootId) override;

private:
    void startVolume(const std::wstring& volume);
    bool startFreshScan(int64_t remoteRootId);
    bool ensureRemoteRoot(int64_t remoteRootId);
    void walk();
    void writeDbAsync();
    void writeBatch();

    void listFromRoot(const VaultineTaskBaseNode& root);
    void listLocal(const VaultineTaskBaseNode& folder);
    // A folder met by either walk: queued, listed and left again.
    void takeFolder(VaultineTaskBaseNode& folder);
    bool skipFinished(int64_t folderId);
    void addErrorRow(const std::wstring& path, DWORD error, const char* text);
    void folderListFailed(const VaultineTaskBaseNode& folder, DWORD error, const char* text);

    void enqueue(std::list<VaultineTaskBaseNode>& items);
    void enqueue(const VaultineTaskBaseNode& item);
    void waitForRoom();
    void addListing(int64_t id);
    void removeListing(int64_t id);

    bool refusedAttributes(DWORD attributes);
    bool refusedPath(const std::wstring& path);

    UserContext* userContext_;
    VaultineRemoteFolderMaker maker_;
    std::unique_ptr<VaultineFilterMgr> filter_;
    VaultineTaskDb* taskDb_;
    VaultineLocalDb* localDb_ = nullptr;
    std::wstring volume_;
    VaultineLocalNode root_;

    std::set<int64_t> listing_;
    std::set<int64_t> finished_;
    boost::thread writerThread_;
    std::list<VaultineTaskBaseNode> queue_;
    size_t queued_ = 0;
    std::list<VaultineLocalNode> folderErrors_;  // applied by the writer after its batch
    std::atomic<bool> scanning_{false};
    std::atomic<bool> writerRunning_{false};
    boost::mutex lock_;
    boost::condition_variable batchReady_;
    boost::condition_variable roomFree_;
};
